// SPDX-License-Identifier: MIT
// The stand-ins of the services the win screens reach: the rate prompt, the push question and
// sharing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Links.hpp"
#include "platform/device/Share.hpp"
#include "platform/testing/Headless.hpp"
#include "services/AnalyticsController.hpp"
#include "services/NotificationController.hpp"
#include "services/RateController.hpp"
#include "services/SocialController.hpp"

namespace {

using Tessaro::AnalyticsController;
using Tessaro::MobileExtensions::RateController;

TEST(WinServicesTest, TheRateAnswersEachLogTheirResult) {
    Platform::Testing::HeadlessRunner runner;
    RateController& rate = RateController::Instance();
    // The controller is a singleton that outlives each test, so it is reset here and again at the
    // end to leave no count behind.
    rate.Reset();
    AnalyticsController::ClearRecorded();
    EXPECT_FALSE(rate.ShouldPrompt()) << "the stand-in never asks by itself";
    rate.LogEvent();
    rate.LogEvent();
    EXPECT_EQ(rate.EventCount(), 2);
    std::vector<std::string> opened;
    // Takes the place of the real launcher, so no browser opens. The link is the last argument of
    // the command, which is why only that one is kept.
    Platform::Device::SetLauncher([&opened](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    rate.HandleUserAttemptToRate();
    rate.HandleUserWantReminderToRate();
    rate.HandleUserDeclinedToRate();
    // The launcher holds a reference to `opened`, so it has to be removed before that local goes
    // away.
    Platform::Device::SetLauncher({});
    // Rating sends the player to the store page.
    EXPECT_EQ(opened, std::vector<std::string>{"https://twinstack.example.org/get"});
    // The results are collected in the order of the three calls. The single link above shows that
    // asking for a reminder and declining open nothing.
    std::vector<std::string> results;
    for (const auto& event : AnalyticsController::RecordedNamed("Rate")) {
        results.push_back(event.Parameter("Result"));
    }
    EXPECT_EQ(results, (std::vector<std::string>{"OK", "Remind", "Cancel"}));
    rate.Reset();
}

TEST(WinServicesTest, NoPushQuestionAndSharingGoesToTheClipboard) {
    Platform::Testing::HeadlessRunner runner;
    Tessaro::NotificationController& push = Tessaro::NotificationController::Instance();
    push.Reset();
    EXPECT_FALSE(push.ShouldPromptForPushRegistration());

    auto& social = Tessaro::MobileExtensions::SocialController::Instance();
    EXPECT_EQ(social.ShareLink(), "https://twinstack.example.org/get");
    // The list of shared items is kept between calls, so it is emptied before exactly one is
    // expected.
    Platform::Device::ClearShared();
    social.ShareDialog("Twinstack", "a message");
    ASSERT_EQ(Platform::Device::Shared().size(), 1u);
    EXPECT_EQ(Platform::Device::Shared()[0].subject, "Twinstack");
    EXPECT_EQ(Platform::Device::Shared()[0].message, "a message");
    // The clipboard takes one text: the subject, an empty line, then the message.
    EXPECT_EQ(Platform::Device::ClipboardText(), "Twinstack\n\na message");
}

}  // namespace
