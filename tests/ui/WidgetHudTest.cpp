// SPDX-License-Identifier: MIT
#include <vector>

#include "WidgetFixture.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Graphic.hpp"
#include "ui/UIStash.hpp"
#include "ui/UITabBar.hpp"
#include "ui/UITopBar.hpp"

namespace WidgetTest {
namespace {

using Tessaro::UI::Orientation;
using Tessaro::UI::UIStash;
using Tessaro::UI::UITabBar;
using Tessaro::UI::UITopBar;

// A top bar whose time bar has a 400-wide track; the handle's x is measured from the track's
// right end.
class TopBarTest : public WidgetTest {
protected:
    // The base fixture is set up first because the rects built here hang below its Root().
    void SetUp() override {
        WidgetTest::SetUp();
        _rect = &MakeRect(Root(), {0, 0}, {800, 150}, "TopBar");
        _bar = _rect->GetGameObject().AddComponent<UITopBar>();
        // The track is a child of the bar, and the fill and handle are children of the track, so
        // the handle's anchored position is measured within the track and not within the bar.
        _track = &MakeRect(*_rect, {0, -50}, {400, 20}, "Track");
        RectTransform& fillRect = MakeRect(*_track, {0, 0}, {400, 20}, "Fill");
        _fill = fillRect.GetGameObject().AddComponent<Platform::UI::Image>();
        _fill->SetType(Platform::UI::Image::Type::Filled);
        // The anchor {1, 0.5} is the middle of the track's right edge. A full bar therefore has
        // its handle at x = 0 and an empty one at x = -400.
        _handle = &MakeRect(*_track, {0, 0}, {30, 30}, "Handle", {1.0f, 0.5f});
        _bar->SetTimeBar(_fill, _handle, _track);
    }

