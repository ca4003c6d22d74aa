// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "board/LevelLayout.hpp"
#include "board/TileDescription.hpp"

namespace TestSupport {

// The layout bake written step by step from its description, as plainly as possible: every
// free test scans the whole list, every membership test searches the list. It shares only the
// random stream and the face catalogue with the game (it derives the anchors and draws the
// faces itself), and serves as the oracle the production baker must match draw for draw.
class ReferenceBaker {
public:
    struct Result {
        int32_t attempts = 0;
        bool solved = false;
    };

    // The layout bake with its attempt loop (a daily layout is left as it is).
    static Result Bake(Data::Level::LevelLayout& level);
    // One solving pass over the layout's baked tiles, written back into it.
    static bool FixLevel(Data::Level::LevelLayout& level);
};

// Proves that a layout's baked tiles can be cleared pair by pair under the free-tile rule of
// the live board, removing each layer's tiles in the order of its list. Returns false when no
// such order exists.
bool CanClearInListOrder(const Data::Level::LevelLayout& level);

}  // namespace TestSupport
