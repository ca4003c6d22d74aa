#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/resources/Resources.hpp"

// An image for drawing. It keeps its pixels (an ARGB8888 surface) and uploads them to the open
// display's renderer on first use, and again after the renderer changed (a new display, a
// headless resize), so textures can be loaded before a display opens and outlive it.
// Shared through std::shared_ptr; main thread only.
namespace Platform::Render {

class Texture {
public:
    // Takes ownership of the surface (converted to ARGB8888 when it is in another format).
    // nullptr for a null surface or when the conversion fails.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    // A PNG from the content root ("Atlases/Default" -> <content>/Atlases/Default.png), cached
    // by the resource cache; nullptr (logged) when missing or not an image.
    static std::shared_ptr<Texture> Load(std::string_view path);

    explicit Texture(SDL_Surface* surface);  // use FromSurface
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }
    // The pixels (ARGB8888); changes need MarkChanged to reach the renderer.
    SDL_Surface* Surface() const { return _surface; }
    void MarkChanged() { _changed = true; }
    // Takes the surface as the new pixels (converted like FromSurface), so an image whose
    // content changes keeps its object; false (and the old pixels) for a null surface or a
    // failed conversion.
    bool ReplacePixels(SDL_Surface* surface);

    // The SDL texture for the current renderer (uploaded when needed), or nullptr when no
    // display is open or the upload failed.
    SDL_Texture* Handle() const;

private:
    SDL_Surface* _surface;
    mutable SDL_Texture* _texture = nullptr;
    mutable uint64_t _generation = 0;  // renderer the texture was made for
    mutable bool _changed = false;
};

// Decodes image bytes (PNG and the other formats SDL_image reads) into a surface; nullptr with
// the reason in error.
SDL_Surface* DecodeImage(std::string_view bytes, std::string& error);

}  // namespace Platform::Render

template <>
struct Platform::Resources::Loader<Platform::Render::Texture> {
    static constexpr std::string_view Extension = ".png";
    static std::shared_ptr<Platform::Render::Texture> Load(std::string_view bytes,
                                                           std::string& error);
};
