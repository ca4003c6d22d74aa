// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/testing/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/UIManager.hpp"

namespace WidgetTest {

using Platform::Vector2;
using Platform::Vector3;
using Platform::UI::RectTransform;

// A headless 1080 x 1920 display with a root canvas at scale factor 1 (one canvas unit per
// pixel) and the scene's screen manager on a rectangle filling it. Frames are 1/60 s.
class WidgetTest : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override {
        // The runner comes first because the screen is built on a reference to it.
        _runner = std::make_unique<Platform::Testing::HeadlessRunner>();
        _screen = std::make_unique<Platform::Testing::HeadlessScreen>(*_runner, 1080, 1920);
        Platform::GameObject* root = Platform::GameObject::Create("Canvas");
        root->UseTransform<RectTransform>();
        _canvas = root->AddComponent<Platform::UI::Canvas>();
        _canvas->SetConstantScaleFactor(1.0f);
        RectTransform& managerRect = Platform::UI::CreateRect("UIManager", root);
        managerRect.Stretch();
        _manager = managerRect.GetGameObject().AddComponent<Tessaro::UI::UIManager>();
        _manager->SetRootCanvas(_canvas);
        // Runs one frame with just the canvas and the manager in place, so the widgets a derived
        // SetUp adds join a scene that is already running.
        Step();
    }

    void TearDown() override {
        // Reverse order of SetUp: the screen was given a reference to the runner and must go
        // before it. The device state is reset last, so nothing a test changed there reaches the
        // next one.
        _screen.reset();
        _runner.reset();
        Platform::Device::Reset();
    }

    void Step(int frames = 1) { _runner->Step(frames); }
    // Frames covering at least `seconds`.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Frame + 0.5f)); }

    Platform::Transform& Root() const { return _canvas->GetTransform(); }

    // A child rectangle with point anchors at `anchor`, centred pivot, position and size.
    static RectTransform& MakeRect(Platform::Transform& parent, Vector2 position, Vector2 size,
                                   const char* name = "Rect", Vector2 anchor = {0.5f, 0.5f}) {
        RectTransform& rect = Platform::UI::CreateRect(name, &parent.GetGameObject());
        // With both anchors on one point the size delta is the plain size, and the position counts
        // from that point. An anchor of {0, 0.5} with x 100 puts the centre 100 units right of the
        // parent's left edge.
        rect.SetAnchors(anchor, anchor);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return rect;
    }

    static Platform::GameObject& MakeObject(const char* name) {
        return *Platform::GameObject::Create(name);
    }

    static std::shared_ptr<Platform::Render::Sprite> MakeSprite(const std::string& name,
                                                                int width = 10, int height = 10) {
        // Only the name and rectangle are filled in. Each call makes a new object, so two sprites
        // differ by pointer even with equal names.
        auto sprite = std::make_shared<Platform::Render::Sprite>();
        sprite->name = name;
        sprite->rect = {0, 0, width, height};
        return sprite;
    }

    static void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what,
                           float tolerance = 1e-3f) {
        // Both checks are non-fatal, so a failure in x still reports y.
        EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    }

    // Declared before the screen, so that plain member destruction also removes the screen first.
    std::unique_ptr<Platform::Testing::HeadlessRunner> _runner;
    std::unique_ptr<Platform::Testing::HeadlessScreen> _screen;
    Platform::UI::Canvas* _canvas = nullptr;
    Tessaro::UI::UIManager* _manager = nullptr;
};

}  // namespace WidgetTest
