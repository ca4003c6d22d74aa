// SPDX-License-Identifier: MIT
#include "platform/core/MemoryReport.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "platform/resources/Resources.hpp"

namespace Platform::MemoryReport {
namespace {

// Gathers memory items from registered callbacks and the resource cache, and prints them as a
// table. AddSource stores a callback under a handle, Collect runs the callbacks and sorts what
// they append, and Format turns such a list into text, adding the figure from ResidentBytes when
// there is one. The registry has no lock.
struct Sources {
    std::map<int, Source> sources;
    int next = 1;
};

Sources& S() {
    // Never destroyed: sources are removed by destructors of objects that may outlive any
    // static of this file (the world's, when something ends the process with exit()).
    static Sources* const sources = new Sources;
    return *sources;
}

void AddResourceCache(std::vector<Item>& items) {
    std::map<std::string, size_t> counts;
    for (const Resources::Detail::CachedAsset& asset : Resources::Detail::CachedAssets()) {
        ++counts[asset.type];
    }
    for (const auto& [type, count] : counts) {
        items.push_back({"cache", "resources: " + type, std::to_string(count) + " cached", 0});
    }
}

}  // namespace

// Handles count up from 1 and are not reused after removal, so a stale one cannot remove a newer
// source.
int AddSource(Source source) {
    Sources& s = S();
    const int handle = s.next++;
    s.sources.emplace(handle, std::move(source));
    return handle;
}

void RemoveSource(int handle) {
    S().sources.erase(handle);
}

std::vector<Item> Collect() {
    std::vector<Item> items;
    AddResourceCache(items);
    // Sources run in the order they were added. One must not remove itself while running, as that
    // would invalidate this loop's iterator.
    for (const auto& [handle, source] : S().sources) {
        source(items);
    }
    // The stable sort keeps items of equal size, such as those counting 0 bytes, in the order they
    // were collected.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.bytes > b.bytes; });
    return items;
}

std::string Format(const std::vector<Item>& items, std::optional<size_t> top) {
    std::ostringstream out;
    size_t total = 0;
    // The total covers the rows cut off by top as well: with 5 items and top 2, two rows and "...
    // 3 more" precede the total of all 5.
    for (const Item& item : items) {
        total += item.bytes;
    }
    const auto kib = [](size_t bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%10.1f KiB", static_cast<double>(bytes) / 1024.0);
        return std::string(text);
    };
    size_t shown = 0;
    for (const Item& item : items) {
        if (top && shown == *top) {
            break;
        }
        ++shown;
        out << kib(item.bytes) << "  " << item.kind << "  " << item.name;
        if (!item.detail.empty()) {
            out << " (" << item.detail << ")";
        }
        out << "\n";
    }
    if (shown < items.size()) {
        out << "    ... " << items.size() - shown << " more\n";
    }
    out << kib(total) << "  total of " << items.size() << " items\n";
    if (const auto resident = ResidentBytes()) {
        out << kib(*resident) << "  resident (the whole process)\n";
    }
    return out.str();
}

std::optional<size_t> ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            // Skips the 6 characters of "VmRSS:"; the kernel gives the number in kB, so 2048
            // becomes 2097152 bytes.
            std::istringstream fields(line.substr(6));
            size_t kilobytes = 0;
            if (fields >> kilobytes) {
                return kilobytes * 1024;
            }
        }
    }
    return std::nullopt;
}

}  // namespace Platform::MemoryReport
