// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace Tessaro {

// The result of one level, or of one day of the daily challenges.
struct LevelData {
    // The best completion time in seconds; the largest finite float for a level never completed.
    float BestTime = std::numeric_limits<float>::max();
    // 0 to Constants::Player::MaxStarsPerLevel for a level, 0 or 1 for a day.
    int32_t Stars = 0;
    // The level may be played.
    bool Unlocked = false;

    static constexpr float NeverCompleted = std::numeric_limits<float>::max();

    bool operator==(const LevelData&) const = default;
};

// Stored field by field under the field names.
void to_json(nlohmann::json& json, const LevelData& level);
// Strict: a missing or mistyped field throws (the save file then reports the record as
// unreadable; the progress store reads damaged records with ReadChapterData instead).
void from_json(const nlohmann::json& json, LevelData& level);

}  // namespace Tessaro
