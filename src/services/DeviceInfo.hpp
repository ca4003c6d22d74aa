// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/ProjectProfile.hpp"

namespace Tessaro::MobileExtensions {

enum class ScreenType : int32_t { Phone = 0, Tablet = 1 };
enum class DeviceClass : int32_t { Unknown = 0, LowEnd = 1, HighEnd = 2 };

// What the game knows of the device: phone or tablet, low-end or not, and the facts the
// support mail quotes. Main thread only.
class DeviceInfo {
public:
    // Screen diagonal in inches from which a device counts as a tablet.
    static constexpr float TabletSize = 6.5f;
    // Per-app memory class (megabytes) and processor count below which a device is low-end.
    static constexpr int MinMemoryClass = 128;
    static constexpr int MinProcessorsCount = 4;

    static std::string OperatingSystem();
    static std::string Type();
    // The user-visible name, "Unknown" when the device has none.
    static std::string Name();
    static std::string Model();
    // "Resolution: 1080 x 2340, DPI: 400".
    static std::string ScreenResolution();
    static Tessaro::MobilePlatform MobilePlatform() { return Tessaro::MobilePlatform::Android; }

    // The screen's diagonal is at least TabletSize inches, worked out with the display's DPI
    // (160 when it reports none: an unknown DPI says nothing about the size).
    static bool IsTablet();
    static MobileExtensions::ScreenType ScreenType() {
        return IsTablet() ? MobileExtensions::ScreenType::Tablet
                          : MobileExtensions::ScreenType::Phone;
    }
    // The screen's shorter side has at most Constants::Device::MinHeight pixels.
    static bool IsMinHeightDevice();
    // A low-end device, which loads the reduced ("_SD") atlases: classified once (per device
    // profile) by Classify from the device's memory class, processors and screen height.
    static bool UseSd();
    // The art made at half the design size (the "_SD" atlases and interface kit) is enough:
    // on a low-end device (UseSd), and in a window whose scale against the design size
    // (1080 x 1920, taken as the canvas takes it: the geometric mean of the two sides' ratios)
    // shows that art at its own size, or at most ReducedArtMargin larger. Read when art is
    // loaded; a window of unknown size gets the full art.
    static bool UseReducedArt();
    static constexpr float ReducedArtScale = 0.5f;
    static constexpr int DesignWidth = 1080;
    static constexpr int DesignHeight = 1920;
    static constexpr float ReducedArtMargin = 1.05f;
    // The rule on its own: the reduced art suits a window of width x height pixels.
    static bool ReducedArtSuits(int width, int height);

    // The rules on their own: the diagonal of w x h pixels at `dpi`, and the class of a device
    // with this memory class (none: the system has no such figure), these processors and
    // screen. Without a memory class only the screen height counts.
    static bool IsTabletScreen(int width, int height, float dpi);
    static DeviceClass Classify(std::optional<int> memoryClass, int processors, bool minHeight);
};

}  // namespace Tessaro::MobileExtensions
