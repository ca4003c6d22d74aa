// SPDX-License-Identifier: MIT
// The start-up of a process in the menu scene: what it sets up, the preloader it releases,
// the dependency check, the first start's tutorial flag, and a second visit that runs none of
// it; and the script driver's own failures.

#include <string>
#include <vector>

#include "Session.hpp"
#include "TwinstackVersion.hpp"
#include "app/EntryPoint.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/device/Device.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Controls.hpp"
#include "screens/menu/UIMenuScreen.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "services/MainThreadDispatcher.hpp"

namespace {

using SessionTest::Session;
using Tessaro::AnalyticsDependencies;
using Tessaro::DependencyStatus;
using Tessaro::Settings;
using Tessaro::UI::UIMenuScreen;

// Takes a process through its start-up frame by frame. Start stages a scene, RunUntilReleased
// steps the runtime until the menu is open and its preloader is gone, and the tests then compare
// the settings, the services and the dependency counter with what a start should leave behind. The
// dependency answer and its counter are static, so they outlive a single test: the answer is put
// back after each one, and the counter is only ever compared with an earlier reading.
class StartupSession : public Session {
protected:
    // The answer belongs to the process and would carry over into the next test, so it goes back
    // to Available here, whether or not the test changed it.
    void TearDown() override {
        AnalyticsDependencies::SetAnswerForTests(DependencyStatus::Available);
        Session::TearDown();
    }

    // Looked up afresh on each call, because another Start or a scene change brings a new menu
    // object. Callers must expect null while the scene has not been built.
    static UIMenuScreen* Menu() { return Platform::FindObjectOfType<UIMenuScreen>(); }

    // Frames until the menu's buttons take taps; false when that never happens.
    static bool RunUntilReleased(int frames = 600) {
        // The state is looked at before each step, so a menu that is already released costs no
        // frame. With the default, at most 600 frames are stepped.
        for (int i = 0; i < frames; ++i) {
            const UIMenuScreen* menu = Menu();
            // IsOpened alone is not enough: the menu opens with the preloader still over it, and
            // its buttons stay inert until that goes.
            if (menu != nullptr && menu->IsOpened() && !menu->IsPreloaderShown()) {
                return true;
            }
            Platform::Runtime::StepFrame();
        }
        return false;
    }

