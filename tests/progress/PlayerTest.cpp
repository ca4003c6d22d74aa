// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/StorageTesting.hpp"
#include "progress/ProgressFixture.hpp"
#include "progress/Settings.hpp"

namespace {

using namespace std::chrono;
using Platform::Log::Capture;
using Platform::Log::Severity;
using ProgressTests::ProgressTest;
using Tessaro::AnalyticsController;
using Tessaro::ChapterData;
using Tessaro::LevelData;
using Tessaro::Player;

// Stands in a record's best time for a level that has no time yet. As the largest finite float it
// is above the times the tests record, so a first win replaces it through the same comparison that
// keeps the faster of two times.
constexpr float Never = std::numeric_limits<float>::max();

using PlayerTest = ProgressTest;

// The getters are read before Init, so the defaults have to come from the read itself. Init then
// creates the stored records, and the second half checks them both through the player and in the
// file.
TEST_F(PlayerTest, AFreshInstallReadsTheDefaultsAndInitOpensEveryChapterAtItsFirstLevel) {
    Player& player = Player::Instance();
    EXPECT_EQ(player.ChapterIndex(), 0);
    EXPECT_EQ(player.LevelIndex(), 0);
    EXPECT_EQ(player.WinCount(), 0);
    EXPECT_FALSE(player.ClassicSelected());
    // Two separate reads of the clock can be compared for equality only because the fixture has
    // fixed it. With the system clock they could differ.
    EXPECT_EQ(player.SelectedDaily(), Platform::Clock::LocalNow());
    EXPECT_EQ(player.SelectedDailyDate(), 2026y / March / 5);

    std::vector<int32_t> unlocked;
    // The listener has to be in place before Init, because the unlocking it records happens during
    // that call.
    player.OnChapterUnlocked.Add([&](int32_t index) { unlocked.push_back(index); });
    player.Init();

    // Comparing vectors checks order as well as content: the numbered chapters ascend and the
    // collection with index -1 comes last. An index announced twice would fail here too.
    const std::vector<int32_t> indexes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    EXPECT_EQ(Catalogue().GetAllIndexes(), indexes);
    EXPECT_EQ(unlocked, indexes);
    EXPECT_EQ(player.TotalStars(), 0);
    for (const int32_t index : indexes) {
        SCOPED_TRACE(index);
        const std::string key = std::to_string(index) + "_Chapter";
        EXPECT_EQ(player.ChapterKey(index), key);
        const nlohmann::json stored = OnDisk(DataFile(), key);
        // OnDisk gives a null value for a missing key, so this assertion stops the test before the
        // field lookups below work on something that is no record.
        ASSERT_TRUE(stored.is_object());
        EXPECT_EQ(stored["IsUnlocked"], true);
        EXPECT_EQ(stored["IsCompleted"], false);
        const ChapterData record = player.GetChapter(index);
        ASSERT_EQ(record.Levels.size(), 24u);
        EXPECT_TRUE(record.IsUnlocked);
        EXPECT_TRUE(player.IsChapterUnlocked(index));
        for (size_t level = 0; level < record.Levels.size(); ++level) {
            // The third field is true for level 0 alone: {Never, 0, true} for the first entry and
            // {Never, 0, false} for the other 23.
            EXPECT_EQ(record.Levels[level], (LevelData{Never, 0, level == 0})) << level;
        }
        EXPECT_EQ(player.GetIncompletedLevelIndex(index), 0);
    }
    // The catalogue stored the selection it checked; the rest is only stored once set.
    EXPECT_EQ(OnDisk(DataFile(), "ChapterIndex"), 0);
    EXPECT_EQ(OnDisk(DataFile(), "LevelIndex"), 0);
    // Reading a default must not store it. If SelectedDaily were saved on a mere read, later
    // starts would keep that old day instead of following the clock.
    for (const char* key : {"SelectedDaily", "WinCount"}) {
        EXPECT_FALSE(player.PlayerData().KeyExists(key)) << key;
    }
    EXPECT_EQ(player.SelectedDaily(), Platform::Clock::LocalNow());
}

// At namespace scope because the hook below is a lambda without captures and cannot reach a local
// variable. The value outlives a test, so the test sets it to zero first.
int g_writes = 0;

// The first start sets up eleven chapter records, opens them and checks the selection: one
// write of the progress file, not one per change; a change after that is written at once.
TEST_F(PlayerTest, TheFirstStartSetUpIsWrittenOnceAndLaterChangesAtOnce) {
    g_writes = 0;
    Platform::Storage::Testing::SetBeforeRenameHook([] { ++g_writes; });
    Player& player = Player::Instance();
    player.Init();
    EXPECT_EQ(g_writes, 1);
    const nlohmann::json stored = OnDisk(DataFile(), "9_Chapter");
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["IsUnlocked"], true);

    player.SetWinCount(3);
    // The counter moves from 1 to 2 to 3, one step per setter, which shows that the batching of
    // the first start does not carry on into later changes.
    EXPECT_EQ(g_writes, 2);
    EXPECT_EQ(OnDisk(DataFile(), "WinCount"), 3);
    player.UnlockLevel(0, 5);
    EXPECT_EQ(g_writes, 3);
    Platform::Storage::Testing::SetBeforeRenameHook(nullptr);
}

