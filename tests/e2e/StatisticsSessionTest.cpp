// The player's statistics, played through the real start-up and scripts: what each game adds
// (a start, its time, hints and undos, a win), what is not a new game (a resumed one, the
// tutorial), and the counts coming back after a restart.

#include <chrono>
#include <string>

#include "Session.hpp"
#include "platform/core/Clock.hpp"
#include "progress/Player.hpp"
#include "progress/StatisticsData.hpp"

namespace {

using namespace std::chrono;
using SessionTest::Session;
using Tessaro::ModeStatistics;
using Tessaro::Player;
using Tessaro::StatisticsData;

class StatisticsSession : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        Platform::Clock::SetFixed(sys_days{2026y / March / 5} + hours{12});
    }
    void TearDown() override {
        Session::TearDown();
        Platform::Clock::UseSystem();
    }

    // A first start that only opens the settings uses up the tutorial offer; then a second.
    void StartPastTheTutorial() {
        Start();
        ASSERT_TRUE(
            Run("wait-scene Menu\npress HandleSettingsClicked\nwait-screen UISettingsScreen"))
            << Errors();
        Start();
        ASSERT_TRUE(Run("wait-scene Menu\nwait-screen UIMenuScreen")) << Errors();
    }

    static StatisticsData Statistics() { return Player::Instance().Statistics(); }
};

TEST_F(StatisticsSession, EachGameCountsOnceWithItsTimeHintsAndUndos) {
    StartPastTheTutorial();
    // A chapter level played a little with a hint and an undo, then left.
    ASSERT_TRUE(Run(R"(
        press HandleArcadeButtonClicked
        wait-screen UIChaptersScreen
        press HandleItemClicked_0
        wait-screen UILevelsScreen
        press HandleItemClicked_0
        wait-scene Game
        wait-playing
        key H
        wait 1
        autoplay 2
        key Z
        wait 3
        key Escape
        press HandleMenuButtonClicked
        wait-scene Menu
        wait-screen UILevelsScreen
    )")) << Errors();
    StatisticsData statistics = Statistics();
    EXPECT_EQ(statistics.Standard.Started, 1);
    EXPECT_EQ(statistics.Standard.Won, 0);
    EXPECT_EQ(statistics.Hints, 1);
    EXPECT_EQ(statistics.Undos, 1);
    const double leftAfter = statistics.Standard.PlayTime;
    EXPECT_GT(leftAfter, 4.0);

    // Continued, it is the same game; won, then replayed from the win screen: a second one.
    ASSERT_TRUE(Run(R"(
        press HandleItemClicked_0
        wait-screen UIDecisionScreen
        press HandleRightButtonClicked
        wait-scene Game
        wait-playing
        autoplay
        wait-screen UIWinScreen
    )")) << Errors();
    statistics = Statistics();
    EXPECT_EQ(statistics.Standard.Started, 1);
    EXPECT_EQ(statistics.Standard.Won, 1);
    EXPECT_GT(statistics.Standard.PlayTime, leftAfter);
    EXPECT_LE(statistics.Standard.BestTime, statistics.Standard.PlayTime);
    EXPECT_EQ(statistics.WinsOn(2026y / March / 5), 1);
    ASSERT_TRUE(Run(R"(
        press HandleRestartButtonClicked
        wait-screen UIDecisionScreen
        press HandleRightButtonClicked
        wait-playing
        key Escape
        press HandleMenuButtonClicked
        wait-scene Menu
    )")) << Errors();
    EXPECT_EQ(Statistics().Standard.Started, 2);

    // A classic level and a daily challenge, each won.
    ASSERT_TRUE(Run(R"(
        key Escape
        wait-screen UIChaptersScreen
        key Escape
        wait-screen UIMenuScreen
        press HandleClassicButtonClicked
        wait-screen UIDecisionScreen
        press HandleLeftButtonClicked
        wait-screen UILevelsScreen
        press HandleItemClicked_0
        wait-scene Game
        wait-playing
        autoplay
        wait-screen UIWinScreen
        press HandleMenuButtonClicked
        wait-scene Menu
        wait-screen UILevelsScreen
        key Escape
        wait-screen UIMenuScreen
        press HandleDailyClicked
        wait-screen UIDailyScreen
        press HandlePlayButtonClicked
        wait-scene Game
        wait-playing
        autoplay
        wait-screen UIRateScreen
    )")) << Errors();  // (the third win asks for a rating over the win screen)
    statistics = Statistics();
    EXPECT_EQ(statistics.Classic.Started, 1);
    EXPECT_EQ(statistics.Classic.Won, 1);
    EXPECT_EQ(statistics.Daily.Started, 1);
    EXPECT_EQ(statistics.Daily.Won, 1);
    EXPECT_EQ(statistics.Streak, 1);
    EXPECT_EQ(statistics.StreakDay, 2026y / March / 5);
    EXPECT_EQ(statistics.WinsOn(2026y / March / 5), 3);

    // A new process finds them all.
    const StatisticsData before = Statistics();
    Start();
    ASSERT_TRUE(Run("wait-scene Menu\nwait-screen UIMenuScreen")) << Errors();
    EXPECT_EQ(Statistics(), before);
}

TEST_F(StatisticsSession, TheTutorialIsNoGameOfTheStatistics) {
    Start();
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleArcadeButtonClicked
        wait-screen UITutorialPromptScreen
        press HandleYesButtonClicked
        wait-scene Tutorial
        wait-playing
        autoplay
        wait-screen UITutorialCompleteScreen
    )")) << Errors();
    const StatisticsData statistics = Statistics();
    EXPECT_EQ(statistics.Started(), 0);
    EXPECT_EQ(statistics.Won(), 0);
    EXPECT_EQ(statistics.PlayTime(), 0.0);
    EXPECT_TRUE(statistics.Days.empty());
}

}  // namespace
