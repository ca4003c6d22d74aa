// SPDX-License-Identifier: MIT
// Where the tutorial's step bar lies on the phone, the tablet and the desktop window, in both
// orientations: over none of the board's tiles and none of the HUD's bars, at every guided
// step, with the board fitted in the room the bar leaves; and the bot can still play the marked
// pairs through to the completion screen.

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>

#include "Session.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "play/TutorialLevelController.hpp"
#include "screens/game/UIHudScreen.hpp"
#include "screens/game/UITutorialScreens.hpp"
#include "ui/UIManager.hpp"
#include "visual/TileView.hpp"
#include "visual/VisualizationLinks.hpp"

namespace {

using SessionTest::Session;
using Tessaro::UI::UITutorialStepScreen;

// A box on the screen in pixels, origin bottom left.
struct Box {
    float left = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::lowest();

    void Add(float x, float y) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    void Add(const Box& other) {
        Add(other.left, other.bottom);
        Add(other.right, other.top);
    }
    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    std::string Text() const {
        std::ostringstream text;
        text << "[" << left << ".." << right << "] x [" << bottom << ".." << top << "]";
        return text.str();
    }
};

Box OnScreen(const Platform::UI::RectTransform& rect) {
    const Platform::UI::Canvas* canvas = Platform::UI::Canvas::Of(rect.GetGameObject());
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    const Platform::UI::Rect r = rect.CanvasRect();
    Box box;
    box.Add(r.x * factor, r.y * factor);
    box.Add(r.XMax() * factor, r.YMax() * factor);
    return box;
}

// One tile's front and side on the screen.
Box OnScreen(const Visualization::TileView& view) {
    const Platform::Render::Camera* camera = Platform::Render::Camera::Main();
    const Visualization::TileView::Parts& parts = view.GetParts();
    Box box;
    for (const Platform::Render::SpriteRenderer* renderer : {parts.bone, parts.side}) {
        if (renderer == nullptr || !renderer->IsActiveAndEnabled()) {
            continue;
        }
        const Platform::Render::Bounds bounds = renderer->WorldBounds();
        for (const Platform::Vector3 corner : {bounds.Min(), bounds.Max()}) {
            const Platform::Vector3 point = camera->WorldToScreenPoint(corner);
            box.Add(point.x, point.y);
        }
    }
    return box;
}

struct Shape {
    const char* device;
    const char* orientation;
    // Turned to the other orientation after the first step, as a device is turned in the hand.
    bool turn = false;
};

class TutorialLayout : public Session, public ::testing::WithParamInterface<Shape> {
protected:
    static const UITutorialStepScreen* Steps() {
        return Platform::FindObjectOfType<UITutorialStepScreen>();
    }
    static bool StepsOpen() {
        const UITutorialStepScreen* steps = Steps();
        return steps != nullptr && Tessaro::UI::UIManager::Instance().IsScreenOpen(steps);
    }
    static bool Landscape() {
        return Tessaro::UI::UIManager::Instance().CurrentOrientation() ==
               Tessaro::UI::Orientation::Landscape;
    }

