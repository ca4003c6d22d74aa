// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "screens/game/WinScene.hpp"

namespace {

using Tessaro::AnalyticsController;
using Tessaro::UI::UIWinDailyScreen;
using Tessaro::UI::UIWinScreen;
using WinTest::WinScene;

TEST(WinRecordingTest, StarsFollowHintsUndosAndTheLimitOnTheCutTime) {
    struct Case {
        const char* what;
        float timer;
        float limit;
        int32_t hints;
        int32_t undos;
        int32_t reshuffles;
        float shown;
        int32_t stars;
    };
    const std::vector<Case> cases = {
        {"clean and fast, reshuffles cost nothing", 95.7f, 120.0f, 0, 0, 3, 95.0f, 3},
        {"one hint however fast", 10.2f, 120.0f, 1, 0, 0, 10.0f, 1},
        {"one undo", 30.0f, 120.0f, 0, 1, 0, 30.0f, 1},
        {"cut to the limit itself", 121.9f, 121.0f, 0, 0, 0, 121.0f, 3},
        {"a whole second past the limit", 122.0f, 121.0f, 0, 0, 0, 122.0f, 2},
        {"a hint past the limit", 300.0f, 121.0f, 2, 0, 0, 300.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinScene s(Tessaro::GameType::Standard, c.limit);
        s.Win(c.timer, c.hints, c.undos, c.reshuffles);
        // Exact comparison of floats works here because the cut times are small whole numbers,
        // which a float holds exactly.
        EXPECT_EQ(s.play.game->Timer(), c.shown);
        EXPECT_EQ(s.play.hud.timers.back(), c.shown) << "the cut time reaches the HUD";
        EXPECT_EQ(s.win->RecordedStars(), c.stars);

        const auto wins = AnalyticsController::RecordedNamed("Game_Win");
        // An ASSERT, since wins[0] is read below and an empty list must end the test first.
        ASSERT_EQ(wins.size(), 1u);
        // Compared as a vector of pairs, so the order of the parameters is checked along with
        // their values.
        const std::vector<std::pair<std::string, std::string>> parameters = {
            {"Level", "0_0"},
            {"Time", std::to_string(static_cast<int>(c.shown))},
            {"Reshuffles", std::to_string(c.reshuffles)},
            {"Hints", std::to_string(c.hints)},
            {"Undo", std::to_string(c.undos)},
            {"Stars", std::to_string(c.stars)}};
        EXPECT_EQ(wins[0].Parameters, parameters);

        const Tessaro::LevelData stored = s.player->GetLevel(0, 0);
        EXPECT_EQ(stored.Stars, c.stars);
        EXPECT_EQ(stored.BestTime, c.shown);
    }
}

// The limit is inclusive: 120 of 120 seconds still earns three stars. A limit of 0 is not treated
// as unlimited, so even one second is past it and gives two.
TEST(WinRecordingTest, TheStarRuleAsAFunction) {
    EXPECT_EQ(UIWinScreen::StarsFor(120.0f, 120.0f, 0, 0), 3);
    EXPECT_EQ(UIWinScreen::StarsFor(121.0f, 120.0f, 0, 0), 2);
    EXPECT_EQ(UIWinScreen::StarsFor(1.0f, 120.0f, 0, 5), 1);
    EXPECT_EQ(UIWinScreen::StarsFor(1.0f, 0.0f, 0, 0), 2) << "a level without a limit read";
}

TEST(WinRecordingTest, AWinIsRecordedInOrderAndUnlocksTheNextLevel) {
    WinScene s;
    // Checked first, so that finding the level unlocked at the end can be put down to the win.
    ASSERT_FALSE(s.player->IsLevelUnlocked(0, 1));
    s.Win(40.2f);
    EXPECT_EQ(s.EventNames(), (std::vector<std::string>{"Win", "Game_Win", "Level_Unlocked"}));
    EXPECT_EQ(AnalyticsController::RecordedNamed("Level_Unlocked")[0].Parameter("Level"), "0_1")
        << "logged with the level that opened, not the won one";
    EXPECT_EQ(s.player->WinCount(), 1);
    // The scene's constructor resets the controller, so this one event comes from the win.
    EXPECT_EQ(Tessaro::MobileExtensions::RateController::Instance().EventCount(), 1);
    EXPECT_TRUE(s.player->IsLevelUnlocked(0, 1));
    EXPECT_EQ(s.player->TotalStars(), 3);
    EXPECT_FALSE(s.win->IsRateUsDisplayed()) << "the stand-in never asks";
    EXPECT_EQ(Tessaro::MobileExtensions::RateController::Instance().PromptCount(), 0);
}

TEST(WinRecordingTest, TheLastLevelOfAChapterUnlocksNothing) {
    WinScene s;
    // Index 23 is the chapter's last level, so there is no next one to unlock and the
    // Level_Unlocked event must be missing.
    Tessaro::ResourcesManager::Instance().SetLevelIndex(23);
    s.player->UnlockLevel(0, 23);
    Tessaro::AnalyticsController::ClearRecorded();
    s.Win(40.0f);
    EXPECT_EQ(s.EventNames(), (std::vector<std::string>{"Win", "Game_Win"}));
    EXPECT_EQ(s.player->GetChapter(1).Levels[0].Unlocked, true) << "chapter 1 opens by itself";
    EXPECT_FALSE(s.player->GetChapter(1).Levels[1].Unlocked);
}

TEST(WinRecordingTest, BestTimeAndTheNewBestBadge) {
    // The largest float marks a level never won. It also lets std::min below give the new time
    // without a special case.
    constexpr float Never = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        float previous;
        float timer;
        const char* current;
        const char* best;
        // The badge needs a strictly faster time after the cut: 95.9 becomes 95, which only equals
        // a previous 95.0 and earns none.
        bool badge;
    };
    const std::vector<Case> cases = {
        {"first win", Never, 95.7f, "01:35", "01:35", true},
        {"slower than before", 80.0f, 95.7f, "01:35", "01:20", false},
        {"as fast as before", 95.0f, 95.9f, "01:35", "01:35", false},
        {"faster than before", 100.0f, 95.2f, "01:35", "01:35", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinScene s;
        if (c.previous != Never) {
            // Stored with two stars, so that the three of the coming win have something to improve
            // on.
            s.player->UpdateProgress(0, 0, c.previous, 2);
        }
        s.Win(c.timer);
        const auto& parts = s.win->GetParts();
        EXPECT_EQ(parts.currentTime->GetText(), c.current);
        EXPECT_EQ(parts.bestTime->GetText(), c.best);
        EXPECT_EQ(parts.newBadge->ActiveSelf(), c.badge);
        // All the timers in the table are cut to 95. The store keeps the smaller time: 80 stays
        // for the slower win, and 100 gives way to 95.
        EXPECT_EQ(s.player->GetLevel(0, 0).BestTime, std::min(c.previous, 95.0f));
        EXPECT_EQ(s.player->GetLevel(0, 0).Stars, 3) << "stars never go down, and 3 beat 2";
    }
}

// The event and the store treat the clock differently: 62.7 is logged as 63 but stored as 62.
// Halves are rounded to the even second, so 62.5 logs 62 and 63.5 logs 64.
TEST(WinRecordingTest, ADailyWinLogsTheRoundedTimeButStoresTheCutOneWithOneStar) {
    struct Case {
        float timer;
        const char* logged;
        float stored;
    };
    for (const Case& c : {Case{62.7f, "63", 62.0f}, Case{62.5f, "62", 62.0f},
                          Case{63.5f, "64", 63.0f}, Case{0.4f, "0", 0.0f}}) {
        SCOPED_TRACE(c.timer);
        WinScene s(Tessaro::GameType::Daily);
        const auto yesterday = std::chrono::year_month_day{std::chrono::sys_days{
            std::chrono::year{2026} / std::chrono::January / std::chrono::day{14}}};
        // Has to come before the win, which is dated and stored by the selected day.
        s.player->SetSelectedDaily(
            std::chrono::local_days{yesterday.year() / yesterday.month() / yesterday.day()} +
            std::chrono::hours{12});
        s.Win(c.timer);
        EXPECT_EQ(s.EventNames(), (std::vector<std::string>{"Win", "Daily_Win"}));
        const auto event = AnalyticsController::RecordedNamed("Daily_Win")[0];
        const std::vector<std::pair<std::string, std::string>> parameters = {{"Date", "2026-01-14"},
                                                                             {"Time", c.logged}};
        EXPECT_EQ(event.Parameters, parameters);
        EXPECT_EQ(s.play.game->Timer(), c.stored);
        // The days of a month are its levels, counted from 0, so the 14th is at index 13.
        const Tessaro::LevelData day = s.player->GetDaily(yesterday).Levels[13];
        EXPECT_EQ(day.Stars, 1);
        EXPECT_EQ(day.BestTime, c.stored);
        // A daily win counts as a win and as an event for the rate prompt, but it adds no stars to
        // the total and opens no level.
        EXPECT_EQ(s.player->WinCount(), 1);
        EXPECT_EQ(s.player->TotalStars(), 0) << "daily stars are not counted";
        EXPECT_FALSE(s.player->IsLevelUnlocked(0, 1));
        EXPECT_EQ(s.daily->GetParts().newBadge->ActiveSelf(), true);
        EXPECT_EQ(Tessaro::MobileExtensions::RateController::Instance().EventCount(), 1);
    }
}

// Only an exact half goes to the even neighbour: 1.5 and 2.5 both give 2, while 2.5001 is already
// nearer to 3.
TEST(WinRecordingTest, RoundingOfTheDailyTime) {
    EXPECT_EQ(UIWinDailyScreen::RoundedSeconds(0.5f), 0);
    EXPECT_EQ(UIWinDailyScreen::RoundedSeconds(1.5f), 2);
    EXPECT_EQ(UIWinDailyScreen::RoundedSeconds(2.5f), 2);
    EXPECT_EQ(UIWinDailyScreen::RoundedSeconds(2.5001f), 3);
    EXPECT_EQ(UIWinDailyScreen::RoundedSeconds(3599.49f), 3599);
}

TEST(WinRecordingTest, ShareFillsTheTermWithAppNameLinkAndTime) {
    for (const auto type : {Tessaro::GameType::Standard, Tessaro::GameType::Daily}) {
        WinScene s(type);
        s.Win(95.7f);
        // Removes the events of the win, leaving only what sharing logs.
        AnalyticsController::ClearRecorded();
        s.WinScreen()->HandleShareButtonClicked();
        EXPECT_EQ(s.EventNames(), (std::vector<std::string>{"Share_Result"}));
        ASSERT_EQ(Platform::Device::Shared().size(), 1u);
        const auto& shared = Platform::Device::Shared()[0];
        EXPECT_EQ(shared.subject, "Twinstack");
        // The sentence depends on the game type, but the time is the cut one in both: 95.7 seconds
        // reads 01:35, not 01:36, although the daily event would log it rounded.
        const std::string expected =
            type == Tessaro::GameType::Standard
                ? "I cleared a level of Twinstack in 01:35. Can you beat my time? "
                  "https://twinstack.example.org/get"
                : "I solved a daily challenge of Twinstack in 01:35. Try it yourself: "
                  "https://twinstack.example.org/get";
        EXPECT_EQ(shared.message, expected);
    }
}

}  // namespace
