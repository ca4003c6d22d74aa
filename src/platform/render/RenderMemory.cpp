// SPDX-License-Identifier: MIT
#include "platform/render/RenderMemory.hpp"

#include <string>
#include <vector>

#include "platform/core/MemoryReport.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Draw.hpp"
#include "platform/render/Text.hpp"
#include "platform/render/Texture.hpp"

namespace Platform::Render {
namespace {

using MemoryReport::Item;

// Turns what the render layer holds in memory into report items, each with a kind, a name, a
// detail text and a byte count. RegisterMemorySources gives the report one callback, which runs
// the collectors for textures, frame, kept scaled picture and fonts in that order, all appending
// to the same list. They read the live state each time the callback runs, so nothing is kept here
// between reports.
std::string Size(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

constexpr std::string_view LabelPrefix = "label: ";

void AddTextures(std::vector<Item>& items) {
    size_t labelCount = 0;
    size_t labelBytes = 0;
    for (const Texture* texture : Texture::All()) {
        // Both copies count: a texture with 4096 bytes of pixels and a 4096 byte upload is
        // reported as 8192.
        const size_t bytes = texture->PixelBytes() + texture->UploadedBytes();
        if (texture->Name().starts_with(LabelPrefix)) {
            ++labelCount;
            labelBytes += bytes;
            continue;
        }
        std::string detail = Size(texture->Width(), texture->Height());
        // A texture that is only uploaded gets no remark; one with neither pixels nor an upload
        // still reads as not uploaded.
        if (texture->PixelBytes() > 0 && texture->UploadedBytes() > 0) {
            detail += ", pixels kept beside the upload";
        } else if (texture->UploadedBytes() == 0) {
            detail += ", not uploaded";
        }
        items.push_back({"texture", texture->Name().empty() ? "(unnamed)" : texture->Name(),
                         std::move(detail), bytes});
    }
    if (labelCount > 0) {
        items.push_back(
            {"cache", "text labels", std::to_string(labelCount) + " textures", labelBytes});
    }
}

void AddFrame(std::vector<Item>& items) {
    if (!Display::IsOpen()) {
        return;
    }
    const int width = Display::PixelWidth();
    const int height = Display::PixelHeight();
    // Four bytes a pixel. The casts come before the multiplication so that it is not done in int;
    // 1920 x 1080 gives 8294400 bytes.
    const size_t frame = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (Display::IsHeadless()) {
        items.push_back({"frame", "headless surface", Size(width, height), frame});
        return;
    }
    if (Display::RendererName() == "software") {
        // The software renderer draws straight into the window's own surface.
        items.push_back({"frame", "window surface", Size(width, height), frame});
    } else {
        items.push_back({"frame", "frame target (" + Display::RendererName() + ")",
                         Size(width, height), frame});
    }
}

void AddKeptScaled(std::vector<Item>& items) {
    int width = 0;
    int height = 0;
    // KeptBytes fills in width and height through its reference parameters, so they are only worth
    // reading after the call; zero bytes add no item.
    if (const size_t bytes = Draw::Detail::KeptBytes(width, height); bytes > 0) {
        items.push_back({"cache", "scaled picture past the frame", Size(width, height), bytes});
    }
}

void AddFonts(std::vector<Item>& items) {
    for (const Text::FontFileInfo& font : Text::FontFiles()) {
        items.push_back(
            {"font", font.path, std::to_string(font.sizes) + " sizes open", font.bytes});
    }
}

}  // namespace

void RegisterMemorySources() {
    // The static's initialiser runs on the first call only, so opening the display again does not
    // add a second source, which would list every item twice.
    static const bool registered = [] {
        MemoryReport::AddSource([](std::vector<Item>& items) {
            AddTextures(items);
            AddFrame(items);
            AddKeptScaled(items);
            AddFonts(items);
        });
        return true;
    }();
    (void)registered;
}

}  // namespace Platform::Render
