// SPDX-License-Identifier: MIT
// The player's statistics, played through the real start-up and scripts: what each game adds
// (a start, its time, hints and undos, a win), what is not a new game (a resumed one, the
// tutorial), and the counts coming back after a restart.

#include <chrono>
#include <string>

#include "Session.hpp"
#include "platform/core/Clock.hpp"
#include "progress/Player.hpp"
#include "progress/StatisticsData.hpp"
#include "screens/menu/UIDailyScreen.hpp"
#include "screens/menu/UIStatisticsScreen.hpp"
#include "support/GameRun.hpp"
#include "ui/UIManager.hpp"

namespace {

using namespace std::chrono;
using SessionTest::Session;
using Tessaro::ModeStatistics;
using Tessaro::Player;
using Tessaro::StatisticsData;
using Tessaro::UI::UIStatisticsScreen;

// Finds a screen by its type; callers use the result at once, so the screen must exist by then,
// which their wait-screen lines see to.
template <class T>
T* Screen() {
    return Tessaro::UI::UIManager::Instance().GetScreen<T>();
}

// A missing label gives a text that no expectation uses, so the comparison fails with something
// readable and null is not dereferenced.
std::string Text(const Platform::UI::Label* label) {
    return label != nullptr ? label->GetText() : "(none)";
}

// Plays whole games by script under a fixed clock and compares the player's statistics between
// them. Start serves as the restart of the app: it keeps the data folder, so the counts must come
// back from what was stored.
class StatisticsSession : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        // A fixed day lets the tests name the date on which wins and streaks are booked. Noon is
        // twelve hours from either midnight, so the date is not near a change.
        Platform::Clock::SetFixed(sys_days{2026y / March / 5} + hours{12});
    }
    void TearDown() override {
        Session::TearDown();
        // The system clock comes back last, so the session is still taken down under the fixed
        // time.
        Platform::Clock::UseSystem();
    }

    // A first start that only opens the settings uses up the tutorial offer; then a second.
    void StartPastTheTutorial() {
        Start();
        ASSERT_TRUE(
            Run("wait-scene Menu\npress HandleSettingsClicked\nwait-screen UISettingsScreen"))
            << Errors();
        // The offer is made on the first start only, so from here the arcade button leads straight
        // to the chapters, as the scripts below expect.
        Start();
        ASSERT_TRUE(Run("wait-scene Menu\nwait-screen UIMenuScreen")) << Errors();
    }

    // Returned by value: a result kept in a variable is a snapshot that later games do not change.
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
    // Leaving for the menu counts the start but no win; the game stays open to be continued.
    EXPECT_EQ(statistics.Standard.Started, 1);
    EXPECT_EQ(statistics.Standard.Won, 0);
    EXPECT_EQ(statistics.Hints, 1);
    EXPECT_EQ(statistics.Undos, 1);
    const double leftAfter = statistics.Standard.PlayTime;
    // The script's own waits of 1 and 3 seconds make 4, and the automatic moves between them take
    // the time above that.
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
    // The right button of the question continues the stored game, so the start is not counted
    // again, while its time goes on from where it stood.
    EXPECT_EQ(statistics.Standard.Started, 1);
    EXPECT_EQ(statistics.Standard.Won, 1);
    EXPECT_GT(statistics.Standard.PlayTime, leftAfter);
    // There is a single win so far. The best time covers one game and the play time all of them,
    // so the best can equal the total but not exceed it.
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
    // The replay counts as started as soon as it is played, though it is left without a win.
    // Standard now stands at two starts and one win, the 50% looked for on the statistics screen
    // below.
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
    // Three games have been won today, but the streak is 1: it counts days with a daily challenge
    // won, not wins.
    EXPECT_EQ(statistics.Streak, 1);
    EXPECT_EQ(statistics.StreakDay, 2026y / March / 5);
    // One win each from the chapter level, the classic level and the daily challenge, all on the
    // same fixed day.
    EXPECT_EQ(statistics.WinsOn(2026y / March / 5), 3);

    // A new process finds them all, and its statistics screen shows them.
    const StatisticsData before = Statistics();
    Start();
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleStatisticsClicked
        wait-screen UIStatisticsScreen
    )")) << Errors();
    // Compares the whole record, so a field that is not stored or not read back fails here even if
    // no cell of the screen shows it.
    EXPECT_EQ(Statistics(), before);
    const UIStatisticsScreen::Parts& shown = Screen<UIStatisticsScreen>()->GetParts();
    // The cells are indexed by mode first and by row second.
    const auto cell = [&shown](Tessaro::PlayedMode mode, UIStatisticsScreen::Row row) {
        return Text(shown.cells[static_cast<size_t>(mode)][row]);
    };
    EXPECT_EQ(cell(Tessaro::PlayedMode::Standard, UIStatisticsScreen::Started), "2");
    EXPECT_EQ(cell(Tessaro::PlayedMode::Standard, UIStatisticsScreen::Won), "1");
    // One win in two starts; the daily's one in one gives 100% below.
    EXPECT_EQ(cell(Tessaro::PlayedMode::Standard, UIStatisticsScreen::WinRate), "50%");
    EXPECT_EQ(cell(Tessaro::PlayedMode::Standard, UIStatisticsScreen::BestTime),
              Tessaro::UI::UIStatisticsScreen::BestTimeText(before.Standard.BestTime));
    EXPECT_EQ(cell(Tessaro::PlayedMode::Classic, UIStatisticsScreen::Won), "1");
    EXPECT_EQ(cell(Tessaro::PlayedMode::Daily, UIStatisticsScreen::WinRate), "100%");
    EXPECT_EQ(Text(shown.hints), "1");
    EXPECT_EQ(Text(shown.undos), "1");
    EXPECT_EQ(Text(shown.stars), std::to_string(Player::Instance().TotalStars()) + "/792");
    EXPECT_EQ(Text(shown.currentStreak), "1");
    EXPECT_EQ(Text(shown.recentWins), "3");
    EXPECT_FALSE(shown.since->GetGameObject().ActiveSelf()) << "counted from the first start";
}

