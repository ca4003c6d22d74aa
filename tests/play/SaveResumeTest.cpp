// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/Engine.hpp"
#include "play/SaveSupport.hpp"
#include "progress/Player.hpp"
#include "progress/Settings.hpp"

namespace {

using PlayTest::Authored;
using PlayTest::Scene;
using SaveTest::BoardTiles;
using SaveTest::Stash;
using SaveTest::StashEntry;
using SaveTest::Tile;
using Visualization::TileView;

// Plays a level in one scene, takes the save file it leaves, and starts a second scene from that
// file to compare what comes back. PlayTurtleAndLeave gathers the file and a snapshot into Left;
// Resumed writes the file into the new scene's data directory and starts it. The order matters:
// the scene must exist before its file is written, and the file must be there before StartAndPlay,
// which decides between resuming and starting anew. Settings, Player and LevelController are
// shared static state, so the tests set what they depend on before each start.
std::shared_ptr<Data::Level::LevelLayout> Turtle() {
    auto turtle = Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Classic/Levels/00");
    // A fatal ASSERT needs a function returning void, so a failed load is only reported here and
    // the null layout goes on to the caller.
    EXPECT_TRUE(turtle);
    return turtle;
}

// What the player saw when leaving the level.
struct Left {
    std::string file;
    std::vector<Tile> board;
    std::vector<StashEntry> stash;
    int32_t moves = 0, undos = 0, reshuffles = 0, hints = 0;
    float timer = 0.0f;
    Visualization::Level::VisualLevelLayout record;
    std::vector<Platform::Vector3> origins;  // of the last pair, second then first
    int32_t chapter = 0, level = 0;
};

// Plays the Turtle: four pairs, one undo, a hint, some seconds; then the app goes to the
// background. Returns the saved file and the state shown at that moment.
Left PlayTurtleAndLeave(bool autoFit = true) {
    Scene s(Turtle());
    Tessaro::Settings::SetIsAutoFitOn(autoFit);
    // Chapter -1 is the classic one. The place is set before the start so that the level is
    // played, and saved, under it.
    Tessaro::Player::Instance().SetChapterIndex(-1);
    Tessaro::Player::Instance().SetLevelIndex(0);
    s.StartAndPlay();
    // Four pairs put 8 tiles in the stash, the undo takes 2 back and one more pair makes it 8
    // again. The undo does not lower the move counter, so the level is left with 5 moves and 1
    // undo.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SaveTest::PlayOnePair(s));
        s.Step(5);
    }
    s.level->Undo();
    s.Step(3);
    EXPECT_TRUE(SaveTest::PlayOnePair(s));
    s.level->Hint();
    s.Step(30);

    Platform::Engine::SendApplicationPause(true);
    // No step runs between the pause and these reads, so the file, the counters and the clock all
    // describe the same moment.
    Left left;
    left.file = SaveTest::ReadSave();
    left.board = BoardTiles(*s.level);
    left.stash = Stash(*s.level);
    left.moves = s.game->MovesCounter();
    left.undos = s.game->UndoCounter();
    left.reshuffles = s.game->ReshuffleCounter();
    left.hints = s.game->HintCounter();
    left.timer = s.game->Timer();
    left.record = s.level->VisualLevelLayout();
    const auto& stack = s.level->UndoStack();
    // The scene ends with this function, so the positions are kept rather than pointers to the
    // views. The later selected tile of a pair lies on top of the stash.
    left.origins = {stack.back()->OriginPosition(), stack[stack.size() - 2]->OriginPosition()};
    return left;
}

// A new game scene with the left level's file on its device, started as the HUD starts it.
struct Resumed {
    // The member scene is constructed before this body runs, so WriteSave already sees the new
    // scene's data directory. A null layout is possible, because the board then comes from the
    // file.
    explicit Resumed(const std::string& file, std::shared_ptr<Data::Level::LevelLayout> layout,
                     bool autoFit = true)
        : scene(std::move(layout)) {
        Tessaro::Settings::SetIsAutoFitOn(autoFit);
        SaveTest::WriteSave(file);
        // Tells a file that was not found apart from one that was found but resumed wrongly.
        EXPECT_TRUE(Core::LevelController::IsLevelSaved());
        scene.StartAndPlay();
    }
    Scene scene;
};

