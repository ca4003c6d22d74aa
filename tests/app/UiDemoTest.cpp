// SPDX-License-Identifier: MIT
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DialogTemplates.hpp"
#include "app/ScreenTemplate.hpp"
#include "app/Startup.hpp"
#include "app/UiDemoScene.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/device/Device.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/testing/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace {

using namespace Platform;
using App::Place;
using Tessaro::UI::UIDecisionScreen;
using Tessaro::UI::UIInfoScreen;
using Tessaro::UI::UIManager;
using UI::Rect;

TEST(Place, PutsRectanglesWhereTheirNamesSay) {
    Testing::HeadlessRunner runner;
    Testing::HeadlessScreen screen(runner, 540, 960);
    UI::RectTransform& root = UI::CreateRect("Canvas");
    root.GetGameObject().AddComponent<UI::Canvas>()->SetConstantScaleFactor(1.0f);
    UI::RectTransform& parent = UI::CreateRect("Parent", &root.GetGameObject());
    parent.SetAnchors({0, 0}, {0, 0});
    parent.SetPivot({0, 0});
    parent.SetSizeDelta({500, 400});

    struct Case {
        const char* name;
        Place place;
        Rect expected;  // in the parent, lower left origin
    };
    const std::vector<Case> cases = {
        {"fill", Place::Fill(10), {10, 10, 480, 380}},
        {"stretch", Place::Stretch(10, 20, 30, 40), {10, 20, 460, 340}},
        {"center", Place::Center({100, 50}, {5, -5}), {205, 170, 100, 50}},
        {"top", Place::Top(60, 10, 20), {20, 330, 460, 60}},
        {"bottom", Place::Bottom(60, 10, 20), {20, 10, 460, 60}},
        {"upper right", Place::Corner({1, 1}, {50, 40}, {5, 6}), {445, 354, 50, 40}},
        {"lower left", Place::Corner({0, 0}, {50, 40}, {5, 6}), {5, 6, 50, 40}},
        {"bottom middle", Place::Corner({0.5f, 0}, {50, 40}, {5, 6}), {225, 6, 50, 40}},
    };
    for (const Case& c : cases) {
        UI::RectTransform& rect = UI::CreateRect(c.name, &parent.GetGameObject());
        c.place.ApplyTo(rect);
        const Rect got = rect.CanvasRect();
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(got.width, c.expected.width) << c.name;
        EXPECT_FLOAT_EQ(got.height, c.expected.height) << c.name;
    }
}

// The demo scene on a phone (1080 x 2340 pixels, a notch at the top, a gesture bar at the
// bottom), with the window connected to the device layer as the program does it.
class UiDemo : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Device::SelectProfile("phone", error)) << error;
        _bridge = std::make_unique<App::WindowBridge>();
        App::RegisterTemplatesAndScenes();
        SceneManager::LoadScene(App::UiDemoScene);
        ASSERT_TRUE(_runner.RunUntil([] { return Page() != nullptr; }, 10, "the page exists"));
        ASSERT_TRUE(_runner.RunUntil(App::SceneIsUncovered, 120, "the scene is uncovered"));
        Settle();
    }

    void TearDown() override {
        _bridge.reset();
        Device::Reset();
    }

    static App::UiDemoPage* Page() { return FindObjectOfType<App::UiDemoPage>(false); }

    // The active control of that name.
    static UI::Button* Control(const std::string& name) {
        for (UI::Button* button : FindObjectsOfType<UI::Button>(false)) {
            if (button->GetGameObject().Name() == name &&
                button->GetGameObject().ActiveInHierarchy()) {
                return button;
            }
        }
        return nullptr;
    }

    // Where a rectangle shows on the display, in pixels (lower left origin).
    static Rect OnScreen(const UI::RectTransform& rect) {
        const float scale = UI::Canvas::Of(rect.GetGameObject())->RawScaleFactor();
        const Rect r = rect.CanvasRect();
        return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    }

    void TapControl(const std::string& name) {
        UI::Button* button = Control(name);
        ASSERT_NE(button, nullptr) << name;
        const Rect r = OnScreen(*UI::AsRect(button->GetTransform()));
        _screen.Tap({r.x + r.width / 2, r.y + r.height / 2});
    }

    void Settle() { _runner.Step(30); }

    static bool Inside(const Rect& inner, const Rect& outer) {
        constexpr float Slack = 1.0f;
        return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack &&
               inner.XMax() <= outer.XMax() + Slack && inner.YMax() <= outer.YMax() + Slack;
    }

    // An open dialog keeps to the display's safe area, and its panel lies inside it.
    void ExpectPanelInSafeArea(const Tessaro::UI::UIScreen& dialog) {
        const Device::SafeRect safe = Device::SafeArea();
        const Rect safeRect{static_cast<float>(safe.x), static_cast<float>(safe.y),
                            static_cast<float>(safe.width), static_cast<float>(safe.height)};
        // The dialog's safe area is the display's (up to the rounding of the scale factor).
        const Rect area = OnScreen(*dialog.SafeArea());
        EXPECT_NEAR(area.x, safeRect.x, 2.0f);
        EXPECT_NEAR(area.y, safeRect.y, 2.0f);
        EXPECT_NEAR(area.XMax(), safeRect.XMax(), 2.0f);
        EXPECT_NEAR(area.YMax(), safeRect.YMax(), 2.0f);
        const Transform* panel = nullptr;
        for (const Transform* child : dialog.SafeArea()->Children()) {
            if (child->GetGameObject().Name() == "Panel") {
                panel = child;
            }
        }
        ASSERT_NE(panel, nullptr);
        // As drawn, with the fit's scale.
        const UI::RectTransform& rect = *UI::AsRect(*panel);
        const Rect r = OnScreen(rect);
        const float k = rect.LocalScale().x;
        EXPECT_TRUE(Inside(r, safeRect))
            << "panel " << r.x << "," << r.y << " " << r.width << "x" << r.height << " safe "
            << safe.x << "," << safe.y << " " << safe.width << "x" << safe.height;
        EXPECT_GT(k, 0.75f);  // fitted, not shrunk to nothing
    }

    Testing::HeadlessRunner _runner;
    Testing::HeadlessScreen _screen{_runner, 1080, 2340};
    std::unique_ptr<App::WindowBridge> _bridge;
};

