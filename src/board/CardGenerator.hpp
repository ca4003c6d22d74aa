// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "board/CardDescription.hpp"
#include "board/TileDescription.hpp"

namespace Core {

// Hands out the faces of a level in random order, without replacement: one draw-list entry per
// tile still to be given a face; a draw picks an entry uniformly and removes it.
class CardGenerator {
public:
    // One entry (face, 1) per tile of each allowed face, in list order. Unknown faces are
    // std::out_of_range. The given list is not changed.
    explicit CardGenerator(const std::vector<Data::Level::AllowedCard>& allowedCards);

    // The face of one randomly chosen remaining tile, removed from the draw list.
    // std::out_of_range when the list is empty.
    const Data::Cards::CardDescription& GetNextCard();

    size_t Remaining() const { return _cards.size(); }

private:
    // The face Id of every tile still to be given a face (one entry per tile), in the order
    // of the allowed list.
    std::vector<int32_t> _cards;
};

}  // namespace Core
