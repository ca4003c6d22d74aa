// SPDX-License-Identifier: MIT
// The baker's header names ::Visualization unqualified from inside Core: it comes before
// anything that declares Core::Visualization.
#include "board/LevelTileBaker.hpp"
// The rest.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/GameScene.hpp"
#include "app/MenuScene.hpp"
#include "app/UiDemoScene.hpp"
#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"
#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/tasks/WorkerPool.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/testing/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/RectTransform.hpp"
#include "play/GameScreens.hpp"
#include "play/LevelController.hpp"
#include "play/LevelSave.hpp"
#include "play/SaveSupport.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIHudScreen.hpp"
#include "screens/game/UIPauseScreen.hpp"
#include "screens/menu/UIDecisionScreen.hpp"
#include "screens/menu/UIMenuLists.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UITopBar.hpp"
#include "visual/TileView.hpp"

namespace {

using Core::GameController;
using Core::LevelController;
using Visualization::TileView;
namespace UI = Platform::UI;

constexpr float Dt = 1.0f / 60.0f;

// What the player left: the board, the stash, the counters and the time.
struct Snapshot {
    std::vector<SaveTest::Tile> board;
    std::vector<SaveTest::StashEntry> stash;
    int32_t moves = 0;
    int32_t undos = 0;
    int32_t reshuffles = 0;
    int32_t hints = 0;
    float timer = 0.0f;
    std::string shownTime;
};

// A level of the first chapter, played in the game scene on a 540 x 960 display by taps only:
// tiles, the HUD's pause, the pause screen's Menu, the level in the menu's list and the
// question's Continue.
class GamePauseResumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core::GameScreens::Requests().clear();
        Core::LevelTileBaker::Finished = false;
        LevelController::CurrentLevel = nullptr;
        App::ForgetGameStart();
        Tessaro::Settings::SetGameType(Tessaro::GameType::Standard);
        Tessaro::RegisterSceneFadeTemplate();
        App::RegisterGameScene();
        App::RegisterMenuScene();
        // Back from a level in a process whose start-up has run: the menu reopens the list.
        Tessaro::Settings::SetHasPassedEntryPoint(true);
    }

    void TearDown() override {
        Tessaro::Settings::SetHasPassedEntryPoint(false);
        Tessaro::Settings::SetMenuType(Tessaro::MenuType::Start);
        App::SetAutoplay({});
        LevelController::CurrentLevel = nullptr;
        App::ForgetGameStart();
    }

    // Steps frames until the condition holds; between frames a bake on its worker is let
    // finish, so the frames a wait takes do not depend on the machine's speed.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 20000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition()) {
                return true;
            }
            runner.Step();
            Platform::Tasks::WorkerPool::Shared().WaitIdle();
        }
        return condition();
    }

    // Looked up without the singleton's accessor, which logs an error while no game is there.
    static GameController* Game() { return Platform::FindObjectOfType<GameController>(); }

    static bool Playing() {
        const GameController* game = Game();
        return game != nullptr && game->State() == GameController::PlayingState;
    }

    // The active button of that name whose parent has the name `parent` (any when empty).
    static UI::Button* Control(const std::string& name, const std::string& parent = {}) {
        for (UI::Button* button : Platform::FindObjectsOfType<UI::Button>(false)) {
            const Platform::GameObject& object = button->GetGameObject();
            if (object.Name() != name || !object.ActiveInHierarchy()) {
                continue;
            }
            const Platform::Transform* up = button->GetTransform().Parent();
            if (parent.empty() || (up != nullptr && up->GetGameObject().Name() == parent)) {
                return button;
            }
        }
        return nullptr;
    }

    // A finger on the middle of the button.
    void TapControl(const std::string& name, const std::string& parent = {}) {
        UI::Button* button = Control(name, parent);
        ASSERT_NE(button, nullptr) << parent << "/" << name;
        const UI::RectTransform& rect = *UI::AsRect(button->GetTransform());
        const float scale = UI::Canvas::Of(rect.GetGameObject())->RawScaleFactor();
        const UI::Rect r = rect.CanvasRect();
        screen.Tap({(r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale});
    }

    // Taps both tiles of a free pair on the board, as a player would.
    bool PlayPair() {
        TileView* first = nullptr;
        TileView* second = nullptr;
        if (!App::AutoplayBot::ChoosePair(first, second)) {
            return false;
        }
        screen.TapWorld(first->Transform().Position());
        screen.TapWorld(second->Transform().Position());
        runner.Step();
        return true;
    }

    static std::string ShownTime() {
        const auto* hud = Platform::FindObjectOfType<Tessaro::UI::UIHudScreen>();
        return hud != nullptr && hud->TopBar() != nullptr ? hud->TopBar()->TimeValue() : "";
    }

    static Snapshot Take() {
        const LevelController& level = *LevelController::Instance();
        const GameController& game = *GameController::Instance();
        return {SaveTest::BoardTiles(level),
                SaveTest::Stash(level),
                game.MovesCounter(),
                game.UndoCounter(),
                game.ReshuffleCounter(),
                game.HintCounter(),
                game.Timer(),
                ShownTime()};
    }

    Platform::Testing::HeadlessRunner runner;
    Platform::Testing::HeadlessScreen screen{runner, 540, 960};
};

