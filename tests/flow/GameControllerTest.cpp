// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Pacing.hpp"
#include "platform/core/Time.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/tasks/WorkerPool.hpp"
#include "play/PlayScene.hpp"

namespace {

using Core::GameController;
using PlayTest::Authored;
using PlayTest::Scene;
using Visualization::TileView;

// Drives a GameController through a Scene frame by frame and checks which states it passes
// through, how many frames they last, and what reaches the HUD, sound, analytics and screen
// requests. A test builds a Scene from a small authored layout or a loaded level, brings it into
// play, makes moves or asks for a reshuffle, restart or new game, and often lets Trace collect the
// state after each frame. Sequence and FramesIn then reduce that trace to an order of states and
// their lengths. Analytics events and played sounds sit in static lists, so tests clear them just
// before the action they measure.
constexpr float Dt = 1.0f / 60.0f;

// Durations chosen so that no wait ends exactly on a frame boundary.
std::shared_ptr<DefaultNamespace::Data::GameSettings> Tuning() {
    // A copy of the loaded settings, so the changes made here and in the tests stay out of the
    // object that Load returns.
    auto settings = std::make_shared<DefaultNamespace::Data::GameSettings>(
        *DefaultNamespace::Data::GameSettings::Load());
    // At 60 frames a second this is 12.66 frames for each layer. LayerWaitFrames repeats the
    // number, so the two have to change together.
    settings->LayerShowDuration = 0.211f;
    // 30.6 frames, so a pause that lasts just this long is seen for 31 frames.
    settings->ReshufflePauseDuration = 0.51f;
    // 18.3 frames. The win dialog is expected after two of these.
    settings->PairRemovingEffectDuration = 0.305f;
    return settings;
}

// Frames of the layer wait over `layers` layers: the first whole number of frames whose time
// is past layers x LayerShowDuration + one frame.
int LayerWaitFrames(int layers) {
    // For one layer, (0.211 + 1/60) x 60 is 13.66, which gives 14 frames; for five layers, 64.3
    // gives 65. Adding one to the floor means strictly past the limit, which matches a ceiling
    // only while no wait ends on a frame boundary.
    return static_cast<int>(std::floor((static_cast<float>(layers) * 0.211f + Dt) / Dt)) + 1;
}

// Faces 0 1 . 0 1: two free pairs.
std::shared_ptr<Data::Level::LevelLayout> Row(float timeLimit = 120.0f) {
    // The gap between x = 2 and x = 6 gives the two inner tiles an open side, so all four can be
    // picked from the start. The pairs are x = 0 with 6 and x = 2 with 8.
    return Authored(12, 2, {{{0, 0}, {2, 0}, {6, 0}, {8, 0}}}, {0, 1, 0, 1}, timeLimit);
}

// One tile on another: only the top one is free.
std::shared_ptr<Data::Level::LevelLayout> OneFree() {
    // Both tiles carry the same face, but the lower one is covered, so no move exists until the
    // tiles are dealt anew.
    return Authored(12, 4, {{{0, 0}}, {{0, 0}}}, {0, 0});
}

// The layout comes from the content files; a test that uses it asserts that it is not null before
// building a Scene. The full board holds 144 tiles in five layers.
std::shared_ptr<Data::Level::LevelLayout> Turtle() {
    return Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Classic/Levels/00");
}

// The state after each of up to `frames` frames (a bake on its worker is let finish between
// frames), until `until` is seen again after having left it, or the frames run out.
std::vector<int32_t> Trace(Scene& s, int frames, int32_t until) {
    std::vector<int32_t> states;
    // When the scene is already outside `until`, as right after Reshuffle or Restart, the first
    // sight of `until` ends the trace. When it starts inside, the trace must first see another
    // state, or it would stop after one frame.
    bool left = s.game->State() != until;
    for (int i = 0; i < frames; ++i) {
        s.Step();
        // Without this wait the number of frames spent on a bake would depend on how fast the
        // worker happens to be, and frame counts could not be compared exactly.
        Platform::Tasks::WorkerPool::Shared().WaitIdle();
        states.push_back(s.game->State());
        if (states.back() != until)
            left = true;
        // The frame that reaches `until` has been stored already, so a complete trace ends with
        // that state. If the frames run out, the last entry is some other state, which callers
        // notice through back() or Sequence.
        if (left && states.back() == until)
            break;
    }
    return states;
}

// Runs of equal states: (state, frames).
std::vector<std::pair<int32_t, int>> Runs(const std::vector<int32_t>& states) {
    // The states 5 5 7 5 become (5, 2), (7, 1), (5, 1): a state that comes back later starts a run
    // of its own.
    std::vector<std::pair<int32_t, int>> runs;
    for (int32_t state : states) {
        if (runs.empty() || runs.back().first != state) {
            // The run starts at zero because the increment below also counts the frame that opened
            // it.
            runs.push_back({state, 0});
        }
        ++runs.back().second;
    }
    return runs;
}

// The order of states with their lengths dropped. A state entered and left within one frame does
// not show up, since Trace samples once after each frame.
std::vector<int32_t> Sequence(const std::vector<int32_t>& states) {
    std::vector<int32_t> out;
    for (const auto& run : Runs(states))
        out.push_back(run.first);
    return out;
}

// Length of the first run of `state`, or 0 if it was never seen. Later runs of the same state are
// not added, so it suits traces that visit the state once.
int FramesIn(const std::vector<int32_t>& states, int32_t state) {
    for (const auto& run : Runs(states)) {
        if (run.first == state)
            return run.second;
    }
    return 0;
}

// Plays one move by selecting both tiles between frames. The two must be free and bear the same
// face for the pair to be taken.
void Match(Scene& s, TileView* a, TileView* b) {
    s.level->SelectTileView(*a);
    s.level->SelectTileView(*b);
}

TEST(GameControllerTest, TileSizesAreWholePixelsOverPixelsPerUnitAndSettingsPassThrough) {
    auto settings = Tuning();
    // 100 / 64 is 1.5625 and 120 / 64 is 1.875, while the borders come out below one unit. Integer
    // division would give 1, 1, 0 and 0, so these values also prove that the division is done in
    // floating point.
    settings->TileWidthPixels = 100;
    settings->TileHeightPixels = 120;
    settings->TileBorgerPixelsWidth = 5;
    settings->TileBorgerPixelsHeight = 6;
    settings->PixelsInUnit = 64;
    Scene s(Row(), Tessaro::GameType::Standard, settings);
    EXPECT_FLOAT_EQ(s.game->TileWidth(), 1.5625f);
    EXPECT_FLOAT_EQ(s.game->TileHeight(), 1.875f);
    EXPECT_FLOAT_EQ(s.game->TileBorderWidth(), 5.0f / 64.0f);
    EXPECT_FLOAT_EQ(s.game->TileBorderHeight(), 6.0f / 64.0f);

    EXPECT_EQ(s.game->PairRemovingEffectDuration(), settings->PairRemovingEffectDuration);
    EXPECT_EQ(s.game->CameraScaleDuration(), settings->CameraScaleDuration);
    EXPECT_EQ(s.game->BezierSpace(), settings->BezierSpace);
    EXPECT_EQ(s.game->BezierStep(), settings->BezierStep);
    EXPECT_EQ(s.game->LayerShowDuration(), settings->LayerShowDuration);
    EXPECT_EQ(s.game->UndoDuration(), settings->UndoDuration);
    EXPECT_EQ(s.game->RemovingTilesEase(), settings->RemovingTilesEase);
    EXPECT_EQ(s.game->LayerShowEase(), settings->LayerShowEase);
    EXPECT_EQ(s.game->LayerHideEase(), settings->LayerHideEase);
    EXPECT_EQ(s.game->UndoEase(), settings->UndoEase);
    EXPECT_EQ(s.game->TileFadeColor(), settings->TileFadeColor);
    EXPECT_EQ(s.game->TileSelectColor(), settings->TileSelectColor);
    EXPECT_TRUE(s.game->IsHighLight());
    // No state has been entered yet, because Initialize has not been called.
    EXPECT_EQ(s.game->State(), -1);
}

TEST(GameControllerTest, HighlightOffLeavesBlockedTilesUnfaded) {
    for (const bool highlight : {true, false}) {
        SCOPED_TRACE(highlight ? "highlight on" : "highlight off");
        Scene s(
            PlayTest::SceneOptions{OneFree(), Tessaro::GameType::Standard, Tuning(), highlight});
        EXPECT_EQ(s.game->IsHighLight(), highlight);
        s.level->GenerateCurrentLevel();
        s.WaitForBoard();
        TileView* covered = s.At(0, 0, 0);
        // The lower tile is white exactly when highlighting is off; with it on, the covered tile
        // must have some other colour.
        EXPECT_EQ(covered->TileColor() == Platform::Render::Colors::White(), !highlight);
    }
}

TEST(GameControllerTest, ConstructionWaitsForTheBoardThenOneLayerStepPerLayer) {
    Scene s(Row(), Tessaro::GameType::Standard, Tuning());
    s.game->Initialize();
    EXPECT_EQ(s.game->State(), -1) << "the construction begins at the end of the frame";
    EXPECT_EQ(s.hud.Count("ShowPreloader"), 0u);
    s.Step();
    EXPECT_EQ(s.game->State(), GameController::LevelConstructionState);
    EXPECT_EQ(s.hud.Count("ShowPreloader"), 1u);
    // Building the board takes an unknown number of frames, so the layer wait is measured only
    // from here.
    ASSERT_TRUE(s.RunUntil([] { return Core::LevelTileBaker::Finished; }));
    // The frame that built the board also saw it ready: the wait counts from there.
    const auto states = Trace(s, 200, GameController::PlayingState);
    // The wait for one layer is 14 frames. The frame that ended RunUntil was the first of them, so
    // the trace holds 13.
    EXPECT_EQ(Runs(states).front().second + 1, LayerWaitFrames(1));
    EXPECT_EQ(states.back(), GameController::PlayingState);
    EXPECT_FLOAT_EQ(s.game->TimeLimit(), 120.0f);
    ASSERT_FALSE(s.hud.timers.empty());
    EXPECT_EQ(s.hud.timers.front(), 0.0f) << "the clock is shown from the start";
}

TEST(GameControllerTest, EnteringAStateAsksForTheFrameThatRunsIt) {
    // Nothing else moves in this scene (the HUD and the visuals only record): without the
    // request, a real loop would sleep after the frame that starts play, its clock standing
    // at 0 until the player's first event.
    Scene s(Row(), Tessaro::GameType::Standard, Tuning());
    s.game->Initialize();
    std::vector<int32_t> entered;
    // Starting from the state after Initialize keeps -1 out of the list, so `entered` holds real
    // entries only.
    int32_t last = s.game->State();
    const auto watch = [&] {
        if (s.game->State() == last) {
            return;
        }
        last = s.game->State();
        entered.push_back(last);
        // Zero means that the next frame is due at once. It is read right after the entry is
        // noticed, before another frame runs and can change what was asked for.
        EXPECT_EQ(Platform::Pacing::NextFrameDue(), 0.0) << "after entering state " << last;
    };
    // The deals are baked on a worker, which is let finish between frames.
    for (int frame = 0; frame < 2000 && entered.size() < 2; ++frame) {
        // The limit on frames makes a controller that is stuck end in a failed comparison below
        // rather than a test that never returns.
        s.Step();
        Platform::Tasks::WorkerPool::Shared().WaitIdle();
        watch();
    }
    s.game->Reshuffle();  // between frames, as a button's action is
    // Reshuffle enters the hide state within the call, so it has to be observed here, before the
    // next Step.
    watch();
    for (int frame = 0; frame < 2000 && entered.size() < 5; ++frame) {
        s.Step();
        Platform::Tasks::WorkerPool::Shared().WaitIdle();
        watch();
    }
    EXPECT_EQ(entered, (std::vector<int32_t>{
                           GameController::LevelConstructionState, GameController::PlayingState,
                           GameController::ReshuffleHideState, GameController::ReshufflePauseState,
                           GameController::ReshuffleShowState}));
}

TEST(GameControllerTest, TimerRunsOnlyWhilePlayingAndNotPaused) {
    Scene s(Row(), Tessaro::GameType::Standard, Tuning());
    s.game->Initialize();
    s.Step();
    ASSERT_TRUE(s.RunUntil([&] { return s.game->State() == GameController::PlayingState; }));
    EXPECT_EQ(s.game->Timer(), 0.0f) << "the clock does not run while the board is built";
    s.Step(60);
    // Sixty frames of 1/60 s add up to one second, with a tolerance for the rounding of the
    // repeated float additions.
    EXPECT_NEAR(s.game->Timer(), 1.0f, 1e-4f);
    EXPECT_EQ(s.hud.timers.back(), s.game->Timer());

    s.game->SetIsPaused(true);
    const float paused = s.game->Timer();
    s.Step(30);
    // Exact equality, since a paused clock adds nothing at all. After the pause it goes on from
    // the same value, without catching up on the 30 frames that passed.
    EXPECT_EQ(s.game->Timer(), paused);
    s.game->SetIsPaused(false);
    s.Step(30);
    EXPECT_NEAR(s.game->Timer(), paused + 0.5f, 1e-4f);
}

TEST(GameControllerTest, WinIsSeenAlsoWhilePausedAndTheDialogFollowsTwoFlights) {
    struct Case {
        Tessaro::GameType type;
        const char* screen;
    };
    for (const Case& c : {Case{Tessaro::GameType::Standard, "UIWinScreen"},
                          Case{Tessaro::GameType::Daily, "UIWinDailyScreen"}}) {
        SCOPED_TRACE(c.screen);
        Scene s(Row(), c.type, Tuning());
        s.StartAndPlay();
        Match(s, s.At(0, 0), s.At(6, 0));
        Match(s, s.At(2, 0), s.At(8, 0));
        // The board is already empty but no frame has run since the last match, so the win has to
        // be noticed by a frame that is itself paused.
        s.game->SetIsPaused(true);
        const float timer = s.game->Timer();
        s.Step();
        EXPECT_EQ(s.game->State(), GameController::WinState);
        EXPECT_EQ(s.game->Timer(), timer);
        s.game->SetIsPaused(false);

        // 2 x 0.305 s = 36.6 frames.
        s.Step(35);
        // 35 frames after the win are 0.583 s, short of the 0.61 s of two flights; three more make
        // 0.633 s, past it. The margin on both sides keeps the test independent of the exact
        // frame.
        EXPECT_TRUE(Core::GameScreens::Requests().empty());
        s.Step(3);
        EXPECT_EQ(Core::GameScreens::Requests(), (std::vector<std::string>{c.screen}));
        s.Step(20);
        EXPECT_EQ(s.game->Timer(), timer) << "the clock stops with the win";
    }
}

TEST(GameControllerTest, TimerAdvancesInTheFrameOfTheWin) {
    Scene s(Row(), Tessaro::GameType::Standard, Tuning());
    s.StartAndPlay();
    Match(s, s.At(0, 0), s.At(6, 0));
    Match(s, s.At(2, 0), s.At(8, 0));
    const float timer = s.game->Timer();
    s.Step();
    EXPECT_EQ(s.game->State(), GameController::WinState);
    // Unlike in a paused game, the frame that detects the win still counts towards the time, and
    // by exactly one frame.
    EXPECT_FLOAT_EQ(s.game->Timer(), timer + Dt);
}

TEST(GameControllerTest, DailyHasNoTimeLimitAndStandardKeepsItsOwnAfterANewGame) {
    {
        Scene s(Row(75.0f), Tessaro::GameType::Daily, Tuning());
        s.StartAndPlay();
        // The layout asks for 75 seconds, so the daily game must override the limit rather than
        // merely lack one.
        EXPECT_EQ(s.game->TimeLimit(), std::numeric_limits<float>::infinity());
    }
    {
        Scene s(Row(75.0f), Tessaro::GameType::Standard, Tuning());
        s.StartAndPlay();
        EXPECT_EQ(s.game->TimeLimit(), 75.0f);
        s.game->NewGame();
        // Waits for play to begin again, since the limit has to survive the whole path of a new
        // game and not just the call.
        ASSERT_TRUE(s.RunUntil([&] { return s.game->State() == GameController::PlayingState; }));
        EXPECT_EQ(s.game->TimeLimit(), 75.0f);
    }
}

TEST(GameControllerTest, ReshuffleHidesPausesAtLeastThePauseThenShowsAndCountsOnce) {
    auto turtle = Turtle();
    ASSERT_TRUE(turtle);
    Scene s(turtle, Tessaro::GameType::Standard, Tuning());
    s.StartAndPlay();
    TileView* a = nullptr;
    TileView* b = nullptr;
    ASSERT_TRUE(s.level->FindPair(a, b));
    // One move before the reshuffle leaves 142 of 144 tiles, one counted move and something to
    // undo, which the checks at the end rely on.
    Match(s, a, b);
    const float timer = s.game->Timer();
    // Read before the reshuffle, because both the hide and the show are measured against this
    // number of layers.
    const int32_t layers = s.level->LayerNumber();
    Tessaro::AnalyticsController::ClearRecorded();
    Platform::Audio::ClearPlayed();

    s.game->Reshuffle();
    EXPECT_EQ(s.game->State(), GameController::ReshuffleHideState);
    const auto states = Trace(s, 2000, GameController::PlayingState);
    EXPECT_EQ(Sequence(states),
              (std::vector<int32_t>{
                  GameController::ReshuffleHideState, GameController::ReshufflePauseState,
                  GameController::ReshuffleShowState, GameController::PlayingState}));
    // Entered between frames, the hide is seen one frame less than the wait; the show, entered
    // inside a frame, for the whole wait.
    EXPECT_EQ(FramesIn(states, GameController::ReshuffleHideState) + 1, LayerWaitFrames(layers));
    // 0.51 s is 30.6 frames, so 31 is the shortest pause that may be seen. A longer one is
    // accepted here, unlike on the tower path, where exactly 31 is expected.
    EXPECT_GE(FramesIn(states, GameController::ReshufflePauseState), 31);
    EXPECT_EQ(FramesIn(states, GameController::ReshuffleShowState), LayerWaitFrames(layers));

    EXPECT_EQ(s.game->ReshuffleCounter(), 1);
    EXPECT_EQ(s.game->MovesCounter(), 1) << "a reshuffle keeps the counters";
    EXPECT_EQ(s.EffectsPlayed("Shuffle"), 1u);
    // The HUD is told once that shuffling starts and once that it ends.
    EXPECT_EQ(s.hud.shuffling, (std::vector<bool>{true, false}));
    EXPECT_EQ(s.game->Timer(), timer) << "the clock stands still through the reshuffle";
    const auto events = Tessaro::AnalyticsController::RecordedNamed("Game_Reshuffle");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Parameter("Level"), "0_0");
    EXPECT_EQ(events[0].Parameter("Tiles"), "142");
    EXPECT_EQ(s.level->Tiles().size(), 142u);
    // The earlier match can no longer be undone, since the faces it belonged to have been dealt
    // again.
    EXPECT_EQ(s.level->UndoStackCount(), 0);
}

