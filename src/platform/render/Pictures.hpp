// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <utility>

// Image files decoded into ARGB8888 surfaces at the size they are drawn at, on the main thread
// or ahead of time on a worker: what the textures of loaded pictures make their pixels with
// (Sprite::LoadCovering and LoadScaled, Texture::Load). Paths are resource paths of PNG files
// ("Backgrounds/Red").
namespace Platform::Render::Pictures {

// The pixel size of the image, from the PNG header (other images: by decoding them); none,
// logged with the path, when it is missing or not an image.
std::optional<std::pair<int, int>> Size(std::string_view path);

// The pixel size a PNG file's bytes declare, when they hold a whole PNG: the signature, an IHDR
// of a usable size, and whole chunks up to IEND (a file cut short or padded is not one). None
// for anything else.
std::optional<std::pair<int, int>> PngSize(std::string_view bytes);

// The image decoded and scaled to width x height (linear filtering, as SDL's renderers scale
// when drawing); nullptr, logged, when it cannot be. A PNG scaled down is decoded a row at a
// time, each row scaled as it comes (DecodeScaled): the whole picture is never held.
SDL_Surface* Decode(std::string_view path, int width, int height);
// The PNG in `bytes` decoded row by row into an ARGB8888 surface of width x height, no larger
// than the picture (bilinear, pixel centres matched); nullptr when they are not a whole,
// non-interlaced PNG of at least that size.
SDL_Surface* DecodeScaled(std::string_view bytes, int width, int height);

// Starts decoding the image at that size on a worker, for a texture not drawn yet: Take then
// finds the pixels made, or waits for the worker already making them, instead of decoding on
// the main thread. One size of an image is prepared at a time: preparing another drops the
// first. Main thread only, as Take and Forget are (the worker meets them only under a lock).
void Prepare(std::string_view path, int width, int height);
// The pixels prepared for the image at that size, taken out; nullptr when none are prepared at
// that size, or when no worker has begun on them (the caller decodes them itself then, and the
// worker does not).
SDL_Surface* Take(std::string_view path, int width, int height);
// Whether Take would not wait: no worker is making the image at that size, or it is done.
// While one is, a texture of it draws nothing, and the frame after the worker is done draws
// it (the worker's end wakes the loop and asks for a whole frame). Runs on a fixed step (tests,
// tools) always count as ready: their frames wait for the worker, so that each draws the same.
bool Ready(std::string_view path, int width, int height);
// Drops every prepared image nothing has taken (Display::Close calls it).
void Forget();

}  // namespace Platform::Render::Pictures
