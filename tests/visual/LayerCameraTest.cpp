// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "visual/VisualFixture.hpp"
#include "visual/VisualizationController.hpp"

namespace VisualTest {
namespace {

// Checks that a camera with a LayerCamera takes over the board camera's zoom and position, and
// that the plain VisualizationController answers fixed values when it has no camera. The first
// test uses the board of BoardFixture; the second builds its own runner and screen, so that no
// board camera exists to be found.
class LayerCameraTest : public BoardFixture {};

TEST_F(LayerCameraTest, SecondCameraFollowsTheBoardCamerasZoomAndPosition) {
    GameObject* object = GameObject::Create("Layer Camera");
    auto* second = object->AddComponent<Platform::Render::Camera>();
    second->SetDepth(1.0f);
    object->AddComponent<DefaultNamespace::LayerCamera>()->SetCamera(second);
    visual->ScaleCamera(7.5f, false);
    visual->MoveCamera({2, -1, -20}, false);
    // The follower is compared after one frame has run, not straight after the board camera was
    // moved.
    runner.Step(1);
    EXPECT_EQ(second->OrthographicSize(), 7.5f);
    ExpectNear(object->GetTransform().Position(), {2, -1, -20});
}

TEST(InertVisualizationTest, ShowsNothingAndAnswersFixedStashValues) {
    Platform::Testing::HeadlessRunner runner;
    Platform::Testing::HeadlessScreen screen(runner, 300, 200);
    GameObject* object = GameObject::Create("Visualization");
    auto* inert = object->AddComponent<Core::VisualizationController>();
    EXPECT_EQ(inert->Camera(), nullptr);
    EXPECT_EQ(inert->StashScale(), 0.0f);
    ExpectNear(inert->StashPoint(), {0, 0, 0});
    ExpectNear(inert->ActualStashPoint(), {1, 1, 1});
    // Width and height come from this test's 300 x 200 screen.
    EXPECT_EQ(inert->Width(), 300.0f);
    EXPECT_EQ(inert->Height(), 200.0f);
    EXPECT_EQ(inert->CameraHeight(), 0.0f);
    // A fit without a camera changes nothing and does not fail.
    inert->FitCamera(-1, 1, 1, -1, true, true);
    EXPECT_EQ(Core::Visualization::BaseVisualizationController::Instance(), inert);
}

}  // namespace
}  // namespace VisualTest
