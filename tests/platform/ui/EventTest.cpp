// SPDX-License-Identifier: MIT
#include <algorithm>
#include <functional>
#include <vector>

#include "UiFixture.hpp"

namespace UiTest {
namespace {

// Drives pointer input through whole frames and checks which control reacts. The tests place
// rectangles on the fixture's 200 x 200 canvas, inject presses and releases directly or through
// Tap, and let Engine::Step process them before reading the outcome. Where two controls overlap
// under one parent, the one made later lies on top, which is how a test covers one with another.
// MakeButton's click handler holds a reference to the caller's counter, so the counter has to
// outlive any click on that button.
TEST_F(UiTest, AButtonClicksOnlyWhenPressAndReleaseAreOnIt) {
    int clicks = 0;
    MakeButton(Root(), 50, 50, 40, 40, clicks);
    Tap({60, 60});
    EXPECT_EQ(clicks, 1);
    Tap({60, 60}, {150, 150});  // released elsewhere
    EXPECT_EQ(clicks, 1);
    Tap({150, 150}, {60, 60});  // pressed elsewhere
    EXPECT_EQ(clicks, 1);
    Tap({60, 60}, {85, 85});  // moved but stayed on it
    EXPECT_EQ(clicks, 2);
    Tap({10, 10});
    EXPECT_EQ(clicks, 2);

    // Pressed and released between two frames.
    Input::InjectPointerDown({70, 70});
    Input::InjectPointerUp({70, 70});
    Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 3);
}

// The state tint is separate from the image's own colour: MakeButton makes a blue image with red
// 0, yet the resting tint has red 1. A frame runs after each change of state before the tint is
// read.
TEST_F(UiTest, AButtonTintsWhilePressedAndNotWhenDisabled) {
    int clicks = 0;
    Button* button = MakeButton(Root(), 50, 50, 40, 40, clicks);
    Input::InjectPointerDown({60, 60});
    Engine::Step(1.0f / 60.0f);
    EXPECT_TRUE(button->IsPressed());
    auto* image = button->GetComponent<Image>();
    EXPECT_FLOAT_EQ(image->StateTint().r, button->PressedTint().r);
    Input::InjectPointerUp({60, 60});
    Engine::Step(1.0f / 60.0f);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FLOAT_EQ(image->StateTint().r, 1.0f);
    button->SetInteractable(false);
    Engine::Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(image->StateTint().a, button->DisabledTint().a);
}

TEST_F(UiTest, NotInteractableButtonsAndGroupsBlockClicks) {
    int clicks = 0;
    Button* button = MakeButton(Root(), 50, 50, 40, 40, clicks);
    button->SetInteractable(false);
    Tap({60, 60});
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);

    RectTransform* panel = MakeBox(Root(), 0, 0, 200, 200, "Panel");
    // The panel's lower-left corner is the canvas's own, so the button, still at 50, 50 within its
    // new parent, remains under the tap at 60, 60.
    button->GetTransform().SetParent(panel, false);
    CanvasGroup* group = panel->GetGameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // The button's own flag is true again here, so the false answer can come only from the group
    // on its parent.
    EXPECT_FALSE(button->IsInteractable());
    Tap({60, 60});
    EXPECT_EQ(clicks, 0);
    // A disabled group has no say.
    group->SetEnabled(false);
    Tap({60, 60});
    EXPECT_EQ(clicks, 1);
    group->SetEnabled(true);
    group->SetInteractable(true);
    Tap({60, 60});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, AGroupThatBlocksInputHidesWhatLiesUnderIt) {
    int clicks = 0;
    MakeButton(Root(), 50, 50, 40, 40, clicks);
    Image* overlay = MakeImage(Root(), 0, 0, 200, 200, {0, 0, 0, 0.5f});
    CanvasGroup* group = overlay->GetGameObject().AddComponent<CanvasGroup>();
    Tap({60, 60});
    EXPECT_EQ(clicks, 0);
    std::vector<RaycastHit> hits;
    RaycastAll({60, 60}, hits);
    // RaycastAll lists the covered button's image too, although the tap above reached only the
    // overlay in front of it.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic, overlay);  // topmost first
    EXPECT_EQ(hits[0].canvas, _canvas);

    // Not blocking: the overlay is transparent to the pointer.
    group->SetBlocksRaycasts(false);
    Tap({60, 60});
    EXPECT_EQ(clicks, 1);
    // The vector still holds the two earlier hits, so a size of 1 also checks that RaycastAll
    // replaces the contents instead of appending to them.
    RaycastAll({60, 60}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NE(hits[0].graphic, overlay);

    // A graphic that is no raycast target lets taps through as well.
    group->SetBlocksRaycasts(true);
    overlay->SetRaycastTarget(false);
    Tap({60, 60});
    EXPECT_EQ(clicks, 2);
}

// The screen is stretched over the whole canvas and has a fully transparent image, which still
// stops taps while the receiver is enabled. Its button spans 40..100 and the lower one 50..90, so
// a tap at 60, 60 lies on both, and the two counters tell which one got it.
TEST_F(UiTest, ADisabledInputReceiverSwallowsNoTapAndTriggersNoButton) {
    int below = 0;
    int onScreen = 0;
    MakeButton(Root(), 50, 50, 40, 40, below);
    RectTransform* screen =
        MakeRect(Root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, "Screen");
    InputReceiver* receiver = screen->GetGameObject().AddComponent<InputReceiver>();
    screen->GetGameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0});
    MakeButton(*screen, 40, 40, 60, 60, onScreen);

    Tap({60, 60});
    EXPECT_EQ(onScreen, 1);
    EXPECT_EQ(below, 0);

    receiver->SetEnabled(false);
    std::vector<RaycastHit> hits;
    RaycastAll({60, 60}, hits);
    ASSERT_EQ(hits.size(), 1u);
    // Both buttons' objects are named "Image" by MakeImage, so the name only rules out the
    // screen's own background. The IsChildOf check then rules out the button on the screen, which
    // leaves the lower one.
    EXPECT_EQ(hits[0].graphic->GetGameObject().Name(), "Image");
    EXPECT_FALSE(hits[0].graphic->GetTransform().IsChildOf(*screen));
    Tap({60, 60});
    EXPECT_EQ(onScreen, 1);
    EXPECT_EQ(below, 1);
    // A tap on the screen's own background (not over the lower button) reaches nothing.
    Tap({150, 150});
    EXPECT_EQ(onScreen, 1);

    receiver->SetEnabled(true);
    Tap({60, 60});
    EXPECT_EQ(onScreen, 2);
    EXPECT_EQ(below, 1);
}

