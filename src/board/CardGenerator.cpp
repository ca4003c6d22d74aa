// SPDX-License-Identifier: MIT
#include "board/CardGenerator.hpp"

#include <algorithm>

#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"

namespace Core {

// Expands the per-face counts into a flat list of Ids and draws from it through CustomRandom, so
// the state of that shared stream decides the order of the deal.
CardGenerator::CardGenerator(const std::vector<Data::Level::AllowedCard>& allowedCards) {
    size_t total = 0;
    for (const Data::Level::AllowedCard& allowed : allowedCards) {
        total += static_cast<size_t>(std::max(allowed.Count, 0));
    }
    _cards.reserve(total);
    for (const Data::Level::AllowedCard& allowed : allowedCards) {
        // Looked up even when Count is zero, so an unknown face throws in that case too.
        const auto& card = CardsDatabase::GetCardDescriptionById(allowed.CardDescriptionId);
        for (int32_t i = 0; i < allowed.Count; ++i) {
            _cards.push_back(card.Id);
        }
    }
}

const Data::Cards::CardDescription& CardGenerator::GetNextCard() {
    const int32_t index = CustomRandom::Next(0, static_cast<int32_t>(_cards.size()));
    const auto entry = _cards.begin() + index;
    // Copied out first, because erasing invalidates the iterator.
    const int32_t id = *entry;
    _cards.erase(entry);
    return CardsDatabase::GetCardDescriptionById(id);
}

}  // namespace Core
