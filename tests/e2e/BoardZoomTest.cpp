// The player's zoom, as the program runs it through scripts: the wheel, a pinch of two fingers
// and Ctrl + plus / minus / 0 zoom the board from the fit up to three times it; a drag (two
// fingers on a touch screen) pans the zoomed board; taps on a zoomed board hit the tile drawn
// under them, and the press that pans or pinches taps nothing. The board is
// tests/fixtures/layouts/columns_of_pairs.json: two rows of ten tiles, each column a pair.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "Session.hpp"
#include "app/GameScene.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/runtime/Runtime.hpp"
#include "support/Fixtures.hpp"
#include "visual/BaseVisualizationController.hpp"
#include "visual/TileView.hpp"

namespace SessionTest {
namespace {

using Visualization::TileView;

const Platform::Render::Camera& BoardCamera() {
    return *Core::Visualization::BaseVisualizationController::Instance()->Camera();
}

// The tile's middle on the screen, in script pixels (from the top left).
Platform::Vector2 ScriptPoint(const TileView& tile) {
    const Platform::Vector3 at = BoardCamera().WorldToScreenPoint(tile.OriginPosition());
    return {at.x, static_cast<float>(Platform::Render::Display::PixelHeight()) - at.y};
}

std::string Point(Platform::Vector2 at) {
    std::ostringstream text;
    text << at.x << ' ' << at.y;
    return text.str();
}

class BoardZoom : public Session {
protected:
    void Play(bool autoFit = false, const std::string& device = "phone") {
        Start(device, "Game");
        Tessaro::Settings::SetIsAutoFitOn(autoFit);
        std::string error;
        ASSERT_TRUE(App::StartGame(
            App::GameStart::OfLayout(TestSupport::FixturePath("layouts/columns_of_pairs.json")),
            error))
            << error;
        ASSERT_TRUE(Run("wait-playing\nwait 1\nexpect-zoom 1")) << Errors();
        level = Core::LevelController::Instance();
        for (TileView* view : level->Tiles()) {
            const Staff::CoordsInt at = view->TileDescription.Coords;
            if (at.y == 0 && at.x == 0) {
                left = view;
            } else if (at.y == 0 && at.x == 18) {
                right = view;
            } else if (at.y != 0 && at.x == 0) {
                below = view;
            }
        }
        ASSERT_TRUE(left != nullptr && right != nullptr && below != nullptr);
        fit = BoardCamera().OrthographicSize();
    }

    // A tap on the tile where it is drawn now selects it (a free end tile of the top row).
    void ExpectTapSelects(TileView* tile) {
        level->UnselectSelectedTileView();
        ASSERT_TRUE(Run("tap " + Point(ScriptPoint(*tile)))) << Errors();
        EXPECT_EQ(level->SelectedTileView(), tile);
    }

    // The tile stays where it was drawn, within a pixel.
    static void ExpectAt(const TileView& tile, Platform::Vector2 was) {
        const Platform::Vector2 now = ScriptPoint(tile);
        EXPECT_NEAR(now.x, was.x, 1.0f);
        EXPECT_NEAR(now.y, was.y, 1.0f);
    }

    Core::LevelController* level = nullptr;
    TileView* left = nullptr;
    TileView* right = nullptr;
    // The tile under `left` in the other row.
    TileView* below = nullptr;
    float fit = 0.0f;
};

// Zoomed about the pointer, the point under it stays; a drag pans the board with the pointer;
// back at the fit the camera is where it was.
TEST_F(BoardZoom, TheWheelZoomsAboutThePointerAndADragPansTheZoomedBoard) {
    ASSERT_NO_FATAL_FAILURE(Play());
    const Platform::Vector3 home = BoardCamera().GetTransform().Position();
    const Platform::Vector2 at = ScriptPoint(*left);
    ASSERT_TRUE(Run("wheel " + Point(at) + " 2\nwait 0.5\nexpect-zoom 1.5625")) << Errors();
    ExpectAt(*left, at);
    ExpectTapSelects(below);
    ExpectTapSelects(left);
    // The drag starts on a free tile and pans: it selects nothing, and the tile follows it.
    level->UnselectSelectedTileView();
    const Platform::Vector2 to = at + Platform::Vector2{-60, 40};
    ASSERT_TRUE(Run("drag " + Point(at) + " " + Point(to))) << Errors();
    EXPECT_EQ(level->SelectedTileView(), nullptr);
    ExpectAt(*left, to);
    ExpectTapSelects(left);
    // At most three times the fit, however far it is turned.
    ASSERT_TRUE(Run("wheel " + Point(to) + " 20\nwait 0.5\nexpect-zoom 3")) << Errors();
    ExpectTapSelects(below);
    ASSERT_TRUE(Run("wheel " + Point(to) + " -30\nwait 0.5\nexpect-zoom 1")) << Errors();
    EXPECT_EQ(BoardCamera().GetTransform().Position(), home);
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize(), fit);
    ExpectTapSelects(right);
}

// Two fingers spread apart zoom by their spread's growth about their middle; moved together
// they pan; closed again they zoom back to the fit. Neither finger taps a tile.
TEST_F(BoardZoom, APinchZoomsAndPansAndNeitherFingerTaps) {
    ASSERT_NO_FATAL_FAILURE(Play());
    const Platform::Vector2 at = ScriptPoint(*left);
    // The first finger lands on the free end tile, but the pinch is no tap.
    const Platform::Vector2 pinch = at + Platform::Vector2{50, 0};
    ASSERT_TRUE(Run("pinch " + Point(pinch) + " " + Point(pinch) + " 100 200\nexpect-zoom 2"))
        << Errors();
    EXPECT_EQ(level->SelectedTileView(), nullptr);
    ExpectAt(*left, at + (at - pinch));
    ExpectTapSelects(left);
    level->UnselectSelectedTileView();
    const Platform::Vector2 before = ScriptPoint(*left);
    ASSERT_TRUE(Run("pinch " + Point(pinch) + " " + Point(pinch + Platform::Vector2{30, -20}) +
                    " 200 200\nexpect-zoom 2"))
        << Errors();
    EXPECT_EQ(level->SelectedTileView(), nullptr);
    ExpectAt(*left, before + Platform::Vector2{30, -20});
    ExpectTapSelects(below);
    ASSERT_TRUE(Run("pinch " + Point(pinch) + " " + Point(pinch) + " 300 50\nexpect-zoom 1"))
        << Errors();
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize(), fit);
    ExpectTapSelects(right);
}