TEST_F(UiDemo, TheDialogsOpenAndCloseByTaps) {
    UIManager& manager = UIManager::Instance();
    auto* decision = manager.GetScreen<UIDecisionScreen>();
    auto* info = manager.GetScreen<UIInfoScreen>();
    ASSERT_NE(decision, nullptr);
    ASSERT_NE(info, nullptr);

    struct Case {
        const char* button;
        Tessaro::ActionType answer;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"Right", Tessaro::ActionType::Right, "Answer: continue"},
        {"Left", Tessaro::ActionType::Left, "Answer: new game"},
        {"Cross", Tessaro::ActionType::Close, "Answer: dismissed"},
    };
    int answers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TapControl("Ask");
        Settle();
        ASSERT_EQ(manager.TopScreen(), decision);
        EXPECT_TRUE(_screen.ShowsText("You have an unfinished game"));
        TapControl(c.button);
        Settle();
        EXPECT_EQ(manager.TopScreen(), Page());
        EXPECT_EQ(Page()->LastAnswer(), c.answer);
        EXPECT_EQ(Page()->Answers(), ++answers);
        EXPECT_TRUE(_screen.ShowsText(c.shown));
        EXPECT_TRUE(decision->OnActionTaken().Empty());
    }

    TapControl("Info");
    Settle();
    ASSERT_EQ(manager.TopScreen(), info);
    EXPECT_TRUE(_screen.ShowsText("OK"));  // the button's term, translated
    TapControl("Ok");
    Settle();
    EXPECT_EQ(manager.TopScreen(), Page());
    EXPECT_FALSE(info->GetGameObject().ActiveSelf());
}

TEST_F(UiDemo, TurningTheScreenRelaysTheOpenDialogInsideTheSafeArea) {
    UIManager& manager = UIManager::Instance();
    auto* decision = manager.GetScreen<UIDecisionScreen>();
    ASSERT_EQ(manager.CurrentOrientation(), Tessaro::UI::Orientation::Portrait);
    TapControl("Ask");
    Settle();
    ExpectPanelInSafeArea(*decision);

    // Turned while the dialog is open (as a phone is turned in the hand).
    Page()->HandleTurnButtonClicked();
    Settle();
    EXPECT_EQ(_screen.Width(), 2340);
    EXPECT_EQ(_screen.Height(), 1080);
    EXPECT_EQ(manager.CurrentOrientation(), Tessaro::UI::Orientation::Landscape);
    ASSERT_EQ(manager.TopScreen(), decision);
    // The notch is on the left now, the gesture bar on the right.
    EXPECT_EQ(Device::SafeAreaInsets(), (Device::Insets{110, 0, 60, 0}));
    ExpectPanelInSafeArea(*decision);
    EXPECT_TRUE(_screen.ShowsText("Landscape, 2340 x 1080 px"));

    // Its buttons still work where they are shown now.
    TapControl("Right");
    Settle();
    EXPECT_EQ(Page()->LastAnswer(), Tessaro::ActionType::Right);

    // And back, by the page's own button.
    TapControl("Turn");
    Settle();
    EXPECT_EQ(manager.CurrentOrientation(), Tessaro::UI::Orientation::Portrait);
    TapControl("Info");
    Settle();
    ExpectPanelInSafeArea(*manager.GetScreen<UIInfoScreen>());
}

