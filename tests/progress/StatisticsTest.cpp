// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "progress/ProgressFixture.hpp"
#include "progress/StatisticsData.hpp"

namespace {

using namespace std::chrono;
using Platform::Log::Capture;
using Platform::Log::Severity;
using ProgressTests::ProgressTest;
using Tessaro::DayWins;
using Tessaro::PlayedMode;
using Tessaro::Player;
using Tessaro::StatisticsData;

// The largest float marks a mode without a best time. Every real time is smaller, so the first win
// replaces it without a special case.
constexpr float Never = std::numeric_limits<float>::max();

// Goes through sys_days because year_month_day has no arithmetic on days. Months carry over
// correctly and negative offsets work: Day(-3) is 2 March and Day(39) is 13 April.
year_month_day Day(int offset) {
    return year_month_day(sys_days{2026y / March / 5} + days{offset});
}

// ---- The record ----

TEST(StatisticsRecord, DailyWinsOnDaysInARowMakeTheStreakAndAGapStartsANewOne) {
    struct Win {
        PlayedMode mode;
        int day;  // from 5 March 2026
        int32_t streak;
        int32_t best;
    };
    // Rows depend on the ones before. The streak reaches 3 on day 2; a win dated day 1 leaves it
    // at 3; day 5 skips days 3 and 4 and so gives 1; day 6 gives 2, while the best stays 3.
    const std::vector<Win> wins = {
        {PlayedMode::Daily, 0, 1, 1},
        {PlayedMode::Daily, 0, 1, 1},     // a second daily the same day
        {PlayedMode::Standard, 1, 1, 1},  // other games keep no streak
        {PlayedMode::Daily, 1, 2, 2},
        {PlayedMode::Daily, 2, 3, 3},
        {PlayedMode::Daily, 1, 3, 3},  // the clock set back: no run changes
        {PlayedMode::Daily, 5, 1, 3},  // two days without: a new run, the best kept
        {PlayedMode::Classic, 6, 1, 3},
        {PlayedMode::Daily, 6, 2, 3},
    };
    StatisticsData statistics;
    for (size_t i = 0; i < wins.size(); ++i) {
        SCOPED_TRACE(i);
        statistics.RecordWin(wins[i].mode, 60.0f, Day(wins[i].day));
        EXPECT_EQ(statistics.Streak, wins[i].streak);
        EXPECT_EQ(statistics.BestStreak, wins[i].best);
    }
    EXPECT_EQ(statistics.StreakDay, Day(6));
    // Wins are counted even when they leave the streak alone: the second daily on day 0 and the
    // one with the clock set back are both among the seven.
    EXPECT_EQ(statistics.Daily.Won, 7);
    EXPECT_EQ(statistics.Standard.Won, 1);
    EXPECT_EQ(statistics.Classic.Won, 1);
    EXPECT_EQ(statistics.Won(), 9);
    EXPECT_EQ(statistics.WinsOn(Day(0)), 2);
    // Day 1 has a standard win, a daily win and the daily recorded after the clock was set back.
    EXPECT_EQ(statistics.WinsOn(Day(1)), 3);
    EXPECT_EQ(statistics.WinsOn(Day(3)), 0);

    // The run stands while today's challenge can still go on with it.
    EXPECT_EQ(statistics.CurrentStreak(Day(6)), 2);
    // The last daily win was on day 6. On day 7 the run can still be extended, so it shows 2; on
    // day 8 a day has been missed and it shows 0, though the stored streak has not changed.
    EXPECT_EQ(statistics.CurrentStreak(Day(7)), 2);
    EXPECT_EQ(statistics.CurrentStreak(Day(8)), 0);
    EXPECT_EQ(statistics.CurrentStreak(Day(5)), 0) << "a clock set back shows no run";
    EXPECT_EQ(StatisticsData{}.CurrentStreak(Day(0)), 0);
}

TEST(StatisticsRecord, KeepsTheBestTimeAndTheWinsOfTheLastThirtyDays) {
    StatisticsData statistics;
    // Forty days with one win each. The time is 100 minus the day modulo 7, so the best is 100 - 6
    // = 94, and it recurs every week without being the last time recorded.
    for (int day = 0; day < 40; ++day) {
        statistics.RecordWin(PlayedMode::Classic, static_cast<float>(100 - day % 7), Day(day));
    }
    EXPECT_EQ(statistics.Classic.BestTime, 94.0f);
    // Of days 0 to 39 the list keeps the newest 30, which are days 10 to 39, oldest first.
    ASSERT_EQ(statistics.Days.size(), 30u);
    EXPECT_EQ(statistics.Days.front(), (DayWins{Day(10), 1}));
    EXPECT_EQ(statistics.Days.back(), (DayWins{Day(39), 1}));
    EXPECT_EQ(statistics.Standard.BestTime, Never);
}

// Fills the record with varied values, including a mode that has no best time, and expects an
// equal record after the trip through JSON.
TEST(StatisticsRecord, ReadsBackWhatItStores) {
    StatisticsData statistics;
    statistics.Since = Day(-3);
    statistics.EarlierPlay = true;
    statistics.Standard = {7, 5, 812.5, 61.0f};
    statistics.Classic = {2, 0, 90.25, Never};
    statistics.Hints = 4;
    statistics.Undos = 9;
    // Two daily wins in a row give the record a streak and a streak day, so those are part of the
    // round trip too.
    statistics.RecordWin(PlayedMode::Daily, 130.0f, Day(-1));
    statistics.RecordWin(PlayedMode::Daily, 110.0f, Day(0));
    nlohmann::json json = statistics;
    EXPECT_EQ(json["Since"], "2026-03-02");
    EXPECT_EQ(json["StreakDay"], "2026-03-05");
    const Tessaro::StatisticsReadResult read = Tessaro::ReadStatistics(json);
    EXPECT_TRUE(read.problems.empty());
    ASSERT_TRUE(read.data);
    EXPECT_EQ(*read.data, statistics);

    // Before the first daily win there is no streak day.
    StatisticsData first;
    first.Since = Day(0);
    const nlohmann::json fresh = first;
    // The key is left out rather than written with an invalid date, and the reader must not report
    // its absence as damage here.
    EXPECT_FALSE(fresh.contains("StreakDay"));
    EXPECT_TRUE(Tessaro::ReadStatistics(fresh).problems.empty());
}

// Breaks one part of a sound record at a time. The reader must name a problem, replace just the
// broken part with its empty value and keep the rest, so that combining with the good copy
// restores the whole.
TEST(StatisticsRecord, ADamagedRecordIsReadAsFarAsItGoes) {
    StatisticsData good;
    good.Since = Day(0);
    good.Standard = {6, 4, 300.0, 50.0f};
    good.Hints = 3;
    good.RecordWin(PlayedMode::Daily, 80.0f, Day(1));
    struct Damage {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        // Most of these test the broken part and a sound neighbour together, so a reader that gave
        // up on the entire record would fail.
        std::function<bool(const StatisticsData&)> kept;
    };
    // Damage can be a wrong type, a number out of range or a missing partner. 1e12 is beyond the
    // 32-bit limit of 2147483647 and reads as 0. A streak cannot be judged without its day, so it
    // drops to 0 while the best of 1 stays.
    const std::vector<Damage> damages = {
        {"a count that is text", [](nlohmann::json& j) { j["Standard"]["Won"] = "four"; },
         [](const StatisticsData& s) {
             return s.Standard.Won == 0 && s.Standard.Started == 6;
         }},
        {"a negative count", [](nlohmann::json& j) { j["Hints"] = -2; },
         [](const StatisticsData& s) {
             return s.Hints == 0 && s.Standard.Won == 4;
         }},
        {"a count beyond 32 bits", [](nlohmann::json& j) { j["Undos"] = 1e12; },
         [](const StatisticsData& s) {
             return s.Undos == 0;
         }},
        {"a time that is no time", [](nlohmann::json& j) { j["Standard"]["BestTime"] = -1; },
         [](const StatisticsData& s) {
             return s.Standard.BestTime == Never;
         }},
        {"a mode that is no record", [](nlohmann::json& j) { j["Daily"] = 3; },
         [](const StatisticsData& s) {
             return s.Daily.Won == 0 && s.Streak == 1;
         }},
        {"a date that is no date", [](nlohmann::json& j) { j["Since"] = "soon"; },
         [](const StatisticsData& s) {
             return !s.Since.ok() && s.Standard.Won == 4;
         }},
        {"a streak without its day", [](nlohmann::json& j) { j.erase("StreakDay"); },
         [](const StatisticsData& s) {
             return s.Streak == 0 && s.BestStreak == 1;
         }},
        {"a day that is no record", [](nlohmann::json& j) { j["Days"].push_back(7); },
         [](const StatisticsData& s) {
             return s.Days.size() == 1 && s.WinsOn(Day(1)) == 1;
         }},
        {"days that are no list", [](nlohmann::json& j) { j["Days"] = "none"; },
         [](const StatisticsData& s) {
             return s.Days.empty() && s.Hints == 3;
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // A new copy for each case, so damages do not add up.
        nlohmann::json json = good;
        d.damage(json);
        const Tessaro::StatisticsReadResult read = Tessaro::ReadStatistics(json);
        EXPECT_FALSE(read.problems.empty());
        ASSERT_TRUE(read.data);
        EXPECT_TRUE(d.kept(*read.data));
        // With the last good copy nothing is lost.
        EXPECT_EQ(Tessaro::CombineStatistics(*read.data, good), good);
        EXPECT_FALSE(
            Tessaro::HasLostStatistics(Tessaro::CombineStatistics(*read.data, good), good));
    }
    // With something other than an object at the top there is nothing to salvage, so no record is
    // returned at all.
    EXPECT_FALSE(Tessaro::ReadStatistics(nlohmann::json::array()).data);
}

// Defines what counts as a loss between two copies. Ordinary play can lower the streak and push
// old days off the list, and neither may be taken for damage.
TEST(StatisticsRecord, ALaterCopyHasLostNothingAnEarlierOneHolds) {
    StatisticsData earlier;
    earlier.Since = Day(0);
    earlier.RecordWin(PlayedMode::Daily, 80.0f, Day(0));
    earlier.RecordWin(PlayedMode::Daily, 70.0f, Day(1));
    StatisticsData later = earlier;
    later.Standard.Started = 3;
    // The win on day 3 follows one on day 1, so the streak falls from 2 to 1 while the best stays
    // 2.
    later.RecordWin(PlayedMode::Daily, 90.0f, Day(3));  // a new run
    for (int day = 4; day < 40; ++day) {
        later.RecordWin(PlayedMode::Standard, 90.0f, Day(day));  // old days leave the list
    }
    EXPECT_FALSE(Tessaro::HasLostStatistics(later, earlier));
    // The comparison has a direction: the earlier copy does lack wins that the later one holds.
    EXPECT_TRUE(Tessaro::HasLostStatistics(earlier, later));

    StatisticsData emptied = later;
    emptied.Days.clear();
    // Unlike days that aged out behind newer ones, days that are simply gone are a loss.
    EXPECT_TRUE(Tessaro::HasLostStatistics(emptied, later));
    StatisticsData fewer = later;
    fewer.Standard.Started = 1;
    EXPECT_TRUE(Tessaro::HasLostStatistics(fewer, later));
    // Combining takes the higher count, so Started goes from 1 back to 3 and the result equals the
    // fuller copy.
    EXPECT_EQ(Tessaro::CombineStatistics(fewer, later), later);
    StatisticsData slower = later;
    // For times the smaller number is the better one: the best was 70, so 100 means a record has
    // been lost.
    slower.Daily.BestTime = 100.0f;
    EXPECT_TRUE(Tessaro::HasLostStatistics(slower, later));
}

// ---- In the progress store ----

using StatisticsStoreTest = ProgressTest;

TEST_F(StatisticsStoreTest, AFreshInstallCountsFromItsFirstStartAndTheCountsSurviveARestart) {
    Player& player = Start();
    // A copy, not a live view, which is why it is fetched again after the restart.
    StatisticsData statistics = player.Statistics();
    EXPECT_EQ(statistics.Since, 2026y / March / 5);
    EXPECT_FALSE(statistics.EarlierPlay);
    EXPECT_TRUE(OnDisk(DataFile(), "Statistics").is_object()) << "written with the first start";

    player.RecordGameStarted(PlayedMode::Standard);
    player.RecordGameStarted(PlayedMode::Standard);
    player.RecordGameStarted(PlayedMode::Daily);
    player.RecordPlayTime(PlayedMode::Standard, 42.5f);
    // A negative time and NaN must both be ignored. Adding NaN even once would turn the total into
    // NaN for good; the total expected below is still 42.5.
    player.RecordPlayTime(PlayedMode::Standard, -3.0f);
    player.RecordPlayTime(PlayedMode::Standard, std::numeric_limits<float>::quiet_NaN());
    player.RecordHint();
    player.RecordUndo();
    player.RecordUndo();
    player.RecordGameWon(PlayedMode::Standard, 40.0f);
    player.RecordGameWon(PlayedMode::Daily, 75.0f);
    EXPECT_EQ(OnDisk(DataFile(), "Statistics")["Standard"]["Won"], 1) << "each change at once";

    statistics = Restart().Statistics();
    // The values are games started, games won, play time and best time. Winning does not add to
    // the play time: the daily mode was won in 75 seconds, yet its play time is 0.
    EXPECT_EQ(statistics.Standard, (Tessaro::ModeStatistics{2, 1, 42.5, 40.0f}));
    EXPECT_EQ(statistics.Daily, (Tessaro::ModeStatistics{1, 1, 0.0, 75.0f}));
    EXPECT_EQ(statistics.Hints, 1);
    EXPECT_EQ(statistics.Undos, 2);
    EXPECT_EQ(statistics.Streak, 1);
    EXPECT_EQ(statistics.StreakDay, 2026y / March / 5);
    EXPECT_EQ(statistics.WinsOn(2026y / March / 5), 2);
    EXPECT_EQ(statistics.Since, 2026y / March / 5);
}

TEST_F(StatisticsStoreTest, AnOlderFileStartsThemAtItsNextStartAndSaysItHadPlayBefore) {
    {
        // A progress file of a version without statistics: a win and its stars.
        Player& player = Start();
        player.UpdateProgress(0, 0, 42.0f, 3);
        player.SetWinCount(1);
        // Removing the key leaves a file that holds progress but no statistics. Sync then puts it
        // on disk for the restart to find.
        player.PlayerData().DeleteKey("Statistics");
        player.PlayerData().Sync();
    }
    // Moves the clock from 5 to 25 March, so the start date of the statistics can be told apart
    // from the day of the first play.
    Platform::Clock::Advance(days{20});
    Capture log;
    Player& player = Restart();
    // Missing statistics in a file that has otherwise sound progress are no damage and must not be
    // reported as an error.
    EXPECT_EQ(log.Count(Severity::Error), 0u);
    const StatisticsData statistics = player.Statistics();
    EXPECT_EQ(statistics.Since, 2026y / March / 25);
    EXPECT_TRUE(statistics.EarlierPlay);
    // Wins from before are not carried over into the statistics. The record starts at zero and
    // EarlierPlay says why it can be lower than WinCount, which is still 1.
    EXPECT_EQ(statistics.Won(), 0);
    EXPECT_EQ(player.GetLevel(0, 0).Stars, 3) << "what was earned stays";
    EXPECT_EQ(player.WinCount(), 1);
    EXPECT_TRUE(OnDisk(DataFile(), "Statistics").is_object());
}

// Damages the statistics inside an otherwise good progress file. Each kind has to be noticed at
// the next start, logged, repaired from the backup and written back, with the damaged file kept
// aside.
TEST_F(StatisticsStoreTest, DamagedStatisticsAreRecoveredFromTheLastGoodCopy) {
    const auto writeGood = [] {
        Player& player = Start();
        player.RecordGameStarted(PlayedMode::Classic);
        player.RecordGameWon(PlayedMode::Daily, 70.0f);
        player.RecordHint();
        // A last write after them, so the last good copy holds them.
        player.SetChapterIndex(3);
    };
    struct Damage {
        const char* what;
        // Text the log must contain, so a damage that is noticed for the wrong reason still fails.
        const char* logged;
        std::function<void(nlohmann::json&)> damage;
    };
    // The first two are wrong by themselves. The lowered count and the emptied days are perfectly
    // valid JSON and show up just by comparison with the last good copy.
    const std::vector<Damage> damages = {
        {"text instead of a record", "\"Statistics\" holds a JSON string",
         [](nlohmann::json& f) {
             f["Statistics"] = "x";
         }},
        {"a count that is no count", "\"Statistics\" was damaged: Hints is not a whole number",
         [](nlohmann::json& f) {
             f["Statistics"]["Hints"] = "many";
         }},
        {"counts taken back", "\"Statistics\" holds less than the last good copy",
         [](nlohmann::json& f) {
             f["Statistics"]["Classic"]["Started"] = 0;
         }},
        {"the days emptied", "\"Statistics\" holds less than the last good copy",
         [](nlohmann::json& f) {
             f["Statistics"]["Days"] = nlohmann::json::array();
         }},
        {"the key renamed", "\"Statistics\"",
         [](nlohmann::json& f) {
             // The value is copied to the new name before the old key is erased, so the data stays
             // in the file but under a name that is not recognised.
             f["Statistica"] = f["Statistics"];
             f.erase("Statistics");
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        TearDown();
        SetUp();
        writeGood();
        nlohmann::json file = ReadJson(DataFile());
        d.damage(file);
        Write(DataFile(), file.dump());

        Capture log;
        Player& player = Restart();
        EXPECT_TRUE(log.Contains(d.logged)) << d.logged;
        const StatisticsData statistics = player.Statistics();
        // The same expectations serve every damage: whichever part was hit, the full record has to
        // come back.
        EXPECT_EQ(statistics.Classic.Started, 1);
        EXPECT_EQ(statistics.Daily.Won, 1);
        EXPECT_EQ(statistics.Daily.BestTime, 70.0f);
        EXPECT_EQ(statistics.Hints, 1);
        EXPECT_EQ(statistics.WinsOn(2026y / March / 5), 1);
        EXPECT_EQ(statistics.Since, 2026y / March / 5);
        EXPECT_EQ(FilesStartingWith("PlayerData.json.corrupt-").size(), 1u);

        // The second restart must be silent. A warning or error here would mean that the recovered
        // record lived in memory and the file on disk was still damaged.
        Capture next;
        EXPECT_EQ(Restart().Statistics().Daily.Won, 1);
        EXPECT_EQ(next.Count(Severity::Warning) + next.Count(Severity::Error), 0u);
    }
}

}  // namespace
