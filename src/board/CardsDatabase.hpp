// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "board/CardDescription.hpp"

namespace Core {

// The face catalogue, loaded once per process from the content folder "Bones/Default". Element i
// is the face with Id i, so lookups index the array directly.
class CardsDatabase {
public:
    static constexpr const char* Folder = "Bones/Default";

    // Loads the catalogue once; later calls do nothing. Problems with the content are logged and
    // leave the faces that could be used (none when the order is broken).
    static void Initialize();
    static const std::vector<Data::Cards::CardDescription>& CardDescriptions();
    // The face with this Id; std::out_of_range when there is none.
    static const Data::Cards::CardDescription& GetCardDescriptionById(int32_t id);
    static int32_t Count();

    // Installs a catalogue directly (tests, tools) and marks it loaded.
    static void SetCardDescriptions(std::vector<Data::Cards::CardDescription> cards);
    // Forgets the loaded catalogue so the next Initialize() reads the content again.
    static void Reset();

    // Problems of a catalogue: ids out of order, accepted ids outside it, a face that does not
    // accept itself, acceptance that is not symmetric. Empty when it is sound.
    static std::vector<std::string> Validate(
        const std::vector<Data::Cards::CardDescription>& cards);

private:
    static bool _initialized;
    static std::vector<Data::Cards::CardDescription> _cardDescriptions;
};

}  // namespace Core
