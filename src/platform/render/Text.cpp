// SPDX-License-Identifier: MIT
#include "platform/render/Text.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Draw.hpp"
#include "platform/resources/Resources.hpp"

namespace Platform::Render {
namespace {

// Label keys: owned strings in the map, views for lookups, so a lookup allocates nothing.
struct KeyView {
    // Both views borrow the caller's strings, so a KeyView must not outlive the call it was made
    // for; what stays in the map is a Key.
    std::string_view text;
    std::string_view font;
    int size;
    int wrapWidth;
    int align;
    int flags;
};

// Holds all that decides a label's pixels, since a lost label is rendered again from its key
// alone. A new style field that changes the pixels has to be added here, in KeyView, HashOf, Same
// and StyleOf, or different labels would share one texture.
struct Key {
    std::string text;
    std::string font;
    int size;
    int wrapWidth;
    int align;
    int flags;

    KeyView View() const { return {text, font, size, wrapWidth, align, flags}; }
};

// Key and KeyView both hash through this function, which they must: a lookup by view finds a
// stored key only if equal contents give equal hashes.
size_t HashOf(const KeyView& k) {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](size_t v) {
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    };
    mix(std::hash<std::string_view>{}(k.font));
    mix(static_cast<size_t>(k.size));
    mix(static_cast<size_t>(k.wrapWidth));
    // Bold is 1 and italic 2, so the flags fill 0 to 3 and the factor 4 keeps them apart from the
    // alignment: align 1 with both styles gives 7, align 2 with none gives 8.
    mix(static_cast<size_t>(k.align * 4 + k.flags));
    return h;
}

// The is_transparent mark, here and in KeyEqual, is what lets the map's find take a KeyView
// without building a Key. It needs both.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(const Key& k) const { return HashOf(k.View()); }
    size_t operator()(const KeyView& k) const { return HashOf(k); }
};

bool Same(const KeyView& a, const KeyView& b) {
    return a.text == b.text && a.font == b.font && a.size == b.size && a.wrapWidth == b.wrapWidth &&
           a.align == b.align && a.flags == b.flags;
}

struct KeyEqual {
    using is_transparent = void;
    bool operator()(const Key& a, const Key& b) const { return Same(a.View(), b.View()); }
    bool operator()(const KeyView& a, const Key& b) const { return Same(a, b.View()); }
    bool operator()(const Key& a, const KeyView& b) const { return Same(a.View(), b); }
};

struct Label {
    std::shared_ptr<Texture> texture;
    // The frame it was last drawn or asked for in, and the real time of that.
    int64_t lastFrame = 0;
    double lastTime = 0.0;
};

// One entry for each font path, shared by its sizes. A failed entry stays in the cache too, so the
// file is not read and the error not logged again until Reset.
struct FontFile {
    std::shared_ptr<std::string> bytes;  // kept alive while fonts read from it
    std::map<int, TTF_Font*> sizes;
    bool failed = false;
};

using LabelMap = std::unordered_map<Key, Label, KeyHash, KeyEqual>;

// Labels dropped from the map keep their node (key strings and texture object) here, so the
// next new label (a clock's next second) reuses them instead of allocating.
constexpr size_t SpareNodes = 32;

// The state behind all of Text's functions. Nothing here is locked, so they must not run on
// several threads at once.
struct Cache {
    std::string fallbackFont = "Fonts/NotoSans-Regular";
    LabelMap labels;
    std::vector<LabelMap::node_type> spares;
    std::map<std::string, FontFile, std::less<>> fonts;
    int64_t frame = 0;
    // The last frame drawn whole: what it drew is on the screen, however many part frames
    // (a clock's seconds) have come since.
    int64_t lastWholeFrame = -1;
    double lastSweep = 0.0;
    // Successful renders, including those that make a label's pixels again; Reset does not set it
    // back.
    uint64_t renders = 0;
    bool ttfStarted = false;
};

Cache& C() {
    static Cache cache;
    return cache;
}

// Empty when there is no fallback or the failing font is the fallback itself, the cases where
// GetFont has no replacement to offer.
std::string FallbackNote(std::string_view path) {
    const std::string& fallback = C().fallbackFont;
    return fallback.empty() || path == fallback ? "" : "; its texts use " + fallback;
}

std::string FontFileName(std::string_view path) {
    return path.ends_with(".ttf") || path.ends_with(".otf") ? std::string(path)
                                                            : Resources::FilePath(path, ".ttf");
}

