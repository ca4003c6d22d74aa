// SPDX-License-Identifier: MIT
#include "platform/render/Texture.hpp"

#include <SDL_image.h>

#include <mutex>
#include <unordered_set>

#include "platform/core/Log.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Pictures.hpp"

namespace Platform::Render {

namespace {

// Every live texture, for the memory report. Textures are made on workers too (a picture
// decoded ahead of the scene that shows it), so the set is guarded.
struct TextureRegistry {
    std::mutex mutex;
    std::unordered_set<const Texture*> textures;
};

TextureRegistry& Registry() {
    static TextureRegistry registry;
    return registry;
}

void Register(const Texture* texture) {
    TextureRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.textures.insert(texture);
}

void Unregister(const Texture* texture) {
    TextureRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.textures.erase(texture);
}

// The surface in ARGB8888 (the given one when it already is), or nullptr; the given surface is
// consumed either way.
SDL_Surface* AsArgb(SDL_Surface* surface) {
    KeepPixelFormats();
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
    // Checked before construction, because the constructor reads the size from the surface.
    if (surface == nullptr) {
        return nullptr;
    }
    return std::make_shared<Texture>(surface);
}

std::shared_ptr<Texture> Texture::FromSource(SDL_Surface* surface, Source source) {
    auto texture = FromSurface(surface);
    if (texture) {
        // Set after construction, so the given pixels can serve the first upload without calling
        // the source.
        texture->_source = std::move(source);
    }
    return texture;
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, Source source, Ready ready) {
    if (width < 1 || height < 1 || !source) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(width, height, std::move(source));
    texture->_ready = std::move(ready);
    return texture;
}

void Texture::Unload() {
    if (_texture != nullptr && _generation != 0 && _generation == Display::Generation()) {
        SDL_DestroyTexture(_texture);
    }
    _texture = nullptr;
    _generation = 0;
    // Without a source this is the last copy of the pixels, so it stays for the next upload.
    if (_source && _surface != nullptr) {
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
}

bool Texture::ReplacePixels(SDL_Surface* surface) {
    surface = AsArgb(surface);
    if (surface == nullptr) {
        return false;
    }
    if (_surface != nullptr) {
        SDL_FreeSurface(_surface);
    }
    _surface = surface;
    _width = surface->w;
    _height = surface->h;
    // An existing upload still carries the current generation, so this flag is what makes Handle
    // replace it. Clearing the failed mark lets the new pixels be tried on a renderer where the
    // old ones failed.
    _changed = true;
    _failedGeneration = 0;
    return true;
}

void Texture::KeepPixels() {
    if (!_source) {
        return;
    }
    // The source has to run before it is dropped. Afterwards Handle keeps the surface, since it
    // frees pixels only when a source is set. If the source gives nothing, an existing upload
    // still draws until its renderer goes.
    if (_surface == nullptr) {
        _surface = AsArgb(_source());
        ++_remakes;
    }
    _source = nullptr;
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
    return Resources::Load<Texture>(path);
}

Texture::Texture(SDL_Surface* surface)
    : _width(surface->w), _height(surface->h), _surface(surface) {
    Register(this);
}

Texture::Texture(int width, int height, Source source)
    : _width(width), _height(height), _surface(nullptr), _source(std::move(source)) {
    Register(this);
}

Texture::~Texture() {
    Unregister(this);
    // A texture of an earlier renderer went with that renderer.
    if (_texture != nullptr && _generation != 0 && _generation == Display::Generation()) {
        SDL_DestroyTexture(_texture);
    }
    if (_surface != nullptr) {
        SDL_FreeSurface(_surface);
    }
}

std::vector<const Texture*> Texture::All() {
    TextureRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    return {registry.textures.begin(), registry.textures.end()};
}

size_t Texture::PixelBytes() const {
    // The pitch is the row length in bytes and may include padding, so it is used rather than the
    // width times 4.
    return _surface != nullptr ? static_cast<size_t>(_surface->pitch) * _surface->h : 0;
}

size_t Texture::UploadedBytes() const {
    if (_texture == nullptr || _generation == 0 || _generation != Display::Generation()) {
        return 0;
    }
    // Counted at 4 bytes a pixel: 256 x 128 gives 131072.
    return static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
}

SDL_Texture* Texture::Handle() const {
    const uint64_t current = Display::Generation();
    if (current == 0) {
        return nullptr;
    }
    if (_generation == current && _texture != nullptr && !_changed) {
        return _texture;
    }
    if (_failedGeneration == current) {
        return nullptr;  // said once for this renderer
    }
    if (_surface == nullptr && _ready && !_ready()) {
        return nullptr;  // its pixels are on their way
    }
    if (_texture != nullptr && _generation == current) {
        SDL_DestroyTexture(_texture);
    }
    _texture = nullptr;
    _generation = current;
    if (_surface == nullptr && _source) {
        SDL_Surface* remade = AsArgb(_source());
        ++_remakes;
        if (remade != nullptr && (remade->w != _width || remade->h != _height)) {
            Log::Write(Log::Severity::Error,
                       "Texture \"" + _name + "\": made again at " + std::to_string(remade->w) +
                           " x " + std::to_string(remade->h) + " instead of " +
                           std::to_string(_width) + " x " + std::to_string(_height));
            SDL_FreeSurface(remade);
            remade = nullptr;
        }
        if (remade == nullptr) {
            _failedGeneration = current;
            Log::Write(Log::Severity::Error,
                       "Texture \"" + _name + "\": its pixels cannot be made again; not drawn");
            return nullptr;
        }
        _surface = remade;
    }
    if (_surface == nullptr) {
        return nullptr;
    }
    _texture = SDL_CreateTextureFromSurface(Display::Renderer(), _surface);
    _changed = false;
    if (_texture == nullptr) {
        _failedGeneration = current;
        Log::Write(Log::Severity::Error, "Texture \"" + _name + "\": cannot upload (" +
                                             std::string(SDL_GetError()) + ")");
        return nullptr;
    }
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    static uint64_t uploads = 0;
    _upload = ++uploads;
    if (_source) {
        // The renderer holds the image now; the source makes it again when needed.
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    return _texture;
}

void KeepPixelFormats() {
    // SDL shares one SDL_PixelFormat per RGB format among all surfaces, counted and guarded by
    // its own spin lock, and frees it when the last surface of that format goes. Images are
    // decoded on a worker as well as on the main thread, so without this the object a format
    // lives in would be made on one thread and freed on another, whichever let go last. One
    // reference to every format that decoding and conversion make, taken once and never given
    // back, keeps each of them from the first image to the end of the process.
    static const bool kept = [] {
        for (const Uint32 format :
             {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
              SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
              SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24}) {
            SDL_AllocFormat(format);
        }
        return true;
    }();
    (void)kept;
}

SDL_Surface* DecodeImage(std::string_view bytes, std::string& error) {
    KeepPixelFormats();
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

// Used as the source of loaded images, so a remake shows the file as it is at that moment, not as
// it was when first loaded.
SDL_Surface* DecodeResource(std::string_view path) {
    const auto bytes = Resources::ReadBytes(path, ".png");
    if (!bytes) {
        Resources::Detail::LogProblem(path, ".png", "missing");
        return nullptr;
    }
    std::string error;
    SDL_Surface* surface = DecodeImage(*bytes, error);
    if (surface == nullptr) {
        Resources::Detail::LogProblem(path, ".png", error);
    }
    return surface;
}

}  // namespace Platform::Render

std::shared_ptr<Platform::Render::Texture>
Platform::Resources::Loader<Platform::Render::Texture>::Load(std::string_view path,
                                                             std::string_view bytes,
                                                             std::string& error) {
    if (const auto size = Render::Pictures::PngSize(bytes)) {
        // A whole PNG is decoded when first drawn (from what a worker prepared, if it did): an
        // atlas that nothing shows yet holds no pixels.
        auto texture = Render::Texture::Deferred(
            size->first, size->second,
            [file = std::string(path), w = size->first, h = size->second] {
                if (SDL_Surface* prepared = Render::Pictures::Take(file, w, h)) {
                    return prepared;
                }
                return Render::Pictures::Decode(file, w, h);
            },
            [file = std::string(path), w = size->first, h = size->second] {
                return Render::Pictures::Ready(file, w, h);
            });
        texture->SetName(path);
        return texture;
    }
    auto texture = Render::Texture::FromSource(
        Render::DecodeImage(bytes, error),
        [file = std::string(path)] { return Render::DecodeResource(file); });
    if (!texture && error.empty()) {
        error = "cannot convert the image";
    }
    if (texture) {
        texture->SetName(path);
    }
    return texture;
}
