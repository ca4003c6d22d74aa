// SPDX-License-Identifier: MIT
#include "ui/PhysicalDragThreshold.hpp"

#include <cmath>

#include "platform/device/Device.hpp"
#include "platform/ui/EventSystem.hpp"

namespace Tessaro::UI {

int PhysicalDragThreshold::ThresholdPixels(float centimetres, float dpi) {
    const float pixels = centimetres * dpi / InchToCm;
    if (!std::isfinite(pixels) || pixels <= 0.0f) {
        return 0;
    }
    return static_cast<int>(pixels);
}

void PhysicalDragThreshold::Start() {
    SetDragThreshold();
}

void PhysicalDragThreshold::SetDragThreshold() {
    const int pixels = ThresholdPixels(_dragThresholdCM, Platform::Device::Dpi());
    // A length that comes to no pixel at all (zero, negative, not a number) would turn every
    // touch into a drag; the threshold then stays as it was.
    if (pixels > 0) {
        Platform::UI::EventSystem::SetDragThresholdPixels(static_cast<float>(pixels));
    }
}

}  // namespace Tessaro::UI
