// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/render/Sprite.hpp"
#include "platform/render/Texture.hpp"
#include "platform/render/Types.hpp"

// Immediate drawing primitives on the open display's current frame, for the world renderer
// and the UI layer. Coordinates are frame pixels, origin top left, y down (RectF). Every call
// blends with straight alpha: result = source × tint × opacity + frame × (1 − alpha), where
// the source texel is multiplied by the tint's colour and its alpha by the tint's alpha. A
// call without an open display, or with an empty or fully transparent target, draws nothing.
// Main thread only.
namespace Platform::Render::Draw {

// How a sprite fills its rectangle.
enum class SpriteMode {
    Simple,  // the whole sprite stretched over the rect
    Sliced,  // nine-slice: corners keep their size (× borderScale), edges stretch along one
             // axis, the centre along both; borders shrink in proportion when the rect is
             // smaller than the two borders together
};

// Partial drawing for progress bars and radial timers.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom,
// Right, Top, Left (the edge's midpoint the sweep starts from).
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

struct SpriteStyle {
    Color tint = Colors::White();
    SpriteMode mode = SpriteMode::Simple;
    // Multiplies the nine-slice borders (pixels of the sprite) into frame pixels: the UI's
    // canvas scale factor, for example.
    float borderScale = 1.0f;
    FillMethod fill = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    // Part shown, clamped to [0, 1]; 0 draws nothing.
    float fillAmount = 1.0f;
    // Radial360 only: the sweep's direction, as seen on the screen.
    bool fillClockwise = true;
    bool flipX = false;
    bool flipY = false;
};

// A rectangle of one colour.
void FillRect(const RectF& rect, Color color);

// A region of a texture stretched over dest, rotated by `degrees` clockwise (on the screen)
// about `center` (pixels, relative to dest's top left), optionally mirrored. A null source
// region means the whole texture.
void TextureRegion(const Texture& texture, const RectInt* source, const RectF& dest, Color tint,
                   float degrees = 0.0f, float centerX = 0.0f, float centerY = 0.0f,
                   bool flipX = false, bool flipY = false);

// A sprite in a rectangle: simple or nine-sliced, with tint and opacity, and optionally only
// a filled part of it. Sliced sprites take horizontal and vertical fills (the slices are cut
// by the fill); a radial fill draws the sprite as simple. Flips apply to simple sprites.
void SpriteRect(const Sprite& sprite, const RectF& dest, const SpriteStyle& style = {});

// A texture (a rendered text, say) at its own pixel size with its top left at (x, y).
void TextureAt(const Texture& texture, float x, float y, Color tint = Colors::White());

// Restricts drawing to a rectangle (intersected with the current one) until the matching
// PopClip. Clips nest; BeginFrame clears them. In a frame that redraws only a part of the
// picture (Display::BeginFrameIn), every clip lies within that part.
//
// A drawing whose rectangle (turned: the circle it turns in) lies wholly outside the clip, or
// outside the frame while none is set, is skipped before it reaches SDL (and its texture is
// not made for it).
void PushClip(const RectF& rect);
void PopClip();

// Pixels of the frame kept to be put back unchanged in a later frame: what lies under a part of
// the picture that is redrawn alone (a clock's text over its panel), so that the part is drawn
// again over them instead of everything beneath it.
class KeptPixels {
public:
    KeptPixels() = default;
    ~KeptPixels();
    KeptPixels(const KeptPixels&) = delete;
    KeptPixels& operator=(const KeptPixels&) = delete;

    // Reads the frame's pixels in the area (cut to the frame) as drawn so far; false (nothing
    // kept) when the area misses the frame or they cannot be read.
    bool Keep(const RectInt& area);
    // Copies them back where they were, replacing what is there, within the clip; false when
    // none are kept for the current renderer.
    bool Restore();
    // Where they were read; empty when none are kept.
    const RectInt& Area() const { return _area; }
    // Bytes held.
    size_t Bytes() const;

private:
    SDL_Surface* _pixels = nullptr;
    SDL_Texture* _texture = nullptr;
    uint64_t _generation = 0;  // the renderer they were read from (and the texture made for)
    bool _uploaded = false;
    RectInt _area{};
};

namespace Detail {
// Drops every clip (BeginFrame and EndFrame call it).
void ResetClips();
// At the end of each frame shown: after a whole frame, the kept result of a large scaled copy
// that reaches past the frame (see Draw.cpp) is freed unless that frame drew it.
void EndFrame(bool whole);
// Bytes of that kept result, and its size in pixels (0 when none is kept).
size_t KeptBytes(int& width, int& height);
// Drops every clip and keeps all drawing inside the rectangle (frame pixels; cut to the frame),
// for a frame that redraws only that part (Display::BeginFrameIn calls it).
void LimitToPart(int x, int y, int width, int height);
}  // namespace Detail

}  // namespace Platform::Render::Draw
