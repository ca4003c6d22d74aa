// SPDX-License-Identifier: MIT
#include "platform/input/Input.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/core/Pacing.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Controllers.hpp"
#include "platform/render/Display.hpp"

namespace Platform::Input {
namespace {

// Turns SDL events, or their injected equivalents, into answers about one frame. HandleEvent
// passes each event to a helper that stores it in the shared State with the number of the frame it
// belongs to; the "this frame" queries compare that number with Time::FrameCount(), so nothing is
// cleared when a frame ends. A per-frame list is emptied when the first entry for another frame
// arrives. Directions held on a controller differ: NavigationThisFrame itself adds their repeats,
// to the current frame. Events must be polled before the frame count advances, or they land a
// frame late.
constexpr int64_t Never = -1;

// Entry i of keyModifiers belongs to entry i of keys, so the two are filled and emptied together.
// heldSource is None exactly when heldDirection is empty; code that changes one must change the
// other.
struct State {
    bool attached = false;
    EventToken token{};
    bool held = false;
    Vector2 position;
    Vector2 pressPosition;
    int64_t pressedFrame = Never;
    int64_t wheelFrame = Never;
    Vector2 wheel;
    int64_t releasedFrame = Never;
    int64_t backFrame = Never;
    int64_t keysFrame = Never;
    std::vector<SDL_Keycode> keys;
    int64_t navigationFrame = Never;
    std::vector<Navigation> navigation;
    int64_t buttonsFrame = Never;
    std::vector<SDL_GameControllerButton> buttons;
    int64_t lastPressFrame = Never;
    int64_t lastNavigationFrame = Never;
    // The direction a game controller holds (its d-pad or its stick), repeated while held.
    enum class Source { None, Pad, Stick };
    std::optional<Navigation> heldDirection;
    Source heldSource = Source::None;
    double nextRepeat = 0.0;
    int64_t repeatsCheckedFrame = Never;
    // The left stick's position, -1 ... 1 on each axis.
    float stickX = 0.0f;
    float stickY = 0.0f;
    // The modifier keys held as each of `keys` went down.
    std::vector<SDL_Keymod> keyModifiers;
    // The finger that acts as the pointer, or -1 while none is down.
    SDL_FingerID finger = -1;
    bool fingerActive = false;
    // The last press came from a finger.
    bool pressedByFinger = false;
    std::vector<Finger> fingers;
};

State& S() {
    static State state;
    return state;
}

// Input read now belongs to the next frame: frames poll before they advance the frame count.
int64_t NextFrame() {
    // A press polled while the count is 41 is stamped 42, and the queries report it once the count
    // is 42.
    return Time::FrameCount() + 1;
}

// While a press is held, another one, such as a finger joining a held mouse button, only moves the
// pointer. The frame, the press position and the finger flag stay those of the first.
void Down(Vector2 pixels) {
    State& s = S();
    s.position = pixels;
    if (!s.held) {
        s.held = true;
        s.pressedFrame = NextFrame();
        s.lastPressFrame = s.pressedFrame;
        s.pressPosition = pixels;
        s.pressedByFinger = false;
    }
}

// A finger put down or moved: its entry in the list of fingers (a finger that moves is down,
// though the list had lost it).
void FingerAt(SDL_FingerID id, Vector2 pixels) {
    State& s = S();
    for (Finger& finger : s.fingers) {
        if (finger.id == id) {
            finger.position = pixels;
            return;
        }
    }
    s.fingers.push_back({id, pixels});
}

void Wheel(Vector2 notches) {
    State& s = S();
    const int64_t frame = NextFrame();
    // Events for the same frame add up, so turns of 1 and 0.5 give 1.5; the first for another
    // frame starts again from zero.
    if (s.wheelFrame != frame) {
        s.wheel = {};
        s.wheelFrame = frame;
    }
    s.wheel = s.wheel + notches;
}

void Up(Vector2 pixels) {
    State& s = S();
    s.position = pixels;
    // A release without a held press, for instance after Reset, moves the pointer but is not
    // reported as a release.
    if (s.held) {
        s.held = false;
        s.releasedFrame = NextFrame();
    }
}

void Key(SDL_Keycode key, SDL_Keymod modifiers) {
    State& s = S();
    const int64_t frame = NextFrame();
    if (s.keysFrame != frame) {
        s.keys.clear();
        s.keyModifiers.clear();
        s.keysFrame = frame;
    }
    s.keys.push_back(key);
    s.keyModifiers.push_back(modifiers);
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        // A back key is also an ordinary entry in keys, so one press answers both
        // BackPressedThisFrame and KeyPressedThisFrame.
        s.backFrame = frame;
    }
}

// The caller names the frame: events pass the next one, while Repeat passes the current one
// because it runs as that frame is being read. Its step follows those that events already stored
// for the same frame.
void Navigate(Navigation navigation, int64_t frame) {
    State& s = S();
    if (s.navigationFrame != frame) {
        s.navigation.clear();
        s.navigationFrame = frame;
    }
    s.navigation.push_back(navigation);
    s.lastNavigationFrame = frame;
}

// A key's share of the navigation: the arrows and Tab repeat while held, Enter and Space do
// not. Keys held with Ctrl, Alt or the system key are shortcuts of their own.
void NavigateByKey(SDL_Keycode key, int modifiers, bool repeat) {
    if ((modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) {
        return;
    }
    std::optional<Navigation> navigation;
    switch (key) {
        case SDLK_UP:
            navigation = Navigation::Up;
            break;
        case SDLK_DOWN:
            navigation = Navigation::Down;
            break;
        case SDLK_LEFT:
            navigation = Navigation::Left;
            break;
        case SDLK_RIGHT:
            navigation = Navigation::Right;
            break;
        case SDLK_TAB:
            navigation = (modifiers & KMOD_SHIFT) != 0 ? Navigation::Previous : Navigation::Next;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            if (!repeat) {
                navigation = Navigation::Submit;
            }
            break;
        default:
            break;
    }
    if (navigation) {
        Navigate(*navigation, NextFrame());
    }
}

// A direction a game controller begins to hold: it counts at once and repeats while held.
void Hold(Navigation direction, State::Source source) {
    State& s = S();
    s.heldDirection = direction;
    s.heldSource = source;
    // Each new direction starts the delay afresh: one held from 10.0 s steps at once, again at
    // about 10.4 and then at about 10.52.
    s.nextRepeat = Time::RealtimeExact() + RepeatDelay;
    Navigate(direction, NextFrame());
}

void LetGo(State::Source source) {
    State& s = S();
    // Only the source that holds the direction can end it. A stick coming back to the centre must
    // not stop a d-pad direction that has taken over.
    if (s.heldSource == source) {
        s.heldDirection.reset();
        s.heldSource = State::Source::None;
    }
}

std::optional<Navigation> PadDirection(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Navigation::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Navigation::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Navigation::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Navigation::Right;
        default:
            return std::nullopt;
    }
}

void ControllerButton(Uint8 button, bool down) {
    State& s = S();
    const std::optional<Navigation> direction = PadDirection(button);
    if (!down) {
        // The newest direction is the held one. With Up pressed and then Right, releasing Up
        // leaves Right repeating; releasing Right first ends the repeat, and Up does not resume.
        if (direction && s.heldDirection == direction && s.heldSource == State::Source::Pad) {
            LetGo(State::Source::Pad);
        }
        return;
    }
    const int64_t frame = NextFrame();
    if (s.buttonsFrame != frame) {
        s.buttons.clear();
        s.buttonsFrame = frame;
    }
    s.buttons.push_back(static_cast<SDL_GameControllerButton>(button));
    if (direction) {
        Hold(*direction, State::Source::Pad);
        return;
    }
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            Navigate(Navigation::Submit, frame);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            s.backFrame = frame;
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            Navigate(Navigation::Previous, frame);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            Navigate(Navigation::Next, frame);
            break;
        default:
            break;
    }
}

