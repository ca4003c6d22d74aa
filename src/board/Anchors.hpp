// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "board/CoordsInt.hpp"

namespace Data::Level {

// Derives the tile anchors of one layer from its occupied cells. The grid stores only cells, so
// anchors come from parity within runs of occupied cells: from a set cell, the starts of its
// vertical and horizontal runs lie an even number of cells from the tile's top-left cell. Exact
// for any set of non-overlapping 2 x 2 blocks. Anchors are listed once each, in the order their
// top-left cells are met (by row, then by column).
//
// `row(y)` gives the cells of row y (one byte per cell, non-zero where set); cells beyond a
// row's end count as empty. `columns` is the number of columns scanned (the first row's length).
template <class RowFn>
std::vector<Staff::CoordsInt> DeriveAnchors(int32_t rows, int32_t columns, const RowFn& row) {
    std::vector<Staff::CoordsInt> anchors;
    if (rows <= 0 || columns <= 0) {
        return anchors;
    }
    // The starts of the runs are tracked as the scan goes: `top[x]` is the first row of the
    // vertical run reaching the current row in column x, `left` the first column of the
    // horizontal run reaching the current cell. An anchor never lies right of or below the cell
    // it was derived from, so a flag per cell tells whether it is already listed.
    const auto width = static_cast<size_t>(columns);
    std::vector<int32_t> top(width, 0);
    std::vector<uint8_t> listed(static_cast<size_t>(rows) * width, 0);
    for (int32_t y = 0; y < rows; ++y) {
        const std::span<const uint8_t> cells = row(y);
        const size_t length = std::min(cells.size(), width);
        int32_t left = 0;
        for (size_t x = 0; x < width; ++x) {
            const auto column = static_cast<int32_t>(x);
            if (x >= length || cells[x] == 0) {
                left = column + 1;
                top[x] = y + 1;
                continue;
            }
            const int32_t runTop = top[x];
            const Staff::CoordsInt anchor{column - ((column - left) % 2),
                                          runTop + ((y - runTop) / 2) * 2};
            uint8_t& seen =
                listed[static_cast<size_t>(anchor.y) * width + static_cast<size_t>(anchor.x)];
            if (seen == 0) {
                seen = 1;
                anchors.push_back(anchor);
            }
        }
    }
    return anchors;
}

// Whether the tile anchored at coords is walled in within its layer: allCoords holds another
// tile, and a cell directly left of the tile (x >= 1) and one directly right of it
// (x < rowLength - 2) are set. `isSet(x, y)` must answer false outside the grid.
template <class CellFn>
bool BlockedOnBothSides(Staff::CoordsInt coords, const std::vector<Staff::CoordsInt>& allCoords,
                        int32_t rowLength, const CellFn& isSet) {
    const bool hasOther =
        std::any_of(allCoords.begin(), allCoords.end(),
                    [&](const Staff::CoordsInt& other) { return !(other == coords); });
    if (!hasOther) {
        return false;
    }
    const int32_t x = coords.x;
    const int32_t y = coords.y;
    const bool left = x >= 1 && (isSet(x - 1, y) || isSet(x - 1, y + 1));
    const bool right = x < rowLength - 2 && (isSet(x + 2, y) || isSet(x + 2, y + 1));
    return left && right;
}

}  // namespace Data::Level