// A path ending in .ttf or .otf is opened as a plain file; any other is a resource path read with
// the extension .ttf. FontFileName makes the same choice for the log and must stay in step.
std::optional<std::string> ReadFontFile(std::string_view path) {
    if (path.ends_with(".ttf") || path.ends_with(".otf")) {
        SDL_RWops* in = SDL_RWFromFile(std::string(path).c_str(), "rb");
        if (in == nullptr) {
            return std::nullopt;
        }
        const Sint64 size = SDL_RWsize(in);
        std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '\0');
        const size_t read = bytes.empty() ? 0 : SDL_RWread(in, bytes.data(), 1, bytes.size());
        SDL_RWclose(in);
        // SDL_RWsize gives a negative number when the size is unknown. That, an empty file and a
        // short read all count as unreadable, so no partial font is kept.
        if (size <= 0 || read != bytes.size()) {
            return std::nullopt;
        }
        return bytes;
    }
    return Resources::ReadBytes(path, ".ttf");
}

TTF_Font* OpenFont(std::string_view path, int size);

// A font that cannot be read or opened is replaced by the fallback font (logged once).
TTF_Font* GetFont(std::string_view path, int size) {
    TTF_Font* font = OpenFont(path, size);
    const std::string& fallback = C().fallbackFont;
    // When SDL_ttf itself did not start, the fallback could not open either and would only log the
    // same error a second time.
    if (font == nullptr && !fallback.empty() && path != fallback && C().ttfStarted) {
        font = OpenFont(fallback, size);
    }
    return font;
}

