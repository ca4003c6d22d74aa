// SPDX-License-Identifier: MIT
// The baker's header names ::Visualization unqualified from inside Core: it comes before
// anything that declares Core::Visualization.
#include "board/LevelTileBaker.hpp"
#include "support/WinLine.hpp"
// The rest.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/GameScene.hpp"
#include "app/MenuScene.hpp"
#include "app/StartupReport.hpp"
#include "app/UiDemoScene.hpp"
#include "board/CustomRandom.hpp"
#include "board/LayoutFile.hpp"
#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/tasks/WorkerPool.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/testing/Screen.hpp"
#include "platform/ui/Controls.hpp"
#include "play/GameScreens.hpp"
#include "play/InputController.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIAutoReshuffleScreen.hpp"
#include "screens/game/UIPauseScreen.hpp"
#include "screens/game/UIWinScreen.hpp"
#include "screens/menu/UIMenuScreen.hpp"
#include "support/Controls.hpp"
#include "support/Fixtures.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"
#include "visual/MockVisualizationController.hpp"
#include "visual/SkinController.hpp"
#include "visual/TileView.hpp"
#include "visual/VisualizationController.hpp"

namespace {

using Core::GameController;
using Core::LevelController;

constexpr float Dt = 1.0f / 60.0f;

// Eight tiles on two layers: a block of six with two on top; the bake deals the faces.
std::shared_ptr<Data::Level::LevelLayout> SmallBoard() {
    return std::make_shared<Data::Level::LevelLayout>(TestSupport::MakeLayout(
        12, 6, {{{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}}, {{1, 1}, {3, 1}}},
        {0, 0, 1, 1, 2, 2, 3, 3}));
}

// Six tiles whose one first move leaves a single free tile: A (0, 0) and C (4, 0) match on the
// ground beside B (2, 0), and a column D, E, F stands on B. After A and C only F is free.
std::shared_ptr<Data::Level::LevelLayout> OneFreeAfterTheFirstMove() {
    auto layout = std::make_shared<Data::Level::LevelLayout>(TestSupport::MakeLayout(
        6, 2, {{{0, 0}, {2, 0}, {4, 0}}, {{2, 0}}, {{2, 0}}, {{2, 0}}}, {0, 1, 0, 1, 2, 2}));
    // Dealt by hand: the layout keeps its faces, as a daily challenge's does.
    layout->SetDaily(true);
    return layout;
}

// Eighty tiles in eight columns half a tile apart: every tile is free, and the board covers the
// middle of a portrait screen, under the dialogs.
std::shared_ptr<Data::Level::LevelLayout> EveryTileFree() {
    std::vector<Staff::CoordsInt> anchors;
    std::vector<int32_t> faces;
    for (int32_t row = 0; row < 10; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            anchors.push_back({column * 3, row * 2});
            faces.push_back(static_cast<int32_t>(anchors.size() - 1) / 2 % 8);
        }
    }
    return std::make_shared<Data::Level::LevelLayout>(
        TestSupport::MakeLayout(23, 20, {anchors}, faces));
}

void GamePlayActionsUndo() {
    const App::PlayActions& actions = App::GamePlayActions();
    ASSERT_TRUE(actions.undo);
    actions.undo();
}

bool Requested(const char* screen) {
    for (const std::string& name : Core::GameScreens::Requests()) {
        if (name == screen) {
            return true;
        }
    }
    return false;
}

bool WinScreenRequested() {
    return Requested(Tessaro::UI::UIWinScreen::TypeName);
}

Visualization::TileView* TileAt(int32_t x, int32_t y, int32_t layer) {
    for (Visualization::TileView* view : LevelController::Instance()->Tiles()) {
        const Data::Level::TileDescription& d = view->TileDescription;
        if (d.Coords.x == x && d.Coords.y == y && d.LayerIndex == layer) {
            return view;
        }
    }
    return nullptr;
}

