// SPDX-License-Identifier: MIT
#include "UiFixture.hpp"

namespace UiTest {
namespace {

// Checks how anchors, pivot, position and size delta turn into rectangles in canvas coordinates,
// and how the canvas derives its scale factor from the display size. Most tests build a rectangle
// with MakeRect, change it through one setter and compare CanvasRect with numbers worked out by
// hand through ExpectRect. Coordinates have y up with the origin at the canvas's lower-left
// corner, and the fixture's scale of 1 makes a unit a pixel until the last test changes it.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 position;
    Vector2 sizeDelta;
    Rect expected;  // in the 200 x 200 canvas
};

// Compares within a thousandth of a unit, as the values come from float arithmetic, and adds the
// case's name to any failure.
void ExpectRect(const Rect& actual, const Rect& expected, const char* name) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << name;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << name;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << name;
}

// The size is the span between the anchors plus the size delta, and the position offsets the pivot
// from its reference point between the anchors. For "moved from the centre" the pivot goes to 100
// + 10, 100 - 20 = 110, 80; taking off half of 50 x 20 gives the corner 85, 70. For "stretched and
// shrunk" the size is 200 - 20 by 200 - 40.
TEST_F(UiTest, AnchorsPivotAndSizePlaceRectangles) {
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {75, 90, 50, 20}},
        {"moved from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {50, 20},
         {85, 70, 50, 20}},
        {"lower-left anchor, upper-right pivot",
         {0, 0},
         {0, 0},
         {1, 1},
         {50, 50},
         {20, 10},
         {30, 40, 20, 10}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 200, 200}},
        {"stretched and shrunk",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 180, 160}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {0, 170, 200, 30}},
        // A screen anchored to the right side with its pivot on its left edge: at anchored x 0
        // it lies just beyond the canvas.
        {"beyond the right side", {1, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {200, 0}, {200, 0, 200, 200}},
        {"half the parent", {0.25f, 0.5f}, {0.75f, 1}, {0, 0}, {0, 0}, {0, 0}, {50, 100, 100, 100}},
    };
    for (const PlacementCase& c : cases) {
        RectTransform* rect =
            MakeRect(Root(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        ExpectRect(rect->CanvasRect(), c.expected, c.name);
    }
}

TEST_F(UiTest, ChildrenFollowTheParentRectangleAndItsScale) {
    RectTransform* parent = MakeRect(Root(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {80, 40});
    RectTransform* child = MakeRect(*parent, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10});
    // The parent covers 60..140 by 80..120. The child's upper-right corner lies 5 inside the
    // parent's, at 135, 115, so its lower-left one is at 125, 105.
    ExpectRect(child->CanvasRect(), {125, 105, 10, 10}, "child at the parent's corner");
    ExpectRect(child->ParentRect(), {-40, -20, 80, 40}, "parent rect in its local space");

    // The parent scaled by 2 about its pivot (its centre, at 100, 100).
    parent->SetLocalScale({2, 2, 1});
    ExpectRect(parent->CanvasRect(), {20, 60, 160, 80}, "scaled parent");
    // Offset and size both double: the parent's corner is now at 180, 140, the child's at 170,
    // 130, and its size is 20 x 20.
    ExpectRect(child->CanvasRect(), {150, 110, 20, 20}, "child of the scaled parent");
}

// The off-centre pivot matters: moving one corner changes the size, so the anchored position has
// to change with it or the opposite corner would shift.
TEST_F(UiTest, CornerOffsetsMoveOneCornerOnly) {
    RectTransform* rect = MakeRect(Root(), {0, 0}, {1, 1}, {0.3f, 0.7f}, {0, 0}, {0, 0});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    ExpectRect(rect->CanvasRect(), {10, 20, 160, 140}, "offsets");
    EXPECT_NEAR(rect->OffsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rect->OffsetMin().y, 20, 1e-4f);
    EXPECT_NEAR(rect->OffsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(rect->OffsetMax().y, -40, 1e-4f);
    rect->SetOffsetMin({0, 0});
    ExpectRect(rect->CanvasRect(), {0, 0, 170, 160}, "lower-left moved back");
}

TEST_F(UiTest, SizeKeepingAnchorsAndAttachingToAParentEdge) {
    RectTransform* rect = MakeRect(Root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, 120);
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, 50);
    // The anchors span 200, so a width of 120 is stored as 120 - 200 = -80.
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, -80);
    ExpectRect(rect->CanvasRect(), {40, 75, 120, 50}, "sized keeping stretched anchors");

    struct EdgeCase {
        const char* name;
        Edge edge;
        Vector2 pivot;
        // Distance from the parent's edge inwards; a negative one puts the rectangle outside. With
        // the right edge, inset 10 and size 50, x is 200 - 10 - 50 = 140, whatever the pivot.
        float inset;
        float size;
        Rect expected;
    };
    const EdgeCase cases[] = {
        {"left inset", Edge::Left, {0.5f, 0.5f}, 10, 50, {10, 75, 50, 50}},
        {"right inset", Edge::Right, {0.2f, 0.5f}, 10, 50, {140, 75, 50, 50}},
        {"top inset", Edge::Top, {0.5f, 0.5f}, 5, 30, {40, 165, 120, 30}},
        {"bottom inset", Edge::Bottom, {0.5f, 0}, 0, 200, {40, 0, 120, 200}},
        {"outside the right side", Edge::Right, {1, 0.5f}, -200, 200, {200, 75, 200, 50}},
        {"outside the bottom", Edge::Bottom, {0.5f, 0}, -200, 200, {40, -200, 120, 200}},
    };
    // Each case starts from a 120 x 50 rectangle centred on stretched anchors.
    for (const EdgeCase& c : cases) {
        RectTransform* edged = MakeRect(Root(), {0, 0}, {1, 1}, c.pivot, {0, 0}, {-80, -150});
        edged->SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
        ExpectRect(edged->CanvasRect(), c.expected, c.name);
        if (c.edge == Edge::Right && c.inset < 0) {
            // A screen sliding in from the right sits, closed, at anchored x = its width.
            EXPECT_FLOAT_EQ(edged->AnchoredPosition().x, 200);
        }
    }
}

