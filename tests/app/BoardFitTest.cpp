// SPDX-License-Identifier: MIT
// Where the fitted board lies on the phone and the tablet, in both orientations: inside the
// area the HUD's bars and the safe area leave free, with a margin on every side, and in the
// middle of that area. The game starts as the program starts it and turns as a device turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScene.hpp"
#include "app/Startup.hpp"
#include "app/UiDemoScene.hpp"
#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/testing/Screen.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "play/LevelController.hpp"
#include "screens/game/UIHudScreen.hpp"
#include "ui/UIManager.hpp"
#include "visual/TileView.hpp"

namespace {

using Core::GameController;
using Core::LevelController;
using Platform::Vector3;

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
};

// The screen box of a rectangle of the interface.
Box OnScreen(const Platform::UI::RectTransform& rect) {
    const Platform::UI::Canvas* canvas = Platform::UI::Canvas::Of(rect.GetGameObject());
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    const Platform::UI::Rect r = rect.CanvasRect();
    Box box;
    box.Add(r.x * factor, r.y * factor);
    box.Add(r.XMax() * factor, r.YMax() * factor);
    return box;
}

// The board's tiles, front and side, on the screen (the drop shadow's soft fringe may come
// closer to an edge).
Box BoardOnScreen() {
    const Platform::Render::Camera* camera = Platform::Render::Camera::Main();
    Box box;
    for (Visualization::TileView* view : LevelController::Instance()->Tiles()) {
        const Visualization::TileView::Parts& parts = view->GetParts();
        for (const Platform::Render::SpriteRenderer* renderer : {parts.bone, parts.side}) {
            if (renderer == nullptr || !renderer->IsActiveAndEnabled()) {
                continue;
            }
            const Platform::Render::Bounds bounds = renderer->WorldBounds();
            for (const Vector3 corner : {bounds.Min(), bounds.Max()}) {
                const Vector3 point = camera->WorldToScreenPoint(corner);
                box.Add(point.x, point.y);
            }
        }
    }
    return box;
}

// The empty area the board should be centred in: the safe area, less the bars that stand across
// the board's middle lines. In portrait the top bar and the tab bar, in landscape the tab bar on
// the left and the top bar's column on the right; a bar that does not reach across the board's
// middle (a box in a corner) leaves that side open to the safe area's edge.
Box FreeArea(bool landscape, const Box& board) {
    const auto* hud = Tessaro::UI::UIManager::Instance().GetScreen<Tessaro::UI::UIHudScreen>();
    const Platform::Device::SafeRect safe = Platform::Device::SafeArea();
    const float middleX = (board.left + board.right) * 0.5f;
    const float middleY = (board.bottom + board.top) * 0.5f;
    Box free;
    free.left = static_cast<float>(safe.x);
    free.right = static_cast<float>(safe.x + safe.width);
    free.bottom = static_cast<float>(safe.y);
    free.top = static_cast<float>(safe.y + safe.height);
    for (const Platform::UI::RectTransform* rect :
         {&hud->TabBar()->Rect(), &hud->TopBar()->Rect()}) {
        const Box bar = OnScreen(*rect);
        if (landscape && bar.bottom <= middleY && middleY <= bar.top) {
            if (bar.right <= middleX) {
                free.left = std::max(free.left, bar.right);
            } else if (bar.left >= middleX) {
                free.right = std::min(free.right, bar.left);
            }
        } else if (!landscape && bar.left <= middleX && middleX <= bar.right) {
            if (bar.top <= middleY) {
                free.bottom = std::max(free.bottom, bar.top);
            } else if (bar.bottom >= middleY) {
                free.top = std::min(free.top, bar.bottom);
            }
        }
    }
    return free;
}

struct Level {
    int chapter;
    int level;
    const char* what;
};

class BoardFitTest : public ::testing::Test {
protected:
    void TearDown() override {
        _bridge.reset();
        _screen.reset();
        Platform::Device::Reset();
    }

