// SPDX-License-Identifier: MIT
#include "platform/render/Sprite.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/Pictures.hpp"

namespace Platform::Render {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    // The size has to be read before the next line moves the pointer away.
    sprite->rect = {0, 0, texture->Width(), texture->Height()};
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    auto sprite = Resources::Load<Sprite>(path);
    // The loader leaves the name empty, so it is set here on the first load; a sprite that already
    // has one keeps it. "Levels/Previews/One" gives "One", and a path without a slash is used
    // whole.
    if (sprite && sprite->name.empty()) {
        const size_t slash = path.rfind('/');
        sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    return sprite;
}

namespace {

// The smallest size with the picture's aspect that covers width x height, never larger than
// the picture.
std::pair<int, int> CoverSize(int pictureWidth, int pictureHeight, int width, int height) {
    if (width < 1 || height < 1) {
        return {pictureWidth, pictureHeight};  // no screen to cover yet: the whole picture
    }
    // The larger ratio wins because both sides must be covered. A 4096 x 2048 picture on a 1024 x
    // 1024 screen has ratios 0.25 and 0.5, so it becomes 2048 x 1024; the cap of 1.0 stops
    // enlarging.
    const double scale = std::min(1.0, std::max(static_cast<double>(width) / pictureWidth,
                                                static_cast<double>(height) / pictureHeight));
    // Rounding up keeps the screen covered, and the clamp keeps a very thin picture at least one
    // pixel wide or high.
    return {std::clamp(static_cast<int>(std::ceil(pictureWidth * scale)), 1, pictureWidth),
            std::clamp(static_cast<int>(std::ceil(pictureHeight * scale)), 1, pictureHeight)};
}

// The size a picture of full x full pixels is decoded at for a rectangle of width x height
// drawn stretched: that size, but never more than the picture in either direction (a size
// below 1 means the whole picture).
std::pair<int, int> StretchSize(int fullWidth, int fullHeight, int width, int height) {
    if (width < 1 || height < 1) {
        return {fullWidth, fullHeight};
    }
    return {std::min(width, fullWidth), std::min(height, fullHeight)};
}

// A sprite of the picture decoded when first drawn, at width x height, from the pixels a
// worker prepared when there are some.
std::shared_ptr<Sprite> Deferred(std::string_view path, int fullWidth, int width, int height,
                                 float pixelsPerUnit, std::string_view note) {
    const std::string file(path);
    auto texture = Texture::Deferred(
        width, height,
        [file, width, height] {
            if (SDL_Surface* prepared = Pictures::Take(file, width, height)) {
                return prepared;
            }
            return Pictures::Decode(file, width, height);
        },
        [file, width, height] { return Pictures::Ready(file, width, height); });
    texture->SetName(path, note);
    auto sprite = Sprite::FromTexture(
        texture, pixelsPerUnit * static_cast<float>(width) / static_cast<float>(fullWidth));
    const size_t slash = path.rfind('/');
    sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return sprite;
}

}  // namespace

void Sprite::PrepareCovering(std::string_view path, int width, int height) {
    if (const auto size = Pictures::Size(path)) {
        const auto [w, h] = CoverSize(size->first, size->second, width, height);
        Pictures::Prepare(path, w, h);
    }
}

void Sprite::PrepareScaled(std::string_view path, int width, int height) {
    if (const auto size = Pictures::Size(path)) {
        const auto [w, h] = StretchSize(size->first, size->second, width, height);
        Pictures::Prepare(path, w, h);
    }
}

std::shared_ptr<Sprite> Sprite::LoadCovering(std::string_view path, int width, int height,
                                             float pixelsPerUnit) {
    const auto size = Pictures::Size(path);
    if (!size) {
        return nullptr;
    }
    // Decoded when first drawn, so a backdrop of a style not shown costs nothing.
    const auto [w, h] = CoverSize(size->first, size->second, width, height);
    return Deferred(path, size->first, w, h, pixelsPerUnit,
                    w < size->first ? " (scaled to cover)" : "");
}

std::shared_ptr<Sprite> Sprite::LoadScaled(std::string_view path, int width, int height,
                                           float pixelsPerUnit) {
    const auto size = Pictures::Size(path);
    if (!size) {
        return nullptr;
    }
    const auto [w, h] = StretchSize(size->first, size->second, width, height);
    return Deferred(path, size->first, w, h, pixelsPerUnit,
                    w < size->first || h < size->second ? " (scaled to its frame)" : "");
}

Vector2 Sprite::WorldSize() const {
    // A zero or negative scale falls back to the default of 100, which avoids dividing by zero.
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return {static_cast<float>(rect.w) / ppu, static_cast<float>(rect.h) / ppu};
}

Vector2 Sprite::ArtSize() const {
    const float art = scale > 0.0f ? scale : 1.0f;
    return {static_cast<float>(rect.w) / art, static_cast<float>(rect.h) / art};
}

}  // namespace Platform::Render

std::shared_ptr<Platform::Render::Sprite>
Platform::Resources::Loader<Platform::Render::Sprite>::Load(std::string_view path,
                                                            std::string_view bytes,
                                                            std::string& error) {
    // The same texture as Texture's loader makes: decoded when first drawn when it is a PNG.
    auto texture = Resources::Loader<Render::Texture>::Load(path, bytes, error);
    if (!texture) {
        if (error.empty()) {
            error = "cannot convert the image";
        }
        return nullptr;
    }
    return Render::Sprite::FromTexture(std::move(texture));
}