// The left stick as a direction: pushed past StickPress along its larger axis, held until it
// comes back within StickRelease.
void Stick(Uint8 axis, Sint16 value) {
    State& s = S();
    // -32768 / 32767 falls just below -1, hence the lower bound; the positive end is exactly 1.
    const float position = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
    // An event carries one axis only, so the position is stored and judged together with the last
    // value of the other axis.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        s.stickX = position;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        s.stickY = position;
    } else {
        return;
    }
    const float x = std::abs(s.stickX);
    const float y = std::abs(s.stickY);
    const bool holding = s.heldSource == State::Source::Stick;
    // Two thresholds keep a stick near the limit from flickering. At 0.45 a stick not yet holding
    // gives nothing, while one that holds a direction keeps it until it drops below 0.3.
    if (std::max(x, y) < (holding ? StickRelease : StickPress)) {
        if (holding) {
            LetGo(State::Source::Stick);
        }
        return;
    }
    if (std::max(x, y) < StickPress) {
        return;  // still held, and not pushed far enough to choose anew
    }
    // Down is positive on the stick's y axis.
    const Navigation direction = x >= y ? (s.stickX > 0 ? Navigation::Right : Navigation::Left)
                                        : (s.stickY > 0 ? Navigation::Down : Navigation::Up);
    // Further movement in the same direction must not call Hold, or every axis event would step
    // the focus and restart the delay. A real change counts at once: with x at 0.7, y going to
    // -0.8 turns Right into Up.
    if (!holding || s.heldDirection != direction) {
        Hold(direction, State::Source::Stick);
    }
}

