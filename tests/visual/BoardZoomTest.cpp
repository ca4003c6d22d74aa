// The zoom's arithmetic over a fitted view: bounded from the fit to the most, the board never
// lost off the free area, the point under a zoom staying put, a new fit keeping the zoom.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "visual/BoardZoom.hpp"

namespace {

using Core::Visualization::BoardZoom;
using Core::Visualization::CameraView;
using Core::Visualization::ViewFrame;
using Core::Visualization::WorldRect;
using Platform::Vector2;

// A 540 x 960 picture with a 100 px bar at the top and 150 px at the bottom; the fit shows the
// board (8 x 4 units, with margins) whole across the free area's width.
ViewFrame Frame() {
    return {540.0f, 960.0f, 0.0f, 0.0f, 150.0f, 100.0f};
}
const WorldRect Board{-4.0f, 4.0f, -2.0f, 2.0f};

BoardZoom Fitted() {
    BoardZoom zoom;
    const ViewFrame frame = Frame();
    // Half the height in units, with 8 units across the 540 free pixels.
    const float size = 8.0f / frame.FreeWidth() * frame.height * 0.5f;
    // The free area's middle on the board's middle.
    const float up = (frame.top - frame.bottom) * 0.5f * frame.UnitsPerPixel(size);
    zoom.SetHome({size, {0.0f, up}}, frame, Board);
    return zoom;
}

Vector2 ScreenOf(const ViewFrame& frame, const CameraView& view, Vector2 world) {
    return (world - view.position) / frame.UnitsPerPixel(view.size) +
           Vector2(frame.width, frame.height) * 0.5f;
}

// Whatever the gestures, the view keeps the board over the free area: wider than it, the board
// covers the free area's width; narrower (its height here), the board stays inside it.
void ExpectBoardKept(const BoardZoom& zoom) {
    const WorldRect area = zoom.Frame().FreeArea(zoom.View());
    const float slack = 1e-3f;
    if (area.Width() <= Board.Width()) {
        EXPECT_GE(area.left, Board.left - slack);
        EXPECT_LE(area.right, Board.right + slack);
    }
    if (area.Height() >= Board.Height()) {
        EXPECT_LE(area.bottom, Board.bottom + slack);
        EXPECT_GE(area.top, Board.top - slack);
    }
    EXPECT_GE(zoom.Factor(), 1.0f);
    EXPECT_LE(zoom.Factor(), zoom.MaxFactor());
}

TEST(BoardZoom, TheFactorStaysBetweenTheFitAndTheMost) {
    struct Case {
        float scale;
        float factor;
    };
    const Case cases[] = {{1.5f, 1.5f},         {0.5f, 1.0f},
                          {10.0f, 3.0f},        {0.0f, 1.0f},
                          {-2.0f, 1.0f},        {std::numeric_limits<float>::infinity(), 1.0f},
                          {std::nanf(""), 1.0f}};
    for (const Case& c : cases) {
        BoardZoom zoom = Fitted();
        zoom.ZoomAbout({270.0f, 500.0f}, c.scale, zoom.View());
        EXPECT_FLOAT_EQ(zoom.Factor(), c.factor) << "scale " << c.scale;
        EXPECT_EQ(zoom.Zoomed(), c.factor > 1.0f);
        ExpectBoardKept(zoom);
    }
    BoardZoom zoom = Fitted();
    zoom.ZoomAbout({270.0f, 500.0f}, 2.0f, zoom.View());
    zoom.ZoomAbout({270.0f, 500.0f}, 0.5f, zoom.View());
    EXPECT_EQ(zoom.View(), zoom.Home()) << "zoomed back out, the view is the fit's exactly";
}

TEST(BoardZoom, ThePointUnderAZoomStaysUnderItWithinTheBounds) {
    BoardZoom zoom = Fitted();
    const ViewFrame frame = Frame();
    const Vector2 screen{200.0f, 520.0f};
    const Vector2 world = frame.WorldPoint(zoom.View(), screen);
    zoom.ZoomAbout(screen, 2.0f, zoom.View());
    const Vector2 now = ScreenOf(frame, zoom.View(), world);
    EXPECT_NEAR(now.x, screen.x, 0.01f);
    EXPECT_NEAR(now.y, screen.y, 0.01f);
    // About a point off the board's corner, the bounds keep the board in view instead.
    BoardZoom corner = Fitted();
    corner.ZoomAbout({0.0f, 960.0f}, 3.0f, corner.View());
    ExpectBoardKept(corner);
}

TEST(BoardZoom, APanFollowsThePointerUntilTheBoardsEdge) {
    BoardZoom zoom = Fitted();
    zoom.ZoomAbout({270.0f, 505.0f}, 2.0f, zoom.View());
    const CameraView before = zoom.View();
    zoom.PanBy({20.0f, 0.0f}, zoom.View());
    EXPECT_NEAR(zoom.View().position.x,
                before.position.x - 20.0f * Frame().UnitsPerPixel(before.size), 1e-4f);
    for (const Vector2 pixels :
         {Vector2{1e5f, 0.0f}, Vector2{-1e5f, 0.0f}, Vector2{0.0f, 1e5f}, Vector2{0.0f, -1e5f}}) {
        zoom.PanBy(pixels, zoom.View());
        ExpectBoardKept(zoom);
        EXPECT_FLOAT_EQ(zoom.Factor(), 2.0f);
    }
}

TEST(BoardZoom, ANewFitKeepsTheFactorAndRevealShowsARectangle) {
    BoardZoom zoom = Fitted();
    zoom.ZoomAbout({270.0f, 505.0f}, 2.5f, zoom.View());
    // The window turned: a new home and picture, the same factor over it.
    const ViewFrame wide{960.0f, 540.0f, 0.0f, 100.0f, 60.0f, 0.0f};
    zoom.SetHome({3.0f, {0.5f, 0.0f}}, wide, Board);
    EXPECT_FLOAT_EQ(zoom.Factor(), 2.5f);
    EXPECT_FLOAT_EQ(zoom.View().size, 3.0f / 2.5f);
    ExpectBoardKept(zoom);
    // A pair at the board's far corner is brought into view, zooming out only as it must.
    const WorldRect pair{3.0f, 4.0f, -2.0f, -1.0f};
    EXPECT_FALSE(zoom.Shows(pair));
    EXPECT_TRUE(zoom.Reveal(pair));
    EXPECT_TRUE(zoom.Shows(pair));
    EXPECT_FLOAT_EQ(zoom.Factor(), 2.5f);
    EXPECT_FALSE(zoom.Reveal(pair)) << "shown already, nothing moves";
}

}  // namespace