TEST_F(PlayerTest, EveryKeyComesBackAfterARestart) {
    Player& player = Start();
    // A day and time that differ from the fixed clock, so that the default of 5 March 2026 cannot
    // pass for a restored value.
    const Player::LocalTime daily = Player::LocalTime(local_days{2025y / November / 20} +
                                                      hours{18} + minutes{30} + seconds{15});
    player.SetChapterIndex(3);
    player.SetLevelIndex(5);
    player.SetSelectedDaily(daily);
    player.SetWinCount(4);
    // Level 4 of chapter 2 has not been opened. Recording a win leaves it closed, which is why the
    // record read after the restart ends in false.
    player.UpdateProgress(2, 4, 61.0f, 2);
    player.UpdateProgress(-1, 0, 40.0f, 3);
    player.UnlockLevel(2, 5);
    player.UpdateDailyProgress(2026y / February / 10, 80.0f, 1);
    EXPECT_EQ(OnDisk(DataFile(), "SelectedDaily"), "2025-11-20T18:30:15");

    // Restart resets the engine, so the checks go through the reference it returns and not through
    // the earlier one.
    Player& again = Restart();
    EXPECT_EQ(again.ChapterIndex(), 3);
    EXPECT_EQ(again.LevelIndex(), 5);
    EXPECT_EQ(again.SelectedDaily(), daily);
    EXPECT_EQ(again.WinCount(), 4);
    EXPECT_EQ(again.GetLevel(2, 4), (LevelData{61.0f, 2, false}));
    EXPECT_EQ(again.GetLevel(-1, 0), (LevelData{40.0f, 3, true}));
    EXPECT_TRUE(again.IsLevelUnlocked(2, 5));
    EXPECT_FALSE(again.IsLevelUnlocked(2, 6));
    // 2 stars from chapter 2 plus 3 from the classic collection. The star won on the daily level
    // is left out.
    EXPECT_EQ(again.TotalStars(), 5);
    // Any day of the month leads to the same record: the win was on the 10th, and the 1st is asked
    // for here.
    const ChapterData february = again.GetDaily(2026y / February / 1);
    ASSERT_EQ(february.Levels.size(), 28u);
    // Days count from 1 and entries from 0, so 10 February is entry 9.
    EXPECT_EQ(february.Levels[9], (LevelData{80.0f, 1, true}));
    EXPECT_EQ(february.Stars(), 1);

    // The classic collection stays selected across a start-up.
    again.SetChapterIndex(-1);
    again.SetLevelIndex(4);
    Player& third = Restart();
    EXPECT_TRUE(third.ClassicSelected());
    EXPECT_EQ(third.ChapterIndex(), -1);
    EXPECT_EQ(third.LevelIndex(), 4);
}