// A held direction repeats once its moment has come; the loop is asked to wake for the next.
void Repeat() {
    State& s = S();
    const int64_t frame = Time::FrameCount();
    // NavigationThisFrame may be called several times in a frame; only the first call may add a
    // repeat.
    if (s.repeatsCheckedFrame == frame) {
        return;
    }
    s.repeatsCheckedFrame = frame;
    if (!s.heldDirection) {
        return;
    }
    const double now = Time::RealtimeExact();
    if (now >= s.nextRepeat) {
        Navigate(*s.heldDirection, frame);
        // The next moment is counted from the planned one, so a slightly late frame does not
        // stretch the rhythm: 10.40 handled at 10.42 gives 10.52. Handled at 11.0 it gives 11.0,
        // so after a stall the missed repeats are dropped rather than all made up.
        s.nextRepeat = std::max(s.nextRepeat + RepeatInterval, now);
    }
    Pacing::RequestFrameInRealtime(static_cast<float>(s.nextRepeat - now));
}

}  // namespace

void Attach() {
    State& s = S();
    if (s.attached) {
        return;
    }
    s.attached = true;
    // Density and height are asked for at each event rather than captured, so positions follow the
    // display's present size.
    s.token = Render::Display::Events().Add([](const SDL_Event& event) {
        HandleEvent(event, Render::Display::PixelDensity(), Render::Display::PixelHeight());
    });
}

void Reset() {
    State& s = S();
    // The token is lost when the state is replaced below, so the listener has to be removed first.
    if (s.attached) {
        Render::Display::Events().Remove(s.token);
    }
    s = State{};
    s.keys.reserve(8);
    s.navigation.reserve(8);
    s.buttons.reserve(8);
    s.keyModifiers.reserve(8);
    s.fingers.reserve(4);
}

