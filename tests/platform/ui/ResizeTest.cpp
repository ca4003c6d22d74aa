// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/render/Display.hpp"

namespace UiTest {

class ResizeTest : public UiTest {};

// Turning the window from portrait to landscape: the canvas and a right-anchored rectangle
// follow in the very next frame, and what is drawn there is where the rectangle now is.
TEST_F(ResizeTest, TheUiFollowsAPortraitToLandscapeTurnInTheNextFrame) {
    Image* badge = MakeImage(Root(), 0, 0, 40, 40, {1, 0, 0, 1});
    auto& rect = *dynamic_cast<RectTransform*>(&badge->GetTransform());
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetPivot({1, 1});
    rect.SetAnchoredPosition({0, 0});
    Render::Display::Resize(120, 200);
    Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(rect.CanvasRect().XMax(), 120.0f);
    EXPECT_EQ(rect.CanvasRect().YMax(), 200.0f);

    Render::Display::Resize(200, 120);
    const auto frame = StepAndCapture();
    EXPECT_EQ(Canvas::SizeFor(rect.GetGameObject()).x, 200.0f);
    EXPECT_EQ(rect.CanvasRect().XMax(), 200.0f);
    EXPECT_EQ(rect.CanvasRect().YMax(), 120.0f);
    auto red = [](const Rgba& c) {
        return c.r > 240 && c.g < 15 && c.b < 15;
    };
    EXPECT_TRUE(red(frame->At(190, 10))) << frame->At(190, 10);   // top right, frame y down
    EXPECT_FALSE(red(frame->At(110, 10))) << frame->At(110, 10);  // where it was in portrait
}

}  // namespace UiTest
