// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/testing/Headless.hpp"

using namespace Platform;

namespace {

// Checks how pointer, key and controller events become input state for one frame, and how a screen
// point finds a box collider. Events, injected or passed to HandleEvent, wait until _runner.Step()
// runs a frame; the ThisFrame queries then describe that frame alone, while PrimaryHeld lasts
// until the release. Input's state is shared between tests, so the fixture resets it before and
// after each one.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    Testing::HeadlessRunner _runner;
};

// Fills only the button part of the event union, so it suits button events, not motion.
// SDL_TOUCH_MOUSEID as the source marks a mouse event that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// A nonzero repeat marks the events a held key goes on sending. The zeroed event also means that
// no modifier is held.
SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

}  // namespace

TEST_F(InputTest, APressCountsInExactlyOneFrame) {
    Input::InjectPointerDown({40, 50});
    EXPECT_FALSE(Input::PrimaryPressedThisFrame());  // belongs to the next frame
    _runner.Step();
    EXPECT_TRUE(Input::PrimaryPressedThisFrame());
    EXPECT_TRUE(Input::PrimaryHeld());
    EXPECT_EQ(Input::PrimaryPosition().x, 40.0f);
    _runner.Step();
    EXPECT_FALSE(Input::PrimaryPressedThisFrame());
    Input::InjectPointerDown({41, 50});  // still held: no second press
    _runner.Step();
    EXPECT_FALSE(Input::PrimaryPressedThisFrame());
    Input::InjectPointerUp({41, 50});
    _runner.Step();
    EXPECT_TRUE(Input::PrimaryReleasedThisFrame());
    EXPECT_FALSE(Input::PrimaryHeld());
    _runner.Step();
    EXPECT_FALSE(Input::PrimaryReleasedThisFrame());

    // A click whose press and release arrive together still presses once.
    Input::InjectPointerDown({5, 5});
    // Both flags must be set in the same frame, although the pointer is already up when that frame
    // runs.
    Input::InjectPointerUp({5, 5});
    _runner.Step();
    EXPECT_TRUE(Input::PrimaryPressedThisFrame());
    EXPECT_TRUE(Input::PrimaryReleasedThisFrame());
}

TEST_F(InputTest, EventsBecomePointerKeysAndBack) {
    // Window points (10, 20) at two pixels per point in a 100-pixel-high frame.
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), 2.0f, 100);
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID), 2.0f, 100);
    Input::HandleEvent(KeyDown(SDLK_h), 1.0f, 100);
    Input::HandleEvent(KeyDown(SDLK_h, 1), 1.0f, 100);  // a repeat is not a press
    Input::HandleEvent(KeyDown(SDLK_ESCAPE), 1.0f, 100);
    _runner.Step();
    EXPECT_TRUE(Input::PrimaryPressedThisFrame());
    EXPECT_TRUE(Input::PrimaryHeld());  // the release came from a touch, handled as a finger
    EXPECT_EQ(Input::PrimaryPosition().x, 20.0f);
    // The y axis is flipped: 20 points are 40 pixels from the top, and 100 - 40 = 60 from the
    // bottom. The x axis is only scaled, 10 * 2 = 20.
    EXPECT_EQ(Input::PrimaryPosition().y, 60.0f);
    // Escape is listed as a key and also counts as back, while the repeated H is left out.
    EXPECT_EQ(Input::KeysPressedThisFrame(), (std::vector<SDL_Keycode>{SDLK_h, SDLK_ESCAPE}));
    EXPECT_TRUE(Input::BackPressedThisFrame());
    _runner.Step();
    EXPECT_FALSE(Input::BackPressedThisFrame());
    EXPECT_TRUE(Input::KeysPressedThisFrame().empty());
}

TEST_F(InputTest, PickingFindsTheNearestEnabledBox) {
    GameObject* eye = GameObject::Create("Camera");
    eye->GetTransform().SetPosition({0, 0, -20});
    auto* camera = eye->AddComponent<Render::Camera>();
    camera->SetTargetSize(200, 200);
    // The orthographic size is half the visible height: 200 pixels show 10 units, hence 20 pixels
    // per unit.
    camera->SetOrthographicSize(5.0f);  // 20 pixels per unit, centre at (100, 100)

    auto box = [](const char* name, Vector3 at) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform().SetPosition(at);
        object->AddComponent<Input::BoxCollider>();
        return object;
    };
    GameObject* low = box("Low", {1, 1, 0});
    GameObject* high = box("High", {1.4f, 1, -1});  // nearer the camera, overlapping
    box("Far", {-3, -3, 0});

    // World point (1.2, 1), pixel (124, 120), is 0.2 units from the centre of both boxes, so only
    // depth can decide. The camera is at z = -20, which puts High 19 units away and Low 20.
    const Vector2 overlap{100 + 1.2f * 20, 100 + 1 * 20};
    auto hit = Input::Pick(*camera, overlap);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), high);

    // Switching off the collider alone takes High out of picking and uncovers the box behind it.
    high->GetComponent<Input::BoxCollider>()->SetEnabled(false);
    hit = Input::Pick(*camera, overlap);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), low);

    // An inactive object is skipped even though its collider is still enabled; with High's
    // collider off too, nothing is left at this point.
    low->SetActive(false);
    EXPECT_FALSE(Input::Pick(*camera, overlap));
    // World point (-4.75, 4.5), well away from the three boxes.
    EXPECT_FALSE(Input::Pick(*camera, {5, 190}));  // nothing there
    // Pixel (40, 40), the centre of Far at world (-3, -3).
    const auto far = Input::Pick(*camera, {100 - 3 * 20, 100 - 3 * 20});
    ASSERT_TRUE(far);
    EXPECT_EQ(far->collider->GetGameObject().Name(), "Far");
}

