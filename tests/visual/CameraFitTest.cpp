// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "progress/Settings.hpp"
#include "visual/VisualFixture.hpp"

namespace VisualTest {
namespace {

using Tessaro::UI::Orientation;

// These tests set bars and screen, call FitCamera, then read the camera. FitCamera's last two
// arguments are whether to animate and whether this is a first build, which fits even when
// automatic fitting is off.
class CameraFitTest : public BoardFixture {
protected:
    void Orient(Orientation orientation, int width, int height) {
        // The override makes the orientation independent of the window's shape, which is how
        // Unknown can be tested at 960 x 540.
        Core::Visualization::Links::SetOrientationOverride(orientation);
        screen.Resize(width, height);
        runner.Step(1);
    }

    Vector3 CameraPosition() const { return camera->GetGameObject().GetTransform().Position(); }
};

// Default margins of the tuning asset: portrait 0.95 at the sides and 1.0 above and below,
// landscape 1.0 and 1.05. Portrait bars: top 120 px, tab 100 px high. Landscape bars: top bar
// 100 px wide on the right, tab bar 80 px wide on the left.
TEST_F(CameraFitTest, SizeAndCentreFollowTheBoardTheBarsAndTheOrientation) {
    // The expected size is half the larger of two needs. In portrait s1 is the board's width plus
    // both side margins over the aspect ratio, and s2 its height plus margins over the share of
    // the screen the bars leave free. In landscape the bars reduce the width instead, so their
    // share divides s1.
    struct Case {
        const char* name;
        Orientation orientation;
        int width;
        int height;
        float left, right, top, bottom;
        float size;
        // The camera moves off the board's centre by half the difference of the bars. In portrait
        // (120 - 100) / 2 = 10 px, at 2 x size / 960 units per pixel, gives 20 / 960 x 10.5778 =
        // 0.22 upwards.
        Vector3 position;
    };
    const Case cases[] = {
        // s1 = (10 + 1.9) / 0.5625 = 21.156 beats s2 = 4 / (1 - 220/960) = 5.189.
        {"wide board in portrait",
         Orientation::Portrait,
         540,
         960,
         -5,
         5,
         1,
         -1,
         10.5778f,
         {0.0f, 20.0f / 960.0f * 10.5778f, -20.0f}},
        // s2 = 18 / (1 - 220/960) = 23.351 beats s1 = 3.9 / 0.5625 = 6.933.
        {"tall board in portrait",
         Orientation::Portrait,
         540,
         960,
         -1,
         1,
         8,
         -8,
         11.6757f,
         {0.0f, 20.0f / 960.0f * 11.6757f, -20.0f}},
        // s1 = 12 / (1 - 180/960) / 1.7778 = 8.3077 beats s2 = 6.1; half width 7.3846.
        {"landscape",
         Orientation::Landscape,
         960,
         540,
         -5,
         5,
         2,
         -2,
         4.15385f,
         {20.0f / 960.0f * 7.38462f, 0.0f, -20.0f}},
        {"unknown fits like landscape",
         Orientation::Unknown,
         960,
         540,
         -5,
         5,
         2,
         -2,
         4.15385f,
         {20.0f / 960.0f * 7.38462f, 0.0f, -20.0f}},
        {"off-centre board keeps its centre",
         Orientation::Landscape,
         960,
         540,
         1,
         11,
         6,
         2,
         4.15385f,
         {6.0f + 20.0f / 960.0f * 7.38462f, 4.0f, -20.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Orient(c.orientation, c.width, c.height);
        if (c.orientation == Orientation::Portrait) {
            hud.topBar = {540.0f, 120.0f};
            hud.tabBar = {540.0f, 100.0f};
        } else {
            // Landscape bars stand upright, so their widths, 100 + 80 = 180 px, are what the fit
            // subtracts.
            hud.topBar = {100.0f, 540.0f};
            hud.tabBar = {80.0f, 540.0f};
        }
        visual->FitCamera(c.left, c.right, c.top, c.bottom, false, true);
        // Despite its name, ActualHeight is an orthographic size, half the visible height: 10.5778
        // where s1 is 21.156. CameraHeight below is the full figure.
        EXPECT_NEAR(visual->ActualHeight(), c.size, 1e-3f);
        EXPECT_NEAR(camera->OrthographicSize(), c.size, 1e-3f);
        ExpectNear(CameraPosition(), c.position);
        EXPECT_NEAR(visual->CameraHeight(), 2.0f * c.size, 2e-3f);
        EXPECT_NEAR(visual->CameraWidth(),
                    2.0f * c.size * static_cast<float>(c.width) / static_cast<float>(c.height),
                    2e-3f);
    }
}

TEST_F(CameraFitTest, WithAutomaticFittingOffTheCameraIsOnlyRecentred) {
    visual->FitCamera(-5, 5, 1, -1, false, true);
    const float fitted = camera->OrthographicSize();
    Tessaro::Settings::SetIsAutoFitOn(false);
    // The new board is centred on x = (-1 + 3) / 2 = 1. The camera moves there, but its size must
    // stay exactly as it was, hence the comparison without tolerance.
    visual->FitCamera(-1, 3, 1, -1, false, false);
    EXPECT_EQ(camera->OrthographicSize(), fitted);
    EXPECT_NEAR(CameraPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(CameraPosition().z, -20.0f);
    // A first build ignores the setting.
    visual->FitCamera(-1, 3, 1, -1, false, true);
    // A board 4 units wide instead of 10 needs a smaller size, which shows that the fit really
    // ran.
    EXPECT_LT(camera->OrthographicSize(), fitted);
    Tessaro::Settings::SetIsAutoFitOn(true);
    visual->FitCamera(-5, 5, 1, -1, false, false);
    EXPECT_NEAR(camera->OrthographicSize(), fitted, 1e-4f);
}

TEST_F(CameraFitTest, TheCameraNeverZoomsInBelowTheOrientationsMinimum) {
    struct Case {
        Orientation orientation;
        int width;
        int height;
        float minimum;
    };
    // Unknown uses landscape's arithmetic, as shown above, but portrait's minimum of 4.
    for (const Case& c :
         {Case{Orientation::Portrait, 540, 960, 4.0f}, Case{Orientation::Landscape, 960, 540, 3.0f},
          Case{Orientation::Unknown, 960, 540, 4.0f}}) {
        SCOPED_TRACE(Tessaro::UI::ToString(c.orientation));
        Orient(c.orientation, c.width, c.height);
        // A one-tile board asks for less than any minimum: in portrait its width needs only (1 +
        // 1.9) / 0.5625 / 2 = 2.58.
        visual->FitCamera(-0.5f, 0.5f, 0.5f, -0.5f, false, true);
        EXPECT_EQ(camera->OrthographicSize(), c.minimum);
        // The fit's own figure is not raised.
        EXPECT_LT(visual->ActualHeight(), c.minimum);
        EXPECT_EQ(CameraPosition().z, -20.0f);
    }
}

TEST_F(CameraFitTest, BarsThatLeaveNoRoomKeepTheCameraSize) {
    visual->FitCamera(-5, 5, 1, -1, false, true);
    const float fitted = camera->OrthographicSize();
    struct Case {
        Orientation orientation;
        int width;
        int height;
        Vector2 topBar;
        Vector2 tabBar;
    };
    // In portrait the bars add up to 500 + 460 = 960 px, leaving nothing, so the free share that
    // divides the height is 0. In landscape 500 + 500 = 1000 px exceeds the 960 and the share
    // turns negative.
    for (const Case& c : {Case{Orientation::Portrait, 540, 960, {540, 500}, {540, 460}},
                          Case{Orientation::Landscape, 960, 540, {500, 540}, {500, 540}}}) {
        SCOPED_TRACE(Tessaro::UI::ToString(c.orientation));
        Orient(c.orientation, c.width, c.height);
        hud.topBar = c.topBar;
        hud.tabBar = c.tabBar;
        visual->FitCamera(-2, 2, 1, -1, false, true);
        EXPECT_EQ(camera->OrthographicSize(), fitted);
        const Vector3 position = CameraPosition();
        // Dividing by a zero share would give an infinite size, which must not leak into the
        // position either.
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y));
        EXPECT_EQ(position.z, -20.0f);
    }
}

TEST_F(CameraFitTest, AnimatedZoomAndPanReachTheFitInTheScaleDuration) {
    visual->FitCamera(-5, 5, 1, -1, false, true);
    const float start = camera->OrthographicSize();
    visual->FitCamera(-8, 8, 1, -1, true, true);
    // ActualHeight gives the goal as soon as FitCamera returns, while the camera itself has not
    // moved before the first frame.
    const float target = visual->ActualHeight();
    // Without a goal above the start, the checks for a size in between could not hold.
    ASSERT_GT(target, start);
    EXPECT_EQ(camera->OrthographicSize(), start);
    // Six frames, 0.1 s, land inside the animation.
    runner.Step(6);
    EXPECT_GT(camera->OrthographicSize(), start);
    EXPECT_LT(camera->OrthographicSize(), target);
    StepSeconds(0.4f, 1);
    EXPECT_NEAR(camera->OrthographicSize(), target, 1e-4f);
    EXPECT_TRUE(visual->CameraScaleSequence().IsComplete());

    // A new zoom replaces the running one without finishing it.
    visual->ScaleCamera(20.0f, true);
    runner.Step(3);
    visual->ScaleCamera(6.0f, true);
    // Read before another frame runs: had the second call completed the first zoom, the size would
    // already be 20.
    const float between = camera->OrthographicSize();
    EXPECT_GT(between, target);
    EXPECT_LT(between, 20.0f);
    StepSeconds(0.4f, 1);
    EXPECT_NEAR(camera->OrthographicSize(), 6.0f, 1e-4f);

    visual->MoveCamera({3, 2, -20}, true);
    runner.Step(2);
    // The earlier fits were centred on x = 0, so a value strictly between 0 and 3 means the pan is
    // under way.
    EXPECT_GT(CameraPosition().x, 0.0f);
    EXPECT_LT(CameraPosition().x, 3.0f);
    StepSeconds(0.4f, 1);
    ExpectNear(CameraPosition(), {3, 2, -20});
}

}  // namespace
}  // namespace VisualTest