// One game scene on a headless 540 x 960 display, with the bot when asked for.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Core::GameScreens::Requests().clear();
        Core::LevelTileBaker::Finished = false;
        Core::LevelController::CurrentLevel = nullptr;
        App::ForgetGameStart();
        Tessaro::Settings::SetGameType(Tessaro::GameType::Standard);
        Tessaro::RegisterSceneFadeTemplate();
        App::RegisterGameScene();
        App::RegisterMenuScene();
    }

    void TearDown() override {
        Tessaro::Settings::SetHasPassedEntryPoint(false);
        App::SetAutoplay({});
        Core::LevelController::CurrentLevel = nullptr;
        App::ForgetGameStart();
    }

    // Loads the scene; with `bot` the autoplay bot plays it and its lines are collected.
    void Enter(bool bot) {
        App::AutoplayOptions options;
        options.enabled = bot;
        options.quitOnWin = false;
        options.report = [this](const std::string& line) {
            lines.push_back(line);
        };
        App::SetAutoplay(options);
        Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Game);
        runner.Step(2);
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

    bool Playing() const {
        const GameController* game = GameController::Instance();
        return game != nullptr && game->State() == GameController::PlayingState;
    }

    // Enters the scene without the bot and waits until the level is being played.
    void EnterAndPlay() {
        Enter(false);
        ASSERT_TRUE(RunUntil([this] { return Playing(); }));
        // The input controller takes the board camera in its first frame of play.
        runner.Step(2);
    }

    // A finger on the middle of the HUD's or a dialog's button.
    void TapButton(const std::string& name, const std::string& parent = {}) {
        Platform::UI::Button* button = TestSupport::FindButton(name, parent);
        ASSERT_NE(button, nullptr) << parent << "/" << name;
        screen.Tap(TestSupport::MiddleOf(*button));
    }

    // Taps both tiles of a free pair as a player would; false when there is none.
    bool PlayPair() {
        Visualization::TileView* first = nullptr;
        Visualization::TileView* second = nullptr;
        if (!App::AutoplayBot::ChoosePair(first, second)) {
            return false;
        }
        screen.TapWorld(first->Transform().Position());
        screen.TapWorld(second->Transform().Position());
        runner.Step();
        return true;
    }

    Platform::Testing::HeadlessRunner runner;
    Platform::Testing::HeadlessScreen screen{runner, 540, 960};
    std::vector<std::string> lines;
};

using TestSupport::ParseWinLine;
using TestSupport::WinLineParts;

TEST_F(GameSceneTest, TheBotWinsASmallBoardAndTheWinScreenIsAskedForAfterTheEffects) {
    Core::CustomRandom::InitWithSeed(11);
    Core::LevelController::CurrentLevel = SmallBoard();
    Enter(true);
    auto* bot = Platform::FindObjectOfType<App::AutoplayBot>();
    ASSERT_NE(bot, nullptr);

    ASSERT_TRUE(RunUntil([] {
        const GameController* game = GameController::Instance();
        return game != nullptr && game->State() == GameController::WinState;
    }));
    EXPECT_TRUE(LevelController::Instance()->Win());
    EXPECT_FALSE(WinScreenRequested()) << "not before the last pair's effects have played";
    // The win screen is asked for 2 x PairRemovingEffectDuration of game time after the win.
    const float wait = 2.0f * GameController::Instance()->PairRemovingEffectDuration();
    int frames = 0;
    while (!WinScreenRequested() && frames < 600) {
        runner.Step();
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * Dt, wait, 2.5f * Dt);
    ASSERT_TRUE(RunUntil([&] { return bot->Finished(); }, 10));

    ASSERT_EQ(lines.size(), 1u);
    WinLineParts parts;
    ASSERT_TRUE(ParseWinLine(lines[0], parts)) << lines[0];
    EXPECT_EQ(parts.label, "0:0") << "the player's place when no level was chosen";
    EXPECT_EQ(parts.moves, 4) << "one move per pair, no undo";
    const GameController* game = GameController::Instance();
    EXPECT_EQ(game->MovesCounter(), 4);
    EXPECT_EQ(game->HintCounter(), 0);
    EXPECT_EQ(game->UndoCounter(), 0);
    EXPECT_NEAR(parts.time, game->Timer(), 0.006f);
    EXPECT_GT(game->Timer(), 0.0f);
    EXPECT_TRUE(bot->Won());
}

TEST_F(GameSceneTest, TheBotWinsTheTurtleChosenAsInTheLevelList) {
    // A small display keeps the software drawing of 144 tiles quick.
    screen.Resize(270, 480);
    Core::CustomRandom::InitWithSeed(3);
    std::string error;
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(-1, 0), error)) << error;
    ASSERT_NE(LevelController::CurrentLevel, nullptr);
    Enter(true);
    auto* bot = Platform::FindObjectOfType<App::AutoplayBot>();
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(RunUntil([&] { return bot->Finished(); }, 40000));
    ASSERT_EQ(lines.size(), 1u);
    WinLineParts parts;
    ASSERT_TRUE(ParseWinLine(lines[0], parts)) << lines[0];
    EXPECT_EQ(parts.label, "-1:0");
    EXPECT_EQ(parts.moves, 72) << "144 tiles, one move per pair";
    // This deal gets the bot stuck once: the reshuffled board, built partly from views that come
    // back from the pool after their match, is played to the end too.
    EXPECT_GE(bot->Rescues(), 1);
    EXPECT_TRUE(WinScreenRequested());
    EXPECT_EQ(Tessaro::Player::Instance().ChapterIndex(), -1);
    EXPECT_EQ(Tessaro::Player::Instance().LevelIndex(), 0);
}

