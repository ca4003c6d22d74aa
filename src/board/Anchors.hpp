#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "board/CoordsInt.hpp"

namespace Data::Level {

// Derives the tile anchors of one layer from its occupied cells. The grid stores only cells, so
// anchors come from parity within runs of occupied cells: walking up and left from a set cell to
// the start of its vertical and horizontal runs, the tile's top-left cell lies an even number of
// cells from each start. Exact for any set of non-overlapping 2 x 2 blocks. Anchors are listed
// once each, in the order their top-left cells are met (by row, then by column).
//
// `cell(x, y)` answers whether a cell is set and must answer false outside the grid; `columns`
// is the number of columns scanned (the first row's length).
template <class CellFn>
std::vector<Staff::CoordsInt> DeriveAnchors(int32_t rows, int32_t columns, const CellFn& cell) {
    std::vector<Staff::CoordsInt> anchors;
    if (rows <= 0) {
        return anchors;
    }
    std::unordered_set<int64_t> seen;
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < columns; ++x) {
            if (!cell(x, y)) {
                continue;
            }
            int32_t top = y;
            while (top > 0 && cell(x, top - 1)) {
                --top;
            }
            int32_t left = x;
            while (left > 0 && cell(left - 1, y)) {
                --left;
            }
            const Staff::CoordsInt anchor{x - ((x - left) % 2), top + ((y - top) / 2) * 2};
            const int64_t key =
                (static_cast<int64_t>(anchor.y) << 32) | static_cast<uint32_t>(anchor.x);
            if (seen.insert(key).second) {
                anchors.push_back(anchor);
            }
        }
    }
    return anchors;
}

}  // namespace Data::Level