TEST(GameControllerTest, DailyReshuffleLogsNothing) {
    Scene s(Row(), Tessaro::GameType::Daily, Tuning());
    s.StartAndPlay();
    Tessaro::AnalyticsController::ClearRecorded();
    s.game->Reshuffle();
    const auto states = Trace(s, 2000, GameController::PlayingState);
    EXPECT_EQ(states.back(), GameController::PlayingState);
    // The reshuffle is counted as in a standard game; only the event is left out.
    EXPECT_EQ(s.game->ReshuffleCounter(), 1);
    EXPECT_TRUE(Tessaro::AnalyticsController::Recorded().empty());
}

TEST(GameControllerTest, ReshuffleWithOneFreeTileTakesTheTowerPathWithoutCounting) {
    struct Case {
        Tessaro::GameType type;
        const char* event;
        const char* key;
        const char* value;
    };
    // Both game types log an event on this path, though a reshuffle asked for in a daily game with
    // free pairs logs none.
    for (const Case& c :
         {Case{Tessaro::GameType::Standard, "Game_Auto_Reshuffle", "Level", "0_0"},
          Case{Tessaro::GameType::Daily, "Daily_Auto_Reshuffle", "Date", "2026-01-15"}}) {
        SCOPED_TRACE(c.event);
        Scene s(OneFree(), c.type, Tuning());
        s.StartAndPlay();
        // Guards the setup: with more than one free tile the same call would take the ordinary
        // path and the states below would not apply.
        ASSERT_TRUE(s.level->OnlyOneFree());
        Tessaro::AnalyticsController::ClearRecorded();
        Platform::Audio::ClearPlayed();

        s.game->Reshuffle();
        EXPECT_EQ(s.game->State(), GameController::ReshuffleWhenOneFreeHideState);
        const auto states = Trace(s, 2000, GameController::PlayingState);
        EXPECT_EQ(Sequence(states),
                  (std::vector<int32_t>{GameController::ReshuffleWhenOneFreeHideState,
                                        GameController::ReshuffleWhenOneFreePauseState,
                                        GameController::ReshuffleShowState,
                                        GameController::PlayingState}));
        EXPECT_EQ(FramesIn(states, GameController::ReshuffleWhenOneFreePauseState), 31);
        // This path is forced by the board, so it neither uses up a counted reshuffle nor plays
        // the shuffle sound.
        EXPECT_EQ(s.game->ReshuffleCounter(), 0);
        EXPECT_EQ(s.EffectsPlayed("Shuffle"), 0u);
        const auto& events = Tessaro::AnalyticsController::Recorded();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Name, c.event);
        EXPECT_EQ(events[0].Parameter(c.key), c.value);
        EXPECT_FALSE(s.level->OnlyOneFree()) << "the tower's top pair is free";
        EXPECT_TRUE(s.level->CheckForPair());
    }
}

