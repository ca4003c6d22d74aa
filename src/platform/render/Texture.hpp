// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/Resources.hpp"

// An image for drawing. It uploads its pixels (an ARGB8888 surface) to the open display's
// renderer on first use, and again after the renderer changed (a new display, a headless
// resize), so textures can be loaded before a display opens and outlive it.
//
// Pixels that can be made again (an image file, a text label) are given with their source:
// once uploaded they are freed, so an image is held once, by the renderer, and the source makes
// them anew when another renderer needs them. Pixels without a source (a surface built in
// code) stay with the texture. Shared through std::shared_ptr. A texture may be made and its
// pixels decoded on a worker (a picture loaded ahead of the scene that shows it); it is used
// (uploaded, drawn, changed) on the main thread only.
namespace Platform::Render {

class Texture {
public:
    // Makes the pixels again: an ARGB8888 surface or any other (converted), or nullptr when
    // they cannot be made (the source logs why).
    using Source = std::function<SDL_Surface*()>;

    // Takes ownership of the surface (converted to ARGB8888 when it is in another format) and
    // keeps it. nullptr for a null surface or when the conversion fails.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    // Takes the first pixels and the source that makes them again; the pixels are freed once
    // uploaded. nullptr for a null surface or when the conversion fails.
    static std::shared_ptr<Texture> FromSource(SDL_Surface* surface, Source source);
    // Whether pixels being made elsewhere (a worker) are there yet for the source to take.
    using Ready = std::function<bool()>;
    // A texture of that size whose pixels the source makes when it is first drawn. nullptr
    // for a size that is not positive or an empty source. With `ready`, a texture whose pixels
    // are not ready yet draws nothing (and is not made) until they are.
    static std::shared_ptr<Texture> Deferred(int width, int height, Source source,
                                             Ready ready = {});
    // A PNG from the content root ("Atlases/Default" -> <content>/Atlases/Default.png), cached
    // by the resource cache; nullptr (logged) when missing or not an image. A whole PNG is
    // decoded when first drawn (from pixels a worker prepared, when Pictures::Prepare was
    // asked); its source decodes the file again.
    static std::shared_ptr<Texture> Load(std::string_view path);

    explicit Texture(SDL_Surface* surface);         // use FromSurface or FromSource
    Texture(int width, int height, Source source);  // use Deferred
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // What the texture shows, for the memory report: the resource path of a loaded image, a
    // label's text.
    const std::string& Name() const { return _name; }
    // Reuses the name's storage, so renaming a reused texture allocates only when it grows.
    void SetName(std::string_view name, std::string_view more = {}) {
        _name.assign(name);
        _name.append(more);
    }
    // Takes the surface as the new pixels (converted like FromSurface), so an image whose
    // content changes keeps its object; the source stays and must now make these pixels.
    // false (and the old pixels) for a null surface or a failed conversion.
    bool ReplacePixels(SDL_Surface* surface);
    // Whether the pixels are held here (not yet uploaded, or without a source).
    bool HoldsPixels() const { return _surface != nullptr; }
    bool HasSource() const { return static_cast<bool>(_source); }
    // Makes sure the pixels are held here and forgets the source (for a texture that outlives
    // what its source reads from).
    void KeepPixels();
    // Frees the upload, and the pixels when the source can make them again: for a picture
    // nothing shows any more but whose object stays (a backdrop of another style). Drawn again,
    // it is made again.
    void Unload();

    // The SDL texture for the current renderer (uploaded when needed), or nullptr when no
    // display is open or the upload failed. A source that cannot make the pixels again (the
    // file went away) is logged once per renderer and draws nothing.
    SDL_Texture* Handle() const;

    // Bytes of pixels held in memory, and of the texture uploaded to the current renderer.
    size_t PixelBytes() const;
    size_t UploadedBytes() const;
    // How many times the pixels were made again by the source.
    int RemakeCount() const { return _remakes; }
    // Changes with every upload of the pixels (a new renderer, new pixels): what was drawn
    // from an older upload may show other pixels.
    uint64_t UploadId() const { return _upload; }
    // Every texture alive, in no particular order.
    static std::vector<const Texture*> All();

private:
    std::string _name;
    int _width = 0;
    int _height = 0;
    mutable SDL_Surface* _surface;
    Source _source;
    Ready _ready;
    mutable SDL_Texture* _texture = nullptr;
    mutable uint64_t _generation = 0;  // renderer the texture was made for
    mutable uint64_t _failedGeneration = 0;
    mutable bool _changed = false;
    mutable int _remakes = 0;
    mutable uint64_t _upload = 0;
};

// Keeps SDL's shared pixel formats of decoded and converted images for the rest of the process
// (see Texture.cpp); called before the first image is decoded, on any thread, and by the display
// as it opens.
void KeepPixelFormats();

// Decodes image bytes (PNG and the other formats SDL_image reads) into a surface; nullptr with
// the reason in error.
SDL_Surface* DecodeImage(std::string_view bytes, std::string& error);
// Reads and decodes the image file of a resource path (".png"); nullptr, logged with the path
// and the problem, when it is missing or not an image.
SDL_Surface* DecodeResource(std::string_view path);

}  // namespace Platform::Render

template <>
struct Platform::Resources::Loader<Platform::Render::Texture> {
    // Pixels are cached only while something shows them.
    static constexpr bool HeldWhileUsed = true;
    static constexpr std::string_view Extension = ".png";
    static std::shared_ptr<Platform::Render::Texture> Load(std::string_view path,
                                                           std::string_view bytes,
                                                           std::string& error);
};
