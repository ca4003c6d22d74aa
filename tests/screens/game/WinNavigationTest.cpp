// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "screens/game/WinScene.hpp"

namespace {

using Core::GameController;
using Tessaro::MenuType;
using Tessaro::Player;
using Tessaro::ResourcesManager;
using WinTest::WinScene;

// Long enough for the scene fade to cover the display and load the next scene.
constexpr int SceneChangeFrames = 120;

// Selects a level and opens it, as the level list would.
void Select(WinScene& s, int32_t chapter, int32_t level) {
    // The selection lives in the ResourcesManager singleton rather than in the scene, which is why
    // ExpectOutcome can read back where a button has moved it.
    ResourcesManager& catalogue = ResourcesManager::Instance();
    catalogue.SetChapterIndex(chapter);
    catalogue.SetLevelIndex(level);
    s.player->UnlockLevel(chapter, level);
}

// Every level of the chapter before `upTo` won with these stars.
void WinLevels(WinScene& s, int32_t chapter, int32_t upTo, int32_t stars) {
    // `upTo` itself is left out: with 23, levels 0 to 22 are won and level 23 remains for the
    // scene's own Win.
    for (int32_t i = 0; i < upTo; ++i) {
        s.player->UnlockLevel(chapter, i);
        s.player->UpdateProgress(chapter, i, 60.0f, stars);
    }
}

// Where a case starts. `progress` runs after Select and before Win, so the win screen finds the
// other levels of the chapter already in the store.
struct Place {
    int32_t chapter;
    int32_t level;
    std::function<void(WinScene&)> progress;
};

// What a button must leave behind. The indices are the selection after the tap, not the level won:
// Next on level 5 of chapter 0 expects {0, 6}.
struct Outcome {
    const char* scene;
    MenuType menu;  // the menu type left behind (Start when the game scene is loaded)
    int32_t chapter;
    int32_t level;
};

// Selection and menu type are checked before any further frame runs, so the button's handler has
// to set them itself and cannot leave them to the scene load. Only then do frames pass, and the
// loaded scene is checked.
void ExpectOutcome(WinScene& s, const Outcome& expected) {
    const ResourcesManager& catalogue = ResourcesManager::Instance();
    EXPECT_EQ(catalogue.ChapterIndex(), expected.chapter);
    EXPECT_EQ(catalogue.LevelIndex(), expected.level);
    EXPECT_EQ(Tessaro::Settings::MenuType(), expected.menu);
    s.play.Step(SceneChangeFrames);
    // Comparing the whole map also fails on a second load of the same scene or on a load of the
    // other one.
    EXPECT_EQ(s.loads, (std::map<std::string, int>{{expected.scene, 1}}));
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), expected.scene);
}

const auto Nothing = [](WinScene&) {
};
// The win that follows takes 40 seconds of a limit of 120 without hints or undos and adds three
// stars, so the chapter ends at 23 * 3 + 3 = 72.
const auto ChapterAllThree = [](WinScene& s) {
    WinLevels(s, 0, 23, 3);
};
// The chapter is completed here too, but with 23 * 1 + 3 = 26 stars, which the cases expect to be
// too few for chapter 1.
const auto ChapterAllOne = [](WinScene& s) {
    WinLevels(s, 0, 23, 1);
};
// Levels 0 to 21 are won, so after the win of level 23 the only one unfinished is 22. Next has to
// go back to it instead of on to chapter 1.
const auto ChapterGap = [](WinScene& s) {
    WinLevels(s, 0, 22, 3);
    s.player->UnlockLevel(0, 22);  // unlocked, never won
};
const auto LastChapterAll = [](WinScene& s) {
    WinLevels(s, 9, 23, 3);
};

