// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "flow/GameController.hpp"
#include "platform/render/Types.hpp"
#include "visual/VisualFixture.hpp"

namespace VisualTest {
namespace {

using Platform::Render::Color;

// A small two-layer board drawn with the Default skin: the placement and drawing orders are
// the level controller's (half a tile per grid step, order x + y, upper layers one border up
// and to the right). Set TWINSTACK_BOARD_SHOT to a file name to keep the picture.
class BoardPictureTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Core::Visualization::SetHudLayout(nullptr);
        GameObject* gameObject = GameObject::Create("GameController");
        game = gameObject->AddComponent<Core::GameController>();
        game->_useStateMachine = false;
        game->SetIsHighLight(true);
    }

    TileView& Place(int32_t face, int32_t layer, int32_t x, int32_t y, int32_t base) {
        const float border = static_cast<float>(layer);
        const Vector3 position{0.5f * static_cast<float>(x) + border * 5.0f / 96.0f,
                               -0.625f * static_cast<float>(y) + border * 6.0f / 96.0f, 0.0f};
        TileView& view = MakeTile(face, layer, position, base + x + y);
        view.TileDescription.Coords = {x, y};
        view.ShowShadow();
        return view;
    }

    // The frame pixel where the camera shows a world point.
    Color PixelAt(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return screen.Pixel(static_cast<int>(s.x), static_cast<int>(camera->FrameY(s.y)));
    }

    Core::GameController* game = nullptr;
};

TEST_F(BoardPictureTest, TilesShowFrontFaceShadowAndTheUpperLayerOnTop) {
    std::vector<TileView*> lower;
    int32_t face = 0;
    for (int32_t y = 0; y <= 4; y += 2) {
        for (int32_t x = 0; x <= 6; x += 2) {
            lower.push_back(&Place(face, 0, x, y, 0));
            face += 3;
        }
    }
    TileView& upper = Place(40, 1, 3, 2, 10);
    visual->SetTopSortingOrder(10 + 5 + 1);
    // Blocked neighbours of the upper tile are faded; the upper tile is selected.
    lower[5]->Fade();
    lower[6]->Fade();
    upper.Select();
    lower[11]->ShowHint();
    visual->FitCamera(-0.5f, 3.5f, 0.6f, -3.1f, false, true);
    runner.Step(2);

    if (const char* path = std::getenv("TWINSTACK_BOARD_SHOT")) {
        EXPECT_TRUE(screen.Screenshot(path));
    }

    const Color table = PixelAt({1.5f, 2.0f, 0.0f});
    EXPECT_NEAR(table.g, 0.36f, 0.02f);
    // Inside the front's top left corner, clear of the face picture: ivory.
    const Vector3 corner = lower[0]->OriginPosition() + Vector3(-0.38f, 0.52f, 0.0f);
    const Color ivory = PixelAt(corner);
    EXPECT_GT(ivory.r, 0.9f);
    EXPECT_GT(ivory.g, 0.88f);
    // The drop shadow falls to the right of the last column, darker than the table.
    const Vector3 shadow = lower[3]->OriginPosition() + Vector3(0.54f, -0.2f, 0.0f);
    const Color shade = PixelAt(shadow);
    EXPECT_LT(shade.g, table.g - 0.02f);
    // The side shows below the bottom row's fronts.
    const Color side = PixelAt(lower[8]->OriginPosition() + Vector3(0.0f, -0.66f, 0.0f));
    EXPECT_GT(side.r, side.b + 0.15f);
    // The upper, selected tile is drawn over the lower layer: its corner is tinted blue.
    const Color selected = PixelAt(upper.OriginPosition() + Vector3(-0.38f, 0.52f, 0.0f));
    EXPECT_GT(selected.b, selected.r + 0.2f);
    // A faded tile is darker than an untinted one.
    const Color faded = PixelAt(lower[6]->OriginPosition() + Vector3(0.38f, -0.55f, 0.0f));
    EXPECT_LT(faded.r, 0.6f);
}

}  // namespace
}  // namespace VisualTest
