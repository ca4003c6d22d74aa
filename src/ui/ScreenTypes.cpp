// SPDX-License-Identifier: MIT
#include "ui/ScreenTypes.hpp"

namespace Tessaro::UI {

// Turns the screen enumerations into text, and a display edge into the values that place a screen
// there. Apart from the flag text, which loops over a table, each function is a switch without a
// default; the return after it catches integers cast to the enumeration that match no name.
// Nothing here keeps state, so the functions can be called in any order.
std::string ToString(Orientation value) {
    switch (value) {
        case Orientation::Landscape:
            return "Landscape";
        case Orientation::Portrait:
            return "Portrait";
        case Orientation::Unknown:
            return "Unknown";
    }
    return std::to_string(static_cast<int32_t>(value));
}

std::string ToString(ScreenEdge value) {
    switch (value) {
        case ScreenEdge::Bottom:
            return "Bottom";
        case ScreenEdge::Top:
            return "Top";
        case ScreenEdge::Left:
            return "Left";
        case ScreenEdge::Right:
            return "Right";
    }
    return std::to_string(static_cast<int32_t>(value));
}

}  // namespace Tessaro::UI

namespace Tessaro {

// Left and Top together are 5 and read "Left, Top".
std::string ToString(DangerZonePattern value) {
    // Flags read as their names joined by ", ", like a flags enumeration's text.
    std::string text;
    const struct {
        DangerZonePattern flag;
        const char* name;
    } names[] = {{DangerZonePattern::Left, "Left"},
                 {DangerZonePattern::Right, "Right"},
                 {DangerZonePattern::Top, "Top"},
                 {DangerZonePattern::Bottom, "Bottom"}};
    // Holds the bits no name has accounted for yet; each match clears its own.
    int32_t rest = static_cast<int32_t>(value);
    for (const auto& entry : names) {
        if (HasFlag(value, entry.flag)) {
            text += (text.empty() ? "" : ", ") + std::string(entry.name);
            rest &= ~static_cast<int32_t>(entry.flag);
        }
    }
    // The text must stand for the whole value or not be used: 0 gives "0", and 17 gives "17"
    // rather than "Left", because bit 16 stays in rest.
    if (text.empty() || rest != 0) {
        return std::to_string(static_cast<int32_t>(value));
    }
    return text;
}

}  // namespace Tessaro

namespace Tessaro::Extensions::RectTransformExtension {

using UI::ScreenEdge;

Platform::Vector2 PivotForScreenEdge(ScreenEdge edge) {
    switch (edge) {
        case ScreenEdge::Bottom:
            return {0.5f, 0.0f};
        case ScreenEdge::Top:
            return {0.5f, 1.0f};
        case ScreenEdge::Left:
            return {0.0f, 0.5f};
        case ScreenEdge::Right:
            return {1.0f, 0.5f};
    }
    return {0.5f, 0.5f};
}

// Only the axis across the edge moves, by the screen's full extent, with y growing upward: for 800
// x 450, Bottom gives (0, -450) and Left gives (-800, 0).
Platform::Vector2 OffScreenPointForEdge(ScreenEdge edge, Platform::Vector2 size) {
    switch (edge) {
        case ScreenEdge::Bottom:
            return {0.0f, -size.y};
        case ScreenEdge::Top:
            return {0.0f, size.y};
        case ScreenEdge::Left:
            return {-size.x, 0.0f};
        case ScreenEdge::Right:
            return {size.x, 0.0f};
    }
    return {0.0f, 0.0f};
}

float SizeForEdge(ScreenEdge edge, Platform::Vector2 size) {
    switch (edge) {
        case ScreenEdge::Bottom:
        case ScreenEdge::Top:
            return size.y;
        case ScreenEdge::Left:
        case ScreenEdge::Right:
            return size.x;
    }
    return 0.0f;
}

// Mapped name by name, so the result does not depend on both enumerations using the same numbers.
Platform::UI::Edge ScreenEdgeToRectTransformEdge(ScreenEdge edge) {
    switch (edge) {
        case ScreenEdge::Bottom:
            return Platform::UI::Edge::Bottom;
        case ScreenEdge::Top:
            return Platform::UI::Edge::Top;
        case ScreenEdge::Left:
            return Platform::UI::Edge::Left;
        case ScreenEdge::Right:
            return Platform::UI::Edge::Right;
    }
    return Platform::UI::Edge::Bottom;
}

}  // namespace Tessaro::Extensions::RectTransformExtension