// Works in stages, each cached: start SDL_ttf, read the file, open it at the size. Sizes 20 and 32
// of one font read the file once and open it twice. The returned font belongs to the cache and is
// valid until Reset, so callers must not close it.
TTF_Font* OpenFont(std::string_view path, int size) {
    Cache& cache = C();
    if (size < 1) {
        return nullptr;
    }
    if (!cache.ttfStarted) {
        if (TTF_Init() != 0) {
            Log::Write(Log::Severity::Error,
                       std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
            return nullptr;
        }
        cache.ttfStarted = true;
    }
    auto found = cache.fonts.find(path);
    if (found == cache.fonts.end()) {
        FontFile file;
        if (auto bytes = ReadFontFile(path)) {
            file.bytes = std::make_shared<std::string>(std::move(*bytes));
        } else {
            file.failed = true;
            Log::Write(Log::Severity::Error, "Text: the font \"" + std::string(path) + "\" (" +
                                                 FontFileName(path) + ") cannot be read" +
                                                 FallbackNote(path));
        }
        found = cache.fonts.emplace(std::string(path), std::move(file)).first;
    }
    FontFile& file = found->second;
    if (file.failed) {
        return nullptr;
    }
    auto sized = file.sizes.find(size);
    if (sized != file.sizes.end()) {
        return sized->second;
    }
    SDL_RWops* stream =
        SDL_RWFromConstMem(file.bytes->data(), static_cast<int>(file.bytes->size()));
    // The 1 hands the stream to SDL_ttf, which closes it, also when opening fails. The font goes
    // on reading from the bytes, which are not copied.
    TTF_Font* font = stream != nullptr ? TTF_OpenFontRW(stream, 1, size) : nullptr;
    if (font == nullptr) {
        Log::Write(Log::Severity::Error, "Text: the font \"" + std::string(path) +
                                             "\" does not open: " + TTF_GetError() +
                                             FallbackNote(path));
        // Marks the whole file and not just this size: later requests for any size of it return at
        // the check above.
        file.failed = true;
        return nullptr;
    }
    file.sizes.emplace(size, font);
    return font;
}

int Flags(const TextStyle& style) {
    return (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
}

// The style a label's key stands for.
TextStyle StyleOf(const Key& key) {
    TextStyle style;
    style.font = key.font;
    style.size = key.size;
    style.wrapWidth = key.wrapWidth;
    style.align = static_cast<TextAlign>(key.align);
    style.bold = (key.flags & TTF_STYLE_BOLD) != 0;
    style.italic = (key.flags & TTF_STYLE_ITALIC) != 0;
    return style;
}

// The caller owns the returned surface; nullptr means no font or a failed render.
SDL_Surface* RenderSurface(std::string_view text, const TextStyle& style) {
    TTF_Font* font = GetFont(style.font, style.size);
    if (font == nullptr) {
        return nullptr;
    }
    // The font object is shared by all labels of its size, so the style left by the previous label
    // has to be overwritten before each render.
    TTF_SetFontStyle(font, Flags(style));
    const std::string owned(text);  // SDL_ttf needs a terminated string
    // White, so that the colour given when drawing can tint it; one cached label then serves every
    // colour.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    // Only the wrapped renderer breaks lines, so a text with a newline goes there even without a
    // wrap width. A width of 0 then breaks at the newlines alone.
    if (style.wrapWidth > 0 || text.find('\n') != std::string_view::npos) {
        TTF_SetFontWrappedAlign(font, style.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : style.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_LEFT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, owned.c_str(), white,
                                                 static_cast<Uint32>(std::max(0, style.wrapWidth)));
    } else {
        surface = TTF_RenderUTF8_Blended(font, owned.c_str(), white);
    }
    if (surface == nullptr) {
        Log::Write(Log::Severity::Warning,
                   std::string("Text: cannot render a label: ") + TTF_GetError());
        return nullptr;
    }
    ++C().renders;
    return surface;
}

SDL_Surface* RenderSurface(const Key& key) {
    return RenderSurface(key.text, StyleOf(key));
}

// A label leaving the cache while someone else still holds its texture: that holder keeps the
// pixels, since the key its source reads goes with the label.
void Release(Label& label) {
    // One reference is the label's own, so a count above 1 means someone outside the cache holds
    // the texture.
    if (label.texture && label.texture.use_count() > 1) {
        label.texture->KeepPixels();
    }
}

// The memory report's name of a label: "label: " and the start of its text.
void NameLabel(Texture& texture, std::string_view text) {
    texture.SetName("label: ", text.substr(0, 40));
}

}  // namespace

// Looks the label up by view and renders only on a miss, then stores it in a new node or a spare
// one. The cache keeps a reference to the texture it returns. Empty text and failed renders give
// nullptr and are not cached.
std::shared_ptr<Texture> Text::Render(std::string_view text, const TextStyle& style) {
    if (text.empty()) {
        return nullptr;
    }
    Cache& cache = C();
    const KeyView key{text,
                      style.font,
                      style.size,
                      std::max(0, style.wrapWidth),
                      static_cast<int>(style.align),
                      Flags(style)};
    const double now = Time::RealtimeExact();
    auto found = cache.labels.find(key);
    if (found != cache.labels.end()) {
        // Both marks are renewed on a hit; EndFrame reads them to decide which labels stay.
        found->second.lastFrame = cache.frame;
        found->second.lastTime = now;
        return found->second.texture;
    }
    // Rendered before the cache is changed, so a failure here leaves the labels and spares as they
    // were.
    SDL_Surface* surface = RenderSurface(text, style);
    if (surface == nullptr) {
        return nullptr;
    }
    if (cache.spares.empty()) {
        // The label goes in without a texture first, because the texture's source needs the
        // address of the key inside the map. Rehashing does not move the nodes of an
        // unordered_map.
        auto [it, added] = cache.labels.emplace(Key{std::string(key.text), std::string(key.font),
                                                    key.size, key.wrapWidth, key.align, key.flags},
                                                Label{nullptr, cache.frame, now});
        // The pixels are made again from the label's key, which stays where it is for as long
        // as the label lives.
        const Key* source = &it->first;
        it->second.texture =
            Texture::FromSource(surface, [source] { return RenderSurface(*source); });
        if (!it->second.texture) {
            // Takes the empty label out again; otherwise the next lookup would hit it and return
            // nullptr without trying to render.
            cache.labels.erase(it);
            return nullptr;
        }
        NameLabel(*it->second.texture, text);
        return it->second.texture;
    }
    LabelMap::node_type node = std::move(cache.spares.back());
    cache.spares.pop_back();
    // A key may be changed only while its node is outside the map, where no bucket depends on its
    // hash.
    Key& reused = node.key();
    // Assigning keeps the string's buffer, so a text no longer than the buffer allows needs no
    // allocation.
    reused.text.assign(key.text);
    reused.font.assign(key.font);
    reused.size = key.size;
    reused.wrapWidth = key.wrapWidth;
    reused.align = key.align;
    reused.flags = key.flags;
    Label& label = node.mapped();
    // The texture object is reused only when nobody else holds it and it still reads its
    // pixels from this node's key.
    if (label.texture && label.texture.use_count() == 1 && label.texture->HasSource()) {
        // The key is already rewritten at this point, so the texture's source and its new pixels
        // describe the same label.
        if (!label.texture->ReplacePixels(surface)) {
            return nullptr;
        }
    } else {
        const Key* source = &reused;
        label.texture = Texture::FromSource(surface, [source] { return RenderSurface(*source); });
        if (!label.texture) {
            return nullptr;
        }
    }
    NameLabel(*label.texture, text);
    label.lastFrame = cache.frame;
    label.lastTime = now;
    std::shared_ptr<Texture> texture = label.texture;
    // Cannot meet a duplicate, as the lookup above missed and no label was added since. Inserting
    // a node does not move its key, so the source's pointer stays valid.
    cache.labels.insert(std::move(node));
    return texture;
}

// Measures by rendering, so the label is cached and drawing the same text and style next costs
// only a lookup. Empty or unrenderable text measures 0 x 0.
void Text::Measure(std::string_view text, const TextStyle& style, int& width, int& height) {
    auto texture = Render(text, style);
    width = texture ? texture->Width() : 0;
    height = texture ? texture->Height() : 0;
}

// Asks the font alone and renders no label; 0 when neither the font nor the fallback opens.
int Text::LineHeight(std::string_view font, int size) {
    TTF_Font* loaded = GetFont(font, size);
    return loaded != nullptr ? TTF_FontLineSkip(loaded) : 0;
}

void Text::DrawAt(std::string_view text, const TextStyle& style, float x, float y, Color color) {
    if (auto texture = Render(text, style)) {
        Draw::TextureAt(*texture, x, y, color);
    }
}

// Counts labels in the map only, not the spare nodes waiting for reuse.
size_t Text::CachedCount() {
    return C().labels.size();
}

uint64_t Text::RenderCount() {
    return C().renders;
}

// Applies to fonts looked up from now on; labels already cached keep the pixels they have. An
// empty name turns the replacement off.
void Text::SetFallbackFont(std::string_view font) {
    C().fallbackFont = font;
}

const std::string& Text::FallbackFont() {
    return C().fallbackFont;
}

std::vector<Text::FontFileInfo> Text::FontFiles() {
    std::vector<FontFileInfo> files;
    for (const auto& [path, file] : C().fonts) {
        // A file that could not be read is listed with 0 bytes and no sizes.
        files.push_back({path, file.bytes ? file.bytes->size() : 0, file.sizes.size()});
    }
    return files;
}

// Call it once after each frame's drawing: labels are stamped with the current number, which moves
// on here. A part frame passes false, so the labels of the last whole frame stay protected.
void Text::EndFrame(bool whole) {
    Cache& cache = C();
    if (whole) {
        // Must come before the increment: labels drawn in frame 10 carry 10, and so must the whole
        // frame's mark.
        cache.lastWholeFrame = cache.frame;
    }
    ++cache.frame;
    // Aged by real time, so that a still screen drawing one frame a second keeps no more than
    // a busy one; looked over once a second.
    const double now = Time::RealtimeExact();
    // The first test lets a clock that went backwards sweep at once. With the last sweep at 50.0,
    // a call at 50.4 returns, while calls at 51.0 and at 2.0 both sweep.
    if (now >= cache.lastSweep && now - cache.lastSweep < 1.0) {
        return;
    }
    cache.lastSweep = now;
    if (cache.spares.capacity() < SpareNodes) {
        cache.spares.reserve(SpareNodes);
    }
    for (auto it = cache.labels.begin(); it != cache.labels.end();) {
        const Label& label = it->second;
        // Either reason is enough to stay: drawn last in the latest whole frame, however long ago
        // that was, or used within RetainSeconds.
        if (label.lastFrame == cache.lastWholeFrame || now - label.lastTime <= RetainSeconds) {
            ++it;
            continue;
        }
        // Taken first, because extracting or erasing the label makes its iterator unusable.
        auto next = std::next(it);
        // Has to happen before the node becomes a spare, whose key Render will overwrite with
        // another label's text.
        Release(it->second);
        if (cache.spares.size() < SpareNodes) {
            cache.spares.push_back(cache.labels.extract(it));
        } else {
            cache.labels.erase(it);
        }
        it = next;
    }
}

// Empties the labels and fonts and stops SDL_ttf; the next Render starts it again. The fallback
// font, the frame number and the render count are kept. Font pointers obtained earlier are invalid
// afterwards.
void Text::Reset() {
    Cache& cache = C();
    for (auto& [key, label] : cache.labels) {
        // Done while keys and fonts still exist, since a label's source renders from both.
        Release(label);
    }
    cache.labels.clear();
    cache.spares.clear();
    // Frame numbers start at 0, so -1 matches no label.
    cache.lastWholeFrame = -1;
    cache.lastSweep = 0.0;
    for (auto& [path, file] : cache.fonts) {
        for (auto& [size, font] : file.sizes) {
            // Fonts are closed before their bytes are freed by the clear below and before
            // TTF_Quit, as an open font still uses both.
            TTF_CloseFont(font);
        }
    }
    cache.fonts.clear();
    if (cache.ttfStarted) {
        TTF_Quit();
        cache.ttfStarted = false;
    }
}

}  // namespace Platform::Render