TEST_F(UiDemo, TheSceneButtonChangesScenesUnderTheCover) {
    const char* expected[] = {App::UiDemoOtherScene, App::UiDemoScene};
    for (const char* scene : expected) {
        SCOPED_TRACE(scene);
        TapControl("Scene");
        EXPECT_TRUE(Tessaro::SceneFade::Instance().IsLoading());
        ASSERT_TRUE(_runner.RunUntil(App::SceneIsUncovered, 240, "the new scene is uncovered"));
        EXPECT_EQ(SceneManager::ActiveSceneName(), scene);
        Settle();
        ASSERT_NE(Page(), nullptr);
        EXPECT_EQ(UIManager::Instance().TopScreen(), Page());
        // The new scene's dialogs work as the old one's did.
        TapControl("Ask");
        Settle();
        EXPECT_EQ(UIManager::Instance().TopScreen(),
                  UIManager::Instance().GetScreen<UIDecisionScreen>());
        _screen.PressBack();
        Settle();
        EXPECT_EQ(Page()->LastAnswer(), Tessaro::ActionType::Close);
    }
    EXPECT_EQ(FindObjectsOfType<Tessaro::SceneFade>().size(), 1u);
}

TEST_F(UiDemo, WritesScreenshotsInBothOrientations) {
    // TS_SCREENSHOT_DIR keeps them for a look; otherwise they go with the runner's folder.
    const char* kept = std::getenv("TS_SCREENSHOT_DIR");
    const std::string folder =
        kept != nullptr && *kept != '\0' ? kept : _runner.DataDirectory() + "/screenshots";
    const std::vector<std::string> written = App::WriteUiDemoScreenshots(folder);
    ASSERT_EQ(written.size(), 6u);
    for (const std::string& path : written) {
        SDL_Surface* picture = IMG_Load(path.c_str());
        ASSERT_NE(picture, nullptr) << path;
        const bool landscape = path.find("landscape") != std::string::npos;
        EXPECT_EQ(picture->w, landscape ? 2340 : 1080) << path;
        EXPECT_EQ(picture->h, landscape ? 1080 : 2340) << path;
        SDL_FreeSurface(picture);
    }
}

}  // namespace

namespace {

class Home : public Tessaro::UI::UIScreen {};

// A scene of a home page and the info dialog, built by the templates on a 540 x 960 display
// (two canvas units per pixel).
TEST(ScreenTemplate, TheDialogTemplateWiresBackdropFlagsAndTerms) {
    Testing::HeadlessRunner runner;
    Testing::HeadlessScreen screen(runner, 540, 960);
    UIInfoScreen* info = nullptr;
    SceneManager::Register("Templates", [&info] {
        const App::SceneUi ui = App::SceneUi::Create();
        ui.Screen<Home>("Home").Escapable(false).Animated(false).Default();
        info = &App::AddInfoScreen(ui);
    });
    SceneManager::LoadScene("Templates");
    runner.Step(3);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Edge(), Tessaro::UI::ScreenEdge::Bottom);
    EXPECT_TRUE(info->IsEscapable());
    EXPECT_EQ(info->GetDangerZonePattern(), App::AllSides);
    ASSERT_NE(info->Fade(), nullptr);
    // The backdrop stays put behind the sliding screen: its sibling, drawn just before it.
    EXPECT_EQ(info->Fade()->GetTransform().GetSiblingIndex() + 1,
              info->GetTransform().GetSiblingIndex());

    UIManager& manager = UIManager::Instance();
    manager.OpenScreen(info);
    runner.Step(30);
    ASSERT_EQ(manager.TopScreen(), info);
    // A tap on the panel is no tap on the backdrop; one above the panel is.
    screen.Tap({270, 480});
    runner.Step(30);
    EXPECT_EQ(manager.TopScreen(), info);
    screen.Tap({270, 900});
    runner.Step(30);
    EXPECT_EQ(manager.TopScreen(), manager.GetScreen<Home>());

    // The OK button's caption follows the language.
    EXPECT_TRUE(Localization::LocalizationManager::SetCurrentLanguage("es"));
    manager.OpenScreen(info);
    runner.Step(30);
    EXPECT_TRUE(screen.ShowsText("Aceptar"));
}

}  // namespace
