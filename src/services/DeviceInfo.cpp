// SPDX-License-Identifier: MIT
#include "services/DeviceInfo.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/Constants.hpp"
#include "platform/device/Device.hpp"
#include "services/DeviceDisplay.hpp"

namespace Tessaro::MobileExtensions {

namespace {

struct Cache {
    // Unknown marks an empty cache. Classify never returns it, so the first UseSd classifies even
    // when the platform's generation is 0.
    DeviceClass deviceClass = DeviceClass::Unknown;
    uint64_t generation = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::string FloatText(float value) {
    char text[32];
    // to_chars gives the shortest text that reads back as the same float, whatever the locale:
    // 400.0f becomes "400". It writes no terminator, hence the end taken from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

std::string DeviceInfo::OperatingSystem() {
    return Platform::Device::OperatingSystem();
}

std::string DeviceInfo::Type() {
    return Platform::Device::DeviceType();
}

std::string DeviceInfo::Name() {
    const std::string name = Platform::Device::Name();
    return name.empty() ? "Unknown" : name;
}

std::string DeviceInfo::Model() {
    return Platform::Device::Model();
}

std::string DeviceInfo::ScreenResolution() {
    const Platform::Device::PixelSize screen = Platform::Device::ScreenPixels();
    return "Resolution: " + std::to_string(screen.width) + " x " + std::to_string(screen.height) +
           ", DPI: " + FloatText(Platform::Device::ReportedDpi());
}

bool DeviceInfo::IsTabletScreen(int width, int height, float dpi) {
    // The negated comparison also catches NaN, which is neither above 0 nor below it.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        dpi = DeviceDisplay::MediumDpi;
    }
    // 1080 x 2340 at 400 DPI is 2.7 x 5.85 inches, a diagonal of about 6.44, so just under a
    // tablet.
    const double w = width / static_cast<double>(dpi);
    const double h = height / static_cast<double>(dpi);
    return std::sqrt(w * w + h * h) >= TabletSize;
}

bool DeviceInfo::IsTablet() {
    const Platform::Device::PixelSize screen = Platform::Device::ScreenPixels();
    return IsTabletScreen(screen.width, screen.height, Platform::Device::ReportedDpi());
}

bool DeviceInfo::IsMinHeightDevice() {
    Platform::Device::PixelSize screen = Platform::Device::ScreenPixels();
    if (Platform::Device::IsDesktopProfile()) {
        // On the desktop the screen is the monitor, not the window the game happens to open
        // (a phone-shaped window on a large monitor is no small device). Unknown (no video):
        // a desktop.
        screen = Platform::Device::DisplayBounds();
        if (screen.width <= 0 || screen.height <= 0) {
            return false;
        }
    }
    return std::min(screen.width, screen.height) <= Constants::Device::MinHeight;
}

DeviceClass DeviceInfo::Classify(std::optional<int> memoryClass, int processors, bool minHeight) {
    if (!memoryClass) {
        // No figure from the system: the screen decides alone.
        return minHeight ? DeviceClass::LowEnd : DeviceClass::HighEnd;
    }
    // One weak figure is enough. The limits themselves pass: 128 megabytes with 4 processors is
    // not low-end, 127 is.
    const bool low = *memoryClass < MinMemoryClass || processors < MinProcessorsCount || minHeight;
    return low ? DeviceClass::LowEnd : DeviceClass::HighEnd;
}

bool DeviceInfo::UseSd() {
    Cache& cache = TheCache();
    const uint64_t generation = Platform::Device::Generation();
    if (cache.deviceClass == DeviceClass::Unknown || cache.generation != generation) {
        cache.deviceClass = Classify(Platform::Device::MemoryClass(),
                                     Platform::Device::ProcessorCount(), IsMinHeightDevice());
        cache.generation = generation;
    }
    return cache.deviceClass == DeviceClass::LowEnd;
}

bool DeviceInfo::ReducedArtSuits(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    const double scale = std::sqrt(static_cast<double>(width) / DesignWidth *
                                   (static_cast<double>(height) / DesignHeight));
    return scale <= static_cast<double>(ReducedArtScale) * ReducedArtMargin;
}

bool DeviceInfo::UseReducedArt() {
    if (UseSd()) {
        return true;
    }
    const Platform::Device::PixelSize window = Platform::Device::WindowPixels();
    return ReducedArtSuits(window.width, window.height);
}

}  // namespace Tessaro::MobileExtensions