TEST(SaveResumeTest, LeftLevelResumesWithItsBoardStashCountersAndTime) {
    const Left left = PlayTurtleAndLeave();
    ASSERT_FALSE(left.file.empty()) << "going to the background writes the level";
    // Four pairs less the undone one plus one more, two tiles each: (4 - 1 + 1) * 2 = 8.
    ASSERT_EQ(left.stash.size(), 8u);

    Resumed resumed(left.file, Turtle());
    Scene& s = resumed.scene;
    EXPECT_EQ(BoardTiles(*s.level), left.board);
    EXPECT_EQ(Stash(*s.level), left.stash) << "the stash in push order, with its sides";
    EXPECT_EQ(s.level->Tiles().size(), 144u - 8u);
    EXPECT_EQ(s.game->MovesCounter(), left.moves);
    EXPECT_EQ(s.game->UndoCounter(), left.undos);
    EXPECT_EQ(s.game->ReshuffleCounter(), left.reshuffles);
    EXPECT_EQ(s.game->HintCounter(), left.hints);
    EXPECT_EQ(left.moves, 5);
    EXPECT_EQ(left.undos, 1);
    EXPECT_EQ(left.hints, 1);
    // The clock goes on from the saved time, and the HUD showed it before play began.
    EXPECT_GE(s.game->Timer(), left.timer);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(s.hud.timers.empty());
    EXPECT_FLOAT_EQ(s.hud.timers.front(), left.timer);
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Standard);
    EXPECT_EQ(s.game->TimeLimit(), Turtle()->TimeLimit());

    // The stash: every view there, untouchable, the last pair drawn on top, shadows only on
    // the top pair.
    const auto& stack = s.level->UndoStack();
    const int32_t top = s.visual->TopSortingOrder();
    for (size_t i = 0; i < stack.size(); ++i) {
        const TileView* view = stack[i];
        SCOPED_TRACE("stash entry " + std::to_string(i));
        EXPECT_TRUE(view->InStash());
        EXPECT_FALSE(view->GetParts().collider->Enabled());
        // The index of the pair's first entry: 0 and 1 give 0, 6 and 7 give 6. Each pair takes two
        // sorting orders above the board, side -1 below side 1, so entry 7 with side 1 is drawn at
        // top + 8 and no two pairs share an order.
        const int32_t pair = static_cast<int32_t>(i - i % 2);
        EXPECT_EQ(view->SortingOrder(), top + pair + (view->Delta() >= 1 ? 2 : 1));
        // With 8 entries this holds for 6 and 7 only. Adding 2 on the left avoids the wrap that
        // size() - 2 would give on a short unsigned size.
        EXPECT_EQ(view->ShadowShown(), i + 2 >= stack.size());
    }
    // The board record: the same cells, lists and fit borders.
    const auto board = s.level->VisualLevelLayout();
    EXPECT_EQ(Core::LevelSave::BoardToJson(board), Core::LevelSave::BoardToJson(left.record));
    EXPECT_EQ(Core::LevelTileBaker::Finished, true);
    EXPECT_EQ(s.hud.tileCounts.back(), 136);
    // A resumed start must report itself ready once, not once for a new board and again for the
    // restored one.
    EXPECT_EQ(s.hud.Count("HidePreloader"), 1u);

    // Saving the resumed level again writes what was read.
    Platform::Engine::SendApplicationPause(true);
    auto again = SaveTest::SaveJson();
    auto before = nlohmann::json::parse(left.file);
    // The clock has gone on since the resume, so its value may differ; all other keys must match
    // exactly.
    again.erase(Core::LevelController::TimerDataName);
    before.erase(Core::LevelController::TimerDataName);
    EXPECT_EQ(again, before);
}

TEST(SaveResumeTest, UndoRightAfterResumingPutsTheLastPairBack) {
    const Left left = PlayTurtleAndLeave();
    Resumed resumed(left.file, Turtle());
    Scene& s = resumed.scene;
    // Taken before the undo, which removes both from the stash. The same views return to the
    // board, so the pointers are used again afterwards.
    const TileView* second = s.level->UndoStack().back();
    const TileView* first = s.level->UndoStack()[s.level->UndoStack().size() - 2];

    s.level->Undo();
    s.Step(2);
    // One pair moves back: the stash goes from 8 to 6 and the board from 136 to 138.
    EXPECT_EQ(s.level->UndoStack().size(), 6u);
    EXPECT_EQ(s.level->Tiles().size(), 138u);
    EXPECT_FALSE(second->InStash());
    EXPECT_FALSE(first->InStash());
    EXPECT_EQ(second->OriginPosition(), left.origins[0]);
    EXPECT_EQ(first->OriginPosition(), left.origins[1]);
    EXPECT_EQ(second->GetTransform().Position(), left.origins[0]) << "back in its place";
    EXPECT_TRUE(second->GetParts().collider->Enabled());
    EXPECT_TRUE(s.level->CheckTileViewForFree(*second));
    EXPECT_TRUE(s.level->CheckTileViewForFree(*first));
    EXPECT_EQ(s.game->UndoCounter(), left.undos + 1);
    // The pair below is the top of the stash now, with its shadows.
    const auto& stack = s.level->UndoStack();
    EXPECT_TRUE(stack[stack.size() - 1]->ShadowShown());
    EXPECT_TRUE(stack[stack.size() - 2]->ShadowShown());
    EXPECT_FALSE(stack[stack.size() - 3]->ShadowShown());
}

