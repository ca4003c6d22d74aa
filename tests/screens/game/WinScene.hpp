// SPDX-License-Identifier: MIT
#pragma once

// A game scene with the win screens for tests: the play scene of the play tests (the real game
// and level controllers on a small authored board), the progress store on the real content, a
// canvas with the screen manager, a page under the dialogs, the decision dialog, the two win
// screens and the scoring screen with bare parts, and the scene fade with "Menu" and "Game"
// registered as empty scenes that count their loads.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameController.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/device/Share.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "play/PlayScene.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIScoringScreen.hpp"
#include "screens/game/UIWinDailyScreen.hpp"
#include "screens/game/UIWinFirework.hpp"
#include "screens/game/UIWinScreen.hpp"
#include "screens/menu/UIDecisionScreen.hpp"
#include "services/AnalyticsController.hpp"
#include "services/NotificationController.hpp"
#include "services/RateController.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace WinTest {

using Tessaro::UI::UIScreen;
using Tessaro::UI::UIWinScreenBase;

class Home : public UIScreen {};

inline constexpr float Dt = 1.0f / 60.0f;

// The place of star i's spot and its rotation.
inline Platform::Vector2 SpotPosition(size_t i) {
    return {-250.0f + 250.0f * static_cast<float>(i), i == 1 ? 20.0f : -40.0f};
}
inline float SpotRotation(size_t i) {
    return 14.0f - 14.0f * static_cast<float>(i);
}

// Faces 0 1 . 0 1: two free pairs, matched in two moves.
inline std::shared_ptr<Data::Level::LevelLayout> Row(float timeLimit = 120.0f) {
    return PlayTest::Authored(12, 2, {{{0, 0}, {2, 0}, {6, 0}, {8, 0}}}, {0, 1, 0, 1}, timeLimit);
}

class WinScene {
public:
    explicit WinScene(Tessaro::GameType type = Tessaro::GameType::Standard,
                      float timeLimit = 120.0f)
        : play(Row(timeLimit), type, Tuning()) {
        Tessaro::MobileExtensions::RateController::Instance().Reset();
        Tessaro::NotificationController::Instance().Reset();
        Platform::Device::ClearShared();
        Tessaro::Settings::SetMenuType(Tessaro::MenuType::Start);
        if (!Platform::Localization::LocalizationManager::IsInitialized()) {
            Platform::Localization::LocalizationManager::Initialize();
        }
        Tessaro::RegisterSceneFadeTemplate();
        for (const char* scene : {"Menu", "Game"}) {
            const std::string name = scene;
            Platform::SceneManager::Register(name, [this, name] { ++loads[name]; });
        }
        player = &Tessaro::Player::Instance();
        player->Init();
        BuildUi();
        Tessaro::AnalyticsController::ClearRecorded();
        play.Step(2);
    }

    // Short waits, none ending exactly on a frame.
    static std::shared_ptr<DefaultNamespace::Data::GameSettings> Tuning() {
        auto settings = std::make_shared<DefaultNamespace::Data::GameSettings>(
            *DefaultNamespace::Data::GameSettings::Load());
        settings->LayerShowDuration = 0.211f;
        settings->ReshufflePauseDuration = 0.51f;
        settings->PairRemovingEffectDuration = 0.305f;
        return settings;
    }

    // Plays the board to its win with these counters, sets the clock to `timer` once the win
    // is seen (the clock stops there), and runs until the win screen has opened: the frame
    // after that returns is the first frame of the celebration.
    void Win(float timer, int32_t hints = 0, int32_t undos = 0, int32_t reshuffles = 0) {
        if (play.game->State() == -1) {
            play.StartAndPlay();
            // The level's start event is not the win's.
            Tessaro::AnalyticsController::ClearRecorded();
        } else {
            // After a restart or a new game.
            ASSERT_TRUE(play.RunUntil(
                [this] { return play.game->State() == Core::GameController::PlayingState; }));
        }
        play.game->SetHintCounter(hints);
        play.game->SetUndoCounter(undos);
        play.game->SetReshuffleCounter(reshuffles);
        play.level->SelectTileView(*play.At(0, 0));
        play.level->SelectTileView(*play.At(6, 0));
        play.level->SelectTileView(*play.At(2, 0));
        play.level->SelectTileView(*play.At(8, 0));
        play.Step();
        ASSERT_EQ(play.game->State(), Core::GameController::WinState);
        play.game->SetTimer(timer);
        UIScreen* screen = WinScreen();
        ASSERT_TRUE(play.RunUntil([screen] { return screen->IsOpened(); }, 120));
        celebrationFrames = 1;
    }

    // Runs until the celebration has run `frames` frames. The screen opens inside a frame and
    // its celebration already advances in that frame, so it has run one when Win returns.
    void RunCelebrationTo(int frames) {
        play.Step(frames - celebrationFrames);
        celebrationFrames = frames;
    }
    int celebrationFrames = 1;