TEST_F(PlayerTest, EveryWriteReachesTheFileOnDiskAtOnce) {
    Player& player = Start();
    struct Write {
        const char* what;
        std::function<void()> write;
        const char* key;
        std::function<bool(const nlohmann::json&)> stored;
    };
    // The rows run in order on one player and build on each other: "better time" needs the 33.0 of
    // "won level" before it can lower it to 30.0, and "won day" changes the month that "new month"
    // created. Moving a row can change what it tests.
    const std::vector<Write> writes = {
        {"chapter", [&] { player.SetChapterIndex(6); }, "ChapterIndex",
         [](const nlohmann::json& v) {
             return v == 6;
         }},
        {"level", [&] { player.SetLevelIndex(11); }, "LevelIndex",
         [](const nlohmann::json& v) {
             return v == 11;
         }},
        {"daily date",
         [&] { player.SetSelectedDaily(Player::LocalTime(local_days{2026y / 1 / 2})); },
         "SelectedDaily",
         [](const nlohmann::json& v) {
             return v == "2026-01-02T00:00:00";
         }},
        {"win count", [&] { player.SetWinCount(2); }, "WinCount",
         [](const nlohmann::json& v) {
             return v == 2;
         }},
        {"won level", [&] { player.UpdateProgress(4, 0, 33.0f, 1); }, "4_Chapter",
         [](const nlohmann::json& v) {
             return v["Levels"][0]["Stars"] == 1;
         }},
        {"better time", [&] { player.UpdateProgress(4, 0, 30.0f, 1); }, "4_Chapter",
         [](const nlohmann::json& v) {
             // 30.0 has an exact binary form, so the float that was saved equals the double
             // literal. A time such as 30.1f would not compare equal here.
             return v["Levels"][0]["BestTime"] == 30.0;
         }},
        {"unlocked level", [&] { player.UnlockLevel(4, 1); }, "4_Chapter",
         [](const nlohmann::json& v) {
             return v["Levels"][1]["Unlocked"] == true;
         }},
        {"new month", [&] { player.GetDaily(2026y / April / 1); }, "2026-04",
         [](const nlohmann::json& v) {
             return v["Levels"].size() == 30;
         }},
        {"won day", [&] { player.UpdateDailyProgress(2026y / April / 3, 90.0f, 1); }, "2026-04",
         [](const nlohmann::json& v) {
             return v["Levels"][2]["Stars"] == 1;
         }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        const std::string before = Read(DataFile());
        write.write();
        // The whole text of the file must change, so a row has to set something other than the
        // value already stored; setting the current value again would fail here.
        EXPECT_NE(Read(DataFile()), before);
        EXPECT_TRUE(write.stored(OnDisk(DataFile(), write.key))) << OnDisk(DataFile(), write.key);
    }
}

TEST_F(PlayerTest, StarsNeverDecreaseAndTheTotalFollowsOnlyTheirGrowth) {
    Player& player = Start();
    player.UpdateProgress(0, 0, 100.0f, 3);
    player.UpdateProgress(5, 2, 50.0f, 1);
    player.UpdateProgress(-1, 7, 70.0f, 2);
    player.UpdateDailyProgress(2026y / March / 1, 20.0f, 1);  // daily stars are not counted
    // 3 + 1 + 2 from the two chapters and the classic collection.
    EXPECT_EQ(player.TotalStars(), 6);
    EXPECT_EQ(AnalyticsController::UserStarsProperty(), "6");
    const size_t reported = AnalyticsController::Recorded().size();

    // Fewer stars, faster: the stars stay, the time improves. Slower: nothing changes.
    player.UpdateProgress(0, 0, 80.0f, 1);
    // Stars and time are judged separately: 80 beats 100 and is taken, while 1 star does not
    // replace 3.
    EXPECT_EQ(player.GetLevel(0, 0), (LevelData{80.0f, 3, true}));
    player.UpdateProgress(0, 0, 95.0f, 2);
    EXPECT_EQ(player.GetLevel(0, 0), (LevelData{80.0f, 3, true}));
    EXPECT_EQ(player.TotalStars(), 6);
    // More stars, slower: the stars grow, the time stays.
    player.UpdateProgress(5, 2, 60.0f, 3);
    // The time stays at 50 against 60 and the stars go from 1 to 3. Only the gain of 2 is added to
    // the total, 6 + 2 = 8; adding the new 3 in full would give 9.
    EXPECT_EQ(player.GetLevel(5, 2), (LevelData{50.0f, 3, false}));
    EXPECT_EQ(player.TotalStars(), 8);
    EXPECT_EQ(AnalyticsController::UserStarsProperty(), "8");
    EXPECT_EQ(AnalyticsController::Recorded().size(), reported);  // a property, not an event

    const ChapterData chapter = player.GetChapter(5);
    EXPECT_EQ(chapter.Stars(), 3);
    // Progress is 1 for the one level that has stars, while Stars adds up the 3 it holds.
    EXPECT_EQ(chapter.Progress(), 1);
    EXPECT_EQ(Restart().TotalStars(), 8);
}

TEST_F(PlayerTest, ChapterQueriesFollowTheCatalogue) {
    Player& player = Start();
    EXPECT_TRUE(player.IsLevelInChapterBounds(0, 23));
    // A chapter has 24 levels, so the valid indexes run from 0 to 23 and 24 is the first one
    // outside.
    EXPECT_FALSE(player.IsLevelInChapterBounds(0, 24));
    EXPECT_FALSE(player.IsLevelInChapterBounds(0, -1));
    EXPECT_TRUE(player.DoesChapterExist(9));
    EXPECT_TRUE(player.DoesChapterExist(-1));
    EXPECT_FALSE(player.DoesChapterExist(10));
    EXPECT_FALSE(player.DoesChapterExist(-2));

    // Chapter 1 asks for 48 stars.
    EXPECT_TRUE(player.HasEnoughStarsForChapter(0));
    EXPECT_FALSE(player.HasEnoughStarsForChapter(1));
    // Sets the total directly, without winning any level. Exactly 48 is enough for chapter 1, so
    // the limit is inclusive.
    player.SetTotalStars(48);
    EXPECT_TRUE(player.HasEnoughStarsForChapter(1));
    EXPECT_FALSE(player.HasEnoughStarsForChapter(2));

    // Programming errors end the operation.
    EXPECT_THROW(player.GetChapter(10), std::out_of_range);
    EXPECT_THROW(player.GetLevel(0, 24), std::out_of_range);
    EXPECT_THROW(player.UnlockLevel(0, -1), std::out_of_range);
    // Stars are accepted from 0 to 3; the calls with 4 and -1 test the values just outside either
    // end.
    EXPECT_THROW(player.UpdateProgress(0, 0, 10.0f, 4), std::out_of_range);
    EXPECT_THROW(player.UpdateProgress(0, 0, 10.0f, -1), std::out_of_range);
    // The refused calls must leave no trace: a time of 10.0 here would mean the record was changed
    // before the star count was checked.
    EXPECT_EQ(player.GetLevel(0, 0), (LevelData{Never, 0, true}));
}

TEST_F(PlayerTest, AChapterIsCompletedOnceEveryLevelHasStarsAndSaysSoOnce) {
    Player& player = Start();
    for (int32_t level = 0; level < 23; ++level) {
        // The stars run 1, 2, 3, 1 and so on, so completion depends on a level having some stars
        // and not on it having all three.
        player.UpdateProgress(1, level, 30.0f, 1 + level % 3);
        player.UnlockLevel(1, level + 1);
    }
    // Levels 0 to 22 have stars, so the first one without is 23. Once that is won too, the answer
    // becomes -1, for none left.
    EXPECT_EQ(player.GetIncompletedLevelIndex(1), 23);
    EXPECT_FALSE(player.IsChapterCompleted(1));
    EXPECT_TRUE(AnalyticsController::RecordedNamed("Chapter_Completed").empty());

    player.UpdateProgress(1, 23, 30.0f, 1);
    EXPECT_EQ(player.GetIncompletedLevelIndex(1), -1);
    EXPECT_TRUE(player.IsChapterCompleted(1));
    // Asked again on purpose, and once more after a restart: the list read below must still hold a
    // single completion event.
    EXPECT_TRUE(player.IsChapterCompleted(1));
    EXPECT_TRUE(Restart().IsChapterCompleted(1));
    const auto completed = AnalyticsController::RecordedNamed("Chapter_Completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Parameters,
              (std::vector<std::pair<std::string, std::string>>{{"Chapter", "1"}}));
    EXPECT_TRUE(Player::Instance().GetChapter(1).IsCompleted);
}

TEST_F(PlayerTest, UnlockingALevelLogsTheUnlockedLevelNotTheSelectedOne) {
    Player& player = Start();
    struct Case {
        int32_t chapter, level, unlock;
        const char* logged;
    };
    // The player may be on any level: a win opens the next one, a video any locked one.
    for (const Case& c : {Case{2, 4, 5, "2_5"}, Case{-1, 4, 5, "-1_5"}, Case{0, 0, 1, "0_1"},
                          Case{1, 0, 4, "1_4"}}) {
        // Selects a level other than the one to be unlocked, so that logging the selection would
        // show. In the first case the selection is 2_4 and the event must say 2_5.
        player.SetChapterIndex(c.chapter);
        player.SetLevelIndex(c.level);
        player.UnlockLevel(c.chapter, c.unlock);
        EXPECT_TRUE(player.IsLevelUnlocked(c.chapter, c.unlock));
        // The event looked for is the newest one, so nothing that may log can be put between
        // UnlockLevel and this line.
        const auto logged = AnalyticsController::Recorded().back();
        EXPECT_EQ(logged.Name, "Level_Unlocked");
        EXPECT_EQ(logged.Parameters,
                  (std::vector<std::pair<std::string, std::string>>{{"Level", c.logged}}));
    }
    // Unlocking an open level again logs again.
    player.UnlockLevel(0, 1);
    // Four events from the loop and one from the repeated call; level 0_1 was already opened by
    // the third case.
    EXPECT_EQ(AnalyticsController::RecordedNamed("Level_Unlocked").size(), 5u);
}

TEST_F(PlayerTest, TheTenthWinIsLoggedOncePerInstallation) {
    Player& player = Start();
    // Stops one short of ten, so that the checks below see the state just before the event is due.
    for (int32_t wins = 1; wins <= 9; ++wins) {
        player.SetWinCount(wins);
    }
    EXPECT_TRUE(AnalyticsController::RecordedNamed("Win10").empty());
    EXPECT_FALSE(Tessaro::Settings::HasSentTenWinsEvent());
    player.SetWinCount(10);
    player.SetWinCount(11);
    // The mark that the event was sent has to survive the restart. A mark held only in memory
    // would let the twelfth win log it a second time.
    Restart().SetWinCount(12);
    const auto logged = AnalyticsController::RecordedNamed("Win10");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].Parameters.empty());
    EXPECT_TRUE(Tessaro::Settings::HasSentTenWinsEvent());
    EXPECT_EQ(Player::Instance().WinCount(), 12);
}

