// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Core {

// Where the player is in the content: the chapter and level being played and the daily date
// chosen in the calendar. The player progress store owns these; until it registers itself as
// the source, the chapter and level read 0 and the date is today.
struct PlayerPlace {
    int32_t ChapterIndex = 0;
    int32_t LevelIndex = 0;
    std::chrono::year_month_day DailyDate{};

    // The registered source, or the defaults above.
    static PlayerPlace Current();
    static void SetSource(std::function<PlayerPlace()> source);

    // The analytics forms: "{chapter}_{level}" (decimal, 0-based) and "yyyy-MM-dd".
    std::string LevelText() const;
    std::string DateText() const;
};

}  // namespace Core