// A level the program was started on: its level starts in the first frame (no opening delay),
// and the frame after its board is built is played with every tile at rest, where the usual
// entry slides the layers in one after another. The start-up report names that frame.
TEST_F(GameSceneTest, ALevelStartedDirectlyIsPlayedWholeTheFrameAfterItsBoardIsBuilt) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "shown at once" : "entered as from a list");
        Core::LevelTileBaker::Finished = false;
        Core::CustomRandom::InitWithSeed(3);
        Core::LevelController::CurrentLevel = SmallBoard();
        if (atOnce) {
            App::ShowNextBoardAtOnce();
        }
        std::vector<std::string> reported;
        App::StartupReport report([&](const std::string& line) { reported.push_back(line); });
        Platform::SceneManager::LoadSceneNow(Tessaro::Constants::Scenes::Game);
        runner.Step();
        report.AfterFrame();
        const GameController* game = GameController::Instance();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->State() == GameController::LevelConstructionState, atOnce)
            << "the level starts in the first frame";
        ASSERT_TRUE(RunUntil([&] {
            report.AfterFrame();
            return Core::LevelTileBaker::Finished;
        }));
        int framesToPlay = 0;
        while (!Playing() && framesToPlay < 600) {
            runner.Step();
            report.AfterFrame();
            ++framesToPlay;
        }
        ASSERT_TRUE(Playing());
        if (atOnce) {
            EXPECT_LE(framesToPlay, 1);
            for (Visualization::TileView* view : LevelController::Instance()->Tiles()) {
                EXPECT_EQ(view->Transform().Position(), view->OriginPosition());
            }
            ASSERT_EQ(reported.size(), 2u);
            EXPECT_EQ(reported.back().rfind("startup: board-complete ", 0), 0u) << reported.back();
        } else {
            EXPECT_GT(framesToPlay, 20) << "the layers slide in one after another";
        }
        Platform::SceneManager::LoadSceneNow(Tessaro::Constants::Scenes::Menu);
        runner.Step(2);
    }
}

TEST_F(GameSceneTest, TheSceneHoldsItsControllersAndDrawsTheEffectsOverTheBoard) {
    Core::CustomRandom::InitWithSeed(5);
    Core::LevelController::CurrentLevel = SmallBoard();
    EnterAndPlay();
    // The drawing visualization is the scene's; the inert one stays asleep beside it.
    auto* visual = Core::Visualization::BaseVisualizationController::Instance();
    ASSERT_NE(dynamic_cast<Core::Visualization::MockVisualizationController*>(visual), nullptr);
    auto* inert = Platform::FindObjectOfType<Core::VisualizationController>();
    ASSERT_NE(inert, nullptr);
    EXPECT_FALSE(inert->GetGameObject().ActiveInHierarchy());
    EXPECT_NE(Core::InputController::Instance(), nullptr);
    EXPECT_NE(Core::SkinController::Instance(), nullptr);
    EXPECT_NE(Core::SkinController::Skin(), nullptr);
    EXPECT_NE(Tessaro::UI::UIManager::Existing(), nullptr);

    // The board camera picks and fits; the layer camera follows it and alone draws the bursts.
    Platform::Render::Camera* board = visual->Camera();
    ASSERT_EQ(board, Platform::Render::Camera::Main());
    const auto cameras = Platform::Render::Camera::AllCameras();
    ASSERT_EQ(cameras.size(), 2u);
    const Platform::Render::Camera* layer = cameras[1];
    EXPECT_EQ(cameras[0], board);
    runner.Step(2);
    EXPECT_FLOAT_EQ(layer->OrthographicSize(), board->OrthographicSize());
    const Platform::Vector3 boardEye = board->GetTransform().Position();
    const Platform::Vector3 layerEye = layer->GetTransform().Position();
    EXPECT_FLOAT_EQ(layerEye.x, boardEye.x);
    EXPECT_FLOAT_EQ(layerEye.y, boardEye.y);
    const auto& effects =
        static_cast<Core::Visualization::MockVisualizationController*>(visual)->ParticleSystems();
    ASSERT_FALSE(effects.empty());
    for (const auto& effect : effects) {
        ASSERT_NE(effect.Get(), nullptr);
        const uint32_t bit = 1u << effect.Get()->RenderLayer();
        EXPECT_EQ(board->CullingMask() & bit, 0u);
        EXPECT_NE(layer->CullingMask() & bit, 0u);
    }
    // Every tile is drawn by the board camera.
    for (Visualization::TileView* view : LevelController::Instance()->Tiles()) {
        EXPECT_NE(board->CullingMask() & (1u << view->GetParts().bone->RenderLayer()), 0u);
    }
}

