#include "platform/render/Texture.hpp"

#include <SDL_image.h>

#include "platform/render/Display.hpp"

namespace Platform::Render {

namespace {

// The surface in ARGB8888 (the given one when it already is), or nullptr; the given surface is
// consumed either way.
SDL_Surface* AsArgb(SDL_Surface* surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    surface = AsArgb(surface);
    if (surface == nullptr) {
        return nullptr;
    }
    return std::make_shared<Texture>(surface);
}

bool Texture::ReplacePixels(SDL_Surface* surface) {
    surface = AsArgb(surface);
    if (surface == nullptr) {
        return false;
    }
    SDL_FreeSurface(_surface);
    _surface = surface;
    _changed = true;
    return true;
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
    return Resources::Load<Texture>(path);
}

Texture::Texture(SDL_Surface* surface) : _surface(surface) {}

Texture::~Texture() {
    // A texture of an earlier renderer went with that renderer.
    if (_texture != nullptr && _generation != 0 && _generation == Display::Generation()) {
        SDL_DestroyTexture(_texture);
    }
    SDL_FreeSurface(_surface);
}

SDL_Texture* Texture::Handle() const {
    const uint64_t current = Display::Generation();
    if (current == 0) {
        return nullptr;
    }
    if (_generation == current && _texture != nullptr && !_changed) {
        return _texture;
    }
    if (_texture != nullptr && _generation == current) {
        SDL_DestroyTexture(_texture);
    }
    _texture = SDL_CreateTextureFromSurface(Display::Renderer(), _surface);
    _generation = current;
    _changed = false;
    if (_texture != nullptr) {
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    }
    return _texture;
}

SDL_Surface* DecodeImage(std::string_view bytes, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load_RW(stream, 1);
    if (surface == nullptr) {
        error = std::string("not a readable image (") + IMG_GetError() + ")";
    }
    return surface;
}

}  // namespace Platform::Render

std::shared_ptr<Platform::Render::Texture>
Platform::Resources::Loader<Platform::Render::Texture>::Load(std::string_view bytes,
                                                             std::string& error) {
    auto texture = Render::Texture::FromSurface(Render::DecodeImage(bytes, error));
    if (!texture && error.empty()) {
        error = "cannot convert the image";
    }
    return texture;
}
