// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "UiSceneFixture.hpp"
#include "common/Constants.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "ui/SceneFade.hpp"

namespace UiFrameworkTest {

using Tessaro::SceneFade;
using Scenes = Tessaro::Constants::Scenes;

// Three scenes: a splash that goes to the menu directly, and a menu and a game that each hold
// the little screen scene. The scene fade is created by the splash, as the app's first scene
// creates it, so it listens before the first scene it uncovers comes up.
class SceneFadeTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        Tessaro::RegisterSceneFadeTemplate();
        Platform::SceneManager::Register("Splash", [] { SceneFade::Instance().Touch(); });
        for (const char* name : {Scenes::Menu, Scenes::Game}) {
            Platform::SceneManager::Register(name, [this] {
                _scene = UiScene{};
                _scene.Build(0.5f);
            });
        }
        Platform::SceneManager::SceneLoaded() += [this](const std::string& name) {
            _loaded.push_back(name);
        };
    }

    // The splash, then the menu loaded straight away as the splash does.
    void StartAtTheMenu() {
        Platform::SceneManager::LoadScene("Splash");
        Frames(1);
        Staff::UICommands::LoadScene(Scenes::Menu);
        Frames(1);
        ASSERT_EQ(Platform::SceneManager::ActiveSceneName(), Scenes::Menu);
    }

    static Platform::UI::CanvasGroup& Overlay() { return *SceneFade::Instance()._canvasGroup; }
    static Platform::UI::Label& Dots() { return *SceneFade::Instance()._dots; }
    static bool Idle() {
        return !SceneFade::Instance().IsLoading() && Overlay().Alpha() == 0.0f &&
               !Overlay().BlocksRaycasts() && !Overlay().Interactable() && Dots().GetText().empty();
    }

    std::vector<std::string> _loaded;
};

TEST_F(SceneFadeTest, ASceneLoadedWithoutTheFadeIsStillUncovered) {
    Platform::SceneManager::LoadScene("Splash");
    Frames(1);
    ASSERT_TRUE(SceneFade::Instantiated());
    SceneFade* fade = &SceneFade::Instance();
    // Created opaque and blocking; the splash's own load notification starts the uncover.
    EXPECT_TRUE(Overlay().BlocksRaycasts());
    EXPECT_TRUE(Overlay().Interactable());
    EXPECT_GT(Overlay().Alpha(), 0.9f);
    ASSERT_TRUE(RunUntil(Idle, 60, "the splash uncovered"));

    Staff::UICommands::LoadScene(Scenes::Menu);
    Frames(1);
    EXPECT_EQ(_loaded, (std::vector<std::string>{"Splash", Scenes::Menu}));
    EXPECT_EQ(&SceneFade::Instance(), fade);  // it survived the change
    EXPECT_FALSE(fade->IsLoading());
    EXPECT_TRUE(Idle());
}

TEST_F(SceneFadeTest, ACoveredChangeLoadsOnceAndEndsTransparentAndNotBlocking) {
    StartAtTheMenu();
    ASSERT_TRUE(RunUntil(Idle, 60, "the menu uncovered"));
    SceneFade& fade = SceneFade::Instance();
    const size_t loadedBefore = _loaded.size();

    fade.LoadScene(Scenes::Game);
    fade.LoadScene(Scenes::Game);      // a second tap on the same button
    fade.LoadScene(Scenes::Tutorial);  // or any other: the first request wins
    EXPECT_TRUE(fade.IsLoading());
    // The old scene is covered, but taps still reach it.
    EXPECT_FALSE(Overlay().BlocksRaycasts());
    EXPECT_FALSE(Overlay().Interactable());

    // 0.5 s of cover and 0.6 s of hold, then the load at the end of that frame; the dots keep
    // cycling through their four texts meanwhile.
    std::set<std::string> dots;
    int frames = 0;
    while (_loaded.size() == loadedBefore && frames < 120) {
        Frames(1);
        ++frames;
        dots.insert(Dots().GetText());
        fade.LoadScene(Scenes::Menu);
    }
    EXPECT_NEAR(frames, 66, 2);  // 1.1 s at 60 frames a second
    EXPECT_EQ(dots, (std::set<std::string>{"", ".", "..", "..."}));
    ASSERT_EQ(_loaded.size(), loadedBefore + 1);
    EXPECT_EQ(_loaded.back(), Scenes::Game);
    EXPECT_FLOAT_EQ(Overlay().Alpha(), 1.0f);
    EXPECT_TRUE(fade.IsLoading());

    // Uncovered in 0.5 s + 0.15 s, then idle: nothing else is loaded.
    frames = 0;
    while (!Idle() && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 39, 2);  // 0.65 s
    EXPECT_TRUE(Idle());
    Frames(120);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(_loaded.size(), loadedBefore + 1);
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), Scenes::Game);
}

// A change asked for while the menu is still being uncovered stays one change: the end of the
// menu's uncover does not count as the end of the new change.
TEST_F(SceneFadeTest, AChangeAskedForDuringAnUncoverIsNotEndedByIt) {
    StartAtTheMenu();
    Frames(10);
    ASSERT_GT(Overlay().Alpha(), 0.0f);
    SceneFade& fade = SceneFade::Instance();
    fade.LoadScene(Scenes::Game);
    const size_t loadedBefore = _loaded.size();
    Frames(45);  // past the end of the menu's uncover, before the game is loaded
    EXPECT_TRUE(fade.IsLoading());
    fade.LoadScene(Scenes::Menu);
    ASSERT_TRUE(RunUntil(Idle, 200, "the game uncovered"));
    EXPECT_EQ(_loaded.size(), loadedBefore + 1);
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), Scenes::Game);
}

TEST_F(SceneFadeTest, TheBackKeyIsIgnoredWhileASceneChangeIsUnderWay) {
    StartAtTheMenu();
    ASSERT_TRUE(RunUntil(Idle, 60, "the menu uncovered"));
    UIManager& manager = *_scene.manager;
    manager.OpenScreen(_scene.info);
    manager.OpenScreen(_scene.pause);
    Frames(30);
    ASSERT_EQ(_scene.pause->Rect().AnchoredPosition(), Vector2(0, 0));

    Platform::Time::SetTimeScale(0.0f);  // the cover runs on real time
    SceneFade::Instance().LoadScene(Scenes::Game);
    _screen->PressBack();
    Frames(10);
    _screen->PressBack();
    EXPECT_EQ(manager.ActiveScreens(),
              (std::vector<UIScreen*>{_scene.hud, _scene.info, _scene.pause}));
    EXPECT_EQ(_scene.escapes, 0);
    // A tap on the pause dialog's backdrop still gets through the overlay and closes it.
    _screen->Tap({20.0f, 20.0f});
    EXPECT_EQ(manager.ActiveScreens(), (std::vector<UIScreen*>{_scene.hud, _scene.info}));
    ASSERT_TRUE(RunUntil(Idle, 200, "the game uncovered"));
    EXPECT_EQ(Platform::SceneManager::ActiveSceneName(), Scenes::Game);
}

}  // namespace UiFrameworkTest