// The share of pixels in a square of the frame around a screen point (origin bottom left) that
// are as light as a tile's ivory front; the HUD's panels are dark blue.
float LightShare(const Platform::Testing::HeadlessScreen& screen, Platform::Vector3 point,
                 int half) {
    int light = 0;
    int all = 0;
    const int cx = static_cast<int>(point.x);
    const int cy = screen.Height() - static_cast<int>(point.y);
    for (int y = cy - half; y <= cy + half; ++y) {
        for (int x = cx - half; x <= cx + half; ++x) {
            if (x < 0 || y < 0 || x >= screen.Width() || y >= screen.Height()) {
                continue;
            }
            const Platform::Render::Color c = screen.Pixel(x, y);
            light += c.r > 0.75f && c.g > 0.75f && c.b > 0.6f ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<float>(light) / static_cast<float>(all) : 0.0f;
}

TEST_F(GameSceneTest, AMatchedPairIsSeenOnTheStashPanelAndGoesBackUnderTheHudOnUndo) {
    Core::CustomRandom::InitWithSeed(5);
    Core::LevelController::CurrentLevel = SmallBoard();
    EnterAndPlay();
    runner.Step(60);  // the board's entry and the HUD's fade are over
    Visualization::TileView* first = nullptr;
    Visualization::TileView* second = nullptr;
    ASSERT_TRUE(App::AutoplayBot::ChoosePair(first, second));
    screen.TapWorld(first->Transform().Position());
    screen.TapWorld(second->Transform().Position());
    ASSERT_EQ(GameController::Instance()->MovesCounter(), 1);
    const Platform::Render::Camera* camera = Platform::Render::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->CullingMask() & Visualization::TileView::OverHudMask, 0u)
        << "the board camera leaves the pairs bound for the stash to the HUD";

    // The flight's two stages take 0.6 s: just before their end the pair is all but on the
    // panel, which has been in view since 0.25 s and leaves at 0.6 s.
    runner.Step(34);
    for (Visualization::TileView* tile : {first, second}) {
        EXPECT_TRUE(tile->DrawnOverHud());
        const Platform::Vector3 point = camera->WorldToScreenPoint(tile->Transform().Position());
        ASSERT_GT(point.y, 0.0f) << "the panel is still on the screen";
        // The tile's front (less its ink) shows, not the panel it lies on.
        EXPECT_GT(LightShare(screen, point, 3), 0.3f) << "at " << point.x << ", " << point.y;
    }

    // Undone, the pair flies home and is drawn with the board again.
    runner.Step(60);
    GamePlayActionsUndo();
    ASSERT_TRUE(RunUntil([&] { return !first->InUndo() && !second->InUndo(); }, 120));
    for (Visualization::TileView* tile : {first, second}) {
        EXPECT_FALSE(tile->DrawnOverHud());
        EXPECT_FALSE(tile->InStash());
    }
}

TEST_F(GameSceneTest, DesktopKeysPressTheHudsButtons) {
    Core::CustomRandom::InitWithSeed(5);
    Core::LevelController::CurrentLevel = SmallBoard();
    Enter(false);
    const auto press = [this](SDL_Keycode key) {
        Platform::Input::InjectKey(key);
        runner.Step();
    };
    // While the board is being built the HUD's buttons do nothing, and neither do the keys.
    ASSERT_FALSE(Playing());
    press(SDLK_h);
    EXPECT_EQ(GameController::Instance()->HintCounter(), 0);
    ASSERT_TRUE(RunUntil([this] { return Playing(); }));
    runner.Step(2);
    GameController* game = GameController::Instance();

    press(SDLK_h);
    EXPECT_EQ(game->HintCounter(), 1);
    press(SDLK_h);
    EXPECT_EQ(game->HintCounter(), 2);

    ASSERT_TRUE(PlayPair());
    ASSERT_TRUE(PlayPair());
    EXPECT_EQ(game->MovesCounter(), 2);
    EXPECT_EQ(LevelController::Instance()->UndoStackCount(), 4);
    press(SDLK_z);
    EXPECT_EQ(game->UndoCounter(), 1);
    EXPECT_EQ(LevelController::Instance()->UndoStackCount(), 2);
    press(SDLK_BACKSPACE);
    EXPECT_EQ(game->UndoCounter(), 2);
    EXPECT_EQ(LevelController::Instance()->UndoStackCount(), 0);
    press(SDLK_z);
    EXPECT_EQ(game->UndoCounter(), 2) << "nothing left to undo";

    // S reshuffles from the work queue, as the button does: the board is hidden first.
    ASSERT_TRUE(RunUntil([this] { return Playing(); }));
    press(SDLK_s);
    runner.Step();
    EXPECT_EQ(game->State(), GameController::ReshuffleHideState);
    ASSERT_TRUE(RunUntil([this] { return Playing(); }));
    EXPECT_EQ(game->ReshuffleCounter(), 1);
    EXPECT_EQ(game->HintCounter(), 2);
}

TEST_F(GameSceneTest, ANarrowerWindowRefitsTheBoard) {
    Core::CustomRandom::InitWithSeed(5);
    // The turtle is wide: in portrait its width decides the camera's size.
    Core::LevelController::CurrentLevel =
        Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Classic/Levels/00");
    ASSERT_NE(Core::LevelController::CurrentLevel, nullptr);
    EnterAndPlay();
    runner.Step(60);  // the fit's tweens settle
    const Platform::Render::Camera* camera = Platform::Render::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float before = camera->OrthographicSize();
    // Still portrait, so no orientation change reaches the HUD: the scene refits on its own.
    screen.Resize(420, 960);
    runner.Step(60);
    EXPECT_GT(camera->OrthographicSize(), before * 1.1f) << "the board is fitted to the width";
    // Every tile is still on the screen.
    for (Visualization::TileView* view : LevelController::Instance()->Tiles()) {
        const Platform::Vector3 point = camera->WorldToScreenPoint(view->Transform().Position());
        EXPECT_GE(point.x, 0.0f);
        EXPECT_LE(point.x, 420.0f);
    }
}

TEST_F(GameSceneTest, LeavingForTheMenuShowsTheMainMenu) {
    Core::CustomRandom::InitWithSeed(5);
    Core::LevelController::CurrentLevel = SmallBoard();
    EnterAndPlay();
    Tessaro::SceneFade::Instance().LoadScene(Tessaro::Constants::Scenes::Menu);
    ASSERT_TRUE(RunUntil(
        [] {
            const auto* menu = Platform::FindObjectOfType<Tessaro::UI::UIMenuScreen>();
            return menu != nullptr && menu->IsOpened() && !menu->IsPreloaderShown() &&
                   App::SceneIsUncovered();
        },
        1200));
    EXPECT_EQ(Platform::FindObjectOfType<GameController>(), nullptr);
    EXPECT_TRUE(screen.ShowsText("Classic"));
}

TEST_F(GameSceneTest, StartGameChoosesTheLevelAndRefusesWhatTheContentCannotServe) {
    // A saved unfinished level is discarded by a new choice.
    {
        Platform::Storage::SaveFile save(LevelController::SaveFileName);
        save.Save("Timer", 12.0f);
        ASSERT_TRUE(save.Sync());
    }
    ASSERT_TRUE(Platform::Storage::SaveFile::FileExists(LevelController::SaveFileName));
    std::string error;
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 3), error)) << error;
    EXPECT_FALSE(Platform::Storage::SaveFile::FileExists(LevelController::SaveFileName));
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Standard);
    EXPECT_EQ(App::CurrentGameLabel(), "0:3");
    EXPECT_EQ(Tessaro::Player::Instance().LevelIndex(), 3);
    ASSERT_NE(LevelController::CurrentLevel, nullptr);

    const std::chrono::year_month_day day{std::chrono::year{2026}, std::chrono::December,
                                          std::chrono::day{23}};
    ASSERT_TRUE(App::StartGame(App::GameStart::OfDaily(day), error)) << error;
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Daily);
    EXPECT_EQ(App::CurrentGameLabel(), "2026-12-23");
    EXPECT_EQ(Tessaro::Player::Instance().SelectedDailyDate(), day);

    const std::string layoutFile = TestSupport::FixturePath("layouts/half_offset.json");
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLayout(layoutFile), error)) << error;
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Standard);
    EXPECT_EQ(LevelController::CurrentLevel->TotalTiles(), 6);

    const auto before = LevelController::CurrentLevel;
    struct Bad {
        App::GameStart start;
        const char* says;
    };
    const std::vector<Bad> bad = {
        {App::GameStart::OfLevel(42, 0), "no chapter 42"},
        {App::GameStart::OfLevel(0, 999), "not 999"},
        {App::GameStart::OfLevel(-1, -1), "not -1"},
        {App::GameStart::OfLayout("no/such/layout.json"), "cannot be read"},
        {App::GameStart::OfLayout(TestSupport::FixturePath("layouts/empty.json")), "has no tiles"},
        {App::GameStart::OfDaily(
             {std::chrono::year{1999}, std::chrono::January, std::chrono::day{1}}),
         "no daily challenge for 1999-01-01"},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_FALSE(App::StartGame(b.start, error)) << b.says;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(LevelController::CurrentLevel, before) << "a refused choice changes nothing";
    }
}

