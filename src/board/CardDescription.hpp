// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Data::Cards {

// A tile face. Face A accepts face B when B's Id is in A's EqualCards; the catalogue is authored
// so that every face accepts itself and acceptance is symmetric.
struct CardDescription {
    int32_t Id = 0;
    std::vector<int32_t> EqualCards;

    bool EqualCard(int32_t id) const {
        return std::find(EqualCards.begin(), EqualCards.end(), id) != EqualCards.end();
    }
    bool EqualCard(const CardDescription& card) const { return EqualCard(card.Id); }
};

}  // namespace Data::Cards
