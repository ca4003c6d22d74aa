// SPDX-License-Identifier: MIT
// A player whose game is killed at any moment loses at most the last move: a game process plays
// the Turtle (moves, undos, reshuffles, new games after a win) and is killed with SIGKILL at a
// random moment; then a fresh process checks that the level save on disk can be read and that
// a level start resumes exactly the saved board, stash, counters and time, and the next game
// process plays on from there.
//
// Each game runs in its own forked process, so a kill is a real kill: no destructor, no flush,
// no atexit. The test process itself never starts the engine (a fork keeps only the forking
// thread, and the children need their own worker threads).

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "board/CardsDatabase.hpp"
#include "platform/storage/DataDirectory.hpp"
#include "platform/storage/SaveFile.hpp"
#include "play/LevelSave.hpp"
#include "play/SaveSupport.hpp"

namespace {

namespace fs = std::filesystem;
using PlayTest::Scene;
using Visualization::TileView;

// Exit codes of the checking process.
enum Verdict : int {
    Resumed = 0,
    NothingSaved = 10,
    Unreadable = 11,
    BoardDiffers = 12,
    StashDiffers = 13,
    CountersDiffer = 14,
    TimeDiffers = 15,
    NotPlaying = 16,
    Crashed = 17,
};

std::shared_ptr<Data::Level::LevelLayout> Turtle() {
    return Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Classic/Levels/00");
}

// The game process: plays until it is killed, and writes a byte to `ready` once it has made
// its first move.
[[noreturn]] void Play(const fs::path& data, uint32_t seed, int ready) {
    Scene s(Turtle());
    Platform::Storage::SetDataDirectory(data.string());
    s.StartAndPlay();
    std::mt19937 random(seed);
    for (;;) {
        if (ready >= 0 && s.game->MovesCounter() > 0) {
            const char byte = 1;
            (void)!::write(ready, &byte, 1);
            ::close(ready);
            ready = -1;
        }
        if (s.game->State() == Core::GameController::WinState) {
            // What the win screen does, then the next game.
            Core::LevelController::SetIsLevelSaved(false);
            s.game->NewGame();
            continue;
        }
        if (s.game->State() != Core::GameController::PlayingState) {
            s.Step();
            continue;
        }
        const auto roll = random() % 10;
        if (roll == 0) {
            s.level->Undo();
        } else if (roll == 1) {
            s.level->Hint();
        } else if (!SaveTest::PlayOnePair(s)) {
            s.game->Reshuffle();
        }
        s.Step(static_cast<int>(random() % 4));
    }
}

// The checking process: reads the save, starts the level and compares.
int Check(const fs::path& data) {
    Scene s(Turtle());
    Platform::Storage::SetDataDirectory(data.string());
    if (!Core::LevelController::IsLevelSaved()) {
        return NothingSaved;
    }
    Core::CardsDatabase::Initialize();
    std::string problem;
    const Platform::Storage::SaveFile file(Core::LevelController::SaveFileName);
    const auto saved = Core::LevelSave::Read(file, Core::CardsDatabase::Count(), problem);
    if (!saved) {
        std::fprintf(stderr, "unreadable save: %s\n", problem.c_str());
        return Unreadable;
    }
    s.StartAndPlay();
    if (s.game->State() != Core::GameController::PlayingState) {
        return NotPlaying;
    }

    std::vector<SaveTest::StashEntry> stash;
    for (const auto& entry : saved->UndoStack) {
        const auto& d = entry.TileDescription;
        stash.push_back({{d.LayerIndex, d.Coords.x, d.Coords.y, d.CardDescriptionId}, entry.Delta});
    }
    std::vector<SaveTest::Tile> board;
    for (int32_t l = 0; l < saved->Board.LayersNumber(); ++l) {
        for (const auto& d : saved->Board[l].BakedTiles()) {
            const SaveTest::Tile tile{d.LayerIndex, d.Coords.x, d.Coords.y, d.CardDescriptionId};
            if (std::find_if(stash.begin(), stash.end(), [&](const SaveTest::StashEntry& e) {
                    return e.tile == tile;
                }) == stash.end()) {
                board.push_back(tile);
            }
        }
    }
    std::sort(board.begin(), board.end());
    if (SaveTest::BoardTiles(*s.level) != board ||
        Core::LevelSave::BoardToJson(s.level->VisualLevelLayout()) !=
            Core::LevelSave::BoardToJson(saved->Board)) {
        return BoardDiffers;
    }
    if (SaveTest::Stash(*s.level) != stash) {
        return StashDiffers;
    }
    if (s.game->MovesCounter() != saved->MovesCounter ||
        s.game->UndoCounter() != saved->UndoCounter ||
        s.game->ReshuffleCounter() != saved->ReshuffleCounter ||
        s.game->HintCounter() != saved->HintCounter) {
        return CountersDiffer;
    }
    if (s.hud.timers.empty() || s.hud.timers.front() != saved->Timer) {
        return TimeDiffers;
    }
    return Resumed;
}

template <class Body>
pid_t Spawn(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = Crashed;
        try {
            code = body();
        } catch (...) {
            code = Crashed;
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    return pid;
}

TEST(CrashResumeTest, AKilledGameAlwaysResumesExactlyWhatItSaved) {
    const fs::path data =
        fs::temp_directory_path() / ("twinstack-crash-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "scratch");

    std::mt19937 random(20261223);
    constexpr int Kills = 50;
    int resumed = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const auto seed = static_cast<uint32_t>(random());
        // The killed game cannot clean up after itself: its scratch files go under `data`.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t game = Spawn([&]() -> int {
            ::close(ready[0]);
            ::setenv("TMPDIR", (data / "scratch").c_str(), 1);
            Play(data, seed, ready[1]);
        });
        ASSERT_GT(game, 0);
        ::close(ready[1]);
        // Killed at a random moment once it plays, however long a loaded machine took to get
        // there (ten minutes stand for never).
        pollfd playing{ready[0], POLLIN, 0};
        const bool moved = ::poll(&playing, 1, 600000) == 1;
        ::close(ready[0]);
        if (moved) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
        }
        ::kill(game, SIGKILL);
        int status = 0;
        ::waitpid(game, &status, 0);
        ASSERT_TRUE(moved) << "the game made no move";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself";

        const pid_t checker = Spawn([&] { return Check(data); });
        ASSERT_GT(checker, 0);
        ::waitpid(checker, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const int verdict = WEXITSTATUS(status);
        EXPECT_TRUE(verdict == Resumed || verdict == NothingSaved) << "verdict " << verdict;
        resumed += verdict == Resumed ? 1 : 0;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    EXPECT_GT(resumed, Kills / 2) << "most kills leave a level to resume";
    std::printf("%d kills, %d resumed, %.1f s\n", Kills, resumed, seconds.count());
    fs::remove_all(data);
}

}  // namespace
