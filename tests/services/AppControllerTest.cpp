// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "TwinstackVersion.hpp"
#include "common/Constants.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/testing/Headless.hpp"
#include "services/AppController.hpp"

namespace {

using Tessaro::AnalyticsController;
using Tessaro::AnalyticsParameter;
using Tessaro::MobileExtensions::AppController;

// Drives the app controller through its static calls and reads the outcome back from a recorder of
// events that lives outside any one test, which is why the first test clears it before logging.
// One event is logged before a scene load and one after it, and both must still be on record. The
// second test compares the reported version and build number with the release constants, the build
// as decimal text.
TEST(AppControllerTest, RecordsEventsWithTextParametersAndSurvivesASceneChange) {
    Platform::Testing::HeadlessRunner runner;
    AnalyticsController::ClearRecorded();
    AppController::AnalyticsController().LogEvent(
        Tessaro::Constants::Analytics::GameStart,
        {AnalyticsParameter("Level", "0_3"), AnalyticsParameter("Moves", 12)});
    AppController::AnalyticsController().UpdateUserStarsProperty(7);

    Platform::SceneManager::Register("Empty", [] {});
    Platform::SceneManager::LoadScene("Empty");
    runner.Step(2);
    AppController::AnalyticsController().LogEvent(Tessaro::Constants::Analytics::Win);

    ASSERT_EQ(AnalyticsController::Recorded().size(), 2u);
    const auto& start = AnalyticsController::Recorded()[0];
    EXPECT_EQ(start.Name, "Game_Start");
    EXPECT_EQ(start.Parameter("Level"), "0_3");
    EXPECT_EQ(start.Parameter("Moves"), "12");
    // A name the event was never given reads as an empty string, not as an error; the integer 12
    // above comes back as text.
    EXPECT_EQ(start.Parameter("Missing"), "");
    EXPECT_EQ(AnalyticsController::RecordedNamed("Win").size(), 1u);
    EXPECT_EQ(AnalyticsController::UserStarsProperty(), "7");
}

TEST(AppControllerTest, VersionAndBuildAreTheBuildsOwn) {
    Platform::Testing::HeadlessRunner runner;
    EXPECT_EQ(AppController::Version(), Tessaro::Release::Version);
    EXPECT_EQ(AppController::Build(), std::to_string(Tessaro::Release::Build));
}

}  // namespace