TEST(GameControllerTest, RestartResetsTheCountersAndReplaysTheSameFaces) {
    struct Case {
        Tessaro::GameType type;
        const char* event;
        const char* key;
        const char* value;
    };
    for (const Case& c : {Case{Tessaro::GameType::Standard, "Game_Restart", "Level", "0_0"},
                          Case{Tessaro::GameType::Daily, "Daily_Restart", "Date", "2026-01-15"}}) {
        SCOPED_TRACE(c.event);
        auto turtle = Turtle();
        ASSERT_TRUE(turtle);
        Scene s(turtle, c.type, Tuning());
        s.StartAndPlay();
        // Layer, position and face of each tile on the fresh board, taken before any move.
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> start;
        for (const TileView* v : s.level->Tiles()) {
            const auto& d = v->TileDescription;
            start.push_back({d.LayerIndex, d.Coords.x, d.Coords.y, d.CardDescriptionId});
        }
        // Sorted because the comparison is about which face lies where, not about the order in
        // which the level lists its tiles.
        std::sort(start.begin(), start.end());
        TileView* a = nullptr;
        TileView* b = nullptr;
        ASSERT_TRUE(s.level->FindPair(a, b));
        Match(s, a, b);
        // Together with the match and the ten frames below, the hint and the undo give the
        // counters and the clock something to be reset from.
        s.level->Hint();
        s.level->Undo();
        s.Step(10);
        Tessaro::AnalyticsController::ClearRecorded();
        Platform::Audio::ClearPlayed();

        s.game->Restart();
        // The counters, the clock and the event are checked before any frame runs, so Restart has
        // to settle them within the call and not in a later state.
        EXPECT_EQ(s.game->Timer(), 0.0f);
        EXPECT_EQ(s.game->MovesCounter(), 0);
        EXPECT_EQ(s.game->UndoCounter(), 0);
        EXPECT_EQ(s.game->HintCounter(), 0);
        EXPECT_EQ(s.game->ReshuffleCounter(), 0);
        const auto& events = Tessaro::AnalyticsController::Recorded();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Name, c.event);
        EXPECT_EQ(events[0].Parameter(c.key), c.value);

        const auto states = Trace(s, 2000, GameController::PlayingState);
        EXPECT_EQ(Sequence(states),
                  (std::vector<int32_t>{
                      GameController::RestartHideState, GameController::RestartPauseState,
                      GameController::RestartShowState, GameController::PlayingState}));
        EXPECT_EQ(FramesIn(states, GameController::RestartPauseState), 31);
        // Five layers give 65 frames. The show is entered inside a frame, so the whole wait is
        // visible and no frame is added.
        EXPECT_EQ(FramesIn(states, GameController::RestartShowState), LayerWaitFrames(5));
        EXPECT_EQ(s.EffectsPlayed("Shuffle"), 1u);
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> after;
        for (const TileView* v : s.level->Tiles()) {
            const auto& d = v->TileDescription;
            after.push_back({d.LayerIndex, d.Coords.x, d.Coords.y, d.CardDescriptionId});
        }
        std::sort(after.begin(), after.end());
        // Equality covers positions as well as faces: a tile missing after the restart would fail
        // just as a changed face would.
        EXPECT_EQ(after, start);
    }
}