namespace {

SDL_Event KeyWith(SDL_Keycode key, uint16_t modifiers, Uint8 repeat = 0) {
    SDL_Event event = KeyDown(key, repeat);
    event.key.keysym.mod = modifiers;
    return event;
}

// Sets the event type and the state together, so the two cannot disagree.
SDL_Event ControllerButton(SDL_GameControllerButton button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// SDL's axis values run from -32768 to 32767; negative is left or up, positive right or down.
SDL_Event Stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}

}  // namespace

TEST_F(InputTest, KeysAndControllerButtonsNavigateInOrder) {
    using Input::Navigation;
    // One case: its events all arrive before the same frame, which must then report the expected
    // moves in that order. Back is checked apart from the moves and is false unless a case sets
    // it.
    struct Step {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<Navigation> expected;
        bool back = false;
    };
    // Input is not reset between cases, so both stick cases end at 0, leaving the stick centred.
    // In the first, half the way is about 16384: 8000 falls short and 30000 counts as Down. The
    // drop to 14000 is below half but does not count as letting go, so 26000 adds nothing.
    const Step steps[] = {
        {"the arrows, Tab and Enter",
         {KeyDown(SDLK_UP), KeyDown(SDLK_RIGHT), KeyDown(SDLK_TAB), KeyDown(SDLK_RETURN)},
         {Navigation::Up, Navigation::Right, Navigation::Next, Navigation::Submit}},
        {"Shift+Tab goes back; Space and the keypad's Enter submit",
         {KeyWith(SDLK_TAB, KMOD_LSHIFT), KeyDown(SDLK_SPACE), KeyDown(SDLK_KP_ENTER)},
         {Navigation::Previous, Navigation::Submit, Navigation::Submit}},
        {"a held arrow repeats, a held Enter does not",
         {KeyDown(SDLK_DOWN, 1), KeyDown(SDLK_RETURN, 1)},
         {Navigation::Down}},
        {"keys held with Ctrl or Alt are shortcuts of their own",
         {KeyWith(SDLK_LEFT, KMOD_LCTRL), KeyWith(SDLK_TAB, KMOD_LALT)},
         {}},
        {"the d-pad, the shoulders and A",
         {ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
          ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false),
          ControllerButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
          ControllerButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true),
          ControllerButton(SDL_CONTROLLER_BUTTON_A, true)},
         {Navigation::Left, Navigation::Next, Navigation::Previous, Navigation::Submit}},
        {"B is the back key", {ControllerButton(SDL_CONTROLLER_BUTTON_B, true)}, {}, true},
        {"the stick pushed past half its way counts once, its jitter after not",
         {Stick(SDL_CONTROLLER_AXIS_LEFTY, 8000), Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000),
          Stick(SDL_CONTROLLER_AXIS_LEFTY, 14000), Stick(SDL_CONTROLLER_AXIS_LEFTY, 26000),
          Stick(SDL_CONTROLLER_AXIS_LEFTY, 0)},
         {Navigation::Down}},
        {"let go and pushed again, another way",
         {Stick(SDL_CONTROLLER_AXIS_LEFTX, -32768), Stick(SDL_CONTROLLER_AXIS_LEFTX, 0)},
         {Navigation::Left}},
    };
    for (const Step& step : steps) {
        for (const SDL_Event& event : step.events) {
            Input::HandleEvent(event, 1.0f, 100);
        }
        _runner.Step();
        EXPECT_EQ(Input::NavigationThisFrame(), step.expected) << step.name;
        EXPECT_EQ(Input::BackPressedThisFrame(), step.back) << step.name;
        // A second frame without new events must be empty: moves are not carried over, and a key
        // that is still down repeats only when another event says so.
        _runner.Step();
        EXPECT_TRUE(Input::NavigationThisFrame().empty()) << step.name << ": one frame only";
    }
}
