// SPDX-License-Identifier: MIT
#pragma once

// A played level with its in-game screens: the game scene of the play tests (game controller,
// level controller, input, a visualization double that ends every animation at once) plus the
// scene's UI as the game builds it (the HUD as default screen, the pause, failed,
// auto-reshuffle and decision dialogs), on a headless 540 x 960 display (the canvas has
// 1080 x 1920 units, two per pixel).

// First: the baker's header names ::Visualization unqualified from inside Core, so it must come
// before anything that declares Core::Visualization (the HUD screen does).
#include "play/PlayScene.hpp"
// The rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DialogTemplates.hpp"
#include "app/GameScreenTemplates.hpp"
#include "app/ScreenTemplate.hpp"
#include "flow/GameController.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/device/Device.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/testing/Screen.hpp"
#include "screens/game/RewardedVideo.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace GameScreensTest {

using Core::GameController;
using Platform::Vector2;
using Platform::UI::RectTransform;
using Tessaro::UI::UIManager;

// A rewarded-video service whose answers the test sets; it records what it is asked to do.
class FakeVideo : public Tessaro::UI::IRewardedVideo {
public:
    bool inProgress = false;
    bool available = false;
    std::vector<std::string> calls;

    bool IsRewardedVideoInProgress() const override { return inProgress; }
    bool IsRewardedVideoAvailable() const override { return available; }
    void RequestRewardBasedVideo() override { calls.push_back("Request"); }
    void ShowRewardedVideo() override { calls.push_back("Show"); }
};

// Two free tiles of different faces on one layer: stuck when play begins.
inline std::shared_ptr<Data::Level::LevelLayout> TwoFreeNoPair() {
    return PlayTest::Authored(12, 2, {{{0, 0}, {6, 0}}}, {0, 1});
}
// One tile on another of a different face: only the top one is free.
inline std::shared_ptr<Data::Level::LevelLayout> OneFree() {
    return PlayTest::Authored(4, 2, {{{0, 0}}, {{0, 0}}}, {0, 1});
}
// Two free pairs side by side (faces 0 1 . 0 1), three layers of nothing else.
inline std::shared_ptr<Data::Level::LevelLayout> TwoPairs(float timeLimit = 120.0f) {
    return PlayTest::Authored(12, 2, {{{0, 0}, {2, 0}, {6, 0}, {8, 0}}}, {0, 1, 0, 1}, timeLimit);
}

// The first descendant of this name, depth first, or nullptr.
inline Platform::Transform* FindChild(Platform::Transform& parent, const std::string& name) {
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        Platform::Transform* child = parent.GetChild(i);
        if (child->GetGameObject().Name() == name) {
            return child;
        }
        if (Platform::Transform* found = FindChild(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The named descendant of a screen ("Resume/Button": a "Button" below the first "Resume"),
// which must exist.
inline RectTransform& Part(const Tessaro::UI::UIScreen& screen, const std::string& path) {
    Platform::Transform* at = &const_cast<Tessaro::UI::UIScreen&>(screen).GetTransform();
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        at = FindChild(*at, path.substr(start, end - start));
        if (at == nullptr) {
            throw std::logic_error("no part " + path + " in " + screen.Name());
        }
        start = end + 1;
    }
    return *Platform::UI::AsRect(*at);
}

class GameScreens : public ::testing::Test {
protected:
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    void TearDown() override {
        Tessaro::UI::RewardedVideo::Set(nullptr);
        _screen.reset();
        _scene.reset();
        Platform::Device::Reset();
    }

    // Builds the scene and runs its first frame, in which the screen manager opens the HUD.
    void Build(std::shared_ptr<Data::Level::LevelLayout> layout,
               Tessaro::GameType gameType = Tessaro::GameType::Standard, int width = Width,
               int height = Height) {
        _scene = std::make_unique<PlayTest::Scene>(std::move(layout), gameType);
        _screen =
            std::make_unique<Platform::Testing::HeadlessScreen>(*_scene->runner, width, height);
        Platform::Localization::LocalizationManager::SetCurrentLanguage("en");
        Tessaro::RegisterSceneFadeTemplate();
        Tessaro::UI::RewardedVideo::Set(&_video);
        const App::SceneUi ui = App::SceneUi::Create();
        _canvas = &ui.Canvas();
        _set = App::AddGameScreens(ui);
        // A page for the pause screen's rules button.
        _rules = &App::AddInfoScreen(ui);
        _set.pause->SetRulesScreen(_rules);
        Step();
    }

    // Builds the scene and runs it until the level is being played.
    void Play(std::shared_ptr<Data::Level::LevelLayout> layout,
              Tessaro::GameType gameType = Tessaro::GameType::Standard) {
        Build(std::move(layout), gameType);
        ASSERT_TRUE(RunUntil([this] { return Game().State() == GameController::PlayingState; }))
            << "the level is played";
    }

    void Step(int frames = 1) { _scene->Step(frames); }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 10000) {
        return _scene->RunUntil(condition, maxFrames);
    }
    // Long enough for a dialog's slide and its backdrop.
    void Settle() { Step(40); }

    GameController& Game() const { return *_scene->game; }
    Core::LevelController& Level() const { return *_scene->level; }
    Tessaro::UI::UIHudScreen& Hud() const { return *_set.hud; }
    UIManager& Manager() const { return UIManager::Instance(); }

    // A tap in the middle of a rectangle (a button or anything on it).
    void TapOn(const RectTransform& rect) {
        const Platform::UI::Rect area = rect.CanvasRect();
        const Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
        _screen->Tap(centre * _canvas->RawScaleFactor());
    }
    void TapOn(const Platform::GameObject& object) {
        TapOn(*Platform::UI::AsRect(object.GetTransform()));
    }
    bool IsOpen(const Tessaro::UI::UIScreen* screen) const {
        return Manager().IsScreenOpen(screen);
    }

    std::unique_ptr<PlayTest::Scene> _scene;
    std::unique_ptr<Platform::Testing::HeadlessScreen> _screen;
    Platform::UI::Canvas* _canvas = nullptr;
    App::GameScreenSet _set;
    Tessaro::UI::UIInfoScreen* _rules = nullptr;
    FakeVideo _video;
};

}  // namespace GameScreensTest
