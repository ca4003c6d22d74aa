// SPDX-License-Identifier: MIT
#include "services/DeviceDisplay.hpp"

#include <cmath>

#include "common/MathHelpers.hpp"
#include "platform/device/Device.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::MobileExtensions {

namespace {

SafeAreaInsets Restricted(SafeAreaInsets insets, DangerZonePattern pattern) {
    if (!HasFlag(pattern, DangerZonePattern::Left)) {
        insets.left = 0.0f;
    }
    if (!HasFlag(pattern, DangerZonePattern::Bottom)) {
        insets.bottom = 0.0f;
    }
    if (!HasFlag(pattern, DangerZonePattern::Right)) {
        insets.right = 0.0f;
    }
    if (!HasFlag(pattern, DangerZonePattern::Top)) {
        insets.top = 0.0f;
    }
    return insets;
}

SafeAreaInsets Divided(SafeAreaInsets insets, float factor) {
    // The values follow the field order left, bottom, right, top. The factor must not be 0, which
    // ScaleFactor ensures.
    return {insets.left / factor, insets.bottom / factor, insets.right / factor,
            insets.top / factor};
}

}  // namespace

float DeviceDisplay::Dpi() {
    const float dpi = Platform::Device::ReportedDpi();
    // NaN fails the first comparison and infinity the second test, so both end up as MediumDpi, a
    // density of 1.
    return dpi > 0.0f && std::isfinite(dpi) ? dpi : MediumDpi;
}

float DeviceDisplay::Density() {
    return Dpi() / MediumDpi;
}

SafeAreaInsets DeviceDisplay::DefaultSafeAreaInsets() {
    // In the pixels the game draws: a device profile's window may show its screen scaled.
    const Platform::Device::Insets insets = Platform::Device::WindowSafeAreaInsets();
    return {static_cast<float>(insets.left), static_cast<float>(insets.bottom),
            static_cast<float>(insets.right), static_cast<float>(insets.top)};
}

Platform::Vector2 DeviceDisplay::SafeInsetsSize() {
    const SafeAreaInsets insets = DefaultSafeAreaInsets();
    return {insets.left + insets.right, insets.bottom + insets.top};
}

float DeviceDisplay::ScaleFactor() {
    float factor = 0.0f;
    float raw = 0.0f;
    if (const UI::UIManager* manager = UI::UIManager::Existing()) {
        factor = manager->ScaleFactor();
        if (const Platform::UI::Canvas* canvas = manager->RootCanvas()) {
            raw = canvas->RawScaleFactor();
        }
    } else if (!Platform::UI::Canvas::Enabled().empty()) {
        raw = Platform::UI::Canvas::Enabled().front()->RawScaleFactor();
        // Rounded down to two decimals: 1.537 gives 1.53.
        factor = MathHelpers::RoundDown(raw, 2);
    }
    // A factor below 0.01 rounds down to 0: the unrounded one keeps the insets finite.
    if (factor > 0.0f && std::isfinite(factor)) {
        return factor;
    }
    // With no usable canvas the factor is 1, which leaves the insets in pixels.
    return raw > 0.0f && std::isfinite(raw) ? raw : 1.0f;
}

SafeAreaInsets DeviceDisplay::SafeAreaInsetsScaled() {
    // A 60 pixel inset at factor 1.5 becomes 40 canvas units.
    return Divided(DefaultSafeAreaInsets(), ScaleFactor());
}

SafeAreaInsets DeviceDisplay::DangerZoneBasedOnPattern(DangerZonePattern pattern) {
    return Restricted(DefaultSafeAreaInsets(), pattern);
}

SafeAreaInsets DeviceDisplay::DangerZoneScaledBasedOnPattern(DangerZonePattern pattern) {
    return Restricted(SafeAreaInsetsScaled(), pattern);
}

}  // namespace Tessaro::MobileExtensions