    void Open(const char* device) {
        std::string error;
        ASSERT_TRUE(Platform::Device::SelectProfile(device, error)) << error;
        const auto size = Platform::Device::InitialWindowSize();
        _screen =
            std::make_unique<Platform::Testing::HeadlessScreen>(_runner, size.width, size.height);
        _bridge = std::make_unique<App::WindowBridge>();
        App::RegisterTemplatesAndScenes();
    }

    // Steps until the condition holds, at most `limit` frames.
    template <class Condition>
    bool StepUntil(Condition condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            _runner.Step();
        }
        return condition();
    }

    static bool Playing() {
        const GameController* game = GameController::Instance();
        return game != nullptr && game->State() == GameController::PlayingState &&
               LevelController::Instance() != nullptr &&
               !LevelController::Instance()->Tiles().empty();
    }

    // Waits for the board's entry and the camera's tweens to come to rest.
    void Settle() {
        StepUntil([] { return Platform::Tweening::Tweens::TotalPlaying() == 0; }, 300);
        _runner.Step(2);
    }

    // The board lies in the free area with at least `margin` pixels on each side, and as far
    // from the two bars (or edges) of each axis within `slack` pixels.
    void ExpectFittedAndCentred(bool landscape, const std::string& what) {
        SCOPED_TRACE(what);
        const Box board = BoardOnScreen();
        const Box free = FreeArea(landscape, board);
        const float shortSide = static_cast<float>(std::min(_screen->Width(), _screen->Height()));
        const float margin = 0.02f * shortSide;
        const float left = board.left - free.left;
        const float right = free.right - board.right;
        const float bottom = board.bottom - free.bottom;
        const float top = free.top - board.top;
        EXPECT_GE(left, margin);
        EXPECT_GE(right, margin);
        EXPECT_GE(bottom, margin);
        EXPECT_GE(top, margin);
        // The fit centres the tiles' middles; their sides and shadows reach a little further
        // to the left and below, and in portrait the tab bar stands a little lower than the
        // height the fit keeps clear for it.
        const float slack = 0.03f * shortSide;
        EXPECT_NEAR(left, right, slack) << "left " << left << ", right " << right;
        EXPECT_NEAR(bottom, top, slack) << "bottom " << bottom << ", top " << top;
    }

    // Each level is started in portrait, checked, turned to landscape and checked again.
    void PlayEveryLevelTurning(const char* device);

    Platform::Testing::HeadlessRunner _runner;
    std::unique_ptr<Platform::Testing::HeadlessScreen> _screen;
    std::unique_ptr<App::WindowBridge> _bridge;
};

// A small board held at the camera's least size, a tall one, a wide one and the largest.
const Level Levels[] = {
    {0, 0, "16 tiles"},
    {2, 9, "tall, 20 x 24 cells"},
    {8, 4, "wide, 32 x 8 cells"},
    {9, 12, "144 tiles, 34 x 18 cells"},
};

void BoardFitTest::PlayEveryLevelTurning(const char* device) {
    Open(device);
    for (const Level& level : Levels) {
        const std::string what = std::string(device) + ", level " + std::to_string(level.chapter) +
                                 ":" + std::to_string(level.level) + " (" + level.what + ")";
        Platform::Device::SetOrientation(Platform::Device::Orientation::Portrait);
        _runner.Step(2);
        std::string error;
        ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(level.chapter, level.level), error))
            << error;
        Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Game);
        _runner.Step(2);
        ASSERT_TRUE(StepUntil([] { return Playing() && App::SceneIsUncovered(); }, 1200)) << what;
        Settle();
        ExpectFittedAndCentred(false, what + ", portrait");

        Platform::Device::SetOrientation(Platform::Device::Orientation::LandscapeLeft);
        _runner.Step(2);
        Settle();
        ExpectFittedAndCentred(true, what + ", landscape");
    }
}

TEST_F(BoardFitTest, OnAPhoneTheBoardLiesInTheMiddleOfTheFreeAreaInBothOrientations) {
    PlayEveryLevelTurning("phone");
}

TEST_F(BoardFitTest, OnATabletTheBoardLiesInTheMiddleOfTheFreeAreaInBothOrientations) {
    PlayEveryLevelTurning("tablet");
}

}  // namespace