TEST_F(BoardZoom, CtrlWithPlusMinusAndZeroZoomsAndPlainKeysDoNot) {
    ASSERT_NO_FATAL_FAILURE(Play(false, "desktop"));
    ASSERT_TRUE(Run("key =\nkey -\nwait 0.5\nexpect-zoom 1")) << Errors();
    ASSERT_TRUE(Run("key Ctrl+=\nkey Ctrl++\nwait 0.5\nexpect-zoom 1.5625")) << Errors();
    ASSERT_TRUE(Run("key Ctrl+-\nwait 0.5\nexpect-zoom 1.25")) << Errors();
    // In the pause dialog the keys (and the wheel) are the dialog's.
    ASSERT_TRUE(
        Run("key Escape\nwait-screen UIPauseScreen\nkey Ctrl+0\nwheel 400 300 3\n"
            "wait 0.5\nexpect-zoom 1.25\nkey Escape\nwait 0.5"))
        << Errors();
    ASSERT_TRUE(Run("key Ctrl+0\nwait 0.5\nexpect-zoom 1")) << Errors();
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize(), fit);
}

// With automatic fitting on, pairs taken leave a zoomed board as the player sees it; zoomed
// back to the fit, the fit follows the board again.
TEST_F(BoardZoom, AutomaticFittingLeavesAZoomedBoardAlone) {
    ASSERT_NO_FATAL_FAILURE(Play(true));
    const Platform::Vector2 at = ScriptPoint(*left);
    ASSERT_TRUE(Run("wheel " + Point(at) + " 1\nwait 0.5\nexpect-zoom 1.25")) << Errors();
    const float zoomed = BoardCamera().OrthographicSize();
    const Platform::Vector3 position = BoardCamera().GetTransform().Position();
    // Two columns off the end: at the fit the camera would zoom in on the eight left.
    ASSERT_TRUE(Run("autoplay 2\nwait 1.5")) << Errors();
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize(), zoomed);
    EXPECT_EQ(BoardCamera().GetTransform().Position(), position);
    ASSERT_TRUE(Run("wheel " + Point(at) + " -1\nwait 0.5\nautoplay 1\nwait 1.5")) << Errors();
    EXPECT_LT(BoardCamera().OrthographicSize(), fit * 0.9f);
}

// While a press is held on the board the camera's own moves wait: the board stays where the
// finger went down, and follows the fit once it is lifted.
TEST_F(BoardZoom, TheFitWaitsForAPressHeldOnTheBoard) {
    ASSERT_NO_FATAL_FAILURE(Play(true));
    const Platform::Vector2 empty{5.0f, ScriptPoint(*left).y};
    const float height = static_cast<float>(Platform::Render::Display::PixelHeight());
    Platform::Input::InjectPointerDown({empty.x, height - empty.y});
    ASSERT_TRUE(Run("wait 0.1")) << Errors();
    // Both end columns taken (by the play logic: the bot would lift the finger to tap): the fit
    // would zoom in on the eight left.
    TileView* rightBelow = nullptr;
    for (TileView* view : level->Tiles()) {
        if (view->TileDescription.Coords.y != 0 && view->TileDescription.Coords.x == 18) {
            rightBelow = view;
        }
    }
    ASSERT_NE(rightBelow, nullptr);
    for (TileView* tile : {left, below, right, rightBelow}) {
        level->SelectTileView(*tile);
    }
    ASSERT_TRUE(Run("wait 1.5")) << Errors();
    ASSERT_EQ(level->Tiles().size(), 16u);
    EXPECT_FLOAT_EQ(BoardCamera().OrthographicSize(), fit);
    Platform::Input::InjectPointerUp({empty.x, height - empty.y});
    ASSERT_TRUE(Run("wait 1")) << Errors();
    EXPECT_LT(BoardCamera().OrthographicSize(), fit * 0.9f);
}

// Bad pinch and expect-zoom lines are refused before anything runs, naming what is wrong.
TEST_F(BoardZoom, BadPinchAndZoomLinesAreRefused) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"pinch 1 2 3 4 5", "expected \"pinch X1 Y1 X2 Y2 SPREAD1 SPREAD2 [FRAMES]\""},
        {"pinch 1 2 3 x 5 6", "pinch needs four pixel coordinates, not \"x\""},
        {"pinch 1 2 3 4 0 6", "pinch needs two spreads of the fingers in pixels (above 0)"},
        {"pinch 1 2 3 4 5 6 0", "pinch needs a number of frames (1 or more), not \"0\""},
        {"expect-zoom 0.5", "expect-zoom needs a factor of the fit (1 or more), not \"0.5\""},
        {"key Ctrl+Nothing", "no key named \"Ctrl+Nothing\""},
    };
    for (const Case& c : cases) {
        std::vector<App::ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(App::ParseScript(c.line, commands, error)) << c.line;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << ": " << error;
    }
}

}  // namespace
}  // namespace SessionTest
