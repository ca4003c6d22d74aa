#include <gtest/gtest.h>

#include "app/CommandLine.hpp"
#include "app/UiTestScene.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/testing/Screen.hpp"

TEST(CommandLine, ReadsTheOptionsAndRefusesNonsense) {
    const auto line =
        App::ParseCommandLine({"--headless", "--scene", "uitest", "--frames", "60", "--screenshot",
                               "out.png", "--device", "phone", "--seed", "7"});
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.frames, 60);
    EXPECT_EQ(line.screenshot, "out.png");
    EXPECT_EQ(line.device, "phone");
    EXPECT_EQ(line.seed, 7u);
    const auto shots = App::ParseCommandLine(
        {"--headless", "--device", "phone", "--orientation", "landscape", "--screenshots", "d"});
    EXPECT_EQ(shots.orientation, "landscape");
    EXPECT_EQ(shots.screenshots, "d");
    EXPECT_EQ(shots.scene, "uidemo");  // the scene the screenshots show
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--frames"},
                                               {"--frames", "x"},
                                               {"--frames", "-1"},
                                               {"--screenshot", "a.png"},
                                               {"--orientation", "sideways"},
                                               {"--screenshots", "dir", "--scene", "uitest"},
                                               {"--screenshots", "dir", "--frames", "3"},
                                               {"--bogus"}}) {
        EXPECT_THROW(App::ParseCommandLine(bad), std::invalid_argument) << bad.front();
    }
}

TEST(UiTestScene, ATappedTileBurstsParticles) {
    Platform::Testing::HeadlessRunner runner;
    Platform::Testing::HeadlessScreen screen(runner, 540, 960);
    App::RegisterUiTestScene();
    Platform::SceneManager::LoadScene("uitest");
    runner.Step(2);
    auto* particles = Platform::FindObjectOfType<Platform::Render::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->IsPlaying());
    const auto tiles = Platform::FindObjectsOfType<Platform::Input::BoxCollider>();
    ASSERT_EQ(tiles.size(), 30u);
    screen.TapWorld(tiles.front()->GetTransform().Position());
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_TRUE(screen.ShowsText("\u0413\u043e\u0442\u043e\u0432\u043e"));  // the Cyrillic line
    EXPECT_TRUE(screen.ShowsText("Level 1"));                               // the list
}
