// SPDX-License-Identifier: MIT
#include "RenderFixture.hpp"

namespace RenderTest {
namespace {

using WorldTest = RenderTest;

// 100 pixels per unit, camera at the origin: world (x, y) is frame (100 + 100x, 100 - 100y).
TEST_F(WorldTest, SpriteAppearsWhereTheCameraPutsIt) {
    MakeCamera();
    MakeSprite(SolidSprite(20, 20, Red), {0.5f, 0.5f, 0.0f});
    auto frame = StepAndCapture();
    // The 20 px sprite is 0.2 units wide and centred on pixel (150, 50), so it spans 140 to 160
    // across and 40 to 60 down. The probes at 141 and 158 lie just inside those edges, those at
    // 138 and 162 just outside.
    EXPECT_TRUE(Near(frame->At(150, 50), RedPx));
    EXPECT_TRUE(Near(frame->At(141, 41), RedPx));
    EXPECT_TRUE(Near(frame->At(158, 58), RedPx));
    EXPECT_TRUE(Near(frame->At(138, 50), BlackPx));
    EXPECT_TRUE(Near(frame->At(162, 50), BlackPx));
    // This is where the sprite would land if world y were not flipped on its way to the frame.
    EXPECT_TRUE(Near(frame->At(150, 150), BlackPx));
}

TEST_F(WorldTest, MovingOrZoomingTheCameraMovesTheSpriteOnScreen) {
    // The camera stands at the sprite's own x and y, so the sprite moves from pixel (150, 50) to
    // the centre of the frame.
    Camera* camera = MakeCamera(0.5f, 0.5f);
    MakeSprite(SolidSprite(20, 20, Red), {0.5f, 0.5f, 0.0f});
    {
        auto frame = StepAndCapture();
        EXPECT_TRUE(Near(frame->At(100, 100), RedPx));
        EXPECT_TRUE(Near(frame->At(115, 100), BlackPx));
    }
    camera->SetOrthographicSize(0.5f);  // 200 px per unit: the sprite is 40 px wide
    auto frame = StepAndCapture();
    // Half of 40 px is 20, so the right edge lies at 120; at the former scale it was at 110 and
    // this pixel was black.
    EXPECT_TRUE(Near(frame->At(118, 100), RedPx));
    EXPECT_TRUE(Near(frame->At(122, 100), BlackPx));
}

TEST_F(WorldTest, ScreenAndWorldPointsConvertBothWays) {
    Camera* camera = MakeCamera(1.0f, -2.0f);
    // The point is 0.5 units right of the camera and 1 unit above it: 100 + 50 = 150 and 100 + 100
    // = 200. The z of 20 is the distance from the camera, which stands at z = -20, to the plane z
    // = 0.
    const Vector3 screen = camera->WorldToScreenPoint({1.5f, -1.0f, 0.0f});
    EXPECT_FLOAT_EQ(screen.x, 150.0f);
    EXPECT_FLOAT_EQ(screen.y, 200.0f);  // bottom-left origin, y up
    EXPECT_FLOAT_EQ(screen.z, 20.0f);
    const Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_FLOAT_EQ(back.x, 1.5f);
    EXPECT_FLOAT_EQ(back.y, -1.0f);
    EXPECT_FLOAT_EQ(back.z, 0.0f);
    // The centre pixel gives a ray that starts at the camera's own position and runs towards
    // positive z.
    const Ray ray = camera->ScreenPointToRay({100.0f, 100.0f});
    EXPECT_FLOAT_EQ(ray.origin.x, 1.0f);
    EXPECT_FLOAT_EQ(ray.origin.y, -2.0f);
    EXPECT_FLOAT_EQ(ray.origin.z, -20.0f);
    EXPECT_FLOAT_EQ(ray.direction.z, 1.0f);
    EXPECT_FLOAT_EQ(camera->ViewSize().y, 2.0f);
    EXPECT_EQ(Camera::Main(), camera);
}

// Two overlapping sprites, red created first, then blue; which colour is on top.
TEST_F(WorldTest, SortingOrderThenDepthDecideWhichSpriteCovers) {
    struct Case {
        int redOrder;
        float redZ;
        int blueOrder;
        float blueZ;
        Rgba top;
    };
    // Each row gives order and z for red, then for blue. In the last one blue's order of -2 beats
    // -3, although red is 18 units nearer.
    const Case cases[] = {
        {0, 0.0f, 0, 0.0f, BluePx},  // full tie: the later one
        {1, 0.0f, 0, 0.0f, RedPx},   // higher order wins
        {1, 5.0f, 0, -5.0f, RedPx},  // ... even when farther
        {0, -1.0f, 0, 0.0f, RedPx},  // same order: nearer (smaller z) wins
        {0, 0.0f, 0, -0.5f, BluePx}, {-3, -9.0f, -2, 9.0f, BluePx},
    };
    MakeCamera();
    for (const Case& c : cases) {
        // Red spans x from 80 to 120 and blue, shifted by 0.1 units, from 90 to 130. That leaves
        // 105 in the overlap, 85 on red alone and 125 on blue alone.
        SpriteRenderer* red = MakeSprite(SolidSprite(40, 40, Red), {0, 0, c.redZ}, c.redOrder);
        SpriteRenderer* blue =
            MakeSprite(SolidSprite(40, 40, Blue), {0.1f, 0, c.blueZ}, c.blueOrder);
        auto frame = StepAndCapture();
        EXPECT_TRUE(Near(frame->At(105, 100), c.top))
            << "red " << c.redOrder << "/" << c.redZ << " blue " << c.blueOrder << "/" << c.blueZ
            << " gave " << frame->At(105, 100);
        EXPECT_TRUE(Near(frame->At(85, 100), RedPx));    // red alone
        EXPECT_TRUE(Near(frame->At(125, 100), BluePx));  // blue alone
        // Both sprites must be gone before the next row, or they would take part in its overlap.
        // The step of zero length runs between the rows without advancing time.
        Destroy(&red->GetGameObject());
        Destroy(&blue->GetGameObject());
        Engine::Step(0.0f);
    }
}

TEST_F(WorldTest, RotationScaleAndParentsApplyAboutThePivot) {
    MakeCamera();
    // 40 x 10 pixels: 0.4 x 0.1 units.
    SpriteRenderer* bar = MakeSprite(SolidSprite(40, 10, Red), {0, 0, 0});
    // The quarter turn makes the bar span 95 to 105 across and 80 to 120 down. Unturned it would
    // cover pixel (115, 100), which must now be black.
    bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
    {
        auto frame = StepAndCapture();
        EXPECT_TRUE(Near(frame->At(100, 82), RedPx));  // now vertical
        EXPECT_TRUE(Near(frame->At(100, 118), RedPx));
        EXPECT_TRUE(Near(frame->At(115, 100), BlackPx));
    }
    // Under a parent scaled by 2 and moved: twice the size around the parent's point.
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({-0.5f, 0.5f, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    // Passing false keeps the bar's local scale of 1, so the parent's factor of 2 takes effect;
    // preserving the world size instead would leave the bar 40 px long.
    bar->GetTransform().SetParent(&parent->GetTransform(), false);
    bar->GetTransform().SetLocalPosition({0, 0, 0});
    bar->GetTransform().SetLocalEulerAngles({0, 0, 0});
    auto frame = StepAndCapture();
    // The parent's point is pixel (50, 50) and the doubled bar is 80 x 20 px, so it reaches 40 px
    // to either side and 10 px up and down. Offsets 38 and 8 fall inside, 42 and 12 outside.
    EXPECT_TRUE(Near(frame->At(50 - 38, 50), RedPx));
    EXPECT_TRUE(Near(frame->At(50 + 38, 50), RedPx));
    EXPECT_TRUE(Near(frame->At(50, 50 + 8), RedPx));
    EXPECT_TRUE(Near(frame->At(50 + 42, 50), BlackPx));
    EXPECT_TRUE(Near(frame->At(50, 50 + 12), BlackPx));
}

TEST_F(WorldTest, OffCentrePivotSitsAtThePositionAndFlipsMirrorTheImage) {
    SDL_Surface* halves = MakeSurface(40, 20, Red);
    FillArea(halves, {20, 0, 20, 20}, Green);  // left red, right green
    auto sprite = Sprite::FromTexture(Texture::FromSurface(halves));
    sprite->pivot = {0.0f, 0.0f};  // bottom left
    MakeCamera();
    SpriteRenderer* renderer = MakeSprite(sprite, {0, 0, 0});
    {
        auto frame = StepAndCapture();
        // With the pivot at its bottom left, the image extends right and up from pixel (100, 100):
        // red from 100 to 120, green from 120 to 140, rows 80 to 100.
        EXPECT_TRUE(Near(frame->At(105, 95), RedPx));
        EXPECT_TRUE(Near(frame->At(135, 95), GreenPx));
        EXPECT_TRUE(Near(frame->At(95, 95), BlackPx));
        EXPECT_TRUE(Near(frame->At(105, 105), BlackPx));
    }
    renderer->SetFlipX(true);  // mirrored about the pivot
    {
        auto frame = StepAndCapture();
        // Mirrored, the image lies left of the pivot: red from 80 to 100, green from 60 to 80.
        EXPECT_TRUE(Near(frame->At(95, 95), RedPx));
        EXPECT_TRUE(Near(frame->At(65, 95), GreenPx));
        EXPECT_TRUE(Near(frame->At(105, 95), BlackPx));
    }
    // The flip is undone first, because together with the negative scale it would mirror twice and
    // put the image back on the right.
    renderer->SetFlipX(false);
    renderer->GetTransform().SetLocalScale({-1, 1, 1});  // a negative scale mirrors too
    auto frame = StepAndCapture();
    EXPECT_TRUE(Near(frame->At(95, 95), RedPx));
    EXPECT_TRUE(Near(frame->At(65, 95), GreenPx));
    EXPECT_TRUE(Near(frame->At(95, 105), BlackPx));
}

TEST_F(WorldTest, TintedHalfTransparentSpriteBlendsWithWhatIsBehind) {
    Camera* camera = MakeCamera();
    camera->SetClearColor(Color{0.0f, 0.0f, 1.0f, 1.0f});
    SDL_Color texel{200, 100, 50, 255};
    SpriteRenderer* renderer = MakeSprite(SolidSprite(40, 40, texel), {0, 0, 0});
    renderer->SetColor({0.5f, 1.0f, 1.0f, 0.5f});
    auto frame = StepAndCapture();
    // source × tint × alpha + background × (1 − alpha)
    const Rgba expected{static_cast<int>(200 * 0.5 * 0.5), static_cast<int>(100 * 0.5),
                        static_cast<int>(50 * 0.5 + 255 * 0.5), 255};
    // Red is 200 × 0.5 × 0.5 = 50, green 100 × 0.5 = 50, and blue 25 + 127.5 = 152.5, which the
    // cast cuts to 152.
    EXPECT_TRUE(Near(frame->At(100, 100), expected)) << frame->At(100, 100);
    EXPECT_TRUE(Near(frame->At(10, 10), BluePx));
}

TEST_F(WorldTest, DisabledRenderersInactiveObjectsAndThingsBehindTheCameraAreNotDrawn) {
    MakeCamera();
    SpriteRenderer* disabled = MakeSprite(SolidSprite(20, 20, Red), {-0.5f, 0, 0});
    disabled->SetEnabled(false);
    SpriteRenderer* hidden = MakeSprite(SolidSprite(20, 20, Red), {0, 0, 0});
    hidden->GetGameObject().SetActive(false);
    // The camera stands at z = -20, so -25 is behind it, while -19.9 is in front by only 0.1
    // units.
    MakeSprite(SolidSprite(20, 20, Red), {0.5f, 0, -25.0f});    // behind the camera
    MakeSprite(SolidSprite(20, 20, Green), {0, 0.5f, -19.9f});  // inside the near plane
    auto frame = StepAndCapture();
    // Every sprite has its own spot, so a failing probe tells which case was drawn: disabled,
    // inactive, behind the camera, too near.
    EXPECT_TRUE(Near(frame->At(50, 100), BlackPx));
    EXPECT_TRUE(Near(frame->At(100, 100), BlackPx));
    EXPECT_TRUE(Near(frame->At(150, 100), BlackPx));
    EXPECT_TRUE(Near(frame->At(100, 50), BlackPx));
}

TEST_F(WorldTest, SecondCameraDrawsItsLayerOverTheFirstWithoutClearing) {
    Camera* board = MakeCamera();
    // Bit n of the mask admits render layer n. The red sprite is given no layer and is drawn
    // through bit 0.
    board->SetCullingMask(1u << 0);
    Camera* layer = MakeCamera(0.5f, 0.0f);  // follows the board camera, offset
    // The greater depth makes this camera draw after the board camera.
    layer->SetDepth(1.0f);
    // Without a clear colour the pixels already drawn stay; clearing here would wipe out the red
    // sprite.
    layer->SetClearColor(std::nullopt);
    layer->SetCullingMask(1u << 3);
    MakeSprite(SolidSprite(20, 20, Red), {0, 0, 0});
    SpriteRenderer* overlay = MakeSprite(SolidSprite(20, 20, Green), {0, 0, 0}, -100);
    overlay->SetRenderLayer(3);
    auto frame = StepAndCapture();
    EXPECT_TRUE(Near(frame->At(100, 100), RedPx));   // board camera: layer 0 only
    EXPECT_TRUE(Near(frame->At(50, 100), GreenPx));  // layer camera sees the origin at x = 50
    EXPECT_EQ(Camera::Main(), board);
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
}

TEST_F(WorldTest, WorldBoundsCoverTheRotatedSprite) {
    // No camera is made and no frame is stepped: the bounds follow from the sprite and its
    // transform alone.
    SpriteRenderer* bar = MakeSprite(SolidSprite(40, 10, Red), {1, 2, 3});
    Bounds flat = bar->WorldBounds();
    EXPECT_NEAR(flat.size.x, 0.4f, 1e-5f);
    EXPECT_NEAR(flat.size.y, 0.1f, 1e-5f);
    EXPECT_NEAR(flat.center.x, 1.0f, 1e-5f);
    bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Bounds turned = bar->WorldBounds();
    // The box stays aligned to the world axes, so a quarter turn swaps its width and height, and
    // the centre stays put because the bar turns about its middle.
    EXPECT_NEAR(turned.size.x, 0.1f, 1e-5f);
    EXPECT_NEAR(turned.size.y, 0.4f, 1e-5f);
    EXPECT_NEAR(turned.center.y, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace RenderTest
