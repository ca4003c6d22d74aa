// The board stays where the player sees it while they play, as the program runs it: taps aimed
// at a tile find it there. With automatic fitting off the camera never moves during play; with
// it on, a pair that leaves the board a little smaller leaves the camera as it was, and the
// camera zooms in once the tiles left would fill the screen a good deal larger. The board is
// tests/fixtures/layouts/columns_of_pairs.json: two rows of ten tiles, each column a pair, so
// every pair taken peels a column off one end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct CameraView {
    Platform::Vector3 position;
    float size = 0.0f;
    bool operator==(const CameraView&) const = default;
};

CameraView Now() {
    const Platform::Render::Camera* camera =
        Core::Visualization::BaseVisualizationController::Instance()->Camera();
    return {camera->GetTransform().Position(), camera->OrthographicSize()};
}

std::string Text(const CameraView& view) {
    return "(" + std::to_string(view.position.x) + ", " + std::to_string(view.position.y) +
           ") size " + std::to_string(view.size);
}

class BoardStill : public Session {
protected:
    // The columns board in the game, played.
    void Play(bool autoFit) {
        Start("desktop", "Game");
        Tessaro::Settings::SetIsAutoFitOn(autoFit);
        std::string error;
        ASSERT_TRUE(App::StartGame(
            App::GameStart::OfLayout(TestSupport::FixturePath("layouts/columns_of_pairs.json")),
            error))
            << error;
        ASSERT_TRUE(Run("wait-playing\nwait 1")) << Errors();
    }

    // The camera after each of `pairs` pairs taken by the bot, once its flight has landed and
    // a second more has passed.
    std::vector<CameraView> AfterPairs(int pairs) {
        std::vector<CameraView> views;
        for (int i = 0; i < pairs; ++i) {
            EXPECT_TRUE(Run("autoplay 1\nwait 1.5")) << Errors();
            views.push_back(Now());
        }
        return views;
    }
};

TEST_F(BoardStill, WithAutomaticFittingOffTheCameraNeverMovesDuringPlay) {
    ASSERT_NO_FATAL_FAILURE(Play(false));
    const CameraView start = Now();
    for (const CameraView& view : AfterPairs(5)) {
        EXPECT_EQ(view, start) << Text(view) << " after a pair, was " << Text(start);
    }
}

TEST_F(BoardStill, WithAutomaticFittingOnTheCameraZoomsInOnlyForAMarkedGain) {
    ASSERT_NO_FATAL_FAILURE(Play(true));
    const CameraView start = Now();
    const std::vector<CameraView> views = AfterPairs(2);
    // Nine tiles' width left of ten: the fit would shrink by less than a tenth.
    EXPECT_EQ(views[0], start) << Text(views[0]) << " after the first pair";
    // Eight of ten: it zooms in.
    EXPECT_LT(views[1].size, start.size * 0.9f) << Text(views[1]);
    // An undo puts a column back beyond what the camera shows: it zooms out to show it.
    ASSERT_TRUE(Run("key Z\nwait 1.5")) << Errors();
    EXPECT_GT(Now().size, views[1].size);
    const Platform::Render::Camera* camera =
        Core::Visualization::BaseVisualizationController::Instance()->Camera();
    for (const Visualization::TileView* view : Core::LevelController::Instance()->Tiles()) {
        const Platform::Vector3 at = camera->WorldToScreenPoint(view->OriginPosition());
        EXPECT_TRUE(at.x > 0.0f &&
                    at.x < static_cast<float>(Platform::Render::Display::PixelWidth()))
            << "a tile at x " << at.x << " off the screen";
    }
}

// A tap reaches the tile under the pointer where the press went down, though the pointer moved
// on to another tile before the frame read it.
TEST_F(BoardStill, ATapFindsTheTileWhereThePressWentDown) {
    ASSERT_NO_FATAL_FAILURE(Play(true));
    Core::LevelController* level = Core::LevelController::Instance();
    const Platform::Render::Camera* camera =
        Core::Visualization::BaseVisualizationController::Instance()->Camera();
    // The top row's two end tiles: both free, not a pair.
    Visualization::TileView* left = nullptr;
    Visualization::TileView* right = nullptr;
    for (Visualization::TileView* view : level->Tiles()) {
        const Staff::CoordsInt at = view->TileDescription.Coords;
        if (at.y == 0 && at.x == 0) {
            left = view;
        } else if (at.y == 0 && at.x == 18) {
            right = view;
        }
    }
    ASSERT_TRUE(left != nullptr && right != nullptr);
    const auto screen = [camera](const Visualization::TileView* view) {
        const Platform::Vector3 point = camera->WorldToScreenPoint(view->OriginPosition());
        return Platform::Vector2{point.x, point.y};
    };
    Platform::Input::InjectPointerDown(screen(left));
    Platform::Input::InjectPointerMove(screen(right));
    Platform::Input::InjectPointerUp(screen(right));
    Platform::Runtime::StepFrame();
    EXPECT_EQ(level->SelectedTileView(), left);
}

}  // namespace
}  // namespace SessionTest
