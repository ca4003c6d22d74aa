// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "GameScreensFixture.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Time.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "progress/Player.hpp"
#include "progress/Settings.hpp"
#include "ui/UITopBar.hpp"
#include "visual/VisualizationLinks.hpp"

namespace GameScreensTest {
namespace {

using Tessaro::GameType;
using Tessaro::UI::Orientation;

// Shortcuts to HUD pieces. They go through the fixture's current screen set on each call, so they
// need Build or Play first and follow along when a case builds a new scene.
class HudTest : public GameScreens {
protected:
    const Tessaro::UI::UIHudScreen::Parts& Parts() const { return Hud().GetParts(); }
    Platform::UI::CanvasGroup& Group() const { return *Parts().canvasGroup; }
    Platform::UI::Image& Spinner() const { return *Parts().preloader; }
    // The first match depth first below the HUD; a name that does not exist throws from Part
    // instead of returning null.
    const RectTransform& Button(const char* name) const { return Part(Hud(), name); }
    // The position relative to the button's anchors, not to the canvas, so it can be compared with
    // the tab bar's own layout numbers. It is unrelated to the scene's At, which finds a tile by
    // its grid place.
    Vector2 At(const char* name) const { return Button(name).AnchoredPosition(); }
};

// Follows start-up in order: HUD open but invisible, level started after the delay, tiles baked,
// HUD faded in. Build has already run one frame, so the 19 below make 20, one short of the delay.
TEST_F(HudTest, OpeningStartsTheLevelAfterADelayAndTheBoardFadesTheHudIn) {
    Build(TwoPairs());
    ASSERT_TRUE(IsOpen(&Hud()));
    EXPECT_EQ(Core::GameHud::Current(), &Hud());
    EXPECT_EQ(Core::Visualization::HudLayout(), &Hud().Layout());
    EXPECT_EQ(Hud().TopBar()->TimeValue(), "00:00");
    EXPECT_EQ(Group().Alpha(), 0.0f);
    EXPECT_FALSE(Group().Interactable());
    EXPECT_EQ(_video.calls, (std::vector<std::string>{"Request"})) << "no video was ready";

    // 0.35 s of game time (21 frames) before the level starts.
    Step(19);
    // No state has been entered yet; the game's real states are zero and up, which is what the
    // next wait relies on.
    EXPECT_EQ(Game().State(), -1);
    ASSERT_TRUE(RunUntil([this] { return Game().State() >= 0; }, 5));
    EXPECT_EQ(Game().State(), GameController::LevelConstructionState);
    EXPECT_EQ(Group().Alpha(), 0.0f) << "the HUD stays hidden until the board is ready";

    // Baking ends some frames after construction starts, so the test waits for the flag rather
    // than for a fixed count.
    ASSERT_TRUE(RunUntil([] { return Core::LevelTileBaker::Finished; }));
    Step(2);
    EXPECT_EQ(Spinner().GetColor().a, 0.0f);
    EXPECT_EQ(Spinner().GetTransform().LocalEulerAngles().z, 0.0f);
    EXPECT_TRUE(Group().Interactable());
    // Two frames into a fade of 72 (1.2 s at 60 a second) the value must lie strictly between the
    // ends; the 75 frames stepped later cover the whole fade with a little to spare.
    EXPECT_GT(Group().Alpha(), 0.0f);
    EXPECT_LT(Group().Alpha(), 1.0f) << "the HUD fades in over 1.2 s";
    Step(75);
    EXPECT_EQ(Group().Alpha(), 1.0f);
    // TwoPairs lays out four tiles.
    EXPECT_EQ(Hud().TopBar()->TilesCount(), "4");
}

// Shows and hides the spinner twice, because a turn left over from the first showing would only
// disturb the second. The HUD is fully faded in beforehand, so its opacity can be checked for
// staying at 1.
TEST_F(HudTest, SpinnerTurnsWhileShownAndRestsWhenHidden) {
    Play(TwoPairs());
    Step(75);
    EXPECT_EQ(Spinner().GetColor().a, 0.0f);
    ASSERT_EQ(Group().Alpha(), 1.0f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first showing" : "shown again");
        Hud().ShowPreloader();
        Step();
        EXPECT_EQ(Spinner().GetColor().a, 1.0f);
        EXPECT_EQ(Group().Alpha(), 1.0f) << "a restart's spinner leaves the HUD in view";
        // One full clockwise turn in 1.2 s (72 frames), then the next turn from the start.
        Step(18);
        // 72 frames a turn is 5 degrees a frame, so 18 frames give 90 degrees, negative for
        // clockwise. The tolerance of 6 degrees allows for about one frame of offset.
        EXPECT_NEAR(Spinner().GetTransform().LocalEulerAngles().z, -90.0f, 6.0f);
        Step(36);
        EXPECT_NEAR(Spinner().GetTransform().LocalEulerAngles().z, -270.0f, 6.0f);
        Step(36);
        // 18 + 36 + 36 = 90 frames, which is one turn and 18 frames more: the angle reads -90
        // again, not -450.
        EXPECT_NEAR(Spinner().GetTransform().LocalEulerAngles().z, -90.0f, 6.0f);

        Hud().HidePreloader();
        // Hiding must both clear the spinner and put its angle back to zero, so that the next
        // showing starts from the upright position.
        Step(2);
        EXPECT_EQ(Spinner().GetColor().a, 0.0f);
        EXPECT_EQ(Spinner().GetTransform().LocalEulerAngles().z, 0.0f);
        // A turn still running would move the angle by about 50 degrees in ten frames.
        Step(10);
        EXPECT_EQ(Spinner().GetTransform().LocalEulerAngles().z, 0.0f) << "no turn left running";
        EXPECT_TRUE(Group().Interactable());
    }
}

TEST_F(HudTest, TitleGoalAndReshuffleButtonFollowTheGameType) {
    struct Case {
        const char* name;
        GameType type;
        int32_t levelIndex;
        unsigned month;
        const char* goal;
        const char* caption;
        const char* title;
        bool reshuffle;
    };
    // A daily challenge is named by its day, as the calendar names it, not by a level number;
    // it has no time to beat, and its day is not shown a second time in the goal.
    const std::vector<Case> cases = {
        {"first level", GameType::Standard, 0, 3, "Goal: 02:05", "Level", "1", true},
        {"twelfth level", GameType::Standard, 11, 3, "Goal: 02:05", "Level", "12", true},
        {"daily challenge", GameType::Daily, 3, 3, "Goal: clear the board", "Daily challenge",
         "March 7", false},
        {"daily challenge of the longest month name", GameType::Daily, 3, 9,
         "Goal: clear the board", "Daily challenge", "September 7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(TwoPairs(125.0f), c.type);
        Tessaro::Player::Instance().SetLevelIndex(c.levelIndex);
        Tessaro::Player::Instance().SetSelectedDaily(
            std::chrono::local_days{std::chrono::year{2026} / c.month / 7} +
            std::chrono::hours{18});
        ASSERT_TRUE(RunUntil([this] { return Game().State() == GameController::PlayingState; }));
        Step(2);
        EXPECT_EQ(Hud().TopBar()->GoalValue(), c.goal);
        EXPECT_EQ(Hud().TopBar()->LevelCaption(), c.caption);
        EXPECT_EQ(Hud().TopBar()->LevelTitle(), c.title);
        EXPECT_EQ(Parts().reshuffleButton->GetGameObject().ActiveSelf(), c.reshuffle);
        // The title stays inside its entry of the top bar.
        const auto* title =
            Part(Hud(), "Level").GetChild(1)->GetGameObject().GetComponent<Platform::UI::Label>();
        ASSERT_NE(title, nullptr);
        EXPECT_LE(title->DrawnSize().x, Platform::UI::AsRect(title->GetTransform())->RectSize().x);
        TearDown();
    }
}

// The texts are read right after SetTimer with no frame in between, so the HUD has to be updated
// within that call.
TEST_F(HudTest, TimeAndTimeBarFollowTheTimer) {
    struct Case {
        GameType type;
        float elapsed;
        const char* time;
        float fill;
    };
    // The fill is the share of the limit still left: 1 - 30 / 120 = 0.75 and 1 - 119.4 / 120 =
    // 0.005. The text for 119.4 s must still read 01:59, not 02:00. The daily case gets the same
    // 120 s layout, yet its bar does not shrink.
    const std::vector<Case> cases = {
        {GameType::Standard, 30.0f, "00:30", 0.75f},
        {GameType::Standard, 119.4f, "01:59", 0.005f},
        // A daily challenge has no time limit: the bar stays full.
        {GameType::Daily, 30.0f, "00:30", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Play(TwoPairs(120.0f), c.type);
        Game().SetTimer(c.elapsed);
        EXPECT_EQ(Hud().TopBar()->TimeValue(), c.time);
        auto* fill = Part(Hud(), "Fill").GetGameObject().GetComponent<Platform::UI::Image>();
        EXPECT_NEAR(fill->FillAmount(), c.fill, 1e-4f);
        TearDown();
    }
}

TEST_F(HudTest, AHiddenClockLeavesItsRoomToTheOtherEntriesAndStillCounts) {
    float tilesWidth[2] = {0.0f, 0.0f};
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "clock shown" : "clock hidden");
        Play(TwoPairs(120.0f));
        EXPECT_TRUE(Hud().ClockShown()) << "as the settings have it by default";
        Hud().ShowClock(shown);
        Step(75);
        EXPECT_EQ(Hud().ClockShown(), shown);
        EXPECT_EQ(Parts().clock->ActiveInHierarchy(), shown);
        EXPECT_EQ(Parts().timeBar->ActiveInHierarchy(), shown);
        tilesWidth[shown ? 0 : 1] = Part(Hud(), "Tiles").RectSize().x;

        // The time goes on for the stars; only a shown clock asks to be drawn at its next
        // second, so that a still board with a hidden one sleeps.
        Game().SetTimer(30.4f);
        EXPECT_EQ(Hud().TopBar()->TimeValue(), "00:30");
        const std::optional<double> due = Platform::Pacing::NextFrameDue();
        if (shown) {
            ASSERT_TRUE(due.has_value());
            EXPECT_NEAR(*due, 0.6, 0.05);
        } else {
            EXPECT_FALSE(due.has_value());
        }
        TearDown();
    }
    EXPECT_GT(tilesWidth[1], tilesWidth[0]) << "the row is shared by the three entries left";
}

// A board without a free pair opens its dialog as play begins; once the player has closed it,
// the hint button opens it again, and the request still counts as a hint.
TEST_F(HudTest, HintWithoutAPairOpensAutoReshuffleForOneFreeTileElseTheFailedScreen) {
    // One stuck board and which dialog it leads to: auto-reshuffle if set, otherwise the failed
    // screen.
    struct Case {
        const char* name;
        std::shared_ptr<Data::Level::LevelLayout> layout;
        bool autoReshuffle;
    };
    const std::vector<Case> cases = {
        {"exactly one free tile", OneFree(), true},
        {"two free tiles, no pair", TwoFreeNoPair(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.layout);
        // The two dialogs have different pointer types, so one branch is cast to the base class to
        // give the conditional a common type; the other then converts by itself.
        Tessaro::UI::UIScreen* expected =
            c.autoReshuffle ? static_cast<Tessaro::UI::UIScreen*>(_set.autoReshuffle) : _set.failed;
        Tessaro::UI::UIScreen* other =
            c.autoReshuffle ? static_cast<Tessaro::UI::UIScreen*>(_set.failed) : _set.autoReshuffle;
        ASSERT_TRUE(RunUntil([&] { return IsOpen(expected); }, 300))
            << "opened by the level as play begins";
        Settle();
        // The dialog has to be closed, and the pause it brings lifted, before the hint button can
        // be tapped for the second half of the test.
        TapOn(Part(*expected, "Cross"));
        Settle();
        ASSERT_FALSE(IsOpen(expected));
        ASSERT_FALSE(Game().IsPaused());

        // Read before the tap, so that the check below counts this one request and nothing that
        // happened earlier.
        const int32_t hints = Game().HintCounter();
        TapOn(Button("Hint"));
        Settle();
        EXPECT_TRUE(IsOpen(expected));
        EXPECT_FALSE(IsOpen(other));
        EXPECT_EQ(Game().HintCounter(), hints + 1);
        EXPECT_EQ(Level().Tiles().size(), 2u) << "the board is left as it was";
        TearDown();
    }
}

// Taps the buttons and the back key while the board is still being constructed, then repeats the
// pause tap once play has begun to show that the same tap works there.
TEST_F(HudTest, ButtonsAndBackKeyDoNothingBeforeTheBoardIsPlayed) {
    Build(TwoPairs());
    // The board is built and shown layer by layer; play has not begun.
    ASSERT_TRUE(RunUntil([] { return Core::LevelTileBaker::Finished; }));
    Step(2);
    ASSERT_EQ(Game().State(), GameController::LevelConstructionState);
    // With the HUD accepting input, the taps do reach the buttons, so what turns them down is the
    // state of the game and not a disabled group.
    ASSERT_TRUE(Group().Interactable());
    TapOn(Button("Pause"));
    _screen->PressBack();
    TapOn(Button("Hint"));
    TapOn(Button("Reshuffle"));
    // A reshuffle is carried out from the main-thread queue, not in the tap. Draining the queue
    // here makes a wrongly queued one show up in the counter below.
    Platform::Tasks::MainThreadQueue::RunPending();
    EXPECT_FALSE(IsOpen(_set.pause));
    EXPECT_EQ(Game().HintCounter(), 0);
    EXPECT_EQ(Game().ReshuffleCounter(), 0);

    ASSERT_TRUE(RunUntil([this] { return Game().State() == GameController::PlayingState; }));
    TapOn(Button("Pause"));
    Settle();
    EXPECT_TRUE(IsOpen(_set.pause));
    EXPECT_TRUE(Game().IsPaused());
}

// While a rewarded video is in progress, neither buttons nor the back key may act. Once it is
// over, the same key opens the pause screen and a second press closes it.
TEST_F(HudTest, BackKeyPausesAndAVideoInProgressBlocksEveryButton) {
    Play(TwoPairs());
    _video.inProgress = true;
    for (const char* button : {"Pause", "Hint", "Undo", "Reshuffle"}) {
        TapOn(Button(button));
    }
    _screen->PressBack();
    // A reshuffle leaves the playing state one frame after its tap, so three frames are enough for
    // the state check below to notice one that got through.
    Step(3);
    EXPECT_FALSE(IsOpen(_set.pause));
    EXPECT_EQ(Game().HintCounter(), 0);
    EXPECT_EQ(Game().State(), GameController::PlayingState);

    _video.inProgress = false;
    _screen->PressBack();
    Settle();
    EXPECT_TRUE(IsOpen(_set.pause));
    _screen->PressBack();
    Settle();
    EXPECT_FALSE(IsOpen(_set.pause)) << "the back key closes the pause screen again";
    EXPECT_TRUE(IsOpen(&Hud())) << "and never the HUD";
}

// The tap only queues the work; the next frame runs it. From there the game goes through hiding,
// the pause in which the indicator is shown, and back to playing.
TEST_F(HudTest, ReshuffleRunsFromTheWorkQueueAndShowsTheShufflingIndicator) {
    Play(TwoPairs());
    Platform::UI::Label& dots = *Parts().dots;
    EXPECT_FALSE(Parts().shuffling->ActiveSelf());
    TapOn(Button("Reshuffle"));
    EXPECT_EQ(Game().State(), GameController::PlayingState) << "not inside the tap";
    // Exactly one entry: the tap must not queue the reshuffle twice.
    EXPECT_EQ(Platform::Tasks::MainThreadQueue::PendingCount(), 1u);
    Step();
    EXPECT_EQ(Game().State(), GameController::ReshuffleHideState);

    // The indicator is not up at the start of the hiding state; it appears with the pause state,
    // as the check after this wait confirms.
    ASSERT_TRUE(RunUntil([this] { return Parts().shuffling->ActiveSelf(); }));
    EXPECT_TRUE(Hud().IsShufflingAnimated());
    EXPECT_EQ(Game().State(), GameController::ReshufflePauseState);

    ASSERT_TRUE(RunUntil([this] { return Game().State() == GameController::PlayingState; }));
    EXPECT_FALSE(Parts().shuffling->ActiveSelf());
    EXPECT_FALSE(Hud().IsShufflingAnimated());
    // Hiding the indicator also clears the dots, so the next reshuffle starts with none.
    EXPECT_EQ(dots.GetText(), "");
    EXPECT_EQ(Game().ReshuffleCounter(), 1);
}

// Turns the indicator on directly, without a reshuffle, so the loop can run longer than one round.
TEST_F(HudTest, ShufflingDotsCountUpAndStartAgain) {
    Play(TwoPairs());
    Platform::UI::Label& dots = *Parts().dots;
    Hud().ShufflingVisible(true);
    EXPECT_TRUE(Parts().shuffling->ActiveSelf());
    std::vector<std::string> seen;
    // Four steps of 0.15 s each with a 0.15 s hold: 1.2 s a round; into the second round.
    for (int frame = 0; frame < 126; ++frame) {
        // Only changes of the text are recorded, so a text that stays for many frames counts once.
        // One step with its hold is 0.3 s or 18 frames, and 126 frames make seven of them.
        Step();
        if (seen.empty() || seen.back() != dots.GetText()) {
            seen.push_back(dots.GetText());
        }
    }
    ASSERT_GE(seen.size(), 7u);
    // An eighth text may just have appeared at the end of the count; it is dropped so that the
    // comparison does not hang on one frame.
    seen.resize(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"", ".", "..", "...", "", ".", ".."}));

