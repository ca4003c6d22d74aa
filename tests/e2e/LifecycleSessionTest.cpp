// SPDX-License-Identifier: MIT
// The app sent to the background and brought back, as a phone's home button or a desktop's
// minimising does: the level is saved and paused at once, its clock stands while the player is
// away, and the next run resumes it; the system ending the app keeps it as well.

#include <SDL_events.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Session.hpp"
#include "flow/GameController.hpp"
#include "platform/core/Engine.hpp"
#include "play/LevelController.hpp"

namespace {

namespace fs = std::filesystem;
using SessionTest::Session;
using LifecycleSession = Session;

nlohmann::json SavedLevel(const fs::path& data) {
    std::ifstream in(data / "SaveFile.json");
    return nlohmann::json::parse(in, nullptr, false);
}

Core::GameController& Game() {
    return *Core::GameController::Instance();
}

TEST_F(LifecycleSession, GoingToTheBackgroundSavesAndPausesTheLevelAndTheNextRunResumesIt) {
    Start("phone", "Game");
    std::string error;
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 3), error)) << error;
    ASSERT_TRUE(Run(R"(
        wait-scene Game
        wait-playing
        autoplay 2
        background
        expect-screen UIPauseScreen
    )")) << Errors();
    // Saved at once, with the two pairs and the time played.
    ASSERT_TRUE(Core::LevelController::IsLevelSaved());
    const nlohmann::json saved = SavedLevel(DataDirectory());
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["MovesCounter"], 2);
    const float timer = Game().Timer();
    EXPECT_FLOAT_EQ(saved["TimerCounter"].get<float>(), timer);
    EXPECT_TRUE(Game().IsPaused());

    // Away for a while, then back: the clock has not run, the pause dialog waits.
    ASSERT_TRUE(Run(R"(
        wait 5
        foreground
        wait 1
        expect-screen UIPauseScreen
    )")) << Errors();
    EXPECT_FLOAT_EQ(Game().Timer(), timer);

    // The next run, on the level left unfinished: resumed where it was.
    Start("phone", "Game");
    ASSERT_TRUE(Run(R"(
        wait-scene Game
        wait-playing
    )")) << Errors();
    EXPECT_EQ(Game().MovesCounter(), 2);
    EXPECT_FLOAT_EQ(Game().Timer(), timer);
}

TEST_F(LifecycleSession, MinimisingTheWindowIsGoingToTheBackground) {
    Start("desktop", "Game");
    std::string error;
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 1), error)) << error;
    ASSERT_TRUE(Run("wait-scene Game\nwait-playing\nautoplay 1")) << Errors();
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    ASSERT_EQ(SDL_PushEvent(&minimised), 1);
    ASSERT_TRUE(Run("wait 0.1\nexpect-screen UIPauseScreen")) << Errors();
    EXPECT_TRUE(Core::LevelController::IsLevelSaved());
    EXPECT_EQ(SavedLevel(DataDirectory())["MovesCounter"], 1);
}

TEST_F(LifecycleSession, TheSystemEndingTheAppKeepsTheLevelAndEndsTheLoop) {
    Start("phone", "Game");
    std::string error;
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 2), error)) << error;
    ASSERT_TRUE(Run("wait-scene Game\nwait-playing\nautoplay 1")) << Errors();
    // Short of memory first: the caches are freed and the game plays on.
    SDL_Event low{};
    low.type = SDL_APP_LOWMEMORY;
    ASSERT_EQ(SDL_PushEvent(&low), 1);
    ASSERT_TRUE(Run("wait 0.1\nautoplay 1")) << Errors();
    SDL_Event ending{};
    ending.type = SDL_APP_TERMINATING;
    ASSERT_EQ(SDL_PushEvent(&ending), 1);
    EXPECT_FALSE(Run("wait 0.1"));
    EXPECT_NE(Errors().find("the game has quit"), std::string::npos);
    EXPECT_TRUE(Platform::Engine::QuitRequested());
    EXPECT_EQ(SavedLevel(DataDirectory())["MovesCounter"], 2);
}

}  // namespace
