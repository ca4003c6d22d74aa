// SPDX-License-Identifier: MIT
#include "board/CardsDatabase.hpp"

#include <stdexcept>

#include "board/LayoutFile.hpp"
#include "common/TsDebug.hpp"
#include "platform/resources/Resources.hpp"

namespace Core {

// Holds the process-wide face catalogue and answers lookups by Id. The read accessors call
// Initialize() first, so content is loaded on first use, while SetCardDescriptions() fills the
// same two statics and thereby prevents that load. Validate() only reports; Initialize() logs its
// findings and then trims the list so that position and Id agree for what it keeps. The references
// handed out point into the shared vector, so replacing or resetting the catalogue invalidates
// them.
bool CardsDatabase::_initialized = false;
std::vector<Data::Cards::CardDescription> CardsDatabase::_cardDescriptions;

void CardsDatabase::Initialize() {
    if (_initialized) {
        return;
    }
    // Set before loading, so a catalogue that turns out empty still counts as loaded and is not
    // read again until Reset().
    _initialized = true;
    std::vector<Data::Cards::CardDescription> cards;
    for (const auto& face : Platform::Resources::LoadAll<Data::Cards::CardDescription>(Folder)) {
        cards.push_back(*face);
    }
    if (cards.empty()) {
        Tessaro::TsDebug::LogError(std::string("The face catalogue \"") + Folder +
                                   "\" holds no faces");
    }
    const std::vector<std::string> problems = Validate(cards);
    for (const std::string& problem : problems) {
        Tessaro::TsDebug::LogError(std::string("The face catalogue \"") + Folder +
                                   "\": " + problem);
    }
    // Lookups index by Id; a catalogue out of order would pair the wrong faces, so keep only
    // the faces before the first misplaced one.
    size_t usable = 0;
    // Ids 0, 1, 3 stop the loop at position 2 and leave two faces; a first face with Id 1 leaves
    // none.
    while (usable < cards.size() && cards[usable].Id == static_cast<int32_t>(usable)) {
        ++usable;
    }
    cards.resize(usable);
    _cardDescriptions = std::move(cards);
}

const std::vector<Data::Cards::CardDescription>& CardsDatabase::CardDescriptions() {
    Initialize();
    return _cardDescriptions;
}

const Data::Cards::CardDescription& CardsDatabase::GetCardDescriptionById(int32_t id) {
    Initialize();
    if (id < 0 || static_cast<size_t>(id) >= _cardDescriptions.size()) {
        throw std::out_of_range("CardsDatabase: no face with id " + std::to_string(id));
    }
    return _cardDescriptions[static_cast<size_t>(id)];
}

int32_t CardsDatabase::Count() {
    Initialize();
    return static_cast<int32_t>(_cardDescriptions.size());
}

void CardsDatabase::SetCardDescriptions(std::vector<Data::Cards::CardDescription> cards) {
    _cardDescriptions = std::move(cards);
    _initialized = true;
}

void CardsDatabase::Reset() {
    _cardDescriptions.clear();
    _initialized = false;
}

std::vector<std::string> CardsDatabase::Validate(
    const std::vector<Data::Cards::CardDescription>& cards) {
    std::vector<std::string> problems;
    const auto count = static_cast<int32_t>(cards.size());
    for (int32_t i = 0; i < count; ++i) {
        const auto& card = cards[static_cast<size_t>(i)];
        const std::string where = "face at position " + std::to_string(i);
        if (card.Id != i) {
            problems.push_back(where + " has Id " + std::to_string(card.Id) +
                               ": faces must be stored in Id order from 0");
            // The checks below take the position as the Id, so they would mean nothing for a
            // misplaced face.
            continue;
        }
        if (!card.EqualCard(card.Id)) {
            problems.push_back(where + " does not accept itself");
        }
        for (int32_t other : card.EqualCards) {
            // The range test comes first because the symmetry test indexes `cards` by the accepted
            // Id. When face 2 accepts 5 but 5 does not accept 2, the problem is reported once, at
            // face 2.
            if (other < 0 || other >= count) {
                problems.push_back(where + " accepts unknown face id " + std::to_string(other));
            } else if (!cards[static_cast<size_t>(other)].EqualCard(card.Id)) {
                problems.push_back(where + " accepts face " + std::to_string(other) +
                                   ", which does not accept it back");
            }
        }
    }
    return problems;
}

}  // namespace Core
