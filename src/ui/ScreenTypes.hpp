// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tessaro::UI {

// The display's orientation as the screens see it.
enum class Orientation : int32_t { Landscape = 0, Portrait = 1, Unknown = 2 };

// The display edge a screen slides in from and out to.
enum class ScreenEdge : int32_t { Bottom = 0, Top = 1, Left = 2, Right = 3 };

std::string ToString(Orientation value);
std::string ToString(ScreenEdge value);

}  // namespace Tessaro::UI

namespace Tessaro {

// Which sides of a screen's safe area are inset by the display's unsafe zones (bit flags).
enum class DangerZonePattern : int32_t { Left = 1, Right = 2, Top = 4, Bottom = 8 };

constexpr DangerZonePattern operator|(DangerZonePattern a, DangerZonePattern b) {
    return static_cast<DangerZonePattern>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(DangerZonePattern pattern, DangerZonePattern flag) {
    return (static_cast<int32_t>(pattern) & static_cast<int32_t>(flag)) != 0;
}

std::string ToString(DangerZonePattern value);

}  // namespace Tessaro

// Where a screen rectangle sits for each display edge: pure functions of the edge and, where
// given, the screen's size (w, h) in canvas units.
namespace Tessaro::Extensions::RectTransformExtension {

// The pivot of a screen on that edge: (0.5, 0) bottom, (0.5, 1) top, (0, 0.5) left,
// (1, 0.5) right; (0.5, 0.5) for any other value.
Platform::Vector2 PivotForScreenEdge(UI::ScreenEdge edge);
// The anchored position of a fully hidden screen: just beyond that edge.
Platform::Vector2 OffScreenPointForEdge(UI::ScreenEdge edge, Platform::Vector2 size);
// The screen's extent across the edge: h for bottom and top, w for left and right, else 0.
float SizeForEdge(UI::ScreenEdge edge, Platform::Vector2 size);
// The parent-rectangle edge a screen on that display edge attaches to (bottom for any other).
Platform::UI::Edge ScreenEdgeToRectTransformEdge(UI::ScreenEdge edge);

}  // namespace Tessaro::Extensions::RectTransformExtension
