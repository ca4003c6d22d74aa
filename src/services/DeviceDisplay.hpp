// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.hpp"
#include "ui/ScreenTypes.hpp"

namespace Tessaro::MobileExtensions {

// The four safe-area insets of the display: the distances between its safe area and its full
// rectangle on each side.
struct SafeAreaInsets {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool operator==(const SafeAreaInsets&) const = default;
};

// Facts about the display the layouts need.
struct DeviceDisplay {
    static constexpr float MediumDpi = 160.0f;

    // Dots per inch (MediumDpi when the system does not say).
    static float Dpi();
    static float ScreenDpi() { return Dpi(); }
    // Dpi / MediumDpi (1 when the system does not say).
    static float Density();
    static float NativeDensity() { return Density(); }
    // The insets in pixels: left = safe x, bottom = safe y, right = width - safe x - safe
    // width, top = height - safe y - safe height; in the window's pixels when a device
    // profile's window shows its screen at another size.
    static SafeAreaInsets DefaultSafeAreaInsets();
    // (left + right, bottom + top) in pixels.
    static Platform::Vector2 SafeInsetsSize();
    // The same in canvas units (divided by UIManager::ScaleFactor()).
    static SafeAreaInsets SafeAreaInsetsScaled();
    // The pixel insets restricted to the sides the pattern names (0 for the others).
    static SafeAreaInsets DangerZoneBasedOnPattern(DangerZonePattern pattern);
    // SafeAreaInsetsScaled restricted to the sides the pattern names (0 for the others).
    static SafeAreaInsets DangerZoneScaledBasedOnPattern(DangerZonePattern pattern);
    // The factor canvas units are scaled by: the scene's screen manager's, else the first
    // canvas's, else 1.
    static float ScaleFactor();
};

}  // namespace Tessaro::MobileExtensions