// Press and release are at the same point on the button, which would normally click. Only the
// receiver being disabled in the frame between them can prevent it.
TEST_F(UiTest, ReleasingAfterTheReceiverWasDisabledDoesNotClick) {
    int clicks = 0;
    RectTransform* screen = MakeRect(Root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    InputReceiver* receiver = screen->GetGameObject().AddComponent<InputReceiver>();
    MakeButton(*screen, 40, 40, 60, 60, clicks);
    Input::InjectPointerDown({60, 60});
    Engine::Step(1.0f / 60.0f);
    receiver->SetEnabled(false);  // the screen starts closing mid-press
    Input::InjectPointerUp({60, 60});
    Engine::Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, TogglesFlipOnClickAndAGroupKeepsOneOn) {
    auto makeToggle = [&](float x) {
        Image* image = MakeImage(Root(), x, 50, 40, 40, {1, 1, 1, 1});
        Toggle* toggle = image->GetGameObject().AddComponent<Toggle>();
        Image* check = MakeImage(image->GetTransform(), 10, 10, 20, 20, {0, 1, 0, 1});
        // The check mark spans 10..30 inside the 40 x 40 toggle, right where the taps land. Taking
        // it out of raycasts leaves the toggle's own image as the thing hit.
        check->SetRaycastTarget(false);
        toggle->SetCheckGraphic(check);
        return toggle;
    };
    Toggle* first = makeToggle(0);
    Toggle* second = makeToggle(100);
    std::vector<bool> changes;
    first->OnValueChanged() += [&changes](bool on) {
        changes.push_back(on);
    };
    EXPECT_FALSE(first->CheckGraphic()->Enabled());
    Tap({20, 70});
    EXPECT_TRUE(first->IsOn());
    EXPECT_TRUE(first->CheckGraphic()->Enabled());
    Tap({20, 70});
    EXPECT_FALSE(first->IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // The group sits on an object of its own outside the canvas; toggles join it through SetGroup,
    // not through their place in the hierarchy. Both are off when they join.
    ToggleGroup* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    first->SetGroup(group);
    second->SetGroup(group);
    Tap({20, 70});
    Tap({120, 70});
    EXPECT_FALSE(first->IsOn());
    EXPECT_TRUE(second->IsOn());
    EXPECT_EQ(group->ActiveToggle(), second);
    Tap({120, 70});  // the one that is on stays on
    EXPECT_TRUE(second->IsOn());
    group->SetAllowSwitchOff(true);
    Tap({120, 70});
    // With switching off allowed, the same tap that left the toggle on before now turns it off,
    // and a group with none on reports null.
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}

TEST_F(UiTest, AHigherSortingOrderDrawsOverAndTakesTheTapFirst) {
    int lowClicks = 0;
    int highClicks = 0;
    GameObject* overlayRoot = GameObject::Create("Overlay");
    overlayRoot->UseTransform<RectTransform>();
    auto* overlay = overlayRoot->AddComponent<Canvas>();
    overlay->SetConstantScaleFactor(2.0f);  // 100 x 100 units
    overlay->SetSortingOrder(5);
    MakeButton(overlay->GetTransform(), 20, 20, 20, 20, highClicks);  // pixels 40..80
    // Under the overlay's scale of 2, its button at 20..40 units covers pixels 40..80, exactly
    // where this one lies. Red against the default blue shows which was drawn last. Captured
    // frames have y down, so canvas y 60 is read at row 200 - 1 - 60 = 139.
    MakeButton(Root(), 40, 40, 40, 40, lowClicks)->GetComponent<Image>()->SetColor({1, 0, 0, 1});
    auto frame = StepAndCapture();
    EXPECT_EQ(frame->At(60, 200 - 1 - 60).b, 255);
    // Below the main canvas's order 0 it draws first, whatever the enabling order.
    overlay->SetSortingOrder(-1);
    frame = StepAndCapture();
    EXPECT_EQ(frame->At(60, 200 - 1 - 60).r, 255);
    overlay->SetSortingOrder(5);
    Tap({60, 60});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
    overlay->SetSortingOrder(-1);
    Tap({60, 60});
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(highClicks, 1);
}

TEST_F(UiTest, AClickAsATapIsRefusedWhereATapWouldNotReachTheButton) {
    struct Case {
        const char* name;
        // Puts the freshly built button, its screen's receiver or the cover into the state under
        // test.
        std::function<void(Button&, InputReceiver&, Image& cover)> set;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {"shown and free", [](Button&, InputReceiver&, Image&) {}, true},
        {"hidden", [](Button& b, InputReceiver&, Image&) { b.GetGameObject().SetActive(false); },
         false},
        {"not interactable", [](Button& b, InputReceiver&, Image&) { b.SetInteractable(false); },
         false},
        {"covered", [](Button&, InputReceiver&, Image& c) { c.GetGameObject().SetActive(true); },
         false},
        {"its screen not taking input",
         [](Button&, InputReceiver& r, Image&) { r.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        RectTransform* screen = MakeRect(Root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        InputReceiver* receiver = screen->GetGameObject().AddComponent<InputReceiver>();
        Button* button = MakeButton(*screen, 40, 40, 60, 60, clicks);
        Image* cover = MakeImage(Root(), 0, 0, 200, 200, {0, 0, 0, 0.5f});
        // The cover is made after the screen and spans the canvas, so once active it lies over the
        // button. It starts inactive, and only the "covered" case turns it on.
        cover->GetGameObject().SetActive(false);
        c.set(*button, *receiver, *cover);
        // No frame runs between the change and this call, so ClickAsTap has to judge by the
        // present state. Its result and the handler's count must agree: a refusal leaves the count
        // at 0.
        EXPECT_EQ(ClickAsTap(*button), c.clicks);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        Destroy(&screen->GetGameObject());
        Destroy(&cover->GetGameObject());
        Engine::Step(1.0f / 60.0f);
    }
}

TEST_F(UiTest, APressTheInterfaceTookIsKnownForTheRestOfItsFrame) {
    int clicks = 0;
    RectTransform* screen = MakeRect(Root(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    InputReceiver* receiver = screen->GetGameObject().AddComponent<InputReceiver>();
    Button* button = MakeButton(*screen, 40, 40, 60, 60, clicks);
    // The click closes the button's screen at once.
    button->OnClick().Add([receiver] { receiver->SetEnabled(false); });
    Input::InjectPointerDown({60, 60});
    // Both events go into one frame, so the click, and with it the closing of the screen, happens
    // within the same Step as the press.
    Input::InjectPointerUp({60, 60});
    Engine::Step(1.0f / 60.0f);
    ASSERT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::PressTakenThisFrame()) << "though nothing is under the pointer now";
    std::vector<RaycastHit> hits;
    RaycastAll({60, 60}, hits);
    EXPECT_TRUE(hits.empty());
    Engine::Step(1.0f / 60.0f);
    EXPECT_FALSE(EventSystem::PressTakenThisFrame()) << "the next frame has no press";

    // A press on nothing is not the interface's.
    Input::InjectPointerDown({150, 150});
    Engine::Step(1.0f / 60.0f);
    // The click above left the screen's receiver disabled, and 150, 150 is outside its 40..100
    // button in any case.
    EXPECT_FALSE(EventSystem::PressTakenThisFrame());
    Input::InjectPointerUp({150, 150});
    Engine::Step(1.0f / 60.0f);
}

}  // namespace
}  // namespace UiTest
