// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"

namespace DefaultNamespace::Data {

// The pictures of the level lists: one per level of every chapter in "Infos" (the classic
// collection included), rendered from the level's layout with freshly dealt faces in the
// default tileset, on a transparent ground, and written as "<out>/<chapter Path>/Previews/
// NN.png" in level order (NN from 00), the folder the content catalogue loads them from.
//
//   PreviewsBaker::BakeAll("build/content", {});
//
// Runs the engine headless by itself: call it with the runtime shut down. The same content
// gives the same pictures (every level's deal is seeded by its place).
class PreviewsBaker : public Platform::Component {
public:
    struct Options {
        int width = 360;
        int height = 264;
        // Chapter indexes to render; empty: every chapter.
        std::vector<int> chapters;
    };
    struct Report {
        int written = 0;
        // One line per level that could not be rendered or written, naming the file.
        std::vector<std::string> problems;
    };

    static Report BakeAll(const std::filesystem::path& out, const Options& options);
    // "NN.png" of a level index (at least two digits).
    static std::string FileName(int levelIndex);
};

}  // namespace DefaultNamespace::Data
