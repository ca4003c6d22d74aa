// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/tween/Values.hpp"

// Small value types shared by the drawing code. Pixel rectangles are in the drawing target's
// pixels with the origin at the top left and y growing downwards (SDL's convention); world and
// screen points used by cameras are described in Camera.hpp.
namespace Platform::Render {

// The tween layer's colour (four floats, normally in [0, 1]), so colours and opacities of
// sprites and texts can be tweened directly.
using Color = Platform::Tweening::Color;

namespace Colors {
constexpr Color White() {
    return {1.0f, 1.0f, 1.0f, 1.0f};
}
constexpr Color Black() {
    return {0.0f, 0.0f, 0.0f, 1.0f};
}
constexpr Color Clear() {
    return {0.0f, 0.0f, 0.0f, 0.0f};
}
}  // namespace Colors

// One channel in [0, 1] as a byte, rounded; out-of-range values are clamped.
inline uint8_t ToByte(float channel) {
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

// Component-wise product (a tint applied over another tint).
constexpr Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A rectangle in pixels: top-left corner and size.
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr bool operator==(const RectF&) const = default;
};

// A rectangle of whole pixels, as used for regions of a texture.
struct RectInt {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace Platform::Render
