// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "board/CardsDatabase.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/testing/Screen.hpp"
#include "progress/Enumerations.hpp"
#include "visual/MockVisualizationController.hpp"
#include "visual/SkinController.hpp"
#include "visual/TileView.hpp"
#include "visual/TileViewTemplate.hpp"
#include "visual/VisualizationLinks.hpp"

namespace VisualTest {

using Core::Visualization::MockVisualizationController;
using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;
using Visualization::TileView;

// Gives the visual tests a ready board with a headless screen, a camera, a drawing visualization
// and a HUD whose layout a test can change while it runs. SetUp registers the HUD and a portrait
// override in shared places, and TearDown withdraws them, since the HUD dies with the fixture.
// Tests add tiles with MakeTile, let time pass with the runner or StepSeconds, which counts in
// frames of FrameTime, and compare positions with ExpectNear.
constexpr float FrameTime = 1.0f / 60.0f;

// The HUD's side of the board camera and the stash, with values a test sets.
struct FakeHud : Core::Visualization::IHudLayout {
    Vector2 topBar;
    Vector2 tabBar;
    Vector2 stashSize;
    Vector3 visible;
    // Starts equal to visible. A test slides the panel by changing this one while the board runs.
    Vector3 actual;

    Vector2 TopBarSizeUnscaled() const override { return topBar; }
    Vector2 TabBarSizeUnscaled() const override { return tabBar; }
    Vector2 StashSizeUnscaled() const override { return stashSize; }
    Vector3 StashVisiblePosition() const override { return visible; }
    Vector3 StashActualPosition() const override { return actual; }
};

// A headless 540 x 960 screen with the board camera at z = -20 (orthographic size 5), the
// drawing visualization with one match effect, the Default skin and a HUD whose stash panel
// is 120 px high at (0, -3).
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Core::CardsDatabase::Initialize();
        // Dropping any earlier skin first makes the following load start from nothing.
        Core::SkinController::Reset();
        Core::SkinController::LoadFor(Tessaro::Tileset::Default);
        ASSERT_NE(Core::SkinController::Skin(), nullptr);
        hud.stashSize = {540.0f, 120.0f};
        hud.visible = {0.0f, -3.0f, 0.0f};
        hud.actual = hud.visible;
        // The HUD is passed by address and owned by the fixture, so TearDown has to clear the
        // registration before the member is destroyed.
        Core::Visualization::SetHudLayout(&hud);
        Core::Visualization::Links::SetOrientationOverride(Tessaro::UI::Orientation::Portrait);

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
        camera = cameraObject->AddComponent<Platform::Render::Camera>();
        camera->SetClearColor(Platform::Render::Color{0.2f, 0.36f, 0.33f, 1.0f});
        GameObject* visualObject = GameObject::Create("Visualization");
        visual = visualObject->AddComponent<MockVisualizationController>();
        effects = Visualization::BuildMatchEffects(*visualObject, 1);
        visual->SetParticleSystems(effects);
    }

    void TearDown() override {
        Core::Visualization::SetHudLayout(nullptr);
        Core::Visualization::Links::SetOrientationOverride(std::nullopt);
        Core::SkinController::Reset();
    }

    // The face and layer are set before Initialize, which picks the sprite for the face. The
    // fixture keeps no list of the tiles; a test holds on to the returned reference.
    TileView& MakeTile(int32_t face, int32_t layer, Vector3 position, int32_t order) {
        GameObject* object = GameObject::Create("Tile");
        TileView& view = Visualization::BuildTileView(*object);
        view.TileDescription.CardDescriptionId = face;
        view.TileDescription.LayerIndex = layer;
        view.Initialize(order, position);
        return view;
    }

    // Frames covering this many seconds (rounded up), plus `extra` frames.
    void StepSeconds(float seconds, int extra = 0) {
        // The small subtraction absorbs float error: 1 second divided by FrameTime may come out
        // just above 60, and without it would round up to 61. A real fraction still rounds up, as
        // 0.11 seconds is 6.6 frames and gives 7.
        runner.Step(static_cast<int>(std::ceil(seconds / FrameTime - 1e-3f)) + extra);
    }

    Platform::Testing::HeadlessRunner runner;
    // The screen is built on the runner, so the runner must stay declared before it.
    Platform::Testing::HeadlessScreen screen{runner, 540, 960};
    FakeHud hud;
    Platform::Render::Camera* camera = nullptr;
    MockVisualizationController* visual = nullptr;
    std::vector<Platform::Render::ParticleSystem*> effects;
};

// The tolerance applies to each axis by itself, not to the distance.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace VisualTest