    UIWinScreenBase* WinScreen() const {
        return Tessaro::Settings::GameType() == Tessaro::GameType::Daily
                   ? static_cast<UIWinScreenBase*>(daily)
                   : static_cast<UIWinScreenBase*>(win);
    }

    bool IsOpen(const UIScreen* screen) const {
        return Tessaro::UI::UIManager::Instance().IsScreenOpen(screen);
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& event : Tessaro::AnalyticsController::Recorded()) {
            names.push_back(event.Name);
        }
        return names;
    }

    PlayTest::Scene play;
    Tessaro::Player* player = nullptr;
    Tessaro::UI::UIWinScreen* win = nullptr;
    Tessaro::UI::UIWinDailyScreen* daily = nullptr;
    Tessaro::UI::UIScoringScreen* scoring = nullptr;
    Tessaro::UI::UIDecisionScreen* decision = nullptr;
    Home* home = nullptr;
    std::map<std::string, int> loads;

private:
    template <class S>
    static S* MakeScreen(Tessaro::UI::UIManager& manager, const char* name) {
        Platform::UI::RectTransform& rect =
            Platform::UI::CreateRect(name, &manager.GetGameObject());
        rect.Stretch();
        auto* screen = rect.GetGameObject().AddComponent<S>();
        Platform::UI::RectTransform& safe =
            Platform::UI::CreateRect("SafeArea", &rect.GetGameObject());
        safe.Stretch();
        screen->SetSafeArea(&safe);
        manager.AddScreen(screen);
        return screen;
    }

    static Platform::UI::RectTransform& Child(Platform::GameObject& parent, const char* name) {
        Platform::UI::RectTransform& rect = Platform::UI::CreateRect(name, &parent);
        rect.SetSizeDelta({100, 100});
        return rect;
    }

    static Platform::UI::CanvasGroup* Group(Platform::GameObject& parent, const char* name) {
        return Child(parent, name).GetGameObject().AddComponent<Platform::UI::CanvasGroup>();
    }

    template <class S>
    S* MakeWinScreen(Tessaro::UI::UIManager& manager, const char* name) {
        S* screen = MakeScreen<S>(manager, name);
        screen->SetEscapable(false);
        Platform::GameObject& root = screen->SafeArea()->GetGameObject();
        UIWinScreenBase::Parts parts;
        parts.topBar = Group(root, "TopBar");
        parts.winLabel = &Child(parts.topBar->GetGameObject(), "Caption");
        parts.time = Group(root, "Time");
        parts.light = Group(root, "Light");
        Platform::GameObject& row = Child(root, "Row").GetGameObject();
        for (size_t i = 0; i < 3; ++i) {
            Platform::UI::RectTransform& spot = Child(row, "Spot");
            spot.SetAnchoredPosition(SpotPosition(i));
            spot.SetLocalEulerAngles({0, 0, SpotRotation(i)});
            parts.spots.push_back(&spot);
        }
        for (size_t i = 0; i < 3; ++i) {
            parts.stars.push_back(Group(row, "Star"));
        }
        Platform::GameObject& sky = Child(root, "Firework").GetGameObject();
        parts.firework = sky.AddComponent<Tessaro::UI::UIWinFirework>();
        parts.firework->SetBursts({{0.0f, {0.5f, 0.5f}, Platform::Render::Colors::White()}});
        parts.currentTime =
            Child(root, "Current").GetGameObject().AddComponent<Platform::UI::Label>();
        parts.bestTime = Child(root, "Best").GetGameObject().AddComponent<Platform::UI::Label>();
        parts.newBadge = &Child(root, "New").GetGameObject();
        screen->SetParts(parts);
        return screen;
    }

    void BuildUi() {
        Platform::UI::RectTransform& canvasRect = Platform::UI::CreateRect("Canvas");
        auto* canvas = canvasRect.GetGameObject().AddComponent<Platform::UI::Canvas>();
        Platform::UI::RectTransform& managerRect =
            Platform::UI::CreateRect("UIManager", &canvasRect.GetGameObject());
        managerRect.Stretch();
        auto* manager = managerRect.GetGameObject().AddComponent<Tessaro::UI::UIManager>();
        manager->SetRootCanvas(canvas);
        home = MakeScreen<Home>(*manager, "Home");
        home->SetEscapable(false);
        home->SetAnimated(false);
        manager->SetDefaultScreen(home);
        win = MakeWinScreen<Tessaro::UI::UIWinScreen>(*manager, "Win");
        daily = MakeWinScreen<Tessaro::UI::UIWinDailyScreen>(*manager, "WinDaily");
        scoring = MakeScreen<Tessaro::UI::UIScoringScreen>(*manager, "Scoring");
        decision = MakeScreen<Tessaro::UI::UIDecisionScreen>(*manager, "Decision");
    }
};

}  // namespace WinTest
