// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/testing/Screen.hpp"

using namespace Platform;

namespace {

// Records which box the pointer pressed, as a game's input controller would.
class TapProbe : public Component {
public:
    // Keeps the last box hit; a press that hits nothing leaves it as it was.
    std::string pressed;
    int presses = 0;

protected:
    void Update() override {
        if (!Input::PrimaryPressedThisFrame()) {
            return;
        }
        // Counted before the pick, so a press on empty space counts too.
        ++presses;
        if (auto hit = Input::Pick(*Render::Camera::Main(), Input::PrimaryPosition())) {
            pressed = hit->collider->GetGameObject().Name();
        }
    }
};

}  // namespace

TEST(HeadlessScreen, TapsReachTheWorldAndFramesCanBeRead) {
    // Declared before the screen, which uses it, so it is also destroyed after the screen.
    Testing::HeadlessRunner runner;
    Testing::HeadlessScreen screen(runner, 200, 100);

    GameObject* eye = GameObject::Create("Camera");
    eye->GetTransform().SetPosition({0, 0, -20});
    auto* camera = eye->AddComponent<Render::Camera>();
    camera->SetOrthographicSize(5.0f);
    camera->SetClearColor(Render::Color{0.0f, 0.5f, 1.0f, 1.0f});
    GameObject* tile = GameObject::Create("Tile");
    tile->GetTransform().SetPosition({3, 2, 0});
    tile->AddComponent<Input::BoxCollider>();
    auto* probe = GameObject::Create("Probe")->AddComponent<TapProbe>();

    // The test runs no frame itself: the tap has to run those in which the probe sees the press,
    // and the press must show in one frame only.
    screen.TapWorld({3, 2, 0});
    EXPECT_EQ(probe->pressed, "Tile");
    EXPECT_EQ(probe->presses, 1);
    screen.Tap({5, 5});  // nothing there
    EXPECT_EQ(probe->pressed, "Tile");
    // The count shows that the second tap arrived, although the name did not change.
    EXPECT_EQ(probe->presses, 2);

    // This corner shows only the clear colour. An 8-bit channel can't hold 0.5 exactly (128 / 255
    // is about 0.502), hence the tolerance.
    const Render::Color pixel = screen.Pixel(10, 10);
    EXPECT_NEAR(pixel.g, 0.5f, 0.01f);
    EXPECT_NEAR(pixel.b, 1.0f, 0.01f);
    const auto path = std::filesystem::path(runner.DataDirectory()) / "frame.png";
    EXPECT_TRUE(screen.Screenshot(path.string()));
    // file_size throws for a missing file, so this also proves that the image was written.
    EXPECT_GT(std::filesystem::file_size(path), 0u);

    screen.Resize(100, 200);
    // A frame is run at the new size before the dimensions are checked, so they must hold through
    // it.
    runner.Step();
    EXPECT_EQ(screen.Width(), 100);
    EXPECT_EQ(screen.Height(), 200);
}
