// SPDX-License-Identifier: MIT
#include "platform/render/Sprite.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace Platform::Render {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, texture->Width(), texture->Height()};
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    auto sprite = Resources::Load<Sprite>(path);
    if (sprite && sprite->name.empty()) {
        const size_t slash = path.rfind('/');
        sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    return sprite;
}

namespace {

// The pixel size of a PNG from its header, or of any other image by decoding it; none
// (logged) when it is missing or not an image.
std::optional<std::pair<int, int>> ImageSize(std::string_view path) {
    unsigned char header[24] = {};
    const std::optional<std::string> start = Resources::ReadBytes(path, ".png", sizeof header);
    if (!start) {
        Resources::Detail::LogProblem(path, ".png", "missing");
        return std::nullopt;
    }
    std::memcpy(header, start->data(), std::min(start->size(), sizeof header));
    static constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (start->size() == sizeof header && std::memcmp(header, Signature, 8) == 0 &&
        std::memcmp(header + 12, "IHDR", 4) == 0) {
        const auto big = [&](int at) {
            return (static_cast<uint32_t>(header[at]) << 24) |
                   (static_cast<uint32_t>(header[at + 1]) << 16) |
                   (static_cast<uint32_t>(header[at + 2]) << 8) | header[at + 3];
        };
        const uint32_t width = big(16);
        const uint32_t height = big(20);
        if (width > 0 && height > 0 && width <= 1u << 15 && height <= 1u << 15) {
            return std::pair<int, int>(static_cast<int>(width), static_cast<int>(height));
        }
        Resources::Detail::LogProblem(path, ".png", "the PNG header gives no usable size");
        return std::nullopt;
    }
    SDL_Surface* decoded = DecodeResource(path);
    if (decoded == nullptr) {
        return std::nullopt;
    }
    const std::pair<int, int> size{decoded->w, decoded->h};
    SDL_FreeSurface(decoded);
    return size;
}

// The smallest size with the picture's aspect that covers width x height, never larger than
// the picture.
std::pair<int, int> CoverSize(int pictureWidth, int pictureHeight, int width, int height) {
    if (width < 1 || height < 1) {
        return {pictureWidth, pictureHeight};  // no screen to cover yet: the whole picture
    }
    const double scale = std::min(1.0, std::max(static_cast<double>(width) / pictureWidth,
                                                static_cast<double>(height) / pictureHeight));
    return {std::clamp(static_cast<int>(std::ceil(pictureWidth * scale)), 1, pictureWidth),
            std::clamp(static_cast<int>(std::ceil(pictureHeight * scale)), 1, pictureHeight)};
}

// The picture (consumed) scaled to width x height in ARGB8888; nullptr when it cannot be.
SDL_Surface* Scaled(SDL_Surface* picture, int width, int height) {
    if (picture == nullptr) {
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(picture);
    if (argb == nullptr || (argb->w == width && argb->h == height)) {
        return argb;
    }
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled != nullptr && SDL_SoftStretchLinear(argb, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        scaled = nullptr;
    }
    SDL_FreeSurface(argb);
    return scaled;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadCovering(std::string_view path, int width, int height,
                                             float pixelsPerUnit) {
    const auto size = ImageSize(path);
    if (!size) {
        return nullptr;
    }
    const auto [fullWidth, fullHeight] = *size;
    const auto [coverWidth, coverHeight] = CoverSize(fullWidth, fullHeight, width, height);
    // Decoded when first drawn, so a backdrop of a style not shown costs nothing.
    const std::string file(path);
    // Copied into named captures: the clang in use cannot capture structured bindings yet.
    auto texture = Texture::Deferred(
        coverWidth, coverHeight,
        [file, w = coverWidth, h = coverHeight] { return Scaled(DecodeResource(file), w, h); });
    texture->SetName(path, coverWidth < fullWidth ? " (scaled to cover)" : "");
    auto sprite = FromTexture(
        texture, pixelsPerUnit * static_cast<float>(coverWidth) / static_cast<float>(fullWidth));
    const size_t slash = path.rfind('/');
    sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return sprite;
}

Vector2 Sprite::WorldSize() const {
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
    auto texture = Render::Texture::FromSource(
        Render::DecodeImage(bytes, error),
        [file = std::string(path)] { return Render::DecodeResource(file); });
    if (!texture) {
        if (error.empty()) {
            error = "cannot convert the image";
        }
        return nullptr;
    }
    texture->SetName(path);
    return Render::Sprite::FromTexture(std::move(texture));
}
