// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/StartupReport.hpp"
#include "app/UiTestScene.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/testing/Screen.hpp"

// Checks the command line parser, the UI test scene and the start-up report. The parser test needs
// no engine, while the other two run the scene on a headless runner and advance it frame by frame.
// A scene requested with LoadScene is built by a later step, so these tests must step before they
// look at it.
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
    // Each entry must be refused on its own: a missing, non-numeric or negative value, an unknown
    // orientation or option, or options that do not go together. The screenshot option is accepted
    // above beside the headless and frames options, but refused here alone.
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
    // LoadScene only requests the scene; without these steps the searches below would run before
    // it is built.
    runner.Step(2);
    auto* particles = Platform::FindObjectOfType<Platform::Render::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    // Shows that the burst is idle beforehand, so the later check proves that the tap started it.
    EXPECT_FALSE(particles->IsPlaying());
    const auto tiles = Platform::FindObjectsOfType<Platform::Input::BoxCollider>();
    // Fatal on a mismatch, because the next line uses the first tile.
    ASSERT_EQ(tiles.size(), 30u);
    screen.TapWorld(tiles.front()->GetTransform().Position());
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_TRUE(screen.ShowsText("\u0413\u043e\u0442\u043e\u0432\u043e"));  // the Cyrillic line
    EXPECT_TRUE(screen.ShowsText("Level 1"));                               // the list
}

// The start-up benchmark reads the first frame from this report: a scene built before the first
// frame is drawn by that frame, and a later scene (the menu after the splash) does not count.
TEST(StartupReport, TheFirstFrameIsTheOneAfterTheFirstSceneWasBuilt) {
    for (const bool builtBeforeTheLoop : {true, false}) {
        SCOPED_TRACE(builtBeforeTheLoop ? "built before the first frame" : "built by a frame");
        // Each pass gets a fresh runner, screen and report, so the first case cannot affect the
        // second.
        Platform::Testing::HeadlessRunner runner;
        Platform::Testing::HeadlessScreen screen(runner, 270, 480);
        App::RegisterUiTestScene();
        std::vector<std::string> lines;
        // The callback writes to lines by reference, so lines is declared first and outlives the
        // report.
        App::StartupReport report([&lines](const std::string& line) { lines.push_back(line); });
        // Frames are measured from here, so the result does not depend on where the counter
        // stands.
        const int64_t start = Platform::Time::FrameCount();
        if (builtBeforeTheLoop) {
            Platform::SceneManager::LoadSceneNow("uitest");
        } else {
            Platform::SceneManager::LoadScene("uitest");
        }
        int64_t reportedAt = -1;
        // Stops at the first report or after four frames, so a missing report fails the test
        // instead of looping forever.
        for (int frame = 0; frame < 4 && reportedAt < 0; ++frame) {
            runner.Step();
            // Called after the step, so the frame just finished is the one being judged.
            report.AfterFrame();
            if (!lines.empty()) {
                reportedAt = Platform::Time::FrameCount() - start;
            }
        }
        // Must be fatal: front() on an empty vector is undefined.
        ASSERT_EQ(lines.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(lines.front().rfind("startup: first-frame ", 0), 0u) << lines.front();
        // A scene built before the loop is drawn by the first step, giving 1. A requested scene is
        // built during the first step and reported after the next, giving 2.
        EXPECT_EQ(reportedAt, builtBeforeTheLoop ? 1 : 2);
    }
}