    RectTransform* _rect = nullptr;
    UITopBar* _bar = nullptr;
    RectTransform* _track = nullptr;
    Platform::UI::Image* _fill = nullptr;
    RectTransform* _handle = nullptr;
};

TEST_F(TopBarTest, ProgressFillsTheBarAndPutsTheHandleAtTheFillsEnd) {
    // The handle's x follows from the fill: (fill - 1) × track width. For 0.25 that is -0.75 × 400
    // = -300. Values outside 0 to 1 are clamped before both results are worked out.
    struct Case {
        float value;
        float fill;
        float handleX;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f},
        {0.25f, 0.25f, -300.0f},
        {0.0f, 0.0f, -400.0f},
        // 1.5 × the time limit: the fill stays empty and the handle stays at the track's
        // start, on the bar, rather than 1.5 track widths off to the left.
        {-0.5f, 0.0f, -400.0f},
        {1.5f, 1.0f, 0.0f},
    };
    // The cases share one bar, so each update must also replace what the previous value left
    // behind.
    for (const Case& c : cases) {
        _bar->UpdateProgress(c.value);
        EXPECT_FLOAT_EQ(_fill->FillAmount(), c.fill) << c.value;
        ExpectNear(_handle->AnchoredPosition(), {c.handleX, 0},
                   "handle at " + std::to_string(c.value));
    }
}

TEST_F(TopBarTest, TextsAndSizeInPixels) {
    std::vector<Platform::UI::Label*> labels;
    // The names are in the order of SetLabels' parameters: goal, time, tiles, level. The indices
    // used below depend on it.
    for (const char* name : {"Goal", "Time", "Tiles", "Level"}) {
        labels.push_back(MakeRect(*_rect, {0, 0}, {100, 50}, name)
                             .GetGameObject()
                             .AddComponent<Platform::UI::Label>());
    }
    _bar->SetLabels(labels[0], labels[1], labels[2], labels[3]);
    _bar->SetGoalValue("12/30");
    _bar->SetTimeValue("01:05");
    _bar->SetTilesCount("88");
    _bar->SetLevelTitle("Level 4");
    // Goal and level are read from the labels themselves, time and tiles through the bar's own
    // getters, so both ways of seeing a text are covered.
    EXPECT_EQ(labels[0]->GetText(), "12/30");
    EXPECT_EQ(_bar->TimeValue(), "01:05");
    EXPECT_EQ(_bar->TilesCount(), "88");
    EXPECT_EQ(labels[3]->GetText(), "Level 4");

    // The factor is cut to two decimals, not rounded: 800 × 2.67 = 2136, while 2.68 would give
    // 2144 and the full factor 2142.4. The tolerance of 0.01 tells these apart.
    _canvas->SetConstantScaleFactor(2.678f);  // the manager works with 2.67
    ExpectNear(_bar->SizeUnscaled(), {800 * 2.67f, 150 * 2.67f}, "size delta in pixels", 1e-2f);
}

TEST_F(TopBarTest, AnOrientationChangeSwapsTheLayoutAndMovesTheElementsInPlace) {
    // The anchors span the parent's full width, so from here on a size delta of 0 in x means "as
    // wide as the parent".
    _rect->SetAnchors({0, 1}, {1, 1});
    _rect->SetPivot({0.5f, 1});
    _rect->SetAnchoredPosition({0, 0});
    RectTransform& portrait = MakeRect(*_rect, {0, -40}, {600, 60}, "Portrait");
    RectTransform& landscape = MakeRect(*_rect, {-200, -100}, {300, 100}, "Landscape");
    RectTransform& goal = MakeRect(portrait, {-100, 0}, {80, 40}, "GoalBox");
    RectTransform& time = MakeRect(portrait, {100, 0}, {80, 40}, "TimeBox");
    // The order given here is the order the elements must have as children of whichever container
    // they are moved to.
    _bar->SetElements({&goal, &time});
    // No height is given, so applying this layout must leave the bar's height alone. The width of
    // 0 goes with the stretched anchors.
    _bar->SetPortraitLayout({.pivot = {0.5f, 1},
                             .anchors = {Vector2{0, 1}, Vector2{1, 1}},
                             .width = 0,
                             .container = &portrait});
    // Both anchors are the same point here, so the width of 700 is the bar's real width and not an
    // addition to the parent's.
    _bar->SetLandscapeLayout({.pivot = {0, 1},
                              .anchors = {Vector2{0, 1}, Vector2{0, 1}},
                              .width = 700,
                              .container = &landscape});
    // Half full puts the handle half a track from the right end: -200 on the 400 track, -150 on
    // the 300 one used below.
    _fill->SetFillAmount(0.5f);
    _rect->SetSizeDelta({0, 150});

    // The manager has to know the new orientation before ApplyOrientationChange() runs, since that
    // call takes no argument to tell it which layout to use.
    _manager->ChangeOrientation(Orientation::Landscape);
    // The track is resized before the layout is applied, so the handle has to be placed again from
    // the fill amount: (0.5 - 1) × 300 = -150. Keeping the old x would leave it at a wrong spot.
    _track->SetSizeDelta({300, 20});  // the landscape track is shorter
    _bar->ApplyOrientationChange();
    EXPECT_TRUE(landscape.GetGameObject().ActiveSelf());
    EXPECT_TRUE(portrait.GetGameObject().ActiveSelf()) << "the portrait container stays";
    ExpectNear(_rect->Pivot(), {0, 1}, "landscape pivot");
    ExpectNear(_rect->AnchorMin(), {0, 1}, "landscape anchor min");
    ExpectNear(_rect->AnchorMax(), {0, 1}, "landscape anchor max");
    ExpectNear(_rect->SizeDelta(), {700, 150}, "landscape width, height unchanged");
    // The count is asserted because GetChild(0) and GetChild(1) below make sense only when both
    // elements have arrived.
    ASSERT_EQ(landscape.ChildCount(), 2u);
    EXPECT_EQ(landscape.GetChild(0), &goal);
    EXPECT_EQ(landscape.GetChild(1), &time);
    EXPECT_EQ(portrait.ChildCount(), 0u);
    ExpectNear(_handle->AnchoredPosition(), {-150, 0}, "handle on the shorter track");

    _manager->ChangeOrientation(Orientation::Portrait);
    _bar->ApplyOrientationChange();
    // The two containers are not treated alike: landscape is switched off when it is not in use,
    // while portrait stays active even when it is empty.
    EXPECT_FALSE(landscape.GetGameObject().ActiveSelf());
    ASSERT_EQ(portrait.ChildCount(), 2u);
    EXPECT_EQ(portrait.GetChild(0), &goal);
    EXPECT_EQ(portrait.GetChild(1), &time);
    ExpectNear(_rect->Pivot(), {0.5f, 1}, "portrait pivot");
    ExpectNear(_rect->AnchorMax(), {1, 1}, "portrait anchor max");
    // The width must return to 0. With the stretched portrait anchors, a leftover 700 would make
    // the bar 700 wider than its parent.
    EXPECT_FLOAT_EQ(_rect->SizeDelta().x, 0.0f);

    // A layout that gives a height: a column stretched along the right edge in landscape, a
    // strip 150 high in portrait.
    _bar->SetPortraitLayout({.pivot = {0.5f, 1},
                             .anchors = {Vector2{0, 1}, Vector2{1, 1}},
                             .width = 0,
                             .container = &portrait,
                             .height = 150.0f});
    // The anchors run from the bottom to the top of the right edge, so a height of 0 means the
    // parent's full height. It is a given value and differs from leaving the height out.
    _bar->SetLandscapeLayout({.pivot = {1, 0.5f},
                              .anchors = {Vector2{1, 0}, Vector2{1, 1}},
                              .width = 300,
                              .container = &landscape,
                              .height = 0.0f});
    _manager->ChangeOrientation(Orientation::Landscape);
    _bar->ApplyOrientationChange();
    ExpectNear(_rect->SizeDelta(), {300, 0}, "a column as tall as its parent");
    // Checks the resulting size as well as the delta: a delta of 0 counts as full height only if
    // the anchors were applied too.
    EXPECT_FLOAT_EQ(_rect->RectSize().y, _rect->ParentRect().height);
    _manager->ChangeOrientation(Orientation::Portrait);
    _bar->ApplyOrientationChange();
    // The landscape layout has overwritten the height with 0, so 150 can only come from the
    // portrait layout's own height.
    ExpectNear(_rect->SizeDelta(), {0, 150}, "the strip's own height back");
}

TEST_F(TopBarTest, MovedElementsKeepTheirPlaceOnTheCanvas) {
    // Both layouts place the bar alike, so only the move between containers could shift them.
    RectTransform& portrait = MakeRect(*_rect, {0, -40}, {600, 60}, "Portrait");
    // The containers differ in position, size and scale, so an element that merely changed parents
    // and kept its local values would jump.
    RectTransform& landscape = MakeRect(*_rect, {-200, -100}, {300, 100}, "Landscape");
    // At half scale, an element that kept a local scale of 1 would shrink from 80 x 40 to 40 x 20
    // on the canvas. The move has to make up for the scale as well as the offset.
    landscape.SetLocalScale({0.5f, 0.5f, 1});
    // This element hangs from the container's upper left corner and the other uses the default
    // anchor, so the place must be kept whatever the anchor is.
    RectTransform& goal = MakeRect(portrait, {-100, 10}, {80, 40}, "GoalBox", {0, 1});
    RectTransform& time = MakeRect(portrait, {100, 0}, {80, 40}, "TimeBox");
    _bar->SetElements({&goal, &time});
    const UITopBar::Layout same{
        .pivot = {0.5f, 0.5f}, .anchors = {Vector2{0.5f, 0.5f}, Vector2{0.5f, 0.5f}}, .width = 800};
    // The two layouts are copies that differ in nothing but the container.
    UITopBar::Layout portraitLayout = same;
    portraitLayout.container = &portrait;
    UITopBar::Layout landscapeLayout = same;
    landscapeLayout.container = &landscape;
    _bar->SetPortraitLayout(portraitLayout);
    _bar->SetLandscapeLayout(landscapeLayout);

    // The places are recorded in canvas space while both elements are still in the portrait
    // container, because local positions cannot be compared across different parents.
    const Platform::UI::Rect goalBefore = goal.CanvasRect();
    const Platform::UI::Rect timeBefore = time.CanvasRect();
    _manager->ChangeOrientation(Orientation::Landscape);
    _bar->ApplyOrientationChange();
    // Proves that the move took place. Without it, the comparisons below would also pass if
    // nothing had happened.
    ASSERT_EQ(&goal.Parent()->GetGameObject(), &landscape.GetGameObject());
    for (const auto& [rect, before] :
         {std::pair{&goal, goalBefore}, std::pair{&time, timeBefore}}) {
        const Platform::UI::Rect after = rect->CanvasRect();
        ExpectNear(after.Min(), before.Min(), rect->GetGameObject().Name() + " corner");
        ExpectNear(after.Size(), before.Size(), rect->GetGameObject().Name() + " size");
    }
}

TEST_F(WidgetTest, TheTabBarReportsItsSizeSpriteAndPlacement) {
    RectTransform& rect = MakeRect(Root(), {0, 100}, {0, 200}, "TabBar", {0.5f, 0});
    // Stretched along the bottom edge: the size delta of 0 in x now gives the canvas's full width
    // of 1080.
    rect.SetAnchors({0, 0}, {1, 0});
    auto* image = rect.GetGameObject().AddComponent<Platform::UI::Image>();
    auto* bar = rect.GetGameObject().AddComponent<UITabBar>();
    bar->SetImage(image);
    EXPECT_FLOAT_EQ(bar->SpriteSize().x, 0.0f) << "no sprite";
    auto sprite = MakeSprite("Bar", 256, 180);
    // The sprite's size is expected in pixels, so the pixels per unit must not affect it.
    sprite->pixelsPerUnit = 50;
    image->SetSprite(sprite);
    EXPECT_FLOAT_EQ(bar->SpriteSize().x, 256.0f);
    EXPECT_FLOAT_EQ(bar->SpriteSize().y, 180.0f);
    EXPECT_FLOAT_EQ(bar->SpriteSize().z, 0.0f);
    // The same bar from a reduced atlas: half the pixels, the full art's size.
    auto reduced = MakeSprite("Bar", 128, 90);
    // 128 / 0.5 = 256 and 90 / 0.5 = 180. The pixels per unit are halved along with the picture,
    // so its size in units is unchanged too: 128 / 25 = 256 / 50.
    reduced->pixelsPerUnit = 25;
    reduced->scale = 0.5f;
    image->SetSprite(reduced);
    EXPECT_FLOAT_EQ(bar->SpriteSize().x, 256.0f);
    EXPECT_FLOAT_EQ(bar->SpriteSize().y, 180.0f);

    ExpectNear(bar->Size(), {1080, 200}, "stretched across the canvas");
    // The size asked for is the final one. On anchors that already span 1080, a width of 1188
    // needs a size delta of only 108; storing 1188 as the delta would make the bar 2268 wide.
    bar->SetSize({1188, 180});
    ExpectNear(bar->Size(), {1188, 180}, "new size");
    ExpectNear(bar->AnchorMin(), {0, 0}, "anchors kept");
    ExpectNear(bar->AnchorMax(), {1, 0}, "anchors kept");
    bar->SetAnchorMin({0, 0});
    // Moves the anchors to the left edge, stretched in height, so the position of 12 is measured
    // from there.
    bar->SetAnchorMax({0, 1});
    bar->SetPosition({12, 0});
    ExpectNear(rect.AnchoredPosition(), {12, 0}, "position");
    ExpectNear(bar->Position(), {12, 0}, "position read back");
    _canvas->SetConstantScaleFactor(2.0f);
    // The expected value is read again after the scale change, since a side that is stretched can
    // change its length in canvas units along with the scale.
    ExpectNear(bar->SizeUnscaled(), bar->Size() * 2.0f, "pixels");
}

// A stash panel 300 x 200 anchored to the canvas's lower-right corner, a tab bar at anchored
// y = 150 and the two markers beside the panel. The display has no unsafe zones.
class StashTest : public WidgetTest {
protected:
    // The stretched holder covers the whole of Root(), so its lower right corner is the canvas's
    // corner that the panel and markers refer to.
    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform& holder = Platform::UI::CreateRect("Holder", &Root().GetGameObject());
        holder.Stretch();
        _rect = &MakeRect(holder, {0, 0}, {300, 200}, "Stash", {1, 0});
        _stash = _rect->GetGameObject().AddComponent<UIStash>();
        RectTransform& tabRect = MakeRect(holder, {0, 150}, {1080, 200}, "TabBar", {0.5f, 0});
        _tabBar = tabRect.GetGameObject().AddComponent<UITabBar>();
        // The markers share the panel's anchor {1, 0}, so a marker's anchored position can be
        // compared directly with the panel's.
        _visibleMarker = &MakeRect(holder, {0, 0}, {1, 1}, "StashVisible", {1, 0});
        _invisibleMarker = &MakeRect(holder, {0, 0}, {1, 1}, "StashInvisible", {1, 0});
        _stash->SetTabBar(_tabBar);
        _stash->SetMarkers(_visibleMarker, _invisibleMarker);
    }