    // The bar clear of every tile and of the HUD's bars; in landscape between the columns,
    // and the board filling the room above the bar in one direction, centred in it.
    void ExpectBarClear(const std::string& what) {
        SCOPED_TRACE(what);
        const UITutorialStepScreen* steps = Steps();
        ASSERT_NE(steps, nullptr);
        ASSERT_NE(steps->Bar(), nullptr);
        const Box bar = OnScreen(*steps->Bar());
        ASSERT_GT(bar.Width(), 0.0f);
        ASSERT_GT(bar.Height(), 0.0f);

        const auto* level = Platform::FindObjectOfType<Core::TutorialLevelController>();
        ASSERT_NE(level, nullptr);
        Box board;
        for (const Visualization::TileView* view : level->Tiles()) {
            const Box tile = OnScreen(*view);
            EXPECT_FALSE(tile.Overlaps(bar))
                << "a tile at " << tile.Text() << " under the bar at " << bar.Text();
            board.Add(tile);
        }

        const auto* hud = Tessaro::UI::UIManager::Instance().GetScreen<Tessaro::UI::UIHudScreen>();
        ASSERT_NE(hud, nullptr);
        const Box tabBar = OnScreen(hud->TabBar()->Rect());
        const Box topBar = OnScreen(hud->TopBar()->Rect());
        EXPECT_FALSE(bar.Overlaps(tabBar)) << "bar " << bar.Text() << ", tab bar " << tabBar.Text();
        EXPECT_FALSE(bar.Overlaps(topBar)) << "bar " << bar.Text() << ", top bar " << topBar.Text();
        if (!Landscape()) {
            return;
        }
        // The room between the columns above the bar.
        const Platform::Device::SafeRect safe = Platform::Device::SafeArea();
        Box room;
        room.left = tabBar.right;
        room.right = topBar.left;
        room.bottom = bar.top;
        room.top = static_cast<float>(safe.y + safe.height);
        EXPECT_NEAR((bar.left + bar.right) * 0.5f, (room.left + room.right) * 0.5f, 2.0f)
            << "the bar is centred between the columns";
        EXPECT_GE(board.left, room.left);
        EXPECT_LE(board.right, room.right);
        EXPECT_LE(board.top, room.top);
        const float fill = std::max(board.Width() / room.Width(), board.Height() / room.Height());
        EXPECT_GE(fill, 0.75f) << "board " << board.Text() << " in room " << room.Text();
        const float slack = 0.03f * static_cast<float>(std::min(safe.width, safe.height));
        EXPECT_NEAR(board.left - room.left, room.right - board.right, slack);
        EXPECT_NEAR(board.bottom - room.bottom, room.top - board.top, slack);
    }
};

TEST_P(TutorialLayout, TheStepBarCoversNoTileAndNoBarAndTheBotPlaysThrough) {
    const Shape shape = GetParam();
    Start(shape.device, "Tutorial", {}, shape.orientation);
    ASSERT_TRUE(Run(R"(
        wait-scene Tutorial
        wait-playing
        wait-screen UITutorialStepScreen
        wait 1
    )")) << Errors();

    int steps = 0;
    float withBar = 0.0f;
    while (StepsOpen() && steps < 10) {
        ExpectBarClear("step " + std::to_string(steps) + (Landscape() ? ", landscape" : ""));
        if (steps == 0 && shape.turn) {
            Platform::Device::SetOrientation(Landscape()
                                                 ? Platform::Device::Orientation::Portrait
                                                 : Platform::Device::Orientation::LandscapeLeft);
            ASSERT_TRUE(Run("wait 1")) << Errors();
            ExpectBarClear("step 0, turned");
        }
        withBar = Platform::Render::Camera::Main()->OrthographicSize();
        ASSERT_TRUE(Run(R"(
            autoplay 1
            wait 1
        )")) << Errors();
        ++steps;
    }
    EXPECT_EQ(steps, 4) << "one bar position checked per instruction";
    // With the instructions over, the board takes back the bar's room: in landscape it grows,
    // unless the camera is held at its least size.
    const float withoutBar = Platform::Render::Camera::Main()->OrthographicSize();
    EXPECT_LE(withoutBar, withBar);
    if (Landscape() && withBar > Core::Visualization::Links::Settings().MinCameraSizeLandscape) {
        EXPECT_LT(withoutBar, withBar);
    }
    ASSERT_TRUE(Run(R"(
        autoplay
        wait-screen UITutorialCompleteScreen
    )")) << Errors();
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialLayout,
                         ::testing::Values(Shape{"phone", "landscape"},
                                           Shape{"tablet", "landscape"},
                                           Shape{"desktop", "landscape"},
                                           Shape{"phone", "portrait"}, Shape{"tablet", "portrait"},
                                           Shape{"phone", "portrait", true},
                                           Shape{"tablet", "landscape", true}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return std::string(shape.param.device) + "_" +
                                    shape.param.orientation + (shape.param.turn ? "_turned" : "");
                         });

}  // namespace