void HandleEvent(const SDL_Event& event, float pixelDensity, int frameHeight) {
    State& s = S();
    // Window y runs downwards and frame y upwards. With a density of 2 and a frame height of 1600,
    // the point (10, 100) becomes (20, 1400).
    auto fromWindow = [&](int x, int y) {
        return Vector2(static_cast<float>(x) * pixelDensity,
                       static_cast<float>(frameHeight) - static_cast<float>(y) * pixelDensity);
    };
    auto fromFinger = [&](float x, float y) {
        // Finger coordinates are normalised to the window.
        const float height = static_cast<float>(frameHeight);
        const float width = Render::Display::PixelWidth() > 0
                                ? static_cast<float>(Render::Display::PixelWidth())
                                : height;
        // In a frame of 800 by 1600, a touch at (0.5, 0.25) becomes (400, 1200).
        return Vector2(x * width, height - y * height);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events handle them.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Down(fromWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                Up(fromWindow(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                s.position = fromWindow(event.motion.x, event.motion.y);
            }
            break;
        case SDL_FINGERDOWN: {
            const Vector2 at = fromFinger(event.tfinger.x, event.tfinger.y);
            if (!s.fingerActive) {
                // A new first finger: any other the list holds is one whose lift never came
                // (the app sent away mid-touch); fingers still down are found again as they move.
                s.fingers.clear();
            }
            FingerAt(event.tfinger.fingerId, at);
            if (!s.fingerActive) {
                s.fingerActive = true;
                s.finger = event.tfinger.fingerId;
                // Read before Down, which sets held. If the mouse already holds a press, this
                // finger starts none and the press must not be marked as a finger's.
                const bool newPress = !s.held;
                Down(at);
                if (newPress) {
                    s.pressedByFinger = true;
                }
            }
            break;
        }
        case SDL_FINGERMOTION: {
            const Vector2 at = fromFinger(event.tfinger.x, event.tfinger.y);
            FingerAt(event.tfinger.fingerId, at);
            if (s.fingerActive && event.tfinger.fingerId == s.finger) {
                s.position = at;
            }
            break;
        }
        case SDL_FINGERUP: {
            const Vector2 at = fromFinger(event.tfinger.x, event.tfinger.y);
            std::erase_if(s.fingers, [&](const Finger& finger) {
                return finger.id == event.tfinger.fingerId;
            });
            // When the pointer's finger lifts, no other finger takes its place. Those still down
            // stay in the list, but the pointer waits for the next touch.
            if (s.fingerActive && event.tfinger.fingerId == s.finger) {
                s.fingerActive = false;
                Up(at);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // A flipped wheel reports its values with the opposite sign; undoing that gives a
                // turn the same sign under either system setting.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Wheel(Vector2(event.wheel.preciseX, event.wheel.preciseY) * flip);
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) {
                Key(event.key.keysym.sym, static_cast<SDL_Keymod>(event.key.keysym.mod));
            }
            // System repeats skip Key, so a held key is listed once, but they do reach the
            // navigation, where the arrows and Tab step again.
            NavigateByKey(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ControllerButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            Stick(event.caxis.axis, event.caxis.value);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
                // What a controller held goes with it.
                s.heldDirection.reset();
                s.heldSource = State::Source::None;
                // Axis events arrive one at a time, so an old value left on one axis could
                // outweigh the first movement the next controller reports on the other.
                s.stickX = s.stickY = 0.0f;
            }
            Controllers::HandleDeviceEvent(event);
            break;
        default:
            break;
    }
}

bool PrimaryPressedThisFrame() {
    return S().pressedFrame == Time::FrameCount();
}
bool PrimaryReleasedThisFrame() {
    return S().releasedFrame == Time::FrameCount();
}
bool PrimaryHeld() {
    return S().held;
}
Vector2 PrimaryPosition() {
    return S().position;
}
Vector2 PrimaryPressPosition() {
    return S().pressPosition;
}
bool PrimaryIsFinger() {
    return S().pressedByFinger;
}
Vector2 WheelThisFrame() {
    const State& s = S();
    return s.wheelFrame == Time::FrameCount() ? s.wheel : Vector2{};
}
bool BackPressedThisFrame() {
    return S().backFrame == Time::FrameCount();
}

const std::vector<SDL_Keycode>& KeysPressedThisFrame() {
    // Returned when the stored keys belong to another frame, as they stay in the state until the
    // next key arrives. The result refers to live storage, so a caller that needs the keys after
    // further input has to copy them.
    static const std::vector<SDL_Keycode> none;
    const State& s = S();
    return s.keysFrame == Time::FrameCount() ? s.keys : none;
}

bool KeyPressedThisFrame(SDL_Keycode key) {
    const auto& keys = KeysPressedThisFrame();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const std::vector<Navigation>& NavigationThisFrame() {
    static const std::vector<Navigation> none;
    // Has to run before the frame is compared, since a repeat that is due may be this frame's only
    // navigation.
    Repeat();
    const State& s = S();
    return s.navigationFrame == Time::FrameCount() ? s.navigation : none;
}

const std::vector<SDL_GameControllerButton>& ControllerButtonsThisFrame() {
    static const std::vector<SDL_GameControllerButton> none;
    const State& s = S();
    return s.buttonsFrame == Time::FrameCount() ? s.buttons : none;
}

bool ControllerButtonPressedThisFrame(SDL_GameControllerButton button) {
    const auto& buttons = ControllerButtonsThisFrame();
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

int64_t LastPointerPressFrame() {
    return S().lastPressFrame;
}

int64_t LastNavigationFrame() {
    return S().lastNavigationFrame;
}

bool KeyPressedThisFrame(SDL_Keycode key, SDL_Keymod modifiers) {
    const State& s = S();
    if (s.keysFrame != Time::FrameCount()) {
        return false;
    }
    // Each kind asked for (Ctrl, Shift, Alt, GUI) is held on either side.
    constexpr int Kinds[] = {KMOD_CTRL, KMOD_SHIFT, KMOD_ALT, KMOD_GUI};
    for (size_t i = 0; i < s.keys.size(); ++i) {
        if (s.keys[i] != key) {
            continue;
        }
        bool held = true;
        for (const int kind : Kinds) {
            // KMOD_CTRL has the bits of both Ctrl keys, so the left one alone satisfies it, and a
            // Shift held as well does not matter. With KMOD_NONE nothing is asked for and the key
            // matches under any modifiers. The loop goes on after a mismatch because the same key
            // may have gone down twice in the frame.
            if ((modifiers & kind) != 0 && (s.keyModifiers[i] & kind) == 0) {
                held = false;
            }
        }
        if (held) {
            return true;
        }
    }
    return false;
}

const std::vector<Finger>& Fingers() {
    return S().fingers;
}

// A press begun here counts as the mouse's: PrimaryIsFinger is false for it, and Fingers() does
// not change.
void InjectPointerDown(Vector2 pixels) {
    Down(pixels);
}
void InjectPointerMove(Vector2 pixels) {
    S().position = pixels;
}
void InjectPointerUp(Vector2 pixels) {
    Up(pixels);
}
void InjectBack() {
    Key(SDLK_ESCAPE, KMOD_NONE);
}
void InjectKey(SDL_Keycode key, SDL_Keymod modifiers, bool repeat) {
    // Takes the same two steps as SDL_KEYDOWN in HandleEvent; a change to one has to be made in
    // the other for tests to match real keys.
    if (!repeat) {
        Key(key, modifiers);
    }
    NavigateByKey(key, modifiers, repeat);
}
void InjectWheel(Vector2 pixels, Vector2 notches) {
    S().position = pixels;
    Wheel(notches);
}

}  // namespace Platform::Input
