// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "UiSceneFixture.hpp"
#include "platform/ui/Layout.hpp"
#include "services/DeviceDisplay.hpp"
#include "ui/DangerZoneViews.hpp"

namespace UiFrameworkTest {

using Platform::Device::Orientation;
using Tessaro::DangerZonePattern;
using Tessaro::MobileExtensions::DeviceDisplay;
using Tessaro::MobileExtensions::SafeAreaInsets;

namespace {

constexpr DangerZonePattern None = static_cast<DangerZonePattern>(0);

std::string Text(const SafeAreaInsets& i) {
    return "(" + std::to_string(i.left) + ", " + std::to_string(i.bottom) + ", " +
           std::to_string(i.right) + ", " + std::to_string(i.top) + ")";
}

}  // namespace

// The "phone" device: 1080 x 2340 pixels at 400 dpi, a notch of 110 pixels at the top and a
// gesture bar of 60 at the bottom (in portrait). The test canvas draws at 0.5 pixels per unit,
// so one pixel is two canvas units.
class SafeAreaTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        std::string error;
        ASSERT_TRUE(Platform::Device::SelectProfile("phone", error)) << error;
    }
};

TEST_F(SafeAreaTest, TheDisplayReportsItsInsetsInPixelsAndInCanvasUnits) {
    EXPECT_FLOAT_EQ(DeviceDisplay::Dpi(), 400.0f);
    EXPECT_FLOAT_EQ(DeviceDisplay::Density(), 2.5f);
    EXPECT_EQ(DeviceDisplay::DefaultSafeAreaInsets(), (SafeAreaInsets{0, 60, 0, 110}));
    EXPECT_EQ(DeviceDisplay::SafeInsetsSize(), Vector2(0, 170));

    BuildAndStart();
    EXPECT_EQ(DeviceDisplay::SafeAreaInsetsScaled(), (SafeAreaInsets{0, 120, 0, 220}));
    // Turned a quarter anticlockwise, the notch is on the left and the bar on the right.
    Platform::Device::SetOrientation(Orientation::LandscapeLeft);
    EXPECT_EQ(DeviceDisplay::DefaultSafeAreaInsets(), (SafeAreaInsets{110, 0, 60, 0}));

    const struct {
        DangerZonePattern pattern;
        SafeAreaInsets scaled;
    } cases[] = {
        {None, {0, 0, 0, 0}},
        {DangerZonePattern::Left, {220, 0, 0, 0}},
        {DangerZonePattern::Right, {0, 0, 120, 0}},
        {DangerZonePattern::Left | DangerZonePattern::Right, {220, 0, 120, 0}},
        {DangerZonePattern::Top | DangerZonePattern::Bottom, {0, 0, 0, 0}},
        {DangerZonePattern::Left | DangerZonePattern::Right | DangerZonePattern::Top |
             DangerZonePattern::Bottom,
         {220, 0, 120, 0}},
    };
    for (const auto& c : cases) {
        const SafeAreaInsets got = DeviceDisplay::DangerZoneScaledBasedOnPattern(c.pattern);
        EXPECT_EQ(got, c.scaled) << Tessaro::ToString(c.pattern) << ": " << Text(got);
        const SafeAreaInsets pixels = DeviceDisplay::DangerZoneBasedOnPattern(c.pattern);
        EXPECT_EQ(pixels.left * 2, c.scaled.left) << Tessaro::ToString(c.pattern);
        EXPECT_EQ(pixels.right * 2, c.scaled.right) << Tessaro::ToString(c.pattern);
    }
}

TEST_F(SafeAreaTest, AScreenInsetsItsSafeAreaOnlyOnTheSidesOfItsPattern) {
    _scene.Build(0.5f);
    _scene.pause->SetDangerZonePattern(DangerZonePattern::Top | DangerZonePattern::Bottom);
    _scene.info->SetDangerZonePattern(DangerZonePattern::Left);
    _journal.Listen(*_scene.manager);
    Frames(1);  // start-up and the first orientation announcement

    RectTransform* pauseSafe = _scene.pause->SafeArea();
    EXPECT_EQ(pauseSafe->OffsetMin(), Vector2(0, 120));
    EXPECT_EQ(pauseSafe->OffsetMax(), Vector2(0, -220));
    // Left: there is no inset on the left in portrait.
    EXPECT_EQ(_scene.info->SafeArea()->OffsetMin(), Vector2(0, 0));
    EXPECT_EQ(_scene.info->SafeArea()->OffsetMax(), Vector2(0, 0));

    // Turned sideways the insets turn with the display.
    Platform::Device::SetOrientation(Orientation::LandscapeLeft);
    _screen->Resize(960, 540);
    Frames(1);
    EXPECT_EQ(pauseSafe->OffsetMin(), Vector2(0, 0));
    EXPECT_EQ(pauseSafe->OffsetMax(), Vector2(0, 0));
    EXPECT_EQ(_scene.info->SafeArea()->OffsetMin(), Vector2(220, 0));
    EXPECT_EQ(_scene.info->SafeArea()->OffsetMax(), Vector2(0, 0));
    // The safe area keeps the screen's content inside: 1920 wide less the notch.
    _scene.manager->OpenScreen(_scene.info);
    Frames(25);
    EXPECT_EQ(_scene.info->SafeArea()->CanvasRect(),
              (Platform::UI::Rect{220.0f, 0.0f, 1700.0f, 1080.0f}));
}

