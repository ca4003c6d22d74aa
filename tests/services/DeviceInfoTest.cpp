// SPDX-License-Identifier: MIT
// What the game works out from the device: tablet or phone, low-end or not, and the facts the
// support mail quotes; and the app controller's hub answers that depend on the device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Links.hpp"
#include "platform/testing/Headless.hpp"
#include "progress/Settings.hpp"
#include "screens/menu/UIMenuScreen.hpp"
#include "services/AppController.hpp"
#include "services/DeviceInfo.hpp"

namespace {

using Tessaro::MobileExtensions::AppController;
using Tessaro::MobileExtensions::DeviceClass;
using Tessaro::MobileExtensions::DeviceInfo;

// Checks the device answers in two ways. The first tests pass plain numbers to the classifying
// functions and compare the result with a table, so no device state is involved. The later ones
// set the device layer's shared state, such as profile, monitor, network and link launcher, and
// then ask DeviceInfo or AppController what follows from it. That state outlives a test, so those
// tests end with a device reset.
TEST(DeviceInfoTest, ATabletHasADiagonalOfSixAndAHalfInchesOrMore) {
    struct Case {
        int width;
        int height;
        float dpi;
        bool tablet;
    };
    // The diagonal in pixels is divided by the DPI. 1600 x 2560 gives about 3019 pixels, or 9.4
    // inches at 320, and 720 x 1280 gives about 1469, or 4.6 inches. With the stand-by figure of
    // 160, 480 x 800 comes to 933 pixels and 5.8 inches, still below the limit of 6.5.
    const Case cases[] = {
        {1080, 2340, 400.0f, false},  // 6.44 in
        {1080, 2340, 360.0f, true},   // 7.16 in
        {1600, 2560, 320.0f, true},
        {720, 1280, 320.0f, false},
        // No DPI reported: worked out at 160, never an endless diagonal.
        {480, 800, 0.0f, false},
        {480, 800, -1.0f, false},
        {1600, 2560, 0.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceInfo::IsTabletScreen(c.width, c.height, c.dpi), c.tablet)
            << c.width << " x " << c.height << " at " << c.dpi;
    }
}

TEST(DeviceInfoTest, ALowEndDeviceHasLittleMemoryFewProcessorsOrALowScreen) {
    struct Case {
        std::optional<int> memoryClass;
        int processors;
        bool minHeight;
        DeviceClass expected;
    };
    // The rows sit on both sides of each limit and break one condition at a time: 128 MB with 4
    // processors still counts as high-end, while 127 MB or 3 processors is enough for low-end,
    // however good the other figure is.
    const Case cases[] = {
        {256, 8, false, DeviceClass::HighEnd},
        {128, 4, false, DeviceClass::HighEnd},
        {127, 8, false, DeviceClass::LowEnd},
        {256, 3, false, DeviceClass::LowEnd},
        {256, 8, true, DeviceClass::LowEnd},
        // No memory figure from the system (a desktop): the screen alone decides.
        {std::nullopt, 2, false, DeviceClass::HighEnd},
        {std::nullopt, 8, true, DeviceClass::LowEnd},
    };
    for (const Case& c : cases) {
        // A missing memory figure is printed as -1 in the failure message, since an empty optional
        // has no value to show.
        EXPECT_EQ(DeviceInfo::Classify(c.memoryClass, c.processors, c.minHeight), c.expected)
            << c.memoryClass.value_or(-1) << " MB, " << c.processors << " cores, " << c.minHeight;
    }
}

// The reduced art is half the design size: it suits a window of that scale or smaller, in
// either orientation, and is never chosen for a window of unknown size.
TEST(DeviceInfoTest, TheReducedArtSuitsWindowsThatShowItAtItsOwnSize) {
    struct Case {
        int width, height;
        bool suits;
    };
    // Half the design size is 540 x 960, yet 560 x 996 still suits, so the limit leaves a little
    // room: about 4 percent over is accepted and 11 percent over, at 600 x 1066, is not. One known
    // side is not enough, as 540 x 0 shows.
    const Case cases[] = {
        {540, 960, true},   {960, 540, true},   {560, 996, true},   {480, 854, true},
        {720, 1280, false}, {1280, 720, false}, {600, 1066, false}, {1080, 2340, false},
        {0, 0, false},      {540, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceInfo::ReducedArtSuits(c.width, c.height), c.suits)
            << c.width << " x " << c.height;
    }
}

TEST(DeviceInfoTest, TheDeviceProfilesAreClassifiedOncePerProfile) {
    Platform::Testing::HeadlessRunner runner;
    std::string error;
    struct Case {
        const char* profile;
        bool tablet;
        bool minHeight;
        bool sd;
    };
    struct Monitor {
        int width, height;
    };
    // The desktop's screen is its monitor (a usable area of 0 x 0: none known, no video), not
    // its phone-shaped window.
    for (const auto& [c, monitor] :
         {std::pair{Case{"phone", false, false, false}, Monitor{0, 0}},
          std::pair{Case{"desktop", false, false, false}, Monitor{0, 0}},
          std::pair{Case{"tablet", true, false, false}, Monitor{0, 0}},
          std::pair{Case{"desktop", false, false, false}, Monitor{1920, 1040}},
          std::pair{Case{"lowend", false, true, true}, Monitor{0, 0}},
          std::pair{Case{"desktop", false, true, true}, Monitor{1024, 570}},
          std::pair{Case{"phone", false, false, false}, Monitor{0, 0}}}) {
        SCOPED_TRACE(std::string(c.profile) + " on a monitor of " + std::to_string(monitor.width) +
                     " x " + std::to_string(monitor.height));
        // Monitor and profile are both set in every round, because the device layer keeps them
        // from one row to the next. Phone and desktop come round again after other profiles, so an
        // answer cached for an earlier profile and not renewed would show up as a wrong row.
        Platform::Device::SetDisplayBounds({monitor.width, monitor.height});
        ASSERT_TRUE(Platform::Device::SelectProfile(c.profile, error)) << error;
        if (std::string(c.profile) != "desktop") {  // the desktop's window decides that
            EXPECT_EQ(DeviceInfo::IsTablet(), c.tablet);
            EXPECT_EQ(DeviceInfo::ScreenType() == Tessaro::MobileExtensions::ScreenType::Tablet,
                      c.tablet);
        }
        // On the desktop profile the monitor makes the difference: 1024 x 570 counts as a low
        // screen and gets the reduced art, 1920 x 1040 does not, and neither does an unknown
        // monitor.
        EXPECT_EQ(DeviceInfo::IsMinHeightDevice(), c.minHeight);
        EXPECT_EQ(DeviceInfo::UseSd(), c.sd);
    }
    // These facts describe the phone because it is the last row of the table above; a row added
    // after it would change them.
    EXPECT_EQ(DeviceInfo::ScreenResolution(), "Resolution: 1080 x 2340, DPI: 400");
    EXPECT_EQ(DeviceInfo::Name(), "Phone");
    EXPECT_EQ(DeviceInfo::MobilePlatform(), Tessaro::MobilePlatform::Android);
    Platform::Device::Reset();
}

TEST(DeviceInfoTest, OnlineUnlessTheNetworkIsNotReachableAtAll) {
    using Platform::Device::NetworkReachability;
    for (const auto& [reachability, online] :
         {std::pair{NetworkReachability::NotReachable, false},
          std::pair{NetworkReachability::ViaCarrierData, true},
          std::pair{NetworkReachability::ViaLocalArea, true}}) {
        // The override stands in for the real network state, so the outcome does not depend on the
        // machine that runs the test.
        Platform::Device::SetReachabilityOverride(reachability);
        EXPECT_EQ(AppController::HasInternetConnection(), online);
    }
    Platform::Device::Reset();
}

TEST(DeviceInfoTest, TheOrientationSettingTurnsTheDisplay) {
    Platform::Testing::HeadlessRunner runner;
    using Platform::Device::Orientation;
    for (const auto& [mode, orientation] :
         {std::pair{Tessaro::RotationMode::Landscape, Orientation::LandscapeLeft},
          std::pair{Tessaro::RotationMode::Portrait, Orientation::Portrait},
          std::pair{Tessaro::RotationMode::Auto, Orientation::Auto}}) {
        Tessaro::Settings::SetSelectedRotationMode(mode);
        // The setting is stored first and then applied by this call, and the check reads the
        // orientation asked of the device rather than the stored mode.
        AppController::UpdateOrientation();
        EXPECT_EQ(Platform::Device::RequestedOrientation(), orientation);
    }
    // The loop ends on Auto, which is also what unlocking should give. Going back to Portrait
    // first makes sure that the Auto seen below comes from UnlockOrientation.
    Tessaro::Settings::SetSelectedRotationMode(Tessaro::RotationMode::Portrait);
    AppController::UpdateOrientation();
    AppController::UnlockOrientation();
    EXPECT_EQ(Platform::Device::RequestedOrientation(), Orientation::Auto);
    Platform::Device::Reset();
}

TEST(DeviceInfoTest, MoreGamesLogsFirstThenOpensThePublisherPageOutsideTheApp) {
    Platform::Testing::HeadlessRunner runner;
    std::vector<std::vector<std::string>> launched;
    // Events recorded by earlier tests would otherwise add to the count checked inside the
    // launcher.
    Tessaro::AnalyticsController::ClearRecorded();
    // The launcher receives the command instead of the system, so no browser opens. Checking the
    // event inside it is what proves the order; a check after the click would pass even if the
    // page had opened first.
    Platform::Device::SetLauncher([&](const std::vector<std::string>& argv) {
        // The event is already logged when the page opens.
        EXPECT_EQ(Tessaro::AnalyticsController::RecordedNamed("More_Games").size(), 1u);
        launched.push_back(argv);
        return true;
    });
    Platform::GameObject::Create("Menu")
        ->AddComponent<Tessaro::UI::UIMenuScreen>()
        ->HandleMoreGamesClicked();
    ASSERT_EQ(launched.size(), 1u);
    // The link is the last argument of the launch command, whatever comes before it.
    EXPECT_EQ(launched[0].back(), AppController::Profile()._publisherPage.Value());
    EXPECT_EQ(launched[0].back(), "https://twinstack.example.org/games");
    Platform::Device::Reset();
}

}  // namespace
