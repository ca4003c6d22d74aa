// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ui/ScreenTypes.hpp"

using namespace Tessaro::Extensions::RectTransformExtension;
using Tessaro::UI::ScreenEdge;

// Checks the plain functions that turn a screen edge into a pivot, a hidden position, a travel
// distance and a layout edge, and the text and flag helpers of the enumerations. No scene or
// canvas is needed.
TEST(RectTransformExtension, PlacesScreensByTheirEdge) {
    // Width and height differ so that a mix-up of the axes shows.
    const Platform::Vector2 size{300, 500};
    struct Case {
        ScreenEdge edge;
        Platform::Vector2 pivot, hidden;
        float across;
        Platform::UI::Edge attach;
    };
    // A hidden screen lies one full size beyond its edge: 500 down for Bottom, 300 left for Left.
    // The last row takes a value the others don't use and expects the fallback: centred pivot, no
    // travel, Bottom.
    const Case cases[] = {
        {ScreenEdge::Bottom, {0.5f, 0}, {0, -500}, 500, Platform::UI::Edge::Bottom},
        {ScreenEdge::Top, {0.5f, 1}, {0, 500}, 500, Platform::UI::Edge::Top},
        {ScreenEdge::Left, {0, 0.5f}, {-300, 0}, 300, Platform::UI::Edge::Left},
        {ScreenEdge::Right, {1, 0.5f}, {300, 0}, 300, Platform::UI::Edge::Right},
        {static_cast<ScreenEdge>(7), {0.5f, 0.5f}, {0, 0}, 0, Platform::UI::Edge::Bottom},
    };
    for (const Case& c : cases) {
        const std::string name = Tessaro::UI::ToString(c.edge);
        EXPECT_EQ(PivotForScreenEdge(c.edge).x, c.pivot.x) << name;
        EXPECT_EQ(PivotForScreenEdge(c.edge).y, c.pivot.y) << name;
        EXPECT_EQ(OffScreenPointForEdge(c.edge, size).x, c.hidden.x) << name;
        EXPECT_EQ(OffScreenPointForEdge(c.edge, size).y, c.hidden.y) << name;
        EXPECT_EQ(SizeForEdge(c.edge, size), c.across) << name;
        EXPECT_EQ(ScreenEdgeToRectTransformEdge(c.edge), c.attach) << name;
    }
}

TEST(ScreenTypes, NamesOfTheEnumerations) {
    using Tessaro::DangerZonePattern;
    EXPECT_EQ(Tessaro::UI::ToString(Tessaro::UI::Orientation::Portrait), "Portrait");
    EXPECT_EQ(Tessaro::UI::ToString(ScreenEdge::Right), "Right");
    EXPECT_EQ(Tessaro::ToString(DangerZonePattern::Top | DangerZonePattern::Bottom), "Top, Bottom");
    // With no flag set there is no name to print, so the number appears.
    EXPECT_EQ(Tessaro::ToString(static_cast<DangerZonePattern>(0)), "0");
    EXPECT_TRUE(
        Tessaro::HasFlag(DangerZonePattern::Left | DangerZonePattern::Top, DangerZonePattern::Top));
    EXPECT_FALSE(Tessaro::HasFlag(DangerZonePattern::Left, DangerZonePattern::Right));
}
