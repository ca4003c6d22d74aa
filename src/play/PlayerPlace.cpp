// SPDX-License-Identifier: MIT
#include "play/PlayerPlace.hpp"

#include <cstdio>

#include "platform/core/Clock.hpp"

namespace Core {

namespace {
// Serves the player's place from one replaceable callback, shared by SetSource and Current, and
// formats it as text; the callback is a function-local static, so it is constructed on first use,
// even when another file's static initialiser asks for it.
std::function<PlayerPlace()>& Source() {
    static std::function<PlayerPlace()> source;
    return source;
}
}  // namespace

PlayerPlace PlayerPlace::Current() {
    if (Source()) {
        return Source()();
    }
    PlayerPlace place;
    place.DailyDate = Platform::Clock::Today();
    return place;
}

void PlayerPlace::SetSource(std::function<PlayerPlace()> source) {
    Source() = std::move(source);
}

std::string PlayerPlace::LevelText() const {
    return std::to_string(ChapterIndex) + "_" + std::to_string(LevelIndex);
}

std::string PlayerPlace::DateText() const {
    // Sixteen bytes hold the ten characters of 2024-03-07 and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(DailyDate.year()),
                  static_cast<unsigned>(DailyDate.month()), static_cast<unsigned>(DailyDate.day()));
    return text;
}

}  // namespace Core
