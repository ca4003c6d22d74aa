// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/device/Device.hpp"
#include "platform/input/Input.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/testing/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/UIFade.hpp"
#include "ui/UIManager.hpp"
#include "ui/UIScreen.hpp"

namespace UiFrameworkTest {

using Platform::Vector2;
using Platform::UI::RectTransform;
using Tessaro::UI::ScreenEdge;
using Tessaro::UI::UIFade;
using Tessaro::UI::UIManager;
using Tessaro::UI::UIScreen;

// The screens of the little test scene: a HUD-like default screen that the back key may not
// close, two dialogs and a side panel.
class HudScreen : public UIScreen {};
class PauseDialog : public UIScreen {};
class InfoDialog : public UIScreen {};
class SidePanel : public UIScreen {};
class NeverAdded : public UIScreen {};

// What the screen manager announced, in order ("opened Pause", "closed Info", "orientation").
struct Journal {
    std::vector<std::string> entries;

    static std::string NameOf(const UIScreen* screen) {
        if (dynamic_cast<const HudScreen*>(screen) != nullptr)
            return "Hud";
        if (dynamic_cast<const PauseDialog*>(screen) != nullptr)
            return "Pause";
        if (dynamic_cast<const InfoDialog*>(screen) != nullptr)
            return "Info";
        if (dynamic_cast<const SidePanel*>(screen) != nullptr)
            return "Side";
        return "?";
    }
    void Listen(UIManager& manager) {
        manager.OnScreenOpened() += [this](UIScreen* screen) {
            entries.push_back("opened " + NameOf(screen));
        };
        manager.OnScreenClosed() += [this](UIScreen* screen) {
            entries.push_back("closed " + NameOf(screen));
        };
    }
    size_t Count(const std::string& entry) const {
        size_t count = 0;
        for (const std::string& e : entries) {
            count += e == entry ? 1 : 0;
        }
        return count;
    }
};

// The objects of the test scene: a canvas, the manager filling it, and its screens.
struct UiScene {
    Platform::UI::Canvas* canvas = nullptr;
    UIManager* manager = nullptr;
    HudScreen* hud = nullptr;
    PauseDialog* pause = nullptr;
    InfoDialog* info = nullptr;
    SidePanel* side = nullptr;
    UIFade* pauseFade = nullptr;
    int escapes = 0;

    // A stretched rectangle under parent.
    static RectTransform& Stretched(const std::string& name, Platform::GameObject* parent) {
        RectTransform& rect = Platform::UI::CreateRect(name, parent);
        rect.Stretch();
        return rect;
    }

    template <class T>
    T* AddScreenObject(const std::string& name, ScreenEdge edge, bool escapable, bool animated) {
        RectTransform& rect = Stretched(name, &manager->GetGameObject());
        T* screen = rect.GetGameObject().template AddComponent<T>();
        screen->SetEdge(edge);
        screen->SetEscapable(escapable);
        screen->SetAnimated(animated);
        RectTransform& safeArea = Stretched(name + "SafeArea", &rect.GetGameObject());
        screen->SetSafeArea(&safeArea);
        manager->AddScreen(screen);
        return screen;
    }

    // Builds the scene in the current frame; the manager starts in the next one. The canvas
    // draws at `scale` pixels per canvas unit.
    void Build(float scale) {
        Platform::GameObject* root = Platform::GameObject::Create("Canvas");
        root->UseTransform<RectTransform>();
        canvas = root->AddComponent<Platform::UI::Canvas>();
        canvas->SetConstantScaleFactor(scale);
        RectTransform& managerRect = Stretched("UIManager", root);
        manager = managerRect.GetGameObject().AddComponent<UIManager>();
        manager->SetRootCanvas(canvas);

        hud = AddScreenObject<HudScreen>("Hud", ScreenEdge::Top, false, false);
        pause = AddScreenObject<PauseDialog>("Pause", ScreenEdge::Bottom, true, true);
        info = AddScreenObject<InfoDialog>("Info", ScreenEdge::Left, true, true);
        side = AddScreenObject<SidePanel>("Side", ScreenEdge::Right, true, true);

        // The pause dialog's backdrop lies behind it: a dark image, transparent until shown.
        RectTransform& fadeRect = Stretched("PauseFade", &manager->GetGameObject());
        fadeRect.SetSiblingIndex(pause->GetTransform().GetSiblingIndex());
        auto* image = fadeRect.GetGameObject().AddComponent<Platform::UI::Image>();
        image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        image->SetRaycastTarget(false);
        pauseFade = fadeRect.GetGameObject().AddComponent<UIFade>();
        pauseFade->SetImage(image);
        pause->SetFade(pauseFade);
        // A panel in the dialog's middle; a tap outside it lands on the backdrop.
        RectTransform& panel = Platform::UI::CreateRect("PausePanel", &pause->GetGameObject());
        panel.SetSizeDelta({400.0f, 400.0f});
        panel.GetGameObject().AddComponent<Platform::UI::Image>();

        manager->SetDefaultScreen(hud);
        manager->AddEscapeAction([this] { ++escapes; });
    }
};

// A headless 540 x 960 display whose canvas draws at 0.5 pixels per unit: 1080 x 1920 canvas
// units, a portrait phone layout.
class UiSceneTest : public ::testing::Test {
protected:
    static constexpr float Step = 1.0f / 60.0f;

    void SetUp() override {
        Platform::Device::Reset();
        _runner = std::make_unique<Platform::Testing::HeadlessRunner>();
        _screen = std::make_unique<Platform::Testing::HeadlessScreen>(*_runner, 540, 960);
    }
    void TearDown() override {
        _screen.reset();
        _runner.reset();
        Platform::Device::Reset();
    }

    // Builds the scene and runs its first frame (the manager starts, the HUD opens).
    void BuildAndStart(float scale = 0.5f) {
        _scene.Build(scale);
        _journal.Listen(*_scene.manager);
        _runner->Step();
    }

    bool RunUntil(const std::function<bool()>& condition, int frames, std::string_view what) {
        return _runner->RunUntil(condition, frames, what);
    }
    void Frames(int count) { _runner->Step(count); }

    std::unique_ptr<Platform::Testing::HeadlessRunner> _runner;
    std::unique_ptr<Platform::Testing::HeadlessScreen> _screen;
    UiScene _scene;
    Journal _journal;
};

}  // namespace UiFrameworkTest
