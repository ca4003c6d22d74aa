// SPDX-License-Identifier: MIT
#pragma once

#include "platform/input/Input.hpp"
#include "platform/render/RenderFixture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace UiTest {

using namespace Platform;
using namespace Platform::UI;
using RenderTest::Frame;
using RenderTest::Rgba;

// A headless 200 x 200 display with a canvas at scale factor 1 (one canvas unit per pixel),
// so canvas coordinates are frame pixels with y up.
class UiTest : public RenderTest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::RenderTest::SetUp();
        Input::Reset();
        EventSystem::Reset();
        GameObject* root = GameObject::Create("Canvas");
        root->UseTransform<RectTransform>();
        _canvas = root->AddComponent<Canvas>();
        _canvas->SetConstantScaleFactor(1.0f);
    }

    void TearDown() override {
        Input::Reset();
        EventSystem::Reset();
        RenderTest::RenderTest::TearDown();
    }

    // A child rectangle with its anchors at min..max, pivot, position and size delta.
    static RectTransform* MakeRect(Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 pivot, Vector2 position, Vector2 size,
                                   const char* name = "Rect") {
        RectTransform& rect = CreateRect(name, &parent.GetGameObject());
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return &rect;
    }

    // A centred-anchor rectangle whose lower-left corner is at (x, y) of its parent.
    static RectTransform* MakeBox(Transform& parent, float x, float y, float w, float h,
                                  const char* name = "Box") {
        return MakeRect(parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}, name);
    }

    static Image* MakeImage(Transform& parent, float x, float y, float w, float h,
                            Render::Color color) {
        RectTransform* rect = MakeBox(parent, x, y, w, h, "Image");
        Image* image = rect->GetGameObject().AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    // A button with an image; counts its clicks into `clicks`.
    static Button* MakeButton(Transform& parent, float x, float y, float w, float h, int& clicks) {
        Image* image = MakeImage(parent, x, y, w, h, {0, 0, 1, 1});
        Button* button = image->GetGameObject().AddComponent<Button>();
        button->OnClick() += [&clicks] {
            ++clicks;
        };
        return button;
    }

    Transform& Root() const { return _canvas->GetTransform(); }

    // A tap: press at one point, release at another, each in its own frame.
    static void Tap(Vector2 down, Vector2 up) {
        Input::InjectPointerDown(down);
        Engine::Step(1.0f / 60.0f);
        Input::InjectPointerMove(up);
        Input::InjectPointerUp(up);
        Engine::Step(1.0f / 60.0f);
    }
    static void Tap(Vector2 at) { Tap(at, at); }

    Canvas* _canvas = nullptr;
};

}  // namespace UiTest