// The faces where they lie, once a level is being played and before its first move; empty when
// no level is being played yet.
std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> DealOnTheBoard() {
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> deal;
    const GameController* game = GameController::Instance();
    const LevelController* level = LevelController::Instance();
    if (game == nullptr || level == nullptr || game->State() != GameController::PlayingState ||
        game->MovesCounter() != 0) {
        return deal;
    }
    for (const Visualization::TileView* view : level->Tiles()) {
        const Data::Level::TileDescription& tile = view->TileDescription;
        deal.emplace_back(tile.LayerIndex, tile.Coords.x, tile.Coords.y, tile.CardDescriptionId);
    }
    std::sort(deal.begin(), deal.end());
    return deal;
}

TEST_F(GameSceneTest, EachGameOfARunIsDealtAsARunOfThatGameAloneWithItsSeed) {
    constexpr uint32_t Seed = 41;
    std::string error;
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 5), error)) << error;
    Core::CustomRandom::InitWithSeed(Seed);
    App::AutoplayOptions options;
    options.enabled = true;
    options.quitOnWin = false;
    options.games = 2;
    options.first = App::GameStart::OfLevel(0, 5);
    options.seed = Seed;
    options.report = [this](const std::string& line) {
        lines.push_back(line);
    };
    App::SetAutoplay(options);
    Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Game);
    // The second game's board, as it is dealt.
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> second;
    ASSERT_TRUE(RunUntil([&] {
        if (lines.size() == 1 && second.empty()) {
            second = DealOnTheBoard();
        }
        return lines.size() == 3;
    }));
    EXPECT_EQ(lines[2], "2 games: 2 won, 0 stuck");
    WinLineParts parts;
    ASSERT_TRUE(ParseWinLine(lines[1], parts)) << lines[1];
    EXPECT_EQ(parts.label, "0:6");
    ASSERT_FALSE(second.empty());

    // That level alone, with the seed after the run's first.
    App::SetAutoplay({});
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 6), error)) << error;
    Core::CustomRandom::InitWithSeed(Seed + 1);
    Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Game);
    runner.Step(2);  // the scene is replaced at the end of a frame
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> alone;
    ASSERT_TRUE(RunUntil([&] {
        alone = DealOnTheBoard();
        return !alone.empty();
    }));
    EXPECT_EQ(alone, second);

    // Another seed deals another board: the comparison above can fail.
    App::SetAutoplay({});
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 6), error)) << error;
    Core::CustomRandom::InitWithSeed(Seed + 2);
    Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Game);
    runner.Step(2);
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> other;
    ASSERT_TRUE(RunUntil([&] {
        other = DealOnTheBoard();
        return !other.empty();
    }));
    EXPECT_NE(other, second);
}

