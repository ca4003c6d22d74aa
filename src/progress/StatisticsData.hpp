// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "progress/LevelData.hpp"

namespace Tessaro {

// The kinds of game the statistics count apart: the chapters' levels, the classic collection
// and the daily challenges.
enum class PlayedMode : int32_t { Standard = 0, Classic = 1, Daily = 2 };

// What the player did in one kind of game.
struct ModeStatistics {
    // Games dealt: a level started, restarted or dealt anew (a resumed game is the one begun).
    int32_t Started = 0;
    int32_t Won = 0;
    // Seconds of play, won or not.
    double PlayTime = 0.0;
    // The fastest win in seconds; LevelData::NeverCompleted before the first.
    float BestTime = LevelData::NeverCompleted;

    bool operator==(const ModeStatistics&) const = default;
};

// The wins of one calendar day.
struct DayWins {
    std::chrono::year_month_day Day{};
    int32_t Wins = 0;

    bool operator==(const DayWins&) const = default;
};

// The player's statistics, kept with the progress under "Statistics". They count from the day
// the record was made: a progress file from before they existed starts them from its first
// start with them (EarlierPlay then says that what was played before is not counted).
struct StatisticsData {
    // The day counting began.
    std::chrono::year_month_day Since{};
    // The progress file already held wins on that day.
    bool EarlierPlay = false;
    ModeStatistics Standard;
    ModeStatistics Classic;
    ModeStatistics Daily;
    int32_t Hints = 0;
    int32_t Undos = 0;
    // The daily streak: days in a row on each of which a daily challenge was won. Streak is the
    // length of the latest run, which ends on StreakDay (not ok() before the first daily win).
    int32_t Streak = 0;
    int32_t BestStreak = 0;
    std::chrono::year_month_day StreakDay{};
    // The wins of each day that had any, oldest first, over the RecentDays days up to the latest
    // of them.
    std::vector<DayWins> Days;

    static constexpr int32_t RecentDays = 30;

    ModeStatistics& Of(PlayedMode mode);
    const ModeStatistics& Of(PlayedMode mode) const;

    int32_t Started() const;
    int32_t Won() const;
    double PlayTime() const;
    // The streak as it stands today: Streak while its last day is today or yesterday (today's
    // challenge may still keep it going), else 0.
    int32_t CurrentStreak(std::chrono::year_month_day today) const;
    // The wins of a day (0 for a day without, or one no longer kept).
    int32_t WinsOn(std::chrono::year_month_day day) const;

    // A won game of `mode` that took `time` seconds, on `day`: the counts, the best time, the
    // day's wins and, for a daily challenge, the streak.
    void RecordWin(PlayedMode mode, float time, std::chrono::year_month_day day);

    bool operator==(const StatisticsData&) const = default;
};

// Stored field by field under the field names; dates as "yyyy-MM-dd", StreakDay left out
// before the first daily win.
void to_json(nlohmann::json& json, const StatisticsData& statistics);

struct StatisticsReadResult {
    // None when the value is not a record at all.
    std::optional<StatisticsData> data;
    // What had to be repaired, one line each; empty for a sound record.
    std::vector<std::string> problems;
};

// Reads a stored record as far as it can be read: a missing, mistyped or negative count reads
// 0, a time that is no time reads as none, a date that is no date as none (Since then stays
// unset for the owner to fill), a day of Days that is no record is left out.
StatisticsReadResult ReadStatistics(const nlohmann::json& json);

// The statistics only grow: two copies of the record (a damaged one and an older good one)
// combine into what the player had by keeping the more of each count, the faster best time,
// the earlier Since, the streak of the later day (the longer on the same day) and the more
// wins of each day.
StatisticsData CombineStatistics(const StatisticsData& a, const StatisticsData& b);

// True when an earlier copy holds what the record lacks (a higher count, a faster time, a
// later streak, a day's wins within the record's days, an earlier Since): since the
// statistics only grow, such a record has been damaged.
bool HasLostStatistics(const StatisticsData& record, const StatisticsData& earlier);

}  // namespace Tessaro