// Both helpers act on exactly one side and follow every orientation announcement.
TEST_F(SafeAreaTest, OffsetAndMinimumSizeViewsKeepOneElementClearOfOneZone) {
    BuildAndStart();
    Platform::GameObject& root = _scene.canvas->GetGameObject();
    // A 200 x 100 box, centred, and a view of each kind on a copy of it.
    auto box = [&](const std::string& name) -> RectTransform& {
        RectTransform& rect = Platform::UI::CreateRect(name, &root);
        rect.SetSizeDelta({200.0f, 100.0f});
        return rect;
    };
    RectTransform& moved = box("Moved");
    auto* offset = moved.GetGameObject().AddComponent<Tessaro::UI::UIOffsetView>();
    RectTransform& grown = box("Grown");
    auto* element = grown.GetGameObject().AddComponent<Platform::UI::LayoutElement>();
    element->SetMinWidth(50.0f);
    element->SetMinHeight(40.0f);
    auto* minSize = grown.GetGameObject().AddComponent<Tessaro::UI::UIMinSizeView>();

    const Platform::UI::Rect centredPortrait{440.0f, 910.0f, 200.0f, 100.0f};
    const struct {
        DangerZonePattern pattern;
        Orientation orientation;
        Platform::UI::Rect moved, grown;  // canvas rectangles after the announcement
    } cases[] = {
        // Portrait (1080 x 1920): top inset 220, bottom 120.
        {DangerZonePattern::Top,
         Orientation::Portrait,
         {440, 1600, 200, 100},
         {440, 830, 200, 260}},
        {DangerZonePattern::Bottom,
         Orientation::Portrait,
         {440, 120, 200, 100},
         {440, 880, 200, 160}},
        {DangerZonePattern::Left, Orientation::Portrait, {0, 910, 200, 100}, {515, 910, 50, 100}},
        {DangerZonePattern::Top | DangerZonePattern::Bottom, Orientation::Portrait, centredPortrait,
         centredPortrait},
        {None, Orientation::Portrait, centredPortrait, centredPortrait},
        // Landscape (1920 x 1080): left inset 220, right 120.
        {DangerZonePattern::Left,
         Orientation::LandscapeLeft,
         {220, 490, 200, 100},
         {825, 490, 270, 100}},
        {DangerZonePattern::Right,
         Orientation::LandscapeLeft,
         {1600, 490, 200, 100},
         {875, 490, 170, 100}},
    };
    for (const auto& c : cases) {
        const std::string name =
            Tessaro::ToString(c.pattern) + " " + Platform::Device::ToString(c.orientation);
        // Back to a centred 200 x 100 box, then the announcement of the orientation.
        for (RectTransform* rect : {&moved, &grown}) {
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect->SetAnchoredPosition({0.0f, 0.0f});
            rect->SetSizeDelta({200.0f, 100.0f});
        }
        offset->SetDangerZonePattern(c.pattern);
        minSize->SetDangerZonePattern(c.pattern);
        Platform::Device::SetOrientation(c.orientation);
        if (c.orientation == Orientation::Portrait) {
            _screen->Resize(540, 960);
        } else {
            _screen->Resize(960, 540);
        }
        _scene.manager->ChangeOrientation(_scene.manager->CurrentOrientation());
        Frames(2);
        EXPECT_EQ(moved.CanvasRect(), c.moved) << name << " moved";
        EXPECT_EQ(grown.CanvasRect(), c.grown) << name << " grown";
    }

    // Gone, they no longer listen.
    const size_t listeners = _scene.manager->OnOrientationChanged().Count();
    Platform::Destroy(&moved.GetGameObject());
    Platform::Destroy(&grown.GetGameObject());
    Frames(1);
    EXPECT_EQ(_scene.manager->OnOrientationChanged().Count(), listeners - 2);
}

}  // namespace UiFrameworkTest