    // Changes the orientation on the manager first and then has the stash lay itself out, which
    // moves the markers and the panel.
    void Orient(Orientation orientation) {
        _manager->ChangeOrientation(orientation);
        _stash->ApplyOrientationChange();
    }

    RectTransform* _rect = nullptr;
    UIStash* _stash = nullptr;
    UITabBar* _tabBar = nullptr;
    RectTransform* _visibleMarker = nullptr;
    RectTransform* _invisibleMarker = nullptr;
};

TEST_F(StashTest, RestingPlacesFollowTheOrientation) {
    struct Case {
        Orientation orientation;
        Vector2 visible;
        Vector2 invisible;
    };
    // For the 300 x 200 panel, landscape shows it flush in the corner at (-300 / 2, 200 / 2).
    // Portrait uses x = 300 / -2.4 = -125 and the tab bar's y of 150. The hidden y is -200 / 2 in
    // both, which puts the panel's top edge on the bottom edge. The Unknown case must come
    // straight after Landscape.
    const Case cases[] = {
        {Orientation::Portrait, {300 / -2.4f, 150}, {300 / -2.4f, -100}},
        {Orientation::Landscape, {-150, 100}, {-150, -100}},
        {Orientation::Unknown, {-150, 100}, {-150, -100}},  // kept from the last layout
    };
    for (const Case& c : cases) {
        const std::string what = Tessaro::UI::ToString(c.orientation);
        Orient(c.orientation);
        ExpectNear(_visibleMarker->AnchoredPosition(), c.visible, what + " visible marker");
        ExpectNear(_invisibleMarker->AnchoredPosition(), c.invisible, what + " hidden marker");
        // SetUp left the panel at (0, 0), so this also shows that a layout moves a panel that
        // isn't being shown to its hidden place.
        ExpectNear(_rect->AnchoredPosition(), c.invisible, what + ": hidden at first");
    }
    // Marker world points without a camera are screen pixels: the corner (1080, 0) plus the
    // anchored position.
    ExpectNear(_stash->VisiblePosition(), {1080 - 150, 100}, "visible world point");
    ExpectNear(_stash->InvisiblePosition(), {1080 - 150, -100}, "hidden world point");
}

