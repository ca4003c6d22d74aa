// SPDX-License-Identifier: MIT
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.hpp"
#include "platform/render/Types.hpp"

// Text through SDL2_ttf, with two caches:
//   fonts  by (path, point size): the font file is read once per path and opened once per
//          size;
//   labels by (text, font path, size, wrap width, alignment, style): each distinct label is
//          rendered once, in white, and tinted when drawn, so a label that does not change
//          costs nothing, and neither do colour or opacity changes (tweens).
// A label not drawn or requested for a while (RetainSeconds of real time) is dropped at the end
// of a frame, unless the last frame drawn whole drew it: what is on the screen stays, however
// long a still screen shows it. A font that cannot be read or opened is logged once with its file,
// and its texts are drawn with the fallback font instead. Font paths are resource paths under the
// content root with ".ttf"
// ("Fonts/Main"), or a file path when they end in ".ttf" or ".otf". Main thread only.
namespace Platform::Render {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string_view font;
    int size = 24;  // points, which are pixels here
    // Wrap lines at this many pixels (0: one line, breaking only at '\n').
    int wrapWidth = 0;
    // Alignment of wrapped lines within the text's width.
    TextAlign align = TextAlign::Left;
    bool bold = false;
    bool italic = false;
};

class Text {
public:
    // The texture of the label (white on transparent; draw it with a tint), or nullptr when
    // the text is empty or the font cannot be loaded (logged once per font).
    static std::shared_ptr<Texture> Render(std::string_view text, const TextStyle& style);
    // The pixel size the label takes (0 x 0 for none); renders it into the cache.
    static void Measure(std::string_view text, const TextStyle& style, int& width, int& height);
    // Height of one line of the font at that size (0 when it does not load).
    static int LineHeight(std::string_view font, int size);
    // Renders (or reuses) the label and draws it with its top left at (x, y).
    static void DrawAt(std::string_view text, const TextStyle& style, float x, float y,
                       Color color);

    // Number of labels in the cache, and how many renders have happened since the start.
    static size_t CachedCount();
    static uint64_t RenderCount();
    // A label unused for this many seconds of real time (Time::RealtimeExact) is dropped at
    // the end of a frame.
    static constexpr double RetainSeconds = 5.0;

    // The font a text is drawn with when its own cannot be read or opened ("" for none);
    // "Fonts/NotoSans-Regular" unless set.
    static void SetFallbackFont(std::string_view font);
    static const std::string& FallbackFont();

    // The font files read so far: path, bytes of the file kept for the open sizes, and how
    // many sizes are open.
    struct FontFileInfo {
        std::string path;
        size_t bytes = 0;
        size_t sizes = 0;
    };
    static std::vector<FontFileInfo> FontFiles();

    // Called by Display::EndFrame: ages the cache. `whole`: the frame drew the whole picture
    // (not only a part of it).
    static void EndFrame(bool whole = true);
    // Drops every label and font (Display::Close calls it) and shuts SDL_ttf down.
    static void Reset();
};

}  // namespace Platform::Render