TEST(SaveResumeTest, CameraOpensAsFirstFramedWithoutAutoFitAndOnTheRestWithIt) {
    for (const bool autoFit : {false, true}) {
        SCOPED_TRACE(autoFit ? "auto fit on" : "auto fit off");
        float firstSize = 0.0f;
        std::string file;
        {
            // A wide board whose left half is cleared before leaving: the rest is narrower.
            Scene s(Authored(20, 2, {{{0, 0}, {2, 0}, {4, 0}, {14, 0}, {16, 0}, {18, 0}}},
                             {0, 0, 1, 2, 3, 2}));
            Tessaro::Settings::SetIsAutoFitOn(autoFit);
            s.StartAndPlay();
            // Read while all six tiles are in place, as the measure for both cases.
            firstSize = s.camera->OrthographicSize();
            // Takes faces 0 at x 0 and 2, then faces 2 at x 14 and 18. The tiles at 4 and 16
            // remain, and with tiles two cells wide the used width shrinks from 20 to 14.
            s.level->SelectTileView(*s.At(0, 0));
            s.level->SelectTileView(*s.At(2, 0));
            s.level->SelectTileView(*s.At(14, 0));
            s.level->SelectTileView(*s.At(18, 0));
            s.Step(5);
            Platform::Engine::SendApplicationPause(true);
            file = SaveTest::ReadSave();
        }
        // No layout is handed over, so the level can only come from the file.
        Resumed resumed(file, nullptr, autoFit);
        Scene& s = resumed.scene;
        ASSERT_EQ(s.level->Tiles().size(), 2u);
        if (autoFit) {
            EXPECT_LT(s.camera->OrthographicSize(), firstSize);
        } else {
            EXPECT_FLOAT_EQ(s.camera->OrthographicSize(), firstSize);
        }
    }
}

TEST(SaveResumeTest, DailyChallengeResumesAsDailyWithoutTimeLimit) {
    std::string file;
    {
        Scene s(Authored(12, 2, {{{0, 0}, {2, 0}, {6, 0}, {8, 0}}}, {0, 1, 0, 1}),
                Tessaro::GameType::Daily);
        s.StartAndPlay();
        s.level->SelectTileView(*s.At(0, 0));
        s.level->SelectTileView(*s.At(6, 0));
        // No pause is sent here: the move itself has already written the save.
        file = SaveTest::ReadSave();
    }
    // Opened as a standard game on another board, so that the daily type and the width of 12 can
    // only have come from the file.
    Scene s(Turtle(), Tessaro::GameType::Standard);
    SaveTest::WriteSave(file);
    s.StartAndPlay();
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Daily);
    EXPECT_EQ(s.game->TimeLimit(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.level->Tiles().size(), 2u);
    EXPECT_TRUE(Core::LevelController::CurrentLevel->Daily());
    EXPECT_EQ(Core::LevelController::CurrentLevel->Width(), 12);
}

TEST(SaveResumeTest, ResumeRestoresThePlayersPlaceOrKeepsItWhenTheFileLacksIt) {
    std::string file;
    {
        Scene s(Turtle());
        Tessaro::Player::Instance().SetChapterIndex(3);
        Tessaro::Player::Instance().SetLevelIndex(7);
        s.StartAndPlay();
        ASSERT_TRUE(SaveTest::PlayOnePair(s));
        file = SaveTest::ReadSave();
    }
    struct Case {
        const char* name;
        bool dropKeys;
        int32_t chapter, level;
    };
    for (const Case& c : {Case{"stored place", false, 3, 7}, Case{"no place keys", true, 1, 2}}) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each case, so keys erased in one do not stay missing in the next.
        auto json = nlohmann::json::parse(file);
        if (c.dropKeys) {
            json.erase(Core::LevelController::ChapterIndexName);
            json.erase(Core::LevelController::LevelIndexName);
        }
        Scene s(Turtle());
        // Differs from the saved place 3/7, which shows whether the resume replaced it or left it
        // alone.
        Tessaro::Player::Instance().SetChapterIndex(1);
        Tessaro::Player::Instance().SetLevelIndex(2);
        SaveTest::WriteSave(json.dump());
        s.StartAndPlay();
        // Without this check the case lacking the place keys would also pass on a level started
        // anew, since that keeps 1/2 as well.
        EXPECT_EQ(s.level->UndoStack().size(), 2u) << "resumed";
        EXPECT_EQ(Tessaro::Player::Instance().ChapterIndex(), c.chapter);
        EXPECT_EQ(Tessaro::Player::Instance().LevelIndex(), c.level);
    }
}

}  // namespace
