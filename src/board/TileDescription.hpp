// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "board/CardDescription.hpp"
#include "board/CoordsInt.hpp"

namespace Data::Level {

// One tile with its face: anchor, face Id and layer.
struct TileDescription {
    Staff::CoordsInt Coords;
    int32_t CardDescriptionId = 0;
    int32_t LayerIndex = 0;

    // The face record from the catalogue (std::out_of_range for an unknown Id).
    const Data::Cards::CardDescription& CardDescription() const;
    void SetCardDescription(const Data::Cards::CardDescription& card) {
        CardDescriptionId = card.Id;
    }

    // Ids index the catalogue, so equal ids are the same face record.
    friend bool operator==(const TileDescription&, const TileDescription&) = default;
};

// A face of a level with the number of tiles that show it.
struct AllowedCard {
    int32_t CardDescriptionId = 0;
    int32_t Count = 0;

    const Data::Cards::CardDescription& CardDescription() const;
    void SetCardDescription(const Data::Cards::CardDescription& card) {
        CardDescriptionId = card.Id;
    }

    friend bool operator==(const AllowedCard&, const AllowedCard&) = default;
};

// The tile description of anything that carries one: the description itself, or (by overloads
// found next to their types) the views of the board.
inline const TileDescription& DescriptionOf(const TileDescription& tile) {
    return tile;
}

}  // namespace Data::Level