TEST_F(GameSceneTest, TheNextGameIsTheNextLevelTheNextDayOrTheSameLayout) {
    std::string error;
    ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 0), error)) << error;
    Tessaro::ResourcesManager& catalogue = Tessaro::ResourcesManager::Instance();
    std::vector<int32_t> chapters = catalogue.GetAllIndexes();
    std::sort(chapters.begin(), chapters.end());
    ASSERT_GE(chapters.size(), 3u);
    ASSERT_EQ(chapters.front(), -1);
    const int32_t highest = chapters.back();
    const auto last = [&](int32_t chapter) {
        return catalogue.GetChapter(chapter).LevelsCount - 1;
    };
    struct Level {
        int32_t chapter, level, nextChapter, nextLevel;
    };
    for (const Level& c : std::vector<Level>{
             {0, 0, 0, 1},
             {0, last(0) - 1, 0, last(0)},
             {0, last(0), 1, 0},
             {highest, last(highest), -1, 0},  // past the last chapter: the lowest index
             {-1, last(-1), 0, 0},
         }) {
        const App::GameStart next = App::NextGameStart(App::GameStart::OfLevel(c.chapter, c.level));
        EXPECT_EQ(next.kind, App::GameStart::Kind::Level);
        EXPECT_EQ(next.chapter, c.nextChapter) << c.chapter << ":" << c.level;
        EXPECT_EQ(next.level, c.nextLevel) << c.chapter << ":" << c.level;
    }

    using std::chrono::day;
    using std::chrono::year;
    using std::chrono::year_month_day;
    const auto dailies = Platform::Resources::ListFolder("Daily", ".json");
    ASSERT_FALSE(dailies.empty());
    const auto dateOf = [](const std::string& name) {
        return year_month_day{
            year{std::stoi(name.substr(0, 4))},
            std::chrono::month{static_cast<unsigned>(std::stoi(name.substr(5, 2)))},
            day{static_cast<unsigned>(std::stoi(name.substr(8, 2)))}};
    };
    struct Day {
        year_month_day date, next;
    };
    for (const Day& c : std::vector<Day>{
             {{year{2026}, std::chrono::December, day{31}},
              {year{2027}, std::chrono::January, day{1}}},
             {{year{2028}, std::chrono::February, day{28}},
              {year{2028}, std::chrono::February, day{29}}},
             // After the last shipped one, the next day, which is made when played.
             {dateOf(dailies.back()),
              year_month_day{std::chrono::sys_days{dateOf(dailies.back())} + std::chrono::days{1}}},
         }) {
        const App::GameStart next = App::NextGameStart(App::GameStart::OfDaily(c.date));
        EXPECT_EQ(next.kind, App::GameStart::Kind::Daily);
        EXPECT_EQ(next.date, c.next)
            << static_cast<int>(c.date.year()) << "-" << static_cast<unsigned>(c.date.month())
            << "-" << static_cast<unsigned>(c.date.day());
    }

    const App::GameStart layout = App::NextGameStart(App::GameStart::OfLayout("board.json"));
    EXPECT_EQ(layout.kind, App::GameStart::Kind::Layout);
    EXPECT_EQ(layout.layoutFile, "board.json");
}