    Hud().ShufflingVisible(false);
    EXPECT_FALSE(Parts().shuffling->ActiveSelf());
    EXPECT_FALSE(Hud().IsShufflingAnimated());
    EXPECT_EQ(dots.GetText(), "");
    // Twenty frames is longer than one step of 18, enough for a loop still running to write its
    // next text.
    Step(20);
    EXPECT_EQ(dots.GetText(), "") << "the loop is gone";
}

// The tiles at columns 0 and 6 both have face 0, so selecting them one after the other removes a
// pair and leaves two tiles. Undo must restore the board, the tile count in the top bar and its
// own counter together.
TEST_F(HudTest, UndoTakesTheLastPairBack) {
    Play(TwoPairs());
    Level().SelectTileView(*_scene->At(0, 0));
    Level().SelectTileView(*_scene->At(6, 0));
    ASSERT_EQ(Level().Tiles().size(), 2u);
    EXPECT_EQ(Hud().TopBar()->TilesCount(), "2");
    TapOn(Button("Undo"));
    Step();
    EXPECT_EQ(Level().Tiles().size(), 4u);
    EXPECT_EQ(Hud().TopBar()->TilesCount(), "4");
    EXPECT_EQ(Game().UndoCounter(), 1);
}

// Goes through the undo button's two looks in turn: empty, usable after a move, and empty again
// after the undo.
TEST_F(HudTest, UndoWithNothingToUndoLooksFadedAndShakesWhenTapped) {
    Play(TwoPairs());
    const RectTransform& undo = Button("Undo");
    // Looks the group up on each call, and takes a button without one as fully opaque.
    const auto alpha = [&undo] {
        const auto* group = undo.GetGameObject().GetComponent<Platform::UI::CanvasGroup>();
        return group != nullptr ? group->Alpha() : 1.0f;
    };
    Step();
    EXPECT_TRUE(Hud().UndoLooksEmpty());
    EXPECT_LT(alpha(), 0.5f) << "faded while there is nothing to undo";

    // A tap still reaches the button: it counts nothing, takes nothing back, and shakes.
    TapOn(undo);
    // Three frames catch the shake while the button is still tilted; the 40 that follow let it end
    // upright.
    Step(3);
    EXPECT_EQ(Game().UndoCounter(), 0);
    EXPECT_EQ(Level().Tiles().size(), 4u);
    EXPECT_GT(std::abs(undo.LocalEulerAngles().z), 1.0f) << "the button shakes";
    Step(40);
    EXPECT_NEAR(undo.LocalEulerAngles().z, 0.0f, 1e-3f) << "and comes to rest";

    // After a move the button is drawn plainly and takes it back; then it fades again.
    Level().SelectTileView(*_scene->At(0, 0));
    Level().SelectTileView(*_scene->At(6, 0));
    Step();
    EXPECT_FALSE(Hud().UndoLooksEmpty());
    EXPECT_EQ(alpha(), 1.0f);
    TapOn(undo);
    Step(3);
    EXPECT_EQ(Game().UndoCounter(), 1);
    EXPECT_NEAR(undo.LocalEulerAngles().z, 0.0f, 1e-3f) << "an undo that happens does not shake";
    EXPECT_TRUE(Hud().UndoLooksEmpty());
    EXPECT_LT(alpha(), 0.5f);
}

TEST_F(HudTest, RotatingLaysTheButtonsOutAgainAndKeepsTheStashWhereItWas) {
    Play(TwoPairs());
    Tessaro::UI::UITabBar& bar = *Hud().TabBar();
    Tessaro::UI::UIStash& stash = *Hud().Stash();
    const Vector2 hint = Button("Hint").RectSize();

    // Portrait: a row along the bottom, pause at the display's left edge.
    EXPECT_EQ(Manager().CurrentOrientation(), Orientation::Portrait);
    EXPECT_EQ(bar.AnchorMin(), (Vector2{0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(bar.Size().x, 1080 * 1.1f);
    EXPECT_FLOAT_EQ(bar.Size().y, bar.SpriteSize().y);
    EXPECT_GT(bar.Size().y, 0.0f) << "the bar has its kit sprite";
    // The bar's middle a little below its own middle height, raised as far as the buttons on
    // it need to lie whole above the bottom edge.
    EXPECT_FLOAT_EQ(bar.Position().y, std::max(bar.Size().y * 0.42f, hint.y * 0.5f));
    EXPECT_GE(Button("Pause").CanvasRect().y, 0.0f) << "whole above the bottom edge";
    EXPECT_EQ(At("Hint"), (Vector2{0, 0}));
    EXPECT_EQ(At("Reshuffle"), (Vector2{-hint.x, 0}));
    EXPECT_EQ(At("Undo"), (Vector2{hint.x, 0}));
    EXPECT_FLOAT_EQ(Button("Pause").CanvasRect().x, 0.0f) << "at the left edge";
    EXPECT_FLOAT_EQ(Core::Visualization::HudLayout()->TabBarSizeUnscaled().y,
                    bar.Size().y * Manager().ScaleFactor());

    // A pair flies to the stash: it slides into view and stays until the flight is over.
    Hud().ShowStash();
    ASSERT_TRUE(RunUntil([&stash] { return stash.Visible(); }, 60));

    _screen->Resize(Height, Width);
    Step(2);
    ASSERT_EQ(Manager().CurrentOrientation(), Orientation::Landscape);
    // Landscape: a column on the left, as tall as the safe area, pause at the top.
    const float safeHeight = Hud().SafeArea()->RectSize().y;
    EXPECT_EQ(bar.AnchorMin(), (Vector2{0.0f, 0.5f}));
    EXPECT_FLOAT_EQ(bar.Size().x, bar.SpriteSize().y * 1.2f);
    EXPECT_FLOAT_EQ(bar.Size().y, safeHeight);
    EXPECT_FLOAT_EQ(bar.Position().x, bar.Size().x * 0.5f);
    const Vector2 pause = Button("Pause").RectSize();
    EXPECT_EQ(At("Pause"), (Vector2{0, safeHeight * 0.5f - pause.y / 1.5f}));
    EXPECT_EQ(At("Hint"), (Vector2{0, -hint.y * 0.5f}));
    EXPECT_EQ(At("Reshuffle"), (Vector2{0, hint.y * 0.5f}));
    EXPECT_EQ(At("Undo"), (Vector2{0, -hint.y * 1.5f}));
    EXPECT_FLOAT_EQ(Core::Visualization::HudLayout()->TabBarSizeUnscaled().x,
                    bar.Size().x * Manager().ScaleFactor());

    EXPECT_TRUE(stash.Visible());
    EXPECT_EQ(stash.Rect().AnchoredPosition(), Part(Hud(), "StashVisible").AnchoredPosition())
        << "the visible stash moved to its landscape place";

    // The stash leaves and the display turns back: the hidden stash stays hidden.
    ASSERT_TRUE(RunUntil([&stash] { return !stash.Visible(); }, 300));
    Step(20);
    _screen->Resize(Width, Height);
    Step(2);
    ASSERT_EQ(Manager().CurrentOrientation(), Orientation::Portrait);
    EXPECT_FALSE(stash.Visible());
    EXPECT_EQ(stash.Rect().AnchoredPosition(), Part(Hud(), "StashInvisible").AnchoredPosition());
    EXPECT_EQ(At("Reshuffle"), (Vector2{-hint.x, 0}));
    EXPECT_EQ(At("Undo"), (Vector2{hint.x, 0}));
}

// Whether the inner rectangle lies inside the outer one with `margin` to spare on every side
// (canvas units); says by how much it misses when it does not.
::testing::AssertionResult Inside(const Platform::UI::Rect& inner, const Platform::UI::Rect& outer,
                                  float margin) {
    // Each value is the room on one side; a negative one means the inner rectangle sticks out
    // there.
    const float left = inner.x - outer.x;
    const float right = outer.XMax() - inner.XMax();
    const float bottom = inner.y - outer.y;
    const float top = outer.YMax() - inner.YMax();
    // The tightest side decides: an inner span from 10 to 50 in an outer one from 0 to 55 leaves
    // 10 and 5, so a margin of 6 fails. A negative margin lets the inner one stick out by that
    // much.
    if (std::min({left, right, bottom, top}) >= margin) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "room left " << left << ", right " << right
                                         << ", below " << bottom << ", above " << top;
}

// The rectangle a label's text takes when drawn: its drawn size, placed in the label's
// rectangle as its alignment puts it (centred, for the top bar's texts).
Platform::UI::Rect TextRect(const Platform::UI::Label& label) {
    const Platform::UI::Rect rect = label.Rect()->CanvasRect();
    const Vector2 size = label.DrawnSize();
    // Half the spare room goes on either side: a text 60 wide in a rectangle 100 wide starts 20
    // in. A text 120 wide starts 10 before the rectangle, which Inside then reports.
    return {rect.x + (rect.width - size.x) * 0.5f, rect.y + (rect.height - size.y) * 0.5f, size.x,
            size.y};
}

// Builds a scene per display shape and goes through the languages in it, measuring the active
// labels against the panel and the drawn texts against their labels. Afterwards the time bar's
// knob is measured at several fills.
TEST_F(HudTest, TopBarTextsAndTheTimeKnobStayInsideTheBarInEveryLanguageAndShape) {
    struct Shape {
        const char* name;
        int width;
        int height;
    };
    // A phone in both orientations, a tablet, and a narrow 9:21 phone; long values throughout.
    const Shape shapes[] = {{"phone portrait", 1080, 2340},
                            {"phone landscape", 2340, 1080},
                            {"tablet portrait", 1600, 2560},
                            {"narrow portrait", 720, 1680}};
    for (const Shape& shape : shapes) {
        Build(TwoPairs(599.0f), GameType::Standard, shape.width, shape.height);
        ASSERT_TRUE(RunUntil([this] { return Game().State() == GameController::PlayingState; }));
        Tessaro::UI::UITopBar& bar = *Hud().TopBar();
        const Platform::UI::Rect panel = bar.Rect().CanvasRect();
        // The argument includes inactive labels, so the count does not depend on which entries are
        // shown; the loop below skips the hidden and the empty ones.
        const std::vector<Platform::UI::Label*> labels =
            bar.GetGameObject().GetComponentsInChildren<Platform::UI::Label>(true);
        ASSERT_EQ(labels.size(), 8u) << "a caption and a value for each of the four entries";
        for (const auto& language : Platform::Localization::LocalizationManager::Languages()) {
            SCOPED_TRACE(std::string(shape.name) + ", " + language.Code);
            // The language is set before the texts are written again, so they are built in the new
            // one; two frames then pass before anything is measured. 3599 s is 59:59.
            Platform::Localization::LocalizationManager::SetCurrentLanguage(language.Code);
            Hud().UpdateLevelTitle();
            Hud().UpdateTilesCount(144);
            Hud().UpdateTimer(3599.0f);
            Step(2);
            for (const Platform::UI::Label* label : labels) {
                if (!label->GetGameObject().ActiveInHierarchy() || label->GetText().empty()) {
                    continue;
                }
                SCOPED_TRACE(label->GetText());
                EXPECT_TRUE(Inside(label->Rect()->CanvasRect(), panel, 8.0f));
                // Half a unit of overhang is tolerated between a text and its label, whereas the
                // label itself must keep 8 units from the panel's edge.
                EXPECT_TRUE(Inside(TextRect(*label), label->Rect()->CanvasRect(), -0.5f));
            }
        }
        Platform::Localization::LocalizationManager::SetCurrentLanguage("en");
        // The knob at every fill, and with the time over the limit.
        const RectTransform& knob = Part(Hud(), "TimeBar/Handle");
        // Progress is the share of time left, so it falls below zero past the limit: -0.5 stands
        // for one and a half times the limit, -3 for four times. The knob must stop at the end of
        // the bar instead of following it out.
        for (const float value : {1.0f, 0.5f, 0.0f, -0.5f, -3.0f}) {
            SCOPED_TRACE(std::string(shape.name) + ", progress " + std::to_string(value));
            bar.UpdateProgress(value);
            EXPECT_TRUE(Inside(knob.CanvasRect(), panel, 6.0f));
        }
        TearDown();
    }
}

// Turns the display once per setting and counts what the visualization double was asked to do.
TEST_F(HudTest, CameraRefitOnRotationFollowsTheAutoFitSetting) {
    for (const bool autoFit : {true, false}) {
        SCOPED_TRACE(autoFit ? "auto-fit" : "fit to origin");
        Play(TwoPairs());
        Tessaro::Settings::SetIsAutoFitOn(autoFit);
        // Forgets the calls made while the level was set up, so the counts cover the rotation
        // alone.
        _scene->visual->calls.clear();
        _screen->Resize(Height, Width);
        Step(2);
        // Both fit the camera to the board between the bars; the fit to the origin then also
        // centres it on the tiles left.
        EXPECT_EQ(_scene->visual->Count("ChangeSize"), 1u);
        EXPECT_EQ(_scene->visual->Count("PlaceCameraToCenter"), autoFit ? 1u : 2u);
        // The setting is changed through a static call and not through the scene, so it is put
        // back on before the scene goes.
        Tessaro::Settings::SetIsAutoFitOn(true);
        TearDown();
    }
}

}  // namespace
}  // namespace GameScreensTest
