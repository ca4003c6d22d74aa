// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the game holds in memory, item by item, so the budget can be checked and kept: every
// texture (its pixels in memory and its copy on the renderer), the frame and window buffers,
// fonts and the label cache, the resource cache, and whatever the game adds (its object pools).
//
//   std::cout << Platform::MemoryReport::Format(Platform::MemoryReport::Collect());
//
// Each part of the engine and the game that holds something adds a source of items (the render
// layer its textures, buffers and fonts, the resource cache its assets, pools their copies).
// Bytes are what the item itself holds for its content; items whose size is not known count 0
// (glyph caches inside the font library, objects of a pool). Main thread only.
namespace Platform::MemoryReport {

struct Item {
    std::string kind;    // "texture", "frame", "font", "cache", "pool"...
    std::string name;    // what it is: a resource path, a label's text, a pool's template
    std::string detail;  // its pixel size, or counts
    size_t bytes = 0;
};

using Source = std::function<void(std::vector<Item>&)>;

// Adds a source of items; returns a handle for RemoveSource.
int AddSource(Source source);
void RemoveSource(int handle);

// Every item, largest first.
std::vector<Item> Collect();
// A table: one line per item (at most `top` lines when given), then the total of all items
// and the resident size of the process.
std::string Format(const std::vector<Item>& items, std::optional<size_t> top = std::nullopt);

// VmRSS of this process in bytes, from /proc/self/status; none where it cannot be read.
std::optional<size_t> ResidentBytes();

}  // namespace Platform::MemoryReport
