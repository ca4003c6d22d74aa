// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/render/Display.hpp"
#include "platform/runtime/Runtime.hpp"
#include "play/LevelSave.hpp"
#include "play/SaveSupport.hpp"
#include "progress/Player.hpp"

namespace {

using PlayTest::Authored;
using PlayTest::Scene;
using Visualization::TileView;

// Pins down when the level save is written, left untouched or deleted, and what it holds. Each
// test builds a Scene around a layout, brings it to PlayingState with StartAndPlay, then makes
// moves or sends application and window events and looks at the save on disk. The saved state is
// reached through static functions of LevelController, not through the scene, so the event tests
// clear it with SetIsLevelSaved(false) before each event; a save found afterwards then comes from
// that event. Turtle gives a board with room for several moves, while Row gives one that two pairs
// clear.
std::shared_ptr<Data::Level::LevelLayout> Turtle() {
    auto turtle = Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Classic/Levels/00");
    EXPECT_TRUE(turtle);
    return turtle;
}

// Two touching pairs: faces 0 1 . 0 1.
std::shared_ptr<Data::Level::LevelLayout> Row() {
    // The four tiles lie at x 0, 2, 6 and 8 with a gap at 4, so (0,0) matches (6,0) and (2,0)
    // matches (8,0). Authored marks the layout daily, which keeps the bake from dealing other
    // faces and lets a test name its pairs by position.
    return Authored(12, 2, {{{0, 0}, {2, 0}, {6, 0}, {8, 0}}}, {0, 1, 0, 1});
}

// Records the keys and the stored form of their values in the order they are written.
struct RecordingSink {
    // The two lists run in parallel: values[i] was written under keys[i].
    std::vector<std::string> keys;
    std::vector<nlohmann::json> values;
    template <class T>
    void Save(std::string_view key, const T& value) {
        keys.emplace_back(key);
        // Going through the storage layer's own Encode makes each value directly comparable with
        // the JSON read from disk.
        values.push_back(Platform::Storage::Detail::Encode<T>(value));
    }
};

TEST(SaveMomentsTest, KeysAreWrittenInOrderWithTheLevelTheBoardTheStashAndTheCounters) {
    Scene s(Turtle());
    // Set before the level starts, and to two different numbers, so that mixing up the two indices
    // in the save would show in the checks at the end.
    Tessaro::Player::Instance().SetChapterIndex(2);
    Tessaro::Player::Instance().SetLevelIndex(5);
    s.StartAndPlay();
    ASSERT_TRUE(SaveTest::PlayOnePair(s));
    ASSERT_TRUE(SaveTest::PlayOnePair(s));
    s.level->Hint();
    // Twelve frames at 1/60 s are 0.2 s, enough for the timer to pass the 0.1 checked below.
    s.Step(12);
    // Saved by hand so that the file includes the hint and the current timer. No frame runs after
    // this, so the live values can be compared with the stored ones.
    s.level->Save();

    Platform::Storage::SaveFile file(Core::LevelController::SaveFileName);
    std::string problem;
    // The file is read into data and written out again through the sink because the order of keys
    // can't be seen in the parsed file: nlohmann::json sorts the keys of an object by default.
    const auto data = Core::LevelSave::Read(file, Core::CardsDatabase::Count(), problem);
    ASSERT_TRUE(data) << problem;
    RecordingSink sink;
    Core::LevelSave::Write(sink, *data);
    EXPECT_EQ(sink.keys, (std::vector<std::string>{"Level", "VisualLevelLayout", "UndoStack",
                                                   "LoadLevel", "MovesCounter", "UndoCounter",
                                                   "ReshuffleCounter", "HintCounter",
                                                   "TimerCounter", "ChapterIndex", "LevelIndex"}));
    const nlohmann::json stored = SaveTest::SaveJson();
    // Equal sizes, together with the lookup of each recorded key below, mean that the file holds
    // exactly these keys.
    ASSERT_EQ(stored.size(), sink.keys.size()) << "no other key is written";
    for (size_t i = 0; i < sink.keys.size(); ++i) {
        EXPECT_EQ(stored.at(sink.keys[i]), sink.values[i]) << sink.keys[i];
    }

    // The values, as the game had them.
    EXPECT_EQ(stored["Level"], Core::LevelSave::LevelToJson(*Core::LevelController::CurrentLevel))
        << "the level with the faces it started with";
    EXPECT_EQ(stored["VisualLevelLayout"],
              Core::LevelSave::BoardToJson(s.level->VisualLevelLayout()));
    const auto& stack = s.level->UndoStack();
    // Two pairs were removed and each tile has its own entry, hence 4. Entry i must describe the
    // tile at position i of the live stack, so the order is checked too.
    ASSERT_EQ(stored["UndoStack"].size(), 4u);
    for (size_t i = 0; i < stack.size(); ++i) {
        const auto& entry = stored["UndoStack"][i];
        EXPECT_EQ(entry["TileDescription"]["Coords"]["x"], stack[i]->TileDescription.Coords.x);
        EXPECT_EQ(entry["TileDescription"]["Coords"]["y"], stack[i]->TileDescription.Coords.y);
        EXPECT_EQ(entry["TileDescription"]["LayerIndex"], stack[i]->TileDescription.LayerIndex);
        EXPECT_EQ(entry["TileDescription"]["CardDescriptionId"],
                  stack[i]->TileDescription.CardDescriptionId);
        // RecordingVisualization sets -1 on the first view of a removed pair and 1 on the second,
        // so the two entries of a pair differ here.
        EXPECT_EQ(entry["Delta"], stack[i]->Delta());
    }
    EXPECT_EQ(stored["LoadLevel"], true);
    EXPECT_EQ(stored["MovesCounter"], 2);
    EXPECT_EQ(stored["UndoCounter"], 0);
    EXPECT_EQ(stored["ReshuffleCounter"], 0);
    EXPECT_EQ(stored["HintCounter"], 1);
    EXPECT_FLOAT_EQ(stored["TimerCounter"].get<float>(), s.game->Timer());
    EXPECT_GT(s.game->Timer(), 0.1f);
    EXPECT_EQ(stored["ChapterIndex"], 2);
    EXPECT_EQ(stored["LevelIndex"], 5);
    // Records field by field under their field names.
    const auto& board = stored["VisualLevelLayout"];
    // The names are part of the stored form, so renaming a field in what gets written fails here
    // even if reading and writing still agree with each other.
    for (const char* field : {"_width", "_height", "_layers", "_totalTiles", "FitLeft", "FitRight",
                              "FitTop", "FitBottom"}) {
        EXPECT_TRUE(board.contains(field)) << field;
    }
    for (const char* field : {"_grid", "_bakedTiles", "_width", "_height"}) {
        EXPECT_TRUE(board["_layers"][0].contains(field)) << field;
    }
    EXPECT_TRUE(board["_layers"][0]["_grid"][0].contains("_row"));
}

// No step here calls Save itself; the file is read again after each action. The stash entries go
// 2, 4, 2, 0: two per pair played, two taken back by the undo, and none left after the reshuffle.
TEST(SaveMomentsTest, EveryMoveUndoAndReshuffleIsOnDiskAtOnce) {
    Scene s(Turtle());
    s.StartAndPlay();
    EXPECT_FALSE(Core::LevelController::IsLevelSaved())
        << "a fresh board is saved from its first move";

    ASSERT_TRUE(SaveTest::PlayOnePair(s));
    ASSERT_TRUE(Core::LevelController::IsLevelSaved());
    auto json = SaveTest::SaveJson();
    EXPECT_EQ(json["MovesCounter"], 1);
    EXPECT_EQ(json["UndoStack"].size(), 2u);

    ASSERT_TRUE(SaveTest::PlayOnePair(s));
    json = SaveTest::SaveJson();
    EXPECT_EQ(json["MovesCounter"], 2);
    EXPECT_EQ(json["UndoStack"].size(), 4u);

    s.level->Undo();
    json = SaveTest::SaveJson();
    EXPECT_EQ(json["UndoCounter"], 1);
    EXPECT_EQ(json["UndoStack"].size(), 2u);

    s.game->Reshuffle();
    // The reshuffle plays out over frames, so the file is read only once the game is back in
    // PlayingState.
    ASSERT_TRUE(
        s.RunUntil([&] { return s.game->State() == Core::GameController::PlayingState; }, 20000));
    json = SaveTest::SaveJson();
    EXPECT_EQ(json["ReshuffleCounter"], 1);
    EXPECT_EQ(json["UndoStack"].size(), 0u) << "a reshuffle drops the stash";
    EXPECT_EQ(json["VisualLevelLayout"], Core::LevelSave::BoardToJson(s.level->VisualLevelLayout()))
        << "the re-dealt faces";
}

TEST(SaveMomentsTest, RemovingTheLastPairWritesNothingAndTheBackgroundThenWritesNothing) {
    Scene s(Row());
    s.StartAndPlay();
    // The first call selects a tile and the second, on its match, removes the pair. Faces 0 go
    // here, which leaves the two faces 1 as the last pair.
    s.level->SelectTileView(*s.At(0, 0));
    s.level->SelectTileView(*s.At(6, 0));
    // Taken before the winning move, as the whole text of the file, so that any later write that
    // changes it would show.
    const std::string beforeWin = SaveTest::ReadSave();
    ASSERT_FALSE(beforeWin.empty());

    s.level->SelectTileView(*s.At(2, 0));
    s.level->SelectTileView(*s.At(8, 0));
    ASSERT_TRUE(s.level->Win());
    // Both ways to a save are tried on the won board: the background event and a direct call.
    Platform::Engine::SendApplicationPause(true);
    s.level->Save();
    EXPECT_EQ(SaveTest::ReadSave(), beforeWin)
        << "a crash before the win screen costs only the last move";
}

TEST(SaveMomentsTest, TheMomentsThatEndAGameDeleteItsSave) {
    struct Case {
        // An ASSERT that fails inside one of these lambdas leaves only the lambda, so the test
        // body carries on with its own checks.
        const char* name;
        std::function<void(Scene&)> act;
    };
    const std::vector<Case> cases{
        {"restart",
         [](Scene& s) {
             s.game->Restart();
             ASSERT_TRUE(s.RunUntil(
                 [&] { return s.game->State() == Core::GameController::PlayingState; }, 20000));
         }},
        {"new game",
         [](Scene& s) {
             s.game->NewGame();
             ASSERT_TRUE(s.RunUntil(
                 [&] { return s.game->State() == Core::GameController::PlayingState; }, 20000));
         }},
        // The win screens, the level and daily pickers, the continue dialog's new game and the
        // tutorial's ends all drop the save this way.
        {"discarded",
         [](Scene&) {
             Core::LevelController::SetIsLevelSaved(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that no case starts from a board or counters another one
        // has changed.
        Scene s(Turtle());
        s.StartAndPlay();
        ASSERT_TRUE(SaveTest::PlayOnePair(s));
        s.level->Save();
        // Without a save present at this point, finding none after the act would prove nothing.
        ASSERT_TRUE(Core::LevelController::IsLevelSaved());
        c.act(s);
        EXPECT_FALSE(Core::LevelController::IsLevelSaved());
        EXPECT_FALSE(std::filesystem::exists(SaveTest::SavePath() + ".bak"))
            << "no last good copy brings it back";
        // The next move saves again.
        ASSERT_TRUE(SaveTest::PlayOnePair(s));
        // Compared with the live counter and not a fixed number, because a restart resets the
        // counters while a discard happens in the middle of a game.
        EXPECT_EQ(SaveTest::SaveJson()["MovesCounter"], s.game->MovesCounter());
    }
}

TEST(SaveMomentsTest, RestartAndNewGameUnderWayWriteNothing) {
    Scene s(Turtle());
    s.StartAndPlay();
    ASSERT_TRUE(SaveTest::PlayOnePair(s));
    const std::string saved = SaveTest::ReadSave();
    s.game->Restart();
    s.Step(2);
    // Guards the timing: if two frames no longer land in the middle of the restart, the test stops
    // here and does not go on to check the wrong moment.
    ASSERT_EQ(s.game->State(), Core::GameController::RestartHideState);
    Platform::Engine::SendApplicationPause(true);
    EXPECT_EQ(SaveTest::ReadSave(), saved)
        << "the counters are reset while the old board is still shown";
}

TEST(SaveMomentsTest, GoingToTheBackgroundSavesAndComingBackDoesNot) {
    Scene s(Row());
    s.StartAndPlay();
    // Twenty frames, a third of a second, so that the timer compared below has had time to move on
    // from its start.
    s.Step(20);
    struct Case {
        const char* name;
        std::function<void()> send;
        bool saves;
    };
    const std::vector<Case> cases{
        {"engine pause", [] { Platform::Engine::SendApplicationPause(true); }, true},
        {"engine resume", [] { Platform::Engine::SendApplicationPause(false); }, false},
        {"quitting",
         [] {
             // The request comes first so that RunUntilQuit finds it pending and returns.
             Platform::Engine::RequestQuit();
             Platform::Runtime::RunUntilQuit();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so the save left by the case before must go first; otherwise
        // the resume case would find the one from the pause.
        Core::LevelController::SetIsLevelSaved(false);
        c.send();
        EXPECT_EQ(Core::LevelController::IsLevelSaved(), c.saves);
        if (c.saves) {
            EXPECT_FLOAT_EQ(SaveTest::SaveJson()["TimerCounter"].get<float>(), s.game->Timer());
        }
    }
}

TEST(SaveMomentsTest, TheWindowLosingFocusOrBeingMinimisedSavesOncePerTrip) {
    Scene s(Row());
    s.StartAndPlay();
    ASSERT_TRUE(Platform::Render::Display::Open({.width = 64, .height = 64, .headless = true}));
    // Handles whatever opening the window has queued, before the first case, so that those events
    // don't mix with the ones sent below.
    Platform::Render::Display::PumpEvents();
    const auto send = [](Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        // SDL copies the event into its queue, so the local may go out of scope. Pumping right
        // away delivers it before the caller looks at the save.
        SDL_PushEvent(&event);
        Platform::Render::Display::PumpEvents();
    };
    struct Case {
        const char* name;
        Uint8 event;
        bool saves;
    };
    // The order matters, since each row depends on where the one before left the window. Focus
    // lost starts a trip and saves, and minimising during that trip does not save again. Restored
    // ends it, so the same minimise event now saves; focus gained ends the second trip, and hidden
    // starts a third.
    const std::vector<Case> trip{
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, true},
        {"then minimised: still away", SDL_WINDOWEVENT_MINIMIZED, false},
        {"restored", SDL_WINDOWEVENT_RESTORED, false},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, true},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, true},
    };
    for (const Case& c : trip) {
        SCOPED_TRACE(c.name);
        Core::LevelController::SetIsLevelSaved(false);
        send(c.event);
        EXPECT_EQ(Core::LevelController::IsLevelSaved(), c.saves);
    }
    // The display is opened through static calls and does not belong to the scene, so the test
    // closes it itself.
    Platform::Render::Display::Close();
}

}  // namespace