TEST_F(PlayerTest, DailyMonthsHaveOneDayEachAndCompleteOnce) {
    Player& player = Start();
    struct Month {
        year_month_day date;
        size_t days;
        const char* key;
    };
    // The dates cover a leap February, an ordinary one, and months of 31 and 30 days. They fall on
    // different days because only year and month choose the record.
    for (const Month& m :
         {Month{2024y / February / 10, 29, "2024-02"}, Month{2025y / February / 1, 28, "2025-02"},
          Month{2026y / December / 31, 31, "2026-12"}, Month{2026y / April / 30, 30, "2026-04"}}) {
        EXPECT_EQ(Player::MonthKey(m.date), m.key);
        const ChapterData month = player.GetDaily(m.date);
        ASSERT_EQ(month.Levels.size(), m.days) << m.key;
        for (const LevelData& day : month.Levels) {
            // Unlike a chapter, where only the first level starts open, a month starts with its
            // days all open.
            EXPECT_EQ(day, (LevelData{Never, 0, true}));
        }
        EXPECT_TRUE(player.PlayerData().KeyExists(m.key));
    }

    // Winning a day twice keeps the faster time and one star.
    player.UpdateDailyProgress(2024y / February / 29, 70.0f, 1);
    player.UpdateDailyProgress(2024y / February / 29, 90.0f, 1);
    // 29 February is entry 28. The second win took 90 against 70, so the record keeps the first
    // time.
    EXPECT_EQ(player.GetDaily(2024y / February / 1).Levels[28], (LevelData{70.0f, 1, true}));

    // The 29th is already won, so these 28 days are the ones still open. The check comes before
    // the update, so even on the last pass the month is still incomplete when it runs.
    for (unsigned day = 1; day <= 28; ++day) {
        EXPECT_TRUE(AnalyticsController::RecordedNamed("Daily_Completed").empty()) << day;
        // The full name std::chrono::day is needed because the loop variable hides the shorter
        // one.
        player.UpdateDailyProgress(2024y / February / std::chrono::day{day}, 50.0f, 1);
    }
    // A better time on a day already won changes the record of a completed month, yet must not log
    // the completion again.
    player.UpdateDailyProgress(2024y / February / 3, 40.0f, 1);
    const auto completed = AnalyticsController::RecordedNamed("Daily_Completed");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Parameters,
              (std::vector<std::pair<std::string, std::string>>{{"Level", "2024-02"}}));
    EXPECT_TRUE(Restart().GetDaily(2024y / February / 1).IsCompleted);
    EXPECT_EQ(Player::Instance().TotalStars(), 0);
}