TEST_F(StashTest, TheHiddenPlaceClearsTheDisplaysBottomInset) {
    // The phone's gesture bar: 60 pixels at the bottom, 60 canvas units at scale factor 1.
    std::string error;
    ASSERT_TRUE(Platform::Device::SelectProfile("phone", error)) << error;
    Orient(Orientation::Portrait);
    // Half the panel's height plus the inset: -100 - 60 = -160. The visible place takes no account
    // of the inset.
    ExpectNear(_invisibleMarker->AnchoredPosition(), {300 / -2.4f, -160}, "portrait");
    ExpectNear(_visibleMarker->AnchoredPosition(), {300 / -2.4f, 150}, "visible: the tab bar's y");
    Orient(Orientation::Landscape);
    ExpectNear(_invisibleMarker->AnchoredPosition(), {-150, -160}, "landscape");
}

TEST_F(StashTest, WorldPointsGoThroughTheMainCamera) {
    Platform::GameObject* cameraObject = Platform::GameObject::Create("Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -20});
    // The orthographic size is half the height of the view, so 5 makes the screen's 1920 pixels
    // cover 10 units.
    cameraObject->AddComponent<Platform::Render::Camera>()->SetOrthographicSize(5);
    Orient(Orientation::Landscape);
    // 1920 pixels show 10 units: 192 pixels per unit around the screen's centre (540, 960).
    ExpectNear(_stash->VisiblePosition(), {(930 - 540) / 192.0f, (100 - 960) / 192.0f},
               "visible marker in world units");
    // The panel itself is still hidden, so its y comes from -100 and not from the visible marker's
    // 100: (-100 - 960) / 192 is about -5.52, below the view's lower edge at -5.
    const Vector3 actual = _stash->ActualPosition();
    EXPECT_NEAR(actual.x, (930 - 540) / 192.0f, 1e-3f);
    EXPECT_NEAR(actual.y, (-100 - 960) / 192.0f, 1e-3f);
    // The camera stands at z = -20, but world points are given on the plane z = 0.
    EXPECT_FLOAT_EQ(actual.z, 0.0f);
}

TEST_F(StashTest, ShowSlidesInStaysUntilThePairHasRestedOnItAndSlidesOut) {
    // PairRemovingEffectDuration is 0.3 s: the pair lands 0.6 s after the removal (and keeps to
    // the panel 0.25 s more); in 0.25 s, up until 0.5 s after the landing, out 0.25 s.
    Orient(Orientation::Landscape);
    _stash->Show();
    StepSeconds(0.1f);
    // Visible() turns true when the panel has arrived, not when it starts to move: at 0.1 s it has
    // left its hidden place but is still sliding in.
    EXPECT_FALSE(_stash->Visible());
    EXPECT_GT(_rect->AnchoredPosition().y, -100.0f);
    StepSeconds(0.2f);  // 0.3 s
    EXPECT_TRUE(_stash->Visible());
    ExpectNear(_rect->AnchoredPosition(), {-150, 100}, "in view");
    // The slide out starts at 0.6 + 0.5 = 1.1 s, so 1.05 s is just before it.
    StepSeconds(0.75f);  // 1.05 s: the pair has landed and is seen resting
    ExpectNear(_rect->AnchoredPosition(), {-150, 100}, "still in view");
    StepSeconds(0.15f);  // 1.2 s: leaving
    EXPECT_LT(_rect->AnchoredPosition().y, 99.0f);
    // Visible() remains true while the panel slides out and turns false once it is hidden, at
    // about 1.1 + 0.25 = 1.35 s.
    EXPECT_TRUE(_stash->Visible());
    StepSeconds(0.2f);  // 1.4 s
    EXPECT_FALSE(_stash->Visible());
    ExpectNear(_rect->AnchoredPosition(), {-150, -100}, "hidden again");
}

TEST_F(StashTest, ASecondPairCutsTheFirstCycleAndStaysAFullCycleFromItsOwnStart) {
    Orient(Orientation::Landscape);
    _stash->Show();
    StepSeconds(0.1f);
    // The second call comes at 0.1 s, in the middle of the first slide in. Its own cycle leaves at
    // 0.1 + 1.1 = 1.2 s and is over at 1.45 s.
    _stash->Show();
    StepSeconds(1.05f);  // 1.15 s after the first: the first cycle would be leaving by now
    EXPECT_TRUE(_stash->Visible());
    ExpectNear(_rect->AnchoredPosition(), {-150, 100}, "still in view");
    StepSeconds(0.1f);  // 1.15 s after the second: leaving
    EXPECT_TRUE(_stash->Visible());
    EXPECT_LT(_rect->AnchoredPosition().y, 99.0f);
    // This is 1.5 s after the first call, past the second cycle's end at 1.45 s.
    StepSeconds(0.25f);  // 1.4 s
    EXPECT_FALSE(_stash->Visible());
    ExpectNear(_rect->AnchoredPosition(), {-150, -100}, "hidden");
}

TEST_F(StashTest, ARelayoutDuringACycleLandsThePanelOnTheNewPlaces) {
    Orient(Orientation::Landscape);
    _stash->Show();
    StepSeconds(0.1f);
    // The markers move while the slide is running. A slide that had fixed its end point when
    // Show() was called would finish at the landscape place (-150, 100).
    Orient(Orientation::Portrait);
    StepSeconds(0.3f);  // in view
    ExpectNear(_rect->AnchoredPosition(), {300 / -2.4f, 150}, "the portrait place in view");
    // 1.5 s after Show(), past the cycle's end at 1.35 s. The slide out has to aim at the moved
    // marker too.
    StepSeconds(1.1f);
    EXPECT_FALSE(_stash->Visible());
    ExpectNear(_rect->AnchoredPosition(), {300 / -2.4f, -100}, "the portrait hidden place");
}

TEST_F(StashTest, AnOrientationChangeWhileShownKeepsThePanelInView) {
    Orient(Orientation::Landscape);
    _stash->Show();
    StepSeconds(0.3f);
    // Asserted because the layout picks the panel's place by whether it is shown: a hidden panel
    // would rightly go to the other marker.
    ASSERT_TRUE(_stash->Visible());
    Orient(Orientation::Portrait);
    // There is no step in between: the panel is moved at once and not by a slide.
    ExpectNear(_rect->AnchoredPosition(), {300 / -2.4f, 150}, "moved to the new visible place");
}

TEST_F(StashTest, SizeKeepsTheAnchorsAndReadsInPixels) {
    _stash->SetSize({400, 250});
    ExpectNear(_stash->Size(), {400, 250}, "size");
    ExpectNear(_rect->AnchorMin(), {1, 0}, "anchors kept");
    _canvas->SetConstantScaleFactor(1.5f);
    // 400 × 1.5 = 600 and 250 × 1.5 = 375.
    ExpectNear(_stash->SizeUnscaled(), {600, 375}, "pixels");
}

}  // namespace
}  // namespace WidgetTest
