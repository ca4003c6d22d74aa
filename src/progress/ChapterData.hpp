// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "progress/LevelData.hpp"

namespace Tessaro {

// The stored progress of a chapter (one entry per level) or of a month of daily challenges (one
// entry per day, index = day - 1).
struct ChapterData {
    // Set once when every level (or day) has its stars; never cleared.
    bool IsCompleted = false;
    // The chapter is open (not used for months).
    bool IsUnlocked = false;
    std::vector<LevelData> Levels;

    // The sum of the stars of all entries.
    int32_t Stars() const;
    // The number of entries with at least one star.
    int32_t Progress() const;

    bool operator==(const ChapterData&) const = default;
};

void to_json(nlohmann::json& json, const ChapterData& chapter);
// Strict, like LevelData's.
void from_json(const nlohmann::json& json, ChapterData& chapter);

struct ChapterDataReadResult {
    // None when the value is not a record at all (nothing in it can be kept).
    std::optional<ChapterData> data;
    // What had to be repaired, one line each; empty for a sound record.
    std::vector<std::string> problems;
};

// Reads a stored record as far as it can be read, so that a damaged progress file keeps every
// star that is still legible: a missing or mistyped flag reads false; a missing Levels list
// reads empty; in an entry, a missing, mistyped, negative or not-a-number BestTime reads as
// never completed, Stars is clamped to 0..maxStars (missing: 0), and a missing Unlocked reads
// true when the entry has stars; an entry that is not a record becomes a locked entry without
// stars, so the entries after it keep their places.
ChapterDataReadResult ReadChapterData(const nlohmann::json& json, int32_t maxStars);

// Progress only grows: stars, best times, unlocks and completion are never taken back. Two
// copies of one record (a damaged one and an older good one) therefore combine into what the
// player had by keeping the better of each: the more stars, the faster time, open over locked,
// completed over not, and the longer list of entries; an entry after one with stars is open.
ChapterData CombineProgress(const ChapterData& a, const ChapterData& b);

// True when an earlier copy of a record holds progress the record lacks: more entries, more
// stars, a faster time, an entry or the chapter open, or completion. Since progress only grows,
// such a record has been damaged.
bool HasLostProgress(const ChapterData& record, const ChapterData& earlier);

}  // namespace Tessaro