// A file written by a run that went well: stars on two chapters, and a last write after them.
class DamagedFileTest : public ProgressTest {
protected:
    void WriteGoodProgress() {
        Player& player = Start();
        player.UpdateProgress(0, 0, 42.0f, 3);
        player.UpdateProgress(3, 0, 50.0f, 2);
        player.SetChapterIndex(3);
        // Has to stay the last write. The last good copy is the state before it, so that copy
        // holds the stars and chapter 3 but not the win count of 2.
        player.SetWinCount(2);
    }
};

TEST_F(DamagedFileTest, AnUnreadableFileFallsBackToTheLastGoodCopy) {
    struct Damage {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    };
    const std::vector<Damage> damages = {
        {"truncated",
         [](const std::string& good) {
             return good.substr(0, good.size() / 2);
         }},
        {"not JSON",
         [](const std::string&) {
             return std::string("{\"3_Chapter\": tru");
         }},
        {"garbage",
         [](const std::string&) {
             return std::string("\x01\xff garbage");
         }},
        {"empty",
         [](const std::string&) {
             return std::string();
         }},
        {"not an object",
         [](const std::string&) {
             // Parses without error but is an array, so a check for valid JSON alone would let it
             // through.
             return std::string("[1, 2, 3]");
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each case in a data directory of its own.
        TearDown();
        // The test framework calls SetUp and TearDown once per test and not once per case. Running
        // TearDown first and SetUp second keeps them paired, with the framework's own TearDown
        // closing the last case.
        SetUp();
        WriteGoodProgress();
        Write(DataFile(), d.damage(Read(DataFile())));
        // Created before Restart, because the messages looked for are logged while the file is
        // being loaded.
        Capture log;
        Player& player = Restart();
        EXPECT_GE(log.Count(Severity::Error), 1u);
        EXPECT_TRUE(log.Contains("PlayerData.json"));
        // The copy before the last write: both chapters' stars and the selection.
        EXPECT_EQ(player.GetLevel(0, 0), (LevelData{42.0f, 3, true}));
        EXPECT_EQ(player.GetLevel(3, 0), (LevelData{50.0f, 2, true}));
        EXPECT_EQ(player.TotalStars(), 5);
        EXPECT_EQ(player.ChapterIndex(), 3);
        EXPECT_TRUE(ReadJson(DataFile()).is_object());  // whole again on disk
    }
}

TEST_F(DamagedFileTest, DamagedKeysAreRepairedWithoutLosingTheLegibleStars) {
    WriteGoodProgress();
    nlohmann::json file = ReadJson(DataFile());
    file.erase("WinCount");
    file["ChapterIndex"] = "three";
    file["SelectedDaily"] = "yesterday";
    // Chapter 0: flags gone, an entry without stars, too many stars, an entry that is no record,
    // a time that is no time, and only 6 of its 24 levels.
    file["0_Chapter"] = {{"Levels",
                          {{{"BestTime", 42.0}, {"Stars", 3}, {"Unlocked", true}},
                           {{"BestTime", 31.5}, {"Unlocked", true}},
                           {{"BestTime", 20.0}, {"Stars", 7}, {"Unlocked", true}},
                           17,
                           {{"BestTime", "soon"}, {"Stars", 1}},
                           {{"BestTime", -4.0}, {"Stars", 2}, {"Unlocked", "yes"}}}}};
    file["1_Chapter"] = 5;
    file["2_Chapter"] = {{"IsCompleted", false}, {"IsUnlocked", true}, {"Levels", "none"}};
    Write(DataFile(), file.dump());

    Capture log;
    Player& player = Restart();
    EXPECT_TRUE(log.Contains("\"0_Chapter\" was damaged"));
    EXPECT_TRUE(log.Contains("\"1_Chapter\" holds a JSON number"));
    // The last good copy was made before the win count was set, so there is nothing to restore and
    // the default applies.
    EXPECT_EQ(player.WinCount(), 0);
    // The last good copy does hold chapter 3, but the selection is not taken from it.
    EXPECT_EQ(player.ChapterIndex(), 0);  // unreadable: the default
    // The text cannot be read as a date, so the day falls back to that of the fixed clock.
    EXPECT_EQ(player.SelectedDailyDate(), 2026y / March / 5);
    EXPECT_TRUE(log.Contains("\"SelectedDaily\" holds \"yesterday\""));

    const ChapterData first = player.GetChapter(0);
    ASSERT_EQ(first.Levels.size(), 24u);
    EXPECT_TRUE(first.IsUnlocked);
    EXPECT_EQ(first.Levels[0], (LevelData{42.0f, 3, true}));
    EXPECT_EQ(first.Levels[1], (LevelData{31.5f, 0, true}));
    // 7 stars are cut down to the maximum of 3 and not dropped to 0, so the level still counts as
    // won.
    EXPECT_EQ(first.Levels[2], (LevelData{20.0f, 3, true}));
    // No record, but the level before it was won, which opened it.
    EXPECT_EQ(first.Levels[3], (LevelData{Never, 0, true}));
    // The text "soon" gives no time and the open flag is absent, but the one star is legible. A
    // level with stars is taken to be open.
    EXPECT_EQ(first.Levels[4], (LevelData{Never, 1, true}));
    // A negative time counts as none, and "yes" is not a boolean, so the 2 stars again decide that
    // the level is open.
    EXPECT_EQ(first.Levels[5], (LevelData{Never, 2, true}));
    EXPECT_EQ(first.Levels[6], (LevelData{Never, 0, true}));  // after a starred level
    // The level before it has no stars, so nothing opens this one. The missing entries from here
    // to 23 are filled in closed.
    EXPECT_EQ(first.Levels[7], (LevelData{Never, 0, false}));
    EXPECT_EQ(player.GetChapter(1).Levels.size(), 24u);
    EXPECT_EQ(player.GetChapter(2).Levels.size(), 24u);
    EXPECT_TRUE(player.GetLevel(2, 0).Unlocked);
    EXPECT_EQ(player.GetLevel(3, 0), (LevelData{50.0f, 2, true}));
    // Chapter 0 gives 3 + 3 + 1 + 2, the second 3 being the entry cut down from 7, and chapter 3
    // gives the last 2, which makes 11.
    EXPECT_EQ(player.TotalStars(), 3 + 3 + 1 + 2 + 2);

    // The repaired records were stored: the next start has nothing to report.
    Capture next;
    EXPECT_EQ(Restart().TotalStars(), 11);
    EXPECT_EQ(next.Count(Severity::Warning), 0u);
    EXPECT_EQ(next.Count(Severity::Error), 0u);
}

// One damaged value in a file that is otherwise sound. The last write (the selection) comes after
// the stars, the daily day and the win count, so the last good copy holds all of those.
class DamagedValueTest : public ProgressTest {
protected:
    void WriteGoodProgress() {
        Player& player = Start();
        player.UpdateProgress(0, 0, 42.0f, 3);
        player.UpdateDailyProgress(2026y / March / 4, 30.0f, 1);
        player.SetWinCount(2);
        // This order matters to the tests below: the last good copy still has chapter 0 selected,
        // so a 3 read after a restart shows that the damaged file's own value was used.
        player.SetChapterIndex(3);
    }
};

// The text with the JSON text `value` under `key`.
std::string WithRaw(const std::string& text, const char* key, const std::string& value) {
    nlohmann::json file = nlohmann::json::parse(text);
    // A placeholder is put in and replaced in the text afterwards, because the wanted value may be
    // something a JSON object cannot hold, such as 1e400 or brackets nested 100000 deep.
    file[key] = "@damage@";
    std::string damaged = file.dump(2);
    // 10 is the length of the placeholder with its two quotes, which go as well, so `value` must
    // bring its own quotes if it is to be text.
    return damaged.replace(damaged.find("\"@damage@\""), 10, value);
}

// Changes the name and leaves its value in place. Only the first match is replaced, and `from`
// must occur in the text: otherwise find returns npos and replace throws std::out_of_range.
std::string Renamed(std::string text, const std::string& from, const std::string& to) {
    const std::string quoted = "\"" + from + "\"";
    return text.replace(text.find(quoted), quoted.size(), "\"" + to + "\"");
}

TEST_F(DamagedValueTest, IsRecoveredFromTheLastGoodCopyWhichItNeverOverwrites) {
    struct Damage {
        std::string what;
        std::string logged;  // named in the log
        std::function<std::string(const std::string&)> damage;
    };
    const auto raw = [](const char* key, std::string value) {
        // Captures by copy, since the returned function runs long after `raw` and its parameters
        // are gone.
        return [key, value](const std::string& text) {
            return WithRaw(text, key, value);
        };
    };
    std::vector<Damage> damages = {
        {"a record that is text", "\"0_Chapter\"", raw("0_Chapter", R"("x")")},
        {"a record without its levels", "\"0_Chapter\"",
         raw("0_Chapter", R"({"IsCompleted": false, "IsUnlocked": true, "Levels": "none"})")},
        {"a record with an empty list of levels", "\"0_Chapter\" holds less",
         raw("0_Chapter", R"({"IsCompleted": false, "IsUnlocked": true, "Levels": []})")},
        {"a month with an empty list of days", "\"2026-03\" holds less",
         raw("2026-03", R"({"IsCompleted": false, "IsUnlocked": false, "Levels": []})")},
        {"unreadable stars", "\"0_Chapter\"",
         raw("0_Chapter", R"({"IsCompleted": false, "IsUnlocked": true,
             "Levels": [{"BestTime": 42.0, "Stars": "three", "Unlocked": true}]})")},
        {"a time beyond a double", "\"0_Chapter\"",
         raw("0_Chapter", R"({"IsCompleted": false, "IsUnlocked": true,
             "Levels": [{"BestTime": 1e400, "Stars": 3, "Unlocked": true}]})")},
        {"a record nested far too deep", "\"0_Chapter\"",
         raw("0_Chapter", std::string(100000, '[') + std::string(100000, ']'))},
        {"a month that is a number", "\"2026-03\"", raw("2026-03", "7")},
        {"a negative win count", "\"WinCount\"", raw("WinCount", "-5")},
        {"a win count that is text", "\"WinCount\"", raw("WinCount", R"("many")")},
        {"a smaller win count", "\"WinCount\" holds 1, fewer wins", raw("WinCount", "1")},
        {"a number beyond a double under a key the game does not read", "\"x\"", raw("x", "1e400")},
        {"no key the game knows", "\"0_Chapter\"",
         [](const std::string&) {
             // Replaces the whole file with sound JSON that has none of the expected keys.
             // Everything then has to come from the last good copy, including its older chapter
             // selection of 0.
             return std::string(R"({"Junk": 1})");
         }},
    };
    // Every byte of each name that holds progress changed by one bit: into a name the game does
    // not use, into the name of another record ("1_Chapter"), into a month without a record.
    for (const std::string key : {"0_Chapter", "2026-03", "WinCount"}) {
        for (size_t i = 0; i < key.size(); ++i) {
            std::string name = key;
            // Flipping the lowest bit turns '0' into '1', so "0_Chapter" becomes "1_Chapter", a
            // name the file then holds twice. In the month it turns "2026-03" into "2026-02".
            name[i] = static_cast<char>(name[i] ^ 0x01);
            // The log is expected to name the key that went missing, not the changed name found in
            // its place.
            damages.push_back({"\"" + key + "\" named \"" + name + "\"", "\"" + key + "\"",
                               [key, name](const std::string& text) {
                                   return Renamed(text, key, name);
                               }});
        }
    }
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        TearDown();
        SetUp();
        WriteGoodProgress();
        Write(DataFile(), d.damage(Read(DataFile())));

        Capture log;
        Player& player = Restart();
        EXPECT_TRUE(log.Contains(d.logged)) << d.logged;
        EXPECT_TRUE(log.Contains("PlayerData.json"));
        EXPECT_EQ(player.GetLevel(0, 0), (LevelData{42.0f, 3, true}));
        EXPECT_EQ(player.GetDaily(2026y / March / 1).Levels[3], (LevelData{30.0f, 1, true}));
        EXPECT_EQ(player.WinCount(), 2);
        EXPECT_EQ(player.TotalStars(), 3);
        // The sound values of the file stay (a file without one takes the last good copy's,
        // which lacks the last write).
        EXPECT_EQ(player.ChapterIndex(), d.what == "no key the game knows" ? 0 : 3);
        // The damaged file is kept aside, and did not replace the good copy.
        EXPECT_EQ(FilesStartingWith("PlayerData.json.corrupt-").size(), 1u);
        // Read straight from disk, so the check does not depend on the player. The lookups below
        // pass a null default, so a missing key fails the expectation and does not throw.
        const nlohmann::json backup = ReadJson(DataFile() + ".bak");
        EXPECT_TRUE(backup.value("0_Chapter", nlohmann::json()).is_object());
        EXPECT_TRUE(backup.value("2026-03", nlohmann::json()).is_object());
        EXPECT_EQ(backup.value("WinCount", nlohmann::json()), 2);

        Capture next;
        // A second start finds the values already restored on disk, so it must neither lose them
        // nor report the damage again.
        EXPECT_EQ(Restart().GetLevel(0, 0).Stars, 3);
        EXPECT_EQ(next.Count(Severity::Warning) + next.Count(Severity::Error), 0u);
    }
}

TEST_F(DamagedValueTest, ARecordUnderAChangedNameKeepsItsLastWin) {
    // Each name differs from "0_Chapter" in one byte: 't' became 'u', '0' became '1', or 'r'
    // became 'R'. The second is also the name of a real record.
    for (const char* name : {"0_Chapuer", "1_Chapter", "0_ChapteR"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        WriteGoodProgress();
        // The last write is the win itself: the last good copy does not have it yet.
        Player::Instance().UpdateProgress(0, 1, 50.0f, 2);
        Write(DataFile(), Renamed(Read(DataFile()), "0_Chapter", name));

        Capture log;
        Player& player = Restart();
        EXPECT_TRUE(log.Contains("\"0_Chapter\" with one byte changed"));
        EXPECT_EQ(player.GetLevel(0, 0), (LevelData{42.0f, 3, true}));
        // These 2 stars exist only in the damaged file. Taking the last good copy would leave 3 in
        // total instead of 5, so the record has to be found under its changed name.
        EXPECT_EQ(player.GetLevel(0, 1), (LevelData{50.0f, 2, false}));
        EXPECT_EQ(player.GetLevel(1, 0), (LevelData{Never, 0, true})) << "chapter 1 as it was";
        EXPECT_EQ(player.TotalStars(), 5);
    }
}

TEST_F(DamagedValueTest, KeysTheStoreDoesNotKnowAreNotCarriedOn) {
    WriteGoodProgress();
    nlohmann::json file = ReadJson(DataFile());
    // A placeholder again, 8 characters with its quotes, replaced below by arrays nested 5000
    // deep. The two keys after it come close to real names: one has a letter too many, the other a
    // month 13.
    file["Junk"] = "@deep@";
    file["7_Chapters"] = 1;
    file["2026-13"] = 1;
    std::string text = file.dump();
    text.replace(text.find("\"@deep@\""), 8, std::string(5000, '[') + std::string(5000, ']'));
    Write(DataFile(), text);

    Capture log;
    Player& player = Restart();
    EXPECT_EQ(player.GetLevel(0, 0).Stars, 3);
    // Moves the count from 2 to 3 to force a write, so the file read next was produced by the
    // store and is not the text placed there by the test.
    player.SetWinCount(3);
    const nlohmann::json written = ReadJson(DataFile());
    for (const char* key : {"Junk", "7_Chapters", "2026-13"}) {
        EXPECT_FALSE(written.contains(key)) << key;
    }
    // Dropping unknown keys must not take a real month along with them.
    EXPECT_TRUE(written.contains("2026-03"));
    EXPECT_LT(Read(DataFile()).size(), 40000u);
}

TEST_F(PlayerTest, ARecordOlderThanItsChapterGrowsWithTheContent) {
    Player& player = Start();
    struct Case {
        int32_t chapter;
        int32_t lastStars;
        bool firstNewUnlocked;
    };
    // The two chapters differ only in the stars of their last old level, which decides whether the
    // first added level opens.
    for (const Case& c : {Case{3, 2, true}, Case{4, 0, false}}) {
        ChapterData old;
        old.IsUnlocked = true;
        // 20 entries, indexes 0 to 19, against the 24 levels of the current content, so the start
        // has to add 20 to 23.
        old.Levels.assign(20, LevelData{60.0f, 1, true});
        old.Levels.back().Stars = c.lastStars;
        // Saved through the data store directly, because the player's own calls work on records
        // that already have their full length.
        player.PlayerData().Save(player.ChapterKey(c.chapter), old);
    }
    // Written by the older version twice, so that its last good copy holds these records too.
    player.PlayerData().Sync();
    // Gives the second Sync something to write. Without it the last good copy could still hold the
    // full 24-level records.
    player.PlayerData().Save("LevelIndex", 1);
    player.PlayerData().Sync();

    Capture log;
    Player& again = Restart();
    EXPECT_TRUE(log.Contains("had 20 entries for 24; extended"));
    // Growing content is an expected change, so the extension is logged below the level of a
    // warning.
    EXPECT_EQ(log.Count(Severity::Warning), 0u);
    for (const Case& c : {Case{3, 2, true}, Case{4, 0, false}}) {
        SCOPED_TRACE(c.chapter);
        ASSERT_TRUE(again.IsLevelInChapterBounds(c.chapter, 23));
        EXPECT_EQ(again.GetLevel(c.chapter, 19).Stars, c.lastStars);
        // Level 20 opens in chapter 3, where level 19 has 2 stars, and stays closed in chapter 4,
        // where it has none.
        EXPECT_EQ(again.IsLevelUnlocked(c.chapter, 20), c.firstNewUnlocked);
        // The last added level is closed in both chapters, since opening reaches only the level
        // right after a won one.
        EXPECT_EQ(again.GetLevel(c.chapter, 23), (LevelData{Never, 0, false}));
        EXPECT_EQ(OnDisk(DataFile(), again.ChapterKey(c.chapter))["Levels"].size(), 24u);
    }
}

}  // namespace
