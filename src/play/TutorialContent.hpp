// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelLayout.hpp"

namespace Core {

// The guided tutorial's board as the content holds it ("Tutorial/Tutorial.json"): a level
// layout whose tiles carry their authored faces, and "_tutorialTileIndexes", the positions in
// the tutorial's list of tile views of the two tiles to mark at each guided move (counted in
// the list as it is after the previous moves' tiles have left it).
struct TutorialBoard {
    std::shared_ptr<Data::Level::LevelLayout> layout;
    std::vector<int32_t> tileIndexes;
};

class TutorialContent {
public:
    static constexpr const char* Path = "Tutorial/Tutorial";
    static constexpr const char* IndexesField = "_tutorialTileIndexes";

    // Reads and checks the board: a sound layout, a face on every tile (it is played without a
    // deal), and marks in pairs, at least one, each within the list of its move. None when it
    // cannot be played, with `problem` naming the file and what is wrong.
    static std::optional<TutorialBoard> Load(std::string& problem);
    // The same checks on a board's text; `name` goes into the problem.
    static std::optional<TutorialBoard> Read(const std::string& text, const std::string& name,
                                             std::string& problem);
    // The first marked pair's positions lie in a list of `tiles` views minus two per earlier
    // pair; every entry of `indexes` is checked.
    static bool CheckIndexes(const std::vector<int32_t>& indexes, int32_t tiles,
                             std::string& problem);
};

}  // namespace Core
