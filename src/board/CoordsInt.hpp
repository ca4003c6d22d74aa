// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace Staff {

// A tile's anchor: its top-left cell in a layer's half-tile grid. x grows to the right, y
// downwards.
struct CoordsInt {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const CoordsInt&, const CoordsInt&) = default;

    std::string ToString() const {
        return "x - " + std::to_string(x) + "; y - " + std::to_string(y);
    }
};

}  // namespace Staff
