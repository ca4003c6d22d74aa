// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.hpp"
#include "platform/render/Texture.hpp"
#include "platform/render/Types.hpp"

// A sprite is a region of a texture with a pivot, a scale from pixels to world units and
// optional nine-slice borders.
namespace Platform::Render {

// Nine-slice borders in texture pixels, measured inwards from each edge of the sprite's rect.
struct SpriteBorder {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Region of the texture, in its pixels (origin top left).
    RectInt rect;
    // Normalised point of the rect that sits at the object's position: (0, 0) is the bottom
    // left corner, (0.5, 0.5) the centre, (1, 1) the top right.
    Vector2 pivot{0.5f, 0.5f};
    // How many of the sprite's pixels make one world unit.
    float pixelsPerUnit = 100.0f;
    // The sprite's pixels per pixel of the art it was made from: 1 at full size, 0.5 in a
    // reduced atlas (fewer pixels for a low-end device, the same world size).
    float scale = 1.0f;
    SpriteBorder border;

    // A sprite covering the whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               float pixelsPerUnit = 100.0f);
    // A sprite loaded as a whole PNG from the content root (level previews and other loose
    // images), cached by the resource cache; nullptr (logged) when missing.
    static std::shared_ptr<Sprite> Load(std::string_view path);
    // A whole PNG decoded and scaled down, keeping its aspect, to the smallest size that still
    // covers width x height pixels (never up), so a backdrop holds no more pixels than the
    // screen shows. Its pixels per unit shrink with it: its world size is the full picture's
    // (pixelsPerUnit unchanged means it is at full size). A size below 1 x 1 means the whole
    // picture.
    // Not cached; a renderer that needs it again gets it decoded and scaled again. nullptr
    // (logged with the path) when missing or not an image.
    static std::shared_ptr<Sprite> LoadCovering(std::string_view path, int width, int height,
                                                float pixelsPerUnit = 100.0f);
    // A whole PNG decoded and scaled to exactly width x height pixels, its aspect not kept, for
    // a picture drawn stretched over a rectangle of that size (a level's preview in its frame):
    // it is then drawn unscaled. Never enlarged: in a direction where the picture is smaller,
    // it keeps its own size (and is stretched when drawn). Otherwise as LoadCovering.
    static std::shared_ptr<Sprite> LoadScaled(std::string_view path, int width, int height,
                                              float pixelsPerUnit = 100.0f);
    // The same as PrepareCovering, for LoadScaled.
    static void PrepareScaled(std::string_view path, int width, int height);
    // Decodes and scales on a worker thread the pixels that LoadCovering(path, width, height)
    // makes when first drawn, so that its texture finds them made (or waits for the worker
    // already making them) instead of decoding on the main thread. Pixels of a picture are
    // kept for one size at a time: preparing or drawing another size of it drops them.
    static void PrepareCovering(std::string_view path, int width, int height);

    // Size of the rect in world units (rect size / pixels per unit).
    Vector2 WorldSize() const;
    // Size of the rect in the pixels of the full-size art (rect size / scale): what a layout
    // sized by the art's pixels reads, whichever atlas the sprite came from.
    Vector2 ArtSize() const;
};

}  // namespace Platform::Render

template <>
struct Platform::Resources::Loader<Platform::Render::Sprite> {
    // Pixels are cached only while something shows them.
    static constexpr bool HeldWhileUsed = true;
    static constexpr std::string_view Extension = ".png";
    static std::shared_ptr<Platform::Render::Sprite> Load(std::string_view path,
                                                          std::string_view bytes,
                                                          std::string& error);
};