TEST_F(GamePauseResumeTest, LeavingThroughThePauseMenuAndPlayingAgainResumesTheLevel) {
    Core::CustomRandom::InitWithSeed(9);
    std::string error;
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 2), error)) << error;
    Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Game);
    runner.Step(2);
    ASSERT_TRUE(RunUntil([] { return Playing(); }));
    // The input controller takes the board camera in its first frame of play; the HUD fades in.
    runner.Step(30);

    GameController* game = GameController::Instance();
    const size_t tiles = LevelController::Instance()->Tiles().size();
    for (int pair = 0; pair < 3; ++pair) {
        ASSERT_TRUE(PlayPair()) << "pair " << pair;
        runner.Step(10);
    }
    ASSERT_EQ(game->MovesCounter(), 3) << "every tap reached its tile";
    TapControl("Hint");
    runner.Step(10);
    ASSERT_EQ(game->HintCounter(), 1);
    // Some play time on the clock.
    runner.Step(45);

    TapControl("Pause");
    ASSERT_TRUE(RunUntil(
        [] {
            const auto* pause = Platform::FindObjectOfType<Tessaro::UI::UIPauseScreen>();
            return pause != nullptr && pause->IsOpened();
        },
        300));
    const Snapshot left = Take();
    ASSERT_EQ(left.stash.size(), 6u);
    ASSERT_EQ(left.board.size(), tiles - 6);
    // The clock stands still while the pause screen is open.
    runner.Step(30);
    EXPECT_EQ(game->Timer(), left.timer);

    TapControl("Button", "Menu");
    ASSERT_TRUE(RunUntil(
        [] {
            const auto* levels = Platform::FindObjectOfType<Tessaro::UI::UILevelsScreen>();
            return levels != nullptr && levels->IsOpened() && App::SceneIsUncovered();
        },
        1200));
    EXPECT_EQ(Game(), nullptr);
    ASSERT_TRUE(LevelController::IsLevelSaved()) << "the Menu button saves the level";
    {
        const Platform::Storage::SaveFile file(LevelController::SaveFileName);
        std::string problem;
        const auto saved = Core::LevelSave::Read(file, Core::CardsDatabase::Count(), problem);
        ASSERT_TRUE(saved) << problem;
        EXPECT_EQ(saved->Timer, left.timer);
        EXPECT_EQ(saved->MovesCounter, left.moves);
        EXPECT_EQ(saved->UndoStack.size(), left.stash.size());
    }

    runner.Step(30);  // the list has slid in
    // Any open level asks first; Continue resumes the saved one.
    TapControl("Level0");
    ASSERT_TRUE(RunUntil(
        [] {
            const auto* question = Platform::FindObjectOfType<Tessaro::UI::UIDecisionScreen>();
            return question != nullptr && question->IsOpened();
        },
        300));
    runner.Step(30);
    TapControl("Right");
    ASSERT_TRUE(RunUntil([] { return Playing(); }, 3000));
    game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    // The clock goes on from the saved time: at most the frame that started play has run.
    EXPECT_GE(game->Timer(), left.timer);
    EXPECT_LE(game->Timer(), left.timer + 1.5f * Dt);
    const Snapshot resumed = Take();
    EXPECT_EQ(resumed.board, left.board) << "the same tiles with the same faces";
    EXPECT_EQ(resumed.stash, left.stash) << "the stash in push order, with its sides";
    EXPECT_EQ(resumed.moves, left.moves);
    EXPECT_EQ(resumed.undos, left.undos);
    EXPECT_EQ(resumed.reshuffles, left.reshuffles);
    EXPECT_EQ(resumed.hints, left.hints);
    EXPECT_EQ(resumed.shownTime, left.shownTime);
    EXPECT_FALSE(resumed.shownTime.empty());

    // The stash: the last pair on top, shadows only on that pair, nothing there touchable.
    const auto& stack = LevelController::Instance()->UndoStack();
    ASSERT_EQ(stack.size(), 6u);
    for (size_t i = 0; i < stack.size(); ++i) {
        SCOPED_TRACE("stash entry " + std::to_string(i));
        const TileView* view = stack[i];
        EXPECT_TRUE(view->InStash());
        EXPECT_FALSE(view->GetParts().collider->Enabled());
        EXPECT_EQ(view->ShadowShown(), i + 2 >= stack.size());
        if (i >= 2) {
            EXPECT_GT(view->SortingOrder(), stack[i - 2]->SortingOrder()) << "above the pair below";
        }
    }

    // Undo right after resuming puts the last pair back on the board.
    runner.Step(30);
    const TileView* second = stack.back();
    const TileView* first = stack[stack.size() - 2];
    TapControl("Undo");
    ASSERT_TRUE(RunUntil([] { return Playing(); }, 300));
    runner.Step(30);
    EXPECT_EQ(game->UndoCounter(), left.undos + 1);
    ASSERT_EQ(LevelController::Instance()->UndoStack().size(), 4u);
    EXPECT_EQ(LevelController::Instance()->Tiles().size(), left.board.size() + 2);
    EXPECT_FALSE(second->InStash());
    EXPECT_FALSE(first->InStash());
    EXPECT_TRUE(LevelController::Instance()->CheckTileViewForFree(*second));
    EXPECT_TRUE(LevelController::Instance()->CheckTileViewForFree(*first));
    const auto& below = LevelController::Instance()->UndoStack();
    EXPECT_TRUE(below[3]->ShadowShown());
    EXPECT_TRUE(below[2]->ShadowShown());
    EXPECT_FALSE(below[1]->ShadowShown());
}

}  // namespace