TEST_F(GameSceneTest, AReshuffledBoardIsDrawnAndPickedWhereItsTilesLie) {
    // A small display keeps the software drawing of 144 tiles quick.
    screen.Resize(270, 480);
    Core::CustomRandom::InitWithSeed(3);
    Core::LevelController::CurrentLevel =
        Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Classic/Levels/00");
    ASSERT_NE(Core::LevelController::CurrentLevel, nullptr);
    EnterAndPlay();
    GameController* game = GameController::Instance();
    LevelController* level = LevelController::Instance();
    // Pairs into the stash, shrunk there: the reshuffled board is built partly from those views
    // as the pool hands them out again.
    for (int pair = 0; pair < 8; ++pair) {
        ASSERT_TRUE(PlayPair()) << "pair " << pair;
        runner.Step(45);
    }
    ASSERT_EQ(level->UndoStackCount(), 16);
    TapButton("Reshuffle");
    ASSERT_TRUE(RunUntil([&] { return Playing() && game->ReshuffleCounter() == 1; }));
    runner.Step(30);

    // Every tile rests where its place on the board says, at the depth of its drawing order, so
    // higher tiles are drawn and hit in front of the ones they cover.
    const size_t tiles = level->Tiles().size();
    ASSERT_EQ(tiles, 144u - 16u);
    std::vector<Visualization::TileView*> free;
    for (Visualization::TileView* view : level->Tiles()) {
        const Data::Level::TileDescription& d = view->TileDescription;
        SCOPED_TRACE(std::to_string(d.LayerIndex) + ":" + std::to_string(d.Coords.x) + "," +
                     std::to_string(d.Coords.y));
        const Platform::Transform& root = view->Transform();
        EXPECT_FLOAT_EQ(root.LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(root.LocalEulerAngles().z, 0.0f);
        EXPECT_NEAR(view->GetParts().boneTransform->Position().z,
                    Core::Visualization::BaseVisualizationController::SortingOrderToDepth(
                        view->SortingOrder()),
                    1e-4f);
        if (level->CheckTileViewForFree(*view)) {
            free.push_back(view);
        }
    }
    // A finger on any free tile selects that tile.
    ASSERT_FALSE(free.empty());
    for (Visualization::TileView* view : free) {
        screen.TapWorld(view->Transform().Position());
        EXPECT_EQ(level->SelectedTileView(), view)
            << view->TileDescription.LayerIndex << ":" << view->TileDescription.Coords.x << ","
            << view->TileDescription.Coords.y;
        level->UnselectSelectedTileView();
    }
    EXPECT_EQ(game->MovesCounter(), 8);
}

TEST_F(GameSceneTest, ATapThatADialogsButtonTookNeverReachesTheBoard) {
    Core::CustomRandom::InitWithSeed(5);
    Core::LevelController::CurrentLevel = EveryTileFree();
    EnterAndPlay();
    runner.Step(60);
    LevelController* level = LevelController::Instance();
    const auto pauseOpen = [] {
        const auto* pause = Platform::FindObjectOfType<Tessaro::UI::UIPauseScreen>();
        return pause != nullptr && pause->IsOpened();
    };
    // A press and its release read in one frame (a quick click between two frames), and in
    // two frames one after the other.
    for (const bool oneFrame : {true, false}) {
        SCOPED_TRACE(oneFrame ? "press and release in one frame" : "one frame each");
        level->UnselectSelectedTileView();
        TapButton("Pause");
        ASSERT_TRUE(RunUntil(pauseOpen, 300));
        runner.Step(30);
        // A point of the Resume button with a free tile of the board under it.
        Platform::UI::Button* resume = TestSupport::FindButton("Button", "Resume");
        ASSERT_NE(resume, nullptr);
        const Platform::Render::Camera* camera = Platform::Render::Camera::Main();
        const Platform::Vector2 middle = TestSupport::MiddleOf(*resume);
        std::optional<Platform::Vector2> over;
        for (float dy = -40.0f; dy <= 40.0f && !over; dy += 8.0f) {
            for (float dx = -40.0f; dx <= 40.0f && !over; dx += 8.0f) {
                const Platform::Vector2 point{middle.x + dx, middle.y + dy};
                const auto hit = Platform::Input::Pick(*camera, point);
                auto* tile = hit ? hit->collider->GetGameObject()
                                       .GetComponentInParent<Visualization::TileView>()
                                 : nullptr;
                if (tile != nullptr && level->CheckTileViewForFree(*tile) &&
                    Platform::UI::EventSystem::Reaches(*resume, point)) {
                    over = point;
                }
            }
        }
        ASSERT_TRUE(over.has_value()) << "the board lies under the pause screen's buttons";
        if (oneFrame) {
            Platform::Input::InjectPointerDown(*over);
            Platform::Input::InjectPointerUp(*over);
            runner.Step();
        } else {
            screen.Tap(*over);
        }
        runner.Step(5);
        EXPECT_FALSE(pauseOpen()) << "Resume closed the pause screen";
        EXPECT_EQ(level->SelectedTileView(), nullptr) << "the tap went to the button alone";
        ASSERT_TRUE(RunUntil(
            [] { return Tessaro::UI::UIManager::Instance().ActiveScreens().size() == 1; }, 300));
    }
}

TEST_F(GameSceneTest, DesktopKeysAreRefusedWhereTheirButtonsCannotBeTapped) {
    // A small display keeps the software drawing of the daily challenge's board quick.
    screen.Resize(270, 480);
    const auto press = [this](SDL_Keycode key) {
        Platform::Input::InjectKey(key);
        runner.Step(2);
    };
    struct Case {
        const char* name;
        bool daily;
        bool paused;
        SDL_Keycode key;
        int32_t hints;
        int32_t reshuffles;
    };
    // The reshuffle button is hidden in a daily challenge; the pause screen covers them all.
    const std::vector<Case> cases = {
        {"S in a daily challenge", true, false, SDLK_s, 0, 0},
        {"H in a daily challenge", true, false, SDLK_h, 1, 0},
        {"S with the pause screen open", false, true, SDLK_s, 0, 0},
        {"H with the pause screen open", false, true, SDLK_h, 0, 0},
        {"S on the board", false, false, SDLK_s, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::GameScreens::Requests().clear();
        Core::CustomRandom::InitWithSeed(5);
        if (c.daily) {
            std::string error;
            ASSERT_TRUE(App::StartGame(
                App::GameStart::OfDaily(
                    {std::chrono::year{2026}, std::chrono::January, std::chrono::day{15}}),
                error))
                << error;
        } else {
            Tessaro::Settings::SetGameType(Tessaro::GameType::Standard);
            Core::LevelController::CurrentLevel = SmallBoard();
        }
        EnterAndPlay();
        // The HUD fades in and takes taps once the board is shown.
        runner.Step(80);
        GameController* game = GameController::Instance();
        if (c.paused) {
            TapButton("Pause");
            ASSERT_TRUE(RunUntil(
                [] {
                    const auto* pause = Platform::FindObjectOfType<Tessaro::UI::UIPauseScreen>();
                    return pause != nullptr && pause->IsOpened();
                },
                300));
        }
        press(c.key);
        // A reshuffle is counted once the board is hidden.
        RunUntil([&] { return game->ReshuffleCounter() > 0; }, 120);
        EXPECT_EQ(game->HintCounter(), c.hints);
        EXPECT_EQ(game->ReshuffleCounter(), c.reshuffles);
        Tessaro::SceneFade::Instance().LoadScene(Tessaro::Constants::Scenes::Menu);
        ASSERT_TRUE(RunUntil([] { return GameController::Instance() == nullptr; }, 600));
        App::ForgetGameStart();
    }
}

TEST_F(GameSceneTest, AReshuffleAskedForRightAfterAMoveLeftOneFreeTileOpensNoDialog) {
    Core::LevelController::CurrentLevel = OneFreeAfterTheFirstMove();
    EnterAndPlay();
    runner.Step(80);
    GameController* game = GameController::Instance();
    LevelController* level = LevelController::Instance();
    Visualization::TileView* a = TileAt(0, 0, 0);
    Visualization::TileView* c = TileAt(4, 0, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    screen.TapWorld(a->Transform().Position());
    screen.TapWorld(c->Transform().Position());
    ASSERT_EQ(game->MovesCounter(), 1);
    ASSERT_TRUE(level->OnlyOneFree());
    // Within the wait of the one-free-tile dialog, the player asks for a reshuffle: the tower
    // of four layers comes down, is rebuilt as a pair of pairs and shown again.
    TapButton("Reshuffle");
    ASSERT_TRUE(RunUntil([&] { return game->State() != GameController::PlayingState; }, 10));
    ASSERT_TRUE(RunUntil([this] { return Playing(); }, 600));
    runner.Step(120);
    EXPECT_FALSE(Requested(Tessaro::UI::UIAutoReshuffleScreen::TypeName))
        << "the dialog would offer the rebuild that was already under way";
    EXPECT_EQ(Tessaro::UI::UIManager::Instance().ActiveScreens().size(), 1u);
    EXPECT_FALSE(level->OnlyOneFree());
    // The rebuilt board is played to the end.
    ASSERT_TRUE(PlayPair());
    runner.Step(45);
    ASSERT_TRUE(PlayPair());
    ASSERT_TRUE(RunUntil([&] { return game->State() == GameController::WinState; }, 120));
}

}  // namespace