    // One group that fails either flag makes the answer false; a menu with no groups at all would
    // give true.
    static bool ControlsTakeTaps(const UIMenuScreen& menu) {
        for (const Platform::UI::CanvasGroup* group : menu.GetParts().controls) {
            if (!group->Interactable() || !group->BlocksRaycasts()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(StartupSession, TheFirstStartSetsUpTheServicesAndReleasesTheMenuWithTheTutorialOffer) {
    // Other tests in this process may have run checks already, so the reading taken here is the
    // base and the start must add exactly one to it.
    const int checks = AnalyticsDependencies::CheckCount();
    Start("desktop", "Menu");
    // Set before the first frame, so that the entry point finds it when it starts. The orientation
    // expected further down depends on it.
    Settings::SetSelectedRotationMode(Tessaro::RotationMode::Landscape);
    // The menu opens spinning, its buttons hidden and inert.
    for (int frame = 0; frame < 10 && (Menu() == nullptr || !Menu()->IsOpened()); ++frame) {
        // Stops at the first frame with an open menu: stepping on could pass the moment in which
        // the preloader is still shown.
        Platform::Runtime::StepFrame();
    }
    UIMenuScreen* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsPreloaderShown());
    EXPECT_FALSE(ControlsTakeTaps(*menu));

    ASSERT_TRUE(RunUntilReleased());
    EXPECT_TRUE(ControlsTakeTaps(*menu));
    EXPECT_TRUE(Settings::HasPassedEntryPoint());
    EXPECT_EQ(AnalyticsDependencies::CheckCount(), checks + 1);
    // The offer stands although the first-load flag below is already cleared. From here on the
    // flag no longer tells whether this start was the first; the menu does.
    EXPECT_TRUE(menu->ShouldPromptTutorial());
    EXPECT_FALSE(Settings::IsFirstLoad());
    EXPECT_EQ(Platform::Time::TargetFrameRate(), 30);
    EXPECT_GE(Platform::Tweening::Tweens::Capacity(), 2500);
    EXPECT_TRUE(Tessaro::MobileExtensions::AppController::Instance().IsInitialized());
    EXPECT_TRUE(Tessaro::AudioManager::Instantiated());
    EXPECT_TRUE(Tessaro::MainThreadDispatcher::Instantiated());
    EXPECT_EQ(Settings::CurrentVersion(), Tessaro::Release::Version);
    // A Landscape setting turns the display to landscape-left.
    EXPECT_EQ(Platform::Device::RequestedOrientation(),
              Platform::Device::Orientation::LandscapeLeft);

    // The next start of the app offers nothing.
    Start("desktop", "Menu");
    // This start finds the settings the first one left, with the first-load flag cleared. The menu
    // is looked up again, as the earlier pointer belongs to the earlier start.
    ASSERT_TRUE(RunUntilReleased());
    EXPECT_FALSE(Menu()->ShouldPromptTutorial());
}

TEST_F(StartupSession, AFailedDependencyCheckIsLoggedAndTheMenuIsReleasedAllTheSame) {
    AnalyticsDependencies::SetAnswerForTests(DependencyStatus::UnavailableMissing);
    // The capture begins before Start, so that a line logged early in the start-up is not missed.
    Platform::Log::Capture log;
    Start("desktop", "Menu");
    ASSERT_TRUE(RunUntilReleased());
    EXPECT_TRUE(log.Contains("its dependencies are not available (UnavailableMissing)"));
    // The missing dependency costs a log line only: the program must neither ask to quit nor leave
    // the buttons inert.
    EXPECT_FALSE(Platform::Engine::QuitRequested());
    EXPECT_TRUE(ControlsTakeTaps(*Menu()));
}

TEST_F(StartupSession, WithTheCheckSwitchedOffTheMenuIsReleasedWithoutAsking) {
    const int checks = AnalyticsDependencies::CheckCount();
    Start("desktop", "Menu");
    // The scene is built at the end of the first frame; its entry point starts in the next.
    Platform::Runtime::StepFrame();
    auto* entry = Platform::FindObjectOfType<Tessaro::MobileExtensions::EntryPoint>();
    ASSERT_NE(entry, nullptr);
    // This is the one moment for the flag: a frame earlier there is no entry point to find, and a
    // frame later its start-up has begun.
    entry->_skipDependencyCheck = true;
    ASSERT_TRUE(RunUntilReleased());
    EXPECT_EQ(AnalyticsDependencies::CheckCount(), checks);
    // Skipping the check leaves out nothing else: the first start still makes its tutorial offer.
    EXPECT_TRUE(Menu()->ShouldPromptTutorial());
}

TEST_F(StartupSession, ComingBackToTheMenuInTheSameProcessRunsNoStartUp) {
    Start("desktop", "Menu");
    ASSERT_TRUE(RunUntilReleased());
    // Read after the release, so the check of the start-up itself is already counted and a
    // difference can only come from the return to the menu.
    const int checks = AnalyticsDependencies::CheckCount();
    // The No button turns down the tutorial, which a first start offers when the arcade button is
    // pressed.
    ASSERT_TRUE(Run(R"(
        press HandleArcadeButtonClicked
        press HandleNoButtonClicked
        wait-scene Game
        wait-playing
        press HandlePauseClicked
        press HandleMenuButtonClicked
        wait-scene Menu
    )")) << Errors();
    // Without a preloader from its first frame, and without a second check.
    EXPECT_FALSE(Menu()->IsPreloaderShown());
    // There is no RunUntilReleased in between: the buttons must work as soon as the script has
    // seen the scene.
    EXPECT_TRUE(ControlsTakeTaps(*Menu()));
    EXPECT_EQ(AnalyticsDependencies::CheckCount(), checks);
}

TEST_F(StartupSession, TheStoredVersionFollowsTheProfile) {
    struct Case {
        const char* stored;  // nullptr: a fresh installation
    };
    // Nothing stored, the current version and an older one must all end at the release's version.
    for (const Case c : {Case{nullptr}, Case{Tessaro::Release::Version}, Case{"0.9.1"}}) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "fresh");
        // Without an empty folder, the version written by the case before would be read in this
        // one, and the fresh case would only hold in first place.
        std::filesystem::remove_all(DataDirectory());
        std::filesystem::create_directories(DataDirectory());
        Start("desktop", "uitest");
        if (c.stored != nullptr) {
            Settings::SetCurrentVersion(c.stored);
        } else {
            // The default also shows that Start alone has not stored a version, so the change
            // below is the work of SetupGameSettings.
            EXPECT_EQ(Settings::CurrentVersion(), "1.0");
        }
        Tessaro::MobileExtensions::EntryPoint::SetupGameSettings();
        EXPECT_EQ(Settings::CurrentVersion(), Tessaro::Release::Version);
    }
}

TEST_F(StartupSession, AScriptThatCannotGoOnSaysWhatItExpectedAndWhatItFound) {
    Start("desktop", "Menu");
    ASSERT_TRUE(RunUntilReleased());
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"press HandleNothingClicked",
         "script: line 1: expected to press HandleNothingClicked 0, but no control is bound to "
         "HandleNothingClicked (scene Menu, open screens (bottom first): UIMenuScreen)"},
        {"press HandleClassicButtonClicked 3",
         "script: line 1: expected to press HandleClassicButtonClicked 3, but 1 controls are "
         "bound to HandleClassicButtonClicked"},
        {"press HandleQuit\nwait-screen UIExitScreen\npress HandleSettingsClicked",
         "script: line 3: expected to press HandleSettingsClicked 0, but it is covered by "
         "UI/UIManager/ExitScreen Backdrop"},
        {"expect-scene Game", "script: line 1: expected the scene Game, found Menu"},
        {"# first\nexpect-screen UIDailyScreen",
         "script: line 2: expected the screen UIDailyScreen on top, found"},
        {"wait-screen UIDailyScreen 0.2",
         "script: line 1: expected the screen UIDailyScreen within 0.2 s, found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_FALSE(Run(c.script, 0.3f));
        // Kept before the clean-up script below, which is a Run of its own.
        const std::string errors = Errors();
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        // Back to the bare menu for the next case.
        Run("key Escape\nwait 0.5", 0.3f);
    }
}

}  // namespace

namespace {

// Every control a scene's templates make can be pressed by a script: each carries the name of
// its handler.
TEST_F(StartupSession, EveryControlOfEveryScreenNamesItsHandler) {
    for (const char* scene : {"Splash", "Menu", "Game", "Tutorial"}) {
        SCOPED_TRACE(scene);
        Start("desktop", scene);
        // The scene is built at the end of the first frame, so looking straight after Start would
        // find no controls.
        for (int frame = 0; frame < 3; ++frame) {
            Platform::Runtime::StepFrame();
        }
        ASSERT_EQ(Platform::SceneManager::ActiveSceneName(), scene);
        int controls = 0;
        for (const Platform::UI::Selectable* control :
             Platform::FindObjectsOfType<Platform::UI::Selectable>(true)) {
            ++controls;
            std::string path = control->GetGameObject().Name();
            // Climbs to the root and puts each parent's name in front: a control C under B under A
            // is reported as A/B/C.
            for (const Platform::Transform* at = control->GetTransform().Parent(); at != nullptr;
                 at = at->Parent()) {
                path = at->GetGameObject().Name() + "/" + path;
            }
            EXPECT_FALSE(control->HandlerName().empty()) << path;
            EXPECT_TRUE(control->HandlerName().starts_with("Handle")) << path;
        }
        // A loop over no controls would pass without checking anything, so the scenes other than
        // Splash must have more than ten.
        if (std::string(scene) != "Splash") {
            EXPECT_GT(controls, 10);
        }
    }
}

}  // namespace
