// SPDX-License-Identifier: MIT
#include "platform/input/Input.hpp"

#include <algorithm>

#include "platform/core/Time.hpp"
#include "platform/render/Display.hpp"

namespace Platform::Input {
namespace {

constexpr int64_t Never = -1;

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
    return Time::FrameCount() + 1;
}

void Down(Vector2 pixels) {
    State& s = S();
    s.position = pixels;
    if (!s.held) {
        s.held = true;
        s.pressedFrame = NextFrame();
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
    if (s.wheelFrame != frame) {
        s.wheel = {};
        s.wheelFrame = frame;
    }
    s.wheel = s.wheel + notches;
}

void Up(Vector2 pixels) {
    State& s = S();
    s.position = pixels;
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
        s.backFrame = frame;
    }
}

}  // namespace

void Attach() {
    State& s = S();
    if (s.attached) {
        return;
    }
    s.attached = true;
    s.token = Render::Display::Events().Add([](const SDL_Event& event) {
        HandleEvent(event, Render::Display::PixelDensity(), Render::Display::PixelHeight());
    });
}

void Reset() {
    State& s = S();
    if (s.attached) {
        Render::Display::Events().Remove(s.token);
    }
    s = State{};
    s.keys.reserve(8);
    s.keyModifiers.reserve(8);
    s.fingers.reserve(4);
}

void HandleEvent(const SDL_Event& event, float pixelDensity, int frameHeight) {
    State& s = S();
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
            if (s.fingerActive && event.tfinger.fingerId == s.finger) {
                s.fingerActive = false;
                Up(at);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Wheel(Vector2(event.wheel.preciseX, event.wheel.preciseY) * flip);
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) {
                Key(event.key.keysym.sym, static_cast<SDL_Keymod>(event.key.keysym.mod));
            }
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
    static const std::vector<SDL_Keycode> none;
    const State& s = S();
    return s.keysFrame == Time::FrameCount() ? s.keys : none;
}

bool KeyPressedThisFrame(SDL_Keycode key) {
    const auto& keys = KeysPressedThisFrame();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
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
void InjectKey(SDL_Keycode key, SDL_Keymod modifiers) {
    Key(key, modifiers);
}
void InjectWheel(Vector2 pixels, Vector2 notches) {
    S().position = pixels;
    Wheel(notches);
}

}  // namespace Platform::Input