TEST(GameControllerTest, NewGameBakesAgainWithoutAnEvent) {
    auto turtle = Turtle();
    ASSERT_TRUE(turtle);
    Scene s(turtle, Tessaro::GameType::Standard, Tuning());
    s.StartAndPlay();
    TileView* a = nullptr;
    TileView* b = nullptr;
    ASSERT_TRUE(s.level->FindPair(a, b));
    Match(s, a, b);
    const int32_t layers = s.level->LayerNumber();
    Tessaro::AnalyticsController::ClearRecorded();
    s.game->NewGame();
    EXPECT_EQ(s.game->MovesCounter(), 0);
    const auto states = Trace(s, 4000, GameController::PlayingState);
    // A new game has no show state of its own: play follows the pause directly.
    EXPECT_EQ(Sequence(states), (std::vector<int32_t>{GameController::NewGameHideState,
                                                      GameController::NewGamePauseState,
                                                      GameController::PlayingState}));
    // NewGame enters the hide between frames, so the trace sees one frame less than the wait. The
    // pause is not measured.
    EXPECT_EQ(FramesIn(states, GameController::NewGameHideState) + 1, LayerWaitFrames(layers));
    // The pair taken before is back, so the new deal fills the whole layout and not just the tiles
    // that were left.
    EXPECT_EQ(s.level->Tiles().size(), 144u);
    EXPECT_TRUE(Tessaro::AnalyticsController::Recorded().empty());
}

}  // namespace