TEST_F(UiTest, ScaleFactorFollowsTheReferenceAndRoundsDown) {
    _canvas->SetConstantScaleFactor(2.6789f);
    EXPECT_FLOAT_EQ(_canvas->ScaleFactor(), 2.67f);
    _canvas->SetConstantScaleFactor(0.999f);
    EXPECT_FLOAT_EQ(_canvas->ScaleFactor(), 0.99f);

    // A constant factor of 0 hands the scale back to the reference resolution.
    _canvas->SetConstantScaleFactor(0);
    Render::Display::Resize(540, 960);
    _canvas->SetReferenceResolution({1080, 1920});
    _canvas->SetMatchWidthOrHeight(0.5f);
    EXPECT_FLOAT_EQ(_canvas->RawScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(_canvas->Size().x, 1080);
    EXPECT_FLOAT_EQ(_canvas->Size().y, 1920);

    // A wider window: width alone scales up, height alone keeps 0.5, halfway is between.
    Render::Display::Resize(1080, 960);
    _canvas->SetMatchWidthOrHeight(0);
    EXPECT_FLOAT_EQ(_canvas->RawScaleFactor(), 1.0f);
    _canvas->SetMatchWidthOrHeight(1);
    EXPECT_FLOAT_EQ(_canvas->RawScaleFactor(), 0.5f);
    _canvas->SetMatchWidthOrHeight(0.5f);
    // The width ratio is 1 and the height ratio 0.5. Halfway is their geometric mean, the square
    // root of 0.5, and not the average 0.75.
    EXPECT_NEAR(_canvas->RawScaleFactor(), 0.70710678f, 1e-5f);
    EXPECT_FLOAT_EQ(_canvas->ScaleFactor(), 0.70f);
    // The root rectangle covers the canvas.
    const Rect root = AsRect(Root())->CanvasRect();
    // The size is divided by the raw factor, not the rounded one: 1080 / 0.7071 is about 1527,
    // while 1080 / 0.70 would be about 1543.
    EXPECT_NEAR(root.width, 1080 / 0.70710678f, 1e-2f);
    EXPECT_NEAR(root.height, 960 / 0.70710678f, 1e-2f);
}

}  // namespace
}  // namespace UiTest
