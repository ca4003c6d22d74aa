// SPDX-License-Identifier: MIT
#include "RenderFixture.hpp"
#include "platform/render/Draw.hpp"

namespace RenderTest {
namespace {

using DrawTest = RenderTest;
using namespace Platform::Render::Draw;

// A 30 x 30 panel with 10-pixel borders: red corners, green edges, blue centre.
std::shared_ptr<Sprite> Panel() {
    // The order of the fills matters: green covers the whole surface, then the corners and the
    // centre are painted over it, and what stays green is the four edges.
    SDL_Surface* surface = MakeSurface(30, 30, Green);
    for (int x : {0, 20}) {
        for (int y : {0, 20}) {
            FillArea(surface, {x, y, 10, 10}, Red);
        }
    }
    FillArea(surface, {10, 10, 10, 10}, Blue);
    auto sprite = Sprite::FromTexture(Texture::FromSurface(surface));
    sprite->border = {10, 10, 10, 10};
    return sprite;
}

// Runs the callback in a black frame of its own, with no camera or scene involved, so the captured
// pixels come from that drawing alone. Anything drawn must go through the callback, since it has
// to fall between BeginFrame and EndFrame.
std::unique_ptr<Frame> DrawOne(const std::function<void()>& draw) {
    Display::BeginFrame(Colors::Black());
    draw();
    Display::EndFrame();
    auto frame = std::make_unique<Frame>();
    frame->surface = Display::Capture();
    return frame;
}

TEST_F(DrawTest, NineSliceKeepsCornersUnscaledAndStretchesTheRest) {
    auto panel = Panel();
    auto frame = DrawOne([&] {
        // The target spans x 20 to 139 and y 20 to 79. With 10 pixels taken on each side, the
        // centre is left with x 30 to 129 and y 30 to 69.
        SpriteRect(*panel, {20, 20, 120, 60}, {.mode = SpriteMode::Sliced});
    });
    // Corners stay 10 x 10.
    EXPECT_TRUE(Near(frame->At(20, 20), RedPx));
    // The last pixel of the top left corner. The next two checks step just past it to the right
    // and downwards, so a corner that is one pixel too large fails.
    EXPECT_TRUE(Near(frame->At(29, 29), RedPx));
    EXPECT_TRUE(Near(frame->At(30, 25), GreenPx));
    EXPECT_TRUE(Near(frame->At(25, 30), GreenPx));
    EXPECT_TRUE(Near(frame->At(139, 79), RedPx));
    EXPECT_TRUE(Near(frame->At(130, 70), RedPx));
    EXPECT_TRUE(Near(frame->At(129, 75), GreenPx));
    // Edges and centre stretch.
    EXPECT_TRUE(Near(frame->At(80, 25), GreenPx));
    EXPECT_TRUE(Near(frame->At(25, 50), GreenPx));
    EXPECT_TRUE(Near(frame->At(31, 31), BluePx));
    EXPECT_TRUE(Near(frame->At(128, 68), BluePx));
    // One pixel outside the target on the left, and on the next line one past its bottom right,
    // must stay untouched.
    EXPECT_TRUE(Near(frame->At(19, 20), BlackPx));
    EXPECT_TRUE(Near(frame->At(140, 80), BlackPx));

    // Simple mode stretches the whole sprite instead: the corner grows to 40 x 20.
    auto simple = DrawOne([&] { SpriteRect(*panel, {20, 20, 120, 60}); });
    // The sprite is scaled by 4 across and 2 down, so its red corner reaches x 59 and y 39. In
    // sliced mode this same point would be in the blue centre.
    EXPECT_TRUE(Near(simple->At(50, 30), RedPx));
}

TEST_F(DrawTest, NineSliceBordersScaleAndShrinkToFitSmallRects) {
    auto panel = Panel();
    auto scaled = DrawOne([&] {
        SpriteRect(*panel, {0, 0, 100, 100}, {.mode = SpriteMode::Sliced, .borderScale = 2.0f});
    });
    // A scale of 2 turns the 10-pixel borders into 20, so the corner ends at pixel 19 and the top
    // edge starts at 20.
    EXPECT_TRUE(Near(scaled->At(19, 19), RedPx));
    EXPECT_TRUE(Near(scaled->At(21, 10), GreenPx));
    // 10 x 10 target: the 20 pixels of borders shrink to 5 each, no centre.
    auto small = DrawOne([&] { SpriteRect(*panel, {0, 0, 10, 10}, {.mode = SpriteMode::Sliced}); });
    // The points (4, 4) and (5, 5) belong to opposite corners that meet in the middle, so no strip
    // of edge or centre may remain between them.
    for (auto [x, y] : {std::pair{0, 0}, {4, 4}, {5, 5}, {9, 9}, {9, 0}}) {
        EXPECT_TRUE(Near(small->At(x, y), RedPx)) << x << "," << y;
    }
    EXPECT_TRUE(Near(small->At(10, 10), BlackPx));
}

TEST_F(DrawTest, FillsShowTheRightPartOfTheSprite) {
    // A sprite of one colour leaves only the shape of the fill to be checked, not which part of
    // the image is shown.
    auto sprite = SolidSprite(10, 10, Red);
    struct Case {
        const char* name;
        SpriteStyle style;
        std::vector<std::pair<int, int>> filled;
        std::vector<std::pair<int, int>> empty;
    };
    const std::vector<Case> cases = {
        {"horizontal from the left",
         {.fill = FillMethod::Horizontal, .fillOrigin = FillOrigin::Left, .fillAmount = 0.25f},
         {{5, 50}, {24, 90}},
         {{26, 50}, {90, 50}}},
        {"horizontal from the right",
         {.fill = FillMethod::Horizontal, .fillOrigin = FillOrigin::Right, .fillAmount = 0.5f},
         {{51, 10}, {95, 90}},
         {{48, 10}, {5, 50}}},
        {"vertical from the bottom",
         {.fill = FillMethod::Vertical, .fillOrigin = FillOrigin::Bottom, .fillAmount = 0.3f},
         {{50, 95}, {10, 71}},
         {{50, 68}, {50, 10}}},
        {"vertical from the top",
         {.fill = FillMethod::Vertical, .fillOrigin = FillOrigin::Top, .fillAmount = 0.3f},
         {{50, 5}, {10, 28}},
         {{50, 32}, {50, 90}}},
        {"radial quarter clockwise from the top",
         {.fill = FillMethod::Radial360, .fillOrigin = FillOrigin::Top, .fillAmount = 0.25f},
         {{60, 40}, {90, 10}, {90, 45}, {55, 5}},
         {{40, 40}, {60, 60}, {40, 60}}},
        {"radial three quarters counter-clockwise from the bottom",
         {.fill = FillMethod::Radial360,
          .fillOrigin = FillOrigin::Bottom,
          .fillAmount = 0.75f,
          .fillClockwise = false},
         {{70, 70}, {70, 30}, {30, 30}},
         {{30, 70}, {10, 90}}},
        {"nothing", {.fill = FillMethod::Horizontal, .fillAmount = 0.0f}, {}, {{50, 50}}},
    };
    for (const Case& c : cases) {
        // The target is 100 x 100, so amounts read as pixels: 0.25 from the left cuts at x = 25,
        // and 0.3 from the bottom cuts at y = 70. The points keep a little away from the cuts. A
        // clockwise quarter from the top is the upper right quadrant; three quarters
        // counter-clockwise from the bottom leave out the lower left one.
        auto frame = DrawOne([&] { SpriteRect(*sprite, {0, 0, 100, 100}, c.style); });
        for (auto [x, y] : c.filled) {
            EXPECT_TRUE(Near(frame->At(x, y), RedPx)) << c.name << " at " << x << "," << y;
        }
        // For an amount of 0 the list of filled points is empty and this loop does the whole
        // check.
        for (auto [x, y] : c.empty) {
            EXPECT_TRUE(Near(frame->At(x, y), BlackPx)) << c.name << " at " << x << "," << y;
        }
    }
}

TEST_F(DrawTest, SlicedSpritesFillByCuttingTheSlices) {
    auto panel = Panel();
    auto frame = DrawOne([&] {
        // The slices are laid out for the full width of 100 and then cut at x = 50. If the panel
        // were fitted into the 50 visible pixels instead, its right border would start at x = 40
        // and the point (45, 20) would be green, not blue.
        SpriteRect(
            *panel, {0, 0, 100, 40},
            {.mode = SpriteMode::Sliced, .fill = FillMethod::Horizontal, .fillAmount = 0.5f});
    });
    EXPECT_TRUE(Near(frame->At(5, 5), RedPx));     // left corner kept
    EXPECT_TRUE(Near(frame->At(45, 20), BluePx));  // centre up to the cut
    EXPECT_TRUE(Near(frame->At(55, 20), BlackPx));
    EXPECT_TRUE(Near(frame->At(95, 5), BlackPx));  // right corner cut away
}

TEST_F(DrawTest, ClipsNestAndRestrictDrawing) {
    auto frame = DrawOne([&] {
        PushClip({10, 10, 100, 100});
        PushClip({50, 50, 100, 100});  // intersected: 50..110
        FillRect({0, 0, 200, 200}, {1, 0, 0, 1});
        PopClip();
        // The two clips share no pixel. An empty intersection must block drawing and not be taken
        // for having no clip at all, or the blue fill would cover the frame.
        PushClip({150, 150, 10, 10});  // outside the outer clip: nothing
        FillRect({0, 0, 200, 200}, {0, 0, 1, 1});
        PopClip();
        PopClip();
        // Lies outside the earlier clips, so it shows only if the pops have brought back unclipped
        // drawing. Each PushClip needs its own PopClip.
        FillRect({0, 190, 10, 10}, {0, 1, 0, 1});
    });
    EXPECT_TRUE(Near(frame->At(60, 60), RedPx));
    EXPECT_TRUE(Near(frame->At(109, 109), RedPx));
    // The inner clip alone would reach to 149; the outer one ends at 109 and must still apply.
    EXPECT_TRUE(Near(frame->At(111, 111), BlackPx));
    EXPECT_TRUE(Near(frame->At(30, 30), BlackPx));
    EXPECT_TRUE(Near(frame->At(155, 155), BlackPx));
    EXPECT_TRUE(Near(frame->At(5, 195), GreenPx));
}

TEST_F(DrawTest, FilledRectsBlendWithTheirOpacity) {
    auto frame = DrawOne([&] {
        FillRect({0, 0, 50, 50}, {1, 1, 1, 1});
        FillRect({0, 0, 50, 50}, {0, 0, 1, 0.25f});
    });
    // Red and green keep 75 % of the white below, 0.75 * 255 = 191, while blue stays full because
    // both layers have it.
    EXPECT_TRUE(Near(frame->At(25, 25), {191, 191, 255, 255})) << frame->At(25, 25);
}

}  // namespace
}  // namespace RenderTest