// Three dated dailies, each played on its own day by the game itself: a streak of three, which
// the statistics and the calendar show; a day without a win leaves it standing, and after two
// it rests, said gently.
TEST_F(StatisticsSession, ThreeDailiesOnThreeDaysInARowMakeAStreakOfThree) {
    for (const char* day : {"2026-03-01", "2026-03-02", "2026-03-03"}) {
        // Each day is a process of its own over the same data folder. The date of the challenge
        // and the process's own today are the same, so each win falls on the day it belongs to.
        const TestSupport::GameRun run =
            TestSupport::RunGame(std::string("--headless --daily ") + day +
                                     " --autoplay --seed 3 --data-dir " + DataDirectory().string(),
                                 std::string("export TWINSTACK_TODAY=") + day);
        // Stops at the first day that fails: with a gap in the three days, nothing expected below
        // could hold.
        ASSERT_EQ(run.status, 0) << day << ": " << run.out << run.err;
    }
    struct Day {
        year_month_day today;
        const char* current;
        const char* caption;
        const char* text;
    };
    // The wins are on 1, 2 and 3 March. On the 3rd the streak includes today. On the 4th the last
    // win was yesterday, so 3 still stands and can be continued. On the 5th the 4th has gone by
    // without a win, so the current streak is 0 while the best stays 3.
    for (const Day& day :
         {Day{2026y / March / 3, "3", "Streak: 3 \u00b7 Best: 3",
              "You won a daily challenge today. See you tomorrow!"},
          Day{2026y / March / 4, "3", "Streak: 3 \u00b7 Best: 3",
              "Win a daily challenge today to keep your streak going."},
          Day{2026y / March / 5, "0", "Streak: 0 \u00b7 Best: 3",
              "Your streak is taking a rest. Win a daily challenge today to begin a new one."}}) {
        SCOPED_TRACE(static_cast<unsigned>(day.today.day()));
        // The day is set before Start, so that the session finds it from its first frame. No game
        // is played in this loop: only the date changes between the rounds.
        Platform::Clock::SetFixed(sys_days{day.today} + hours{12});
        Start();
        ASSERT_TRUE(Run(R"(
            wait-scene Menu
            press HandleStatisticsClicked
            wait-screen UIStatisticsScreen
        )")) << Errors();
        const UIStatisticsScreen::Parts& shown = Screen<UIStatisticsScreen>()->GetParts();
        // The number of wins does not depend on the date, so it stays 3 even when the streak has
        // gone back to 0.
        EXPECT_EQ(Text(shown.cells[static_cast<size_t>(Tessaro::PlayedMode::Daily)]
                                  [UIStatisticsScreen::Won]),
                  "3");
        EXPECT_EQ(Text(shown.currentStreak), day.current);
        EXPECT_EQ(Text(shown.bestStreak), "3");
        EXPECT_EQ(Text(shown.streakText->Label()), day.text);
        // The calendar is reached from the menu, so the statistics screen is closed first. It must
        // show the same sentence, which keeps the two screens from disagreeing about the streak.
        ASSERT_TRUE(Run(R"(
            key Escape
            wait-screen UIMenuScreen
            press HandleDailyClicked
            wait-screen UIDailyScreen
        )")) << Errors();
        const auto& calendar = Screen<Tessaro::UI::UIDailyScreen>()->GetParts();
        EXPECT_EQ(Text(calendar.streakCaption->Label()), day.caption);
        EXPECT_EQ(Text(calendar.streakText->Label()), day.text);
    }
}

TEST_F(StatisticsSession, TheTutorialIsNoGameOfTheStatistics) {
    // A plain Start, without StartPastTheTutorial: this test needs the offer that only a first
    // start makes.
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
    // These are the totals over the modes, so a tutorial booked under any of them would show. The
    // tutorial has been played to its end by now, so a count made at its start or at its finish
    // would be there.
    EXPECT_EQ(statistics.Started(), 0);
    EXPECT_EQ(statistics.Won(), 0);
    // An exact comparison is right here: with nothing added, the sum is exactly zero and there is
    // no rounding to allow for.
    EXPECT_EQ(statistics.PlayTime(), 0.0);
    // Not even a day with zero wins may be entered.
    EXPECT_TRUE(statistics.Days.empty());
}

}  // namespace