TEST(WinNavigationTest, NextPlaysOnByTheChapterRules) {
    struct Case {
        const char* what;
        Place place;
        Outcome outcome;
    };
    // The chapter's last level has three ways on: to chapter 1, to the chapter menu when stars are
    // short, or back to an unfinished level. Chapter index -1 stands for the classic list, which
    // moves from level 5 to 6 like a normal chapter.
    const std::vector<Case> cases = {
        {"a level inside the chapter", {0, 5, Nothing}, {"Game", MenuType::Start, 0, 6}},
        {"the chapter's last, completed with enough stars for the next",
         {0, 23, ChapterAllThree},
         {"Game", MenuType::Start, 1, 0}},
        {"the chapter's last, completed without enough stars",
         {0, 23, ChapterAllOne},
         {"Menu", MenuType::Chapters, 0, 23}},
        {"the chapter's last with a level before it unfinished",
         {0, 23, ChapterGap},
         {"Game", MenuType::Start, 0, 22}},
        {"the last chapter's last", {9, 23, LastChapterAll}, {"Menu", MenuType::Start, 9, 23}},
        {"a classic level", {-1, 5, Nothing}, {"Game", MenuType::Start, -1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinScene s;
        // The order matters: the scene's constructor calls Init on the player, so progress is
        // written after it, and the win is recorded for whatever level is selected when it
        // happens.
        Select(s, c.place.chapter, c.place.level);
        c.place.progress(s);
        s.Win(40.0f);
        // CurrentLevel is static and still set from the level just played. Clearing it means that
        // a value found below was put there by the Next handler.
        Core::LevelController::CurrentLevel = nullptr;
        s.win->HandleNextButtonClicked();
        // Wrapped in a std::string so that the characters are compared and not the two pointers.
        if (std::string(c.outcome.scene) == "Game") {
            ASSERT_NE(Core::LevelController::CurrentLevel, nullptr);
            EXPECT_EQ(Core::LevelController::CurrentLevel,
                      ResourcesManager::Instance().LoadedLevel());
        }
        ExpectOutcome(s, c.outcome);
    }
}

// Done returns to the menu in each case, so what differs is the menu type and the selection.
// Completing chapter 0 with enough stars already moves the selection to {1, 0}, while too few
// stars keep it at {0, 23}.
TEST(WinNavigationTest, DoneLeavesTheMenuTypeTheMenuOpensWith) {
    struct Case {
        const char* what;
        Place place;
        Outcome outcome;
        // Follows completion and not stars: it is true for the chapter won with one star per
        // level, and false for a gap in the chapter and for the classic list.
        bool chapterCompletedLogged;
    };
    const std::vector<Case> cases = {
        {"a level inside the chapter", {0, 5, Nothing}, {"Menu", MenuType::Levels, 0, 5}, false},
        {"the chapter's last, completed with enough stars: the next chapter's list",
         {0, 23, ChapterAllThree},
         {"Menu", MenuType::Levels, 1, 0},
         true},
        {"the chapter's last, completed without enough stars",
         {0, 23, ChapterAllOne},
         {"Menu", MenuType::Chapters, 0, 23},
         true},
        {"the chapter's last, not completed",
         {0, 23, ChapterGap},
         {"Menu", MenuType::Levels, 0, 23},
         false},
        {"the last chapter completed",
         {9, 23, LastChapterAll},
         {"Menu", MenuType::Start, 9, 23},
         true},
        {"the classic list's last", {-1, 23, Nothing}, {"Menu", MenuType::Levels, -1, 23}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinScene s;
        Select(s, c.place.chapter, c.place.level);
        c.place.progress(s);
        s.Win(40.0f);
        // Drops the events of the win itself, so the count below covers only what the Done handler
        // logs.
        Tessaro::AnalyticsController::ClearRecorded();
        s.win->HandleDoneButtonClicked();
        EXPECT_EQ(Tessaro::AnalyticsController::RecordedNamed("Chapter_Completed").size(),
                  c.chapterCompletedLogged ? 1u : 0u);
        ExpectOutcome(s, c.outcome);
    }
}

TEST(WinNavigationTest, MenuGoesToTheLevelListFromBothScreens) {
    for (const auto type : {Tessaro::GameType::Standard, Tessaro::GameType::Daily}) {
        WinScene s(type);
        Select(s, 0, 5);
        s.Win(40.0f);
        // WinScreen() picks the standard or the daily screen from the game type in the settings,
        // so the same call reaches both handlers.
        s.WinScreen()->HandleMenuButtonClicked();
        ExpectOutcome(s, {"Menu", MenuType::Levels, 0, 5});
    }
}

TEST(WinNavigationTest, TappingTwiceChangesTheSceneOnceAndMovesOneLevel) {
    struct Case {
        const char* what;
        // The second tap only. The first is Next in each case, and its outcome has to stand
        // whatever is tapped afterwards.
        std::function<void(Tessaro::UI::UIWinScreen&)> tap;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"next", [](auto& w) { w.HandleNextButtonClicked(); }, {"Game", MenuType::Start, 0, 6}},
        {"next, then menu",
         [](auto& w) { w.HandleMenuButtonClicked(); },
         {"Game", MenuType::Start, 0, 6}},
        {"next, then done",
         [](auto& w) { w.HandleDoneButtonClicked(); },
         {"Game", MenuType::Start, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinScene s;
        Select(s, 0, 5);
        s.Win(40.0f);
        s.win->HandleNextButtonClicked();
        // Five frames are far fewer than a scene change is given, so the second tap falls into the
        // running fade. Had it counted, the selection would be at level 7 or the menu would load.
        s.play.Step(5);
        c.tap(*s.win);
        ExpectOutcome(s, c.outcome);
    }
}

TEST(WinNavigationTest, NextDailyPlaysTheFollowingDayUntilToday) {
    using namespace std::chrono;
    struct Case {
        const char* what;
        year_month_day selected;
        const char* scene;
        MenuType menu;
        // The selected day after Next. 14 January moves to the 15th and 31 December crosses into
        // the new year, but today has no following day to play, so it stays and the menu opens.
        year_month_day after;
    };
    // The harness's today is 15 January 2026.
    const std::vector<Case> cases = {
        {"today's", 2026y / January / 15d, "Menu", MenuType::Levels, 2026y / January / 15d},
        {"yesterday's", 2026y / January / 14d, "Game", MenuType::Start, 2026y / January / 15d},
        {"last month's end", 2025y / December / 31d, "Game", MenuType::Start, 2026y / January / 1d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinScene s(Tessaro::GameType::Daily);
        // The selection is a point in time, here nine in the morning, while SelectedDailyDate
        // gives back the date alone.
        s.player->SetSelectedDaily(local_days{c.selected} + hours{9});
        s.Win(40.0f);
        Core::LevelController::CurrentLevel = nullptr;
        s.daily->HandleNextButtonClicked();
        EXPECT_EQ(s.player->SelectedDailyDate(), c.after);
        EXPECT_EQ(Tessaro::Settings::MenuType(), c.menu);
        EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Daily);
        // A level must be ready exactly when the game scene follows; on the way to the menu the
        // pointer stays null.
        EXPECT_EQ(Core::LevelController::CurrentLevel != nullptr, std::string(c.scene) == "Game");
        s.play.Step(SceneChangeFrames);
        EXPECT_EQ(s.loads, (std::map<std::string, int>{{c.scene, 1}}));
    }
}

TEST(WinNavigationTest, TheRestartQuestionRestartsStartsAnewOrLeavesTheWinOpen) {
    struct Case {
        const char* what;
        std::function<void(Tessaro::UI::UIDecisionScreen&)> answer;
        // The state right after the answer, with no frame in between, so the handler has to switch
        // it at once.
        int32_t state;
        bool winOpen;
    };
    const std::vector<Case> cases = {
        {"restart", [](auto& d) { d.HandleRightButtonClicked(); }, GameController::RestartHideState,
         false},
        {"new game", [](auto& d) { d.HandleLeftButtonClicked(); }, GameController::NewGameHideState,
         false},
        {"the cross", [](auto& d) { d.HandleCrossButtonClicked(); }, GameController::WinState,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WinScene s;
        s.Win(40.0f);
        s.play.Step(30);
        s.win->HandleRestartButtonClicked();
        s.play.Step(30);
        ASSERT_TRUE(s.decision->IsOpened());
        EXPECT_EQ(s.decision->TitleLabel(), nullptr) << "bare dialog: texts go nowhere";
        c.answer(*s.decision);
        EXPECT_EQ(s.play.game->State(), c.state);
        // The screen's own flag and the manager's list of open screens are separate records and
        // have to agree.
        EXPECT_EQ(s.win->IsOpened(), c.winOpen);
        EXPECT_EQ(s.IsOpen(s.win), c.winOpen);
        EXPECT_EQ(s.decision->OnActionTaken().Count(), 0u) << "the answer handler is gone";
        // Sixty more frames would show a late scene change: all three answers stay inside the game
        // scene.
        s.play.Step(60);
        EXPECT_TRUE(s.loads.empty());
    }
}

TEST(WinNavigationTest, AfterARestartFromTheQuestionTheNextWinIsRecordedAgain) {
    WinScene s;
    s.Win(40.0f);
    s.win->HandleRestartButtonClicked();
    s.play.Step(30);
    s.decision->HandleRightButtonClicked();
    // The second Win takes the branch for a game already started, which does not clear the events
    // itself. Without this line those of the first win would be counted too.
    Tessaro::AnalyticsController::ClearRecorded();
    s.Win(35.0f);
    EXPECT_EQ(s.player->WinCount(), 2);
    EXPECT_EQ(s.EventNames(), (std::vector<std::string>{"Win", "Game_Win", "Level_Unlocked"}));
    // The first win stored 40 seconds, and the faster second one replaces it.
    EXPECT_EQ(s.player->GetLevel(0, 0).BestTime, 35.0f);
}

TEST(WinNavigationTest, DoneWaitsForThePushQuestionUnlessTheRatePromptWasShown) {
    {
        SCOPED_TRACE("push question due");
        WinScene s;
        Tessaro::NotificationController& push = Tessaro::NotificationController::Instance();
        // Set after the scene is built, because its constructor resets the NotificationController.
        push.SetShouldPrompt(true);
        s.Win(40.0f);
        s.win->HandleDoneButtonClicked();
        // A second tap while the question is open must neither ask again nor change the scene.
        s.win->HandleDoneButtonClicked();
        EXPECT_EQ(push.PromptCount(), 1) << "asked once";
        s.play.Step(SceneChangeFrames);
        EXPECT_TRUE(s.loads.empty());
        push.FinishPrompt();
        // The screen has let go of the event once the question is finished, and the scene change
        // that was held back can run.
        EXPECT_EQ(push.OnPromptFinished().Count(), 0u);
        s.play.Step(SceneChangeFrames);
        EXPECT_EQ(s.loads, (std::map<std::string, int>{{"Menu", 1}}));
    }
    {
        SCOPED_TRACE("rate prompt shown at the win");
        WinScene s;
        // Both prompts are due, and both are set before the win because the rate prompt is shown
        // during it. Done then skips the push question and goes straight to the menu.
        Tessaro::MobileExtensions::RateController::Instance().SetShouldPrompt(true);
        Tessaro::NotificationController::Instance().SetShouldPrompt(true);
        s.Win(40.0f);
        EXPECT_TRUE(s.win->IsRateUsDisplayed());
        EXPECT_EQ(Tessaro::MobileExtensions::RateController::Instance().PromptCount(), 1);
        s.win->HandleDoneButtonClicked();
        EXPECT_EQ(Tessaro::NotificationController::Instance().PromptCount(), 0);
        s.play.Step(SceneChangeFrames);
        EXPECT_EQ(s.loads, (std::map<std::string, int>{{"Menu", 1}}));
    }
}

}  // namespace
