// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/DeviceFixture.hpp"

namespace DeviceTests {
namespace {

namespace Device = Platform::Device;
using Device::Insets;
using Device::Orientation;
using Device::PixelSize;

// Checks the simulated device: what each profile reports, and how orientation, window size and
// monitor limits act on one another. The device is global state, so each test begins from the
// fixture's reset, selects a profile or stays on the desktop, then feeds in window sizes,
// orientations or host facts and reads the results back. A profile keeps its own screen pixels
// whatever the window's size, while on the desktop the window is the screen. Resize requests go
// out through a callback that the tests record or feed back in as a window event.
TEST_F(DeviceTest, ProfilesGiveTheirDevicesPixelsDpiInsetsAndFacts) {
    const struct {
        const char* name;
        PixelSize portrait;
        float dpi;
        Insets insets;
        std::optional<int> memoryClass;
        int processors;
        const char* type;
    } cases[] = {
        {"phone", {1080, 2340}, 400.0f, {0, 60, 0, 110}, 256, 8, "Handheld"},
        {"tablet", {1600, 2560}, 320.0f, {0, 0, 0, 0}, 384, 8, "Handheld"},
        {"lowend", {720, 1280}, 320.0f, {0, 0, 0, 0}, 96, 2, "Handheld"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.name);
        // The table lists portrait sizes and insets, and both turn with the orientation, so it is
        // fixed first.
        Device::SetOrientation(Orientation::Portrait);
        EXPECT_EQ(Device::CurrentProfile().name, c.name);
        EXPECT_EQ(Device::ScreenPixels(), c.portrait);
        EXPECT_FLOAT_EQ(Device::Dpi(), c.dpi);
        EXPECT_FLOAT_EQ(Device::ReportedDpi(), c.dpi);
        EXPECT_EQ(Device::SafeAreaInsets(), c.insets);
        EXPECT_EQ(Device::MemoryClass(), c.memoryClass);
        EXPECT_EQ(Device::ProcessorCount(), c.processors);
        EXPECT_EQ(Device::DeviceType(), c.type);
        EXPECT_FALSE(Device::Model().empty());
        EXPECT_FALSE(Device::Name().empty());
        EXPECT_FALSE(Device::OperatingSystem().empty());
    }
}

// The game tells phones from tablets by the diagonal (6.5 in) and low-end devices by a
// shorter side of at most 720 px; each profile must land on its side of those lines.
TEST_F(DeviceTest, ProfilesFallOnTheIntendedSideOfTheGamesThresholds) {
    const auto diagonal = [] {
        const PixelSize size = Device::ScreenPixels();
        const double dpi = Device::ReportedDpi();
        // Pixels over DPI give inches. For the phone that is 2.7 by 5.85, a diagonal of about
        // 6.44; for the tablet 5 by 8, about 9.43. Swapping the sides changes nothing, so the
        // orientation needs no setting here.
        return std::hypot(size.width / dpi, size.height / dpi);
    };
    Select("phone");
    EXPECT_NEAR(diagonal(), 6.44, 0.01);
    Select("tablet");
    EXPECT_GE(diagonal(), 6.5);
    Select("lowend");
    const PixelSize lowend = Device::ScreenPixels();
    EXPECT_LE(std::min(lowend.width, lowend.height), 720);
}

TEST_F(DeviceTest, AnUnknownProfileIsRefusedWithTheKnownNames) {
    Select("phone");
    std::string error;
    EXPECT_FALSE(Device::SelectProfile("watch", error));
    EXPECT_NE(error.find("\"watch\""), std::string::npos) << error;
    for (const Device::Profile& profile : Device::Profiles()) {
        // The message must list each known profile, so that whoever mistyped a name sees the
        // choices.
        EXPECT_NE(error.find(profile.name), std::string::npos) << profile.name;
    }
    EXPECT_EQ(Device::CurrentProfile().name, "phone") << "a failed selection changes nothing";
    EXPECT_FALSE(Device::SelectProfile("", error));
    EXPECT_FALSE(Device::SelectProfile("Phone", error)) << "names are exact";
}

TEST_F(DeviceTest, TheDesktopReportsItsWindowAndTheHostsFacts) {
    EXPECT_EQ(Device::CurrentProfile().name, "desktop");
    Device::HandleWindowResized({1600, 900});
    EXPECT_EQ(Device::ScreenPixels(), (PixelSize{1600, 900}));
    EXPECT_EQ(Device::CurrentOrientation(), Orientation::LandscapeLeft);
    EXPECT_EQ(Device::SafeAreaInsets(), Insets{});
    EXPECT_EQ(Device::SafeArea(), (Device::SafeRect{0, 0, 1600, 900}));
    // ReportedDpi keeps an unknown value visible as 0, while Dpi puts a usable default in its
    // place.
    EXPECT_FLOAT_EQ(Device::ReportedDpi(), 0.0f);
    EXPECT_FLOAT_EQ(Device::Dpi(), 160.0f) << "unknown DPI reads as medium density";
    Device::SetHostDpi(96.0f);
    EXPECT_FLOAT_EQ(Device::Dpi(), 96.0f);
    // A NaN from the host counts as unknown and brings the default back, replacing the 96 set
    // before.
    Device::SetHostDpi(std::nanf(""));
    EXPECT_FLOAT_EQ(Device::Dpi(), 160.0f);
    EXPECT_EQ(Device::MemoryClass(), std::nullopt);
    EXPECT_GE(Device::ProcessorCount(), 1);
    EXPECT_EQ(Device::DeviceType(), "Desktop");
    EXPECT_FALSE(Device::Name().empty());
    EXPECT_FALSE(Device::OperatingSystem().empty());

    Device::HandleWindowResized({0, 0});  // a minimised window reports nothing useful
    EXPECT_EQ(Device::ScreenPixels(), (PixelSize{1600, 900}));
}

TEST_F(DeviceTest, SafeAreaInsetsTurnWithTheOrientation) {
    Select("phone");
    Device::SetOrientation(Orientation::Portrait);
    EXPECT_EQ(Device::SafeAreaInsets(), (Insets{0, 60, 0, 110}));
    // Insets run left, bottom, right, top, and the rectangle starts at the bottom left: y is 60
    // for the gesture bar, and the height loses 60 + 110.
    EXPECT_EQ(Device::SafeArea(), (Device::SafeRect{0, 60, 1080, 2340 - 170}));

    // Turned anticlockwise: the notch goes left, the gesture bar right.
    Device::SetOrientation(Orientation::LandscapeLeft);
    EXPECT_EQ(Device::ScreenPixels(), (PixelSize{2340, 1080}));
    EXPECT_EQ(Device::SafeAreaInsets(), (Insets{110, 0, 60, 0}));
    EXPECT_EQ(Device::SafeArea(), (Device::SafeRect{110, 0, 2340 - 170, 1080}));

    // Automatic: the window's aspect decides.
    Device::SetOrientation(Orientation::Auto);
    // Only the shape of the window matters here: 500 by 900 is taller than wide, so the phone
    // counts as portrait.
    Device::HandleWindowResized({500, 900});
    EXPECT_EQ(Device::CurrentOrientation(), Orientation::Portrait);
    EXPECT_EQ(Device::SafeAreaInsets(), (Insets{0, 60, 0, 110}));
    Device::HandleWindowResized({900, 500});
    EXPECT_EQ(Device::CurrentOrientation(), Orientation::LandscapeLeft);
    EXPECT_EQ(Device::SafeAreaInsets(), (Insets{110, 0, 60, 0}));
}

TEST_F(DeviceTest, ChoosingAnOrientationResizesTheWindowToFitTheMonitor) {
    std::vector<PixelSize> requests;
    Device::SetWindowResizer([&requests](PixelSize size) { requests.push_back(size); });
    Device::SetDisplayBounds({1920, 1080});  // a window may take 90%: 1728 x 972

    Select("phone");
    // The height is the tighter limit: 972 / 2340 is about 0.415, and 1080 times that is 448.6,
    // cut to 448.
    EXPECT_EQ(Device::InitialWindowSize(), (PixelSize{448, 972}));
    Device::SetOrientation(Orientation::Portrait);
    Device::SetOrientation(Orientation::LandscapeLeft);
    Device::SetOrientation(Orientation::Auto);
    // Landscape is bound by its width: 1728 / 2340 is about 0.738, which brings 1080 down to 797.
    // Selecting the profile sent no request either, so there are just these two.
    EXPECT_EQ(requests, (std::vector<PixelSize>{{448, 972}, {1728, 797}}))
        << "Auto leaves the window as it is";

    // The desktop window swaps its sides.
    requests.clear();
    Select("desktop");
    Device::HandleWindowResized({1280, 800});
    Device::SetOrientation(Orientation::Portrait);
    // Stops the test here if nothing was requested, as the next line would read past the end of an
    // empty vector.
    ASSERT_EQ(requests.size(), 1u);
    // 1280 x 800 swapped is 800 x 1280, too tall for 972, so it shrinks by about 0.76 to 607 x
    // 972.
    EXPECT_EQ(requests[0], (PixelSize{607, 972}));
    EXPECT_EQ(Device::CurrentOrientation(), Orientation::Portrait);
}

TEST_F(DeviceTest, AWindowAskedForKeepsItsSizeAndTheProfileItsScreen) {
    std::vector<PixelSize> requests;
    Device::SetWindowResizer([&requests](PixelSize size) { requests.push_back(size); });
    Device::SetDisplayBounds({1280, 720});  // smaller than the size asked for: not fitted

    Select("phone");
    Device::SetWindowRequest(PixelSize{1400, 400});
    // An explicit request skips the monitor fit, even though 1400 is wider than the whole display.
    EXPECT_EQ(Device::InitialWindowSize(), (PixelSize{1400, 400}));
    Device::HandleWindowResized({1400, 400});
    EXPECT_EQ(Device::CurrentOrientation(), Orientation::LandscapeLeft);
    EXPECT_EQ(Device::ScreenPixels(), (PixelSize{2340, 1080})) << "the phone's own screen";
    // The notch (110 of 2340) and the gesture bar (60) in the window's pixels.
    EXPECT_EQ(Device::SafeAreaInsets(), (Insets{110, 0, 60, 0}));
    // The window shows 2340 device pixels in 1400, a factor of about 0.598, so 110 becomes 65.8
    // and 60 becomes 35.9, given as 66 and 36.
    EXPECT_EQ(Device::WindowSafeAreaInsets(), (Insets{66, 0, 36, 0}));

    // An orientation turns the window asked for, not the phone's screen.
    Device::SetOrientation(Orientation::Portrait);
    EXPECT_EQ(requests, (std::vector<PixelSize>{PixelSize{400, 1400}}));
    Device::SetWindowRequest(std::nullopt);
    // Dropping the request brings the fit back: 90% of 1280 x 720 is 1152 x 648, and 648 / 2340 of
    // 1080 is 299.
    EXPECT_EQ(Device::InitialWindowSize(), (PixelSize{299, 648}))
        << "the phone's, fitted to 90% of the monitor";
    // Too wide for 1152, so both sides shrink by 0.576; the next size already fits and is left
    // alone.
    EXPECT_EQ(Device::FitToMonitor({2000, 500}), (PixelSize{1152, 288}));
    EXPECT_EQ(Device::FitToMonitor({540, 600}), (PixelSize{540, 600}));

    // Without a profile's screen, the window is the screen.
    Select("desktop");
    Device::HandleWindowResized({800, 450});
    EXPECT_EQ(Device::WindowSafeAreaInsets(), (Insets{}));
}

TEST_F(DeviceTest, OrientationAndSizeChangesAreAnnouncedOncePerChange) {
    std::vector<Orientation> orientations;
    std::vector<PixelSize> sizes;
    Device::OrientationChanged().Add([&](Orientation o) { orientations.push_back(o); });
    Device::ScreenSizeChanged().Add([&](PixelSize s) { sizes.push_back(s); });
    // The app's window follows the resize requests and reports back.
    Device::SetWindowResizer([](PixelSize size) { Device::HandleWindowResized(size); });

    Select("phone");
    // Reports the starting window so that the device has settled; what this announces is cleared
    // below and does not count.
    Device::HandleWindowResized(Device::InitialWindowSize());
    orientations.clear();
    sizes.clear();

    Device::SetOrientation(Orientation::Portrait);  // already portrait: nothing changes
    EXPECT_TRUE(orientations.empty());
    EXPECT_TRUE(sizes.empty());

    Device::SetOrientation(Orientation::LandscapeLeft);
    // SetOrientation calls the resizer, which reports the new window while the call is still
    // running. One entry here shows that this round trip does not announce the change twice.
    EXPECT_EQ(orientations, std::vector<Orientation>{Orientation::LandscapeLeft});
    EXPECT_EQ(sizes, (std::vector<PixelSize>{{2340, 1080}}));

    Device::SetOrientation(Orientation::Auto);  // the window is landscape: still landscape
    EXPECT_EQ(orientations.size(), 1u);
    Device::HandleWindowResized({400, 800});  // the player makes it tall
    EXPECT_EQ(orientations.back(), Orientation::Portrait);
    // Announces the phone's own pixels and not the window's 400 x 800.
    EXPECT_EQ(sizes.back(), (PixelSize{1080, 2340}));
    EXPECT_EQ(orientations.size(), 2u);
    EXPECT_EQ(sizes.size(), 2u);

    Device::HandleWindowResized({410, 800});  // the device's pixels stay as they are
    EXPECT_EQ(sizes.size(), 2u);
}

TEST_F(DeviceTest, TheHostDisplayIsReadFromSdlWhenVideoIsUp) {
    Select("phone");
    Device::QueryHostDisplay();  // video is down: nothing known, no limit
    // Without known bounds the profile's full size is used unscaled.
    EXPECT_EQ(Device::InitialWindowSize(), (PixelSize{1080, 2340}));

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    Device::QueryHostDisplay();
    // Video is shut down before the checks, so the sizes below must come from what the query
    // stored.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    const PixelSize window = Device::InitialWindowSize();
    EXPECT_LE(window.height, usable.h * 9 / 10);
    EXPECT_LE(window.width, usable.w * 9 / 10);
    // The sides are cut to whole pixels, so the aspect can be slightly off.
    EXPECT_NEAR(static_cast<double>(window.width) / window.height, 1080.0 / 2340.0, 0.01);
    EXPECT_FLOAT_EQ(Device::Dpi(), 400.0f) << "the profile's DPI wins over the host's";
}

TEST_F(DeviceTest, WindowsFitIntoTheirBoundsKeepingTheAspect) {
    const struct {
        PixelSize content;
        PixelSize bounds;
        PixelSize fitted;
    } cases[] = {
        {{1080, 2340}, {1728, 972}, {448, 972}},   // height-bound
        {{2340, 1080}, {1728, 972}, {1728, 797}},  // width-bound
        {{800, 600}, {1728, 972}, {800, 600}},     // never enlarged
        {{800, 600}, {0, 0}, {800, 600}},          // unknown monitor: no limit
        {{1000, 1000}, {1, 1}, {1, 1}},            // never below one pixel
        {{0, 600}, {1728, 972}, {1, 1}},           // degenerate content
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.content.width) + "x" + std::to_string(c.content.height));
        // FitInto uses the bounds exactly as given; the 90% margin is not part of it.
        EXPECT_EQ(Device::FitInto(c.content, c.bounds), c.fitted);
    }
}

TEST_F(DeviceTest, TheNetworkIsUnreachableUnlessOverridden) {
    EXPECT_EQ(Device::Reachability(), Device::NetworkReachability::NotReachable);
    EXPECT_FALSE(Device::IsNetworkReachable());
    // Carrier data and a local network both count as reachable, and each call replaces the
    // override before it.
    Device::SetReachabilityOverride(Device::NetworkReachability::ViaCarrierData);
    EXPECT_TRUE(Device::IsNetworkReachable());
    Device::SetReachabilityOverride(Device::NetworkReachability::ViaLocalArea);
    EXPECT_TRUE(Device::IsNetworkReachable());
    // Reset drops the override, so the default of no network returns.
    Device::Reset();
    EXPECT_FALSE(Device::IsNetworkReachable());
}

TEST_F(DeviceTest, QuitAsksTheEngineToEndTheProgram) {
    EXPECT_FALSE(Platform::Engine::QuitRequested());
    // Only sets a request that can be read back; the call returns and the test goes on.
    Device::Quit();
    EXPECT_TRUE(Platform::Engine::QuitRequested());
}

}  // namespace
}  // namespace DeviceTests
