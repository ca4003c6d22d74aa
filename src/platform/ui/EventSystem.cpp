// SPDX-License-Identifier: MIT
#include "platform/ui/EventSystem.hpp"

#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Display.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform::UI {

namespace {

// The bare handler pointer is handed out only while the reference beside it still tests true, so
// callers ask through Get again after a callback instead of keeping the pointer.
struct Handler {
    Ref<Component> component;
    PointerHandler* handler = nullptr;

    PointerHandler* Get() const { return component ? handler : nullptr; }
};

struct State {
    std::vector<RaycastHit> hits;
    // -1 matches no real frame, so the next Process runs whatever the frame count is.
    int64_t lastFrame = -1;
    Ref<Graphic> pressedGraphic;
    Handler pressed;
    Handler drag;
    Vector2 pressPosition{};
    Vector2 lastPosition{};
    // The frame of the last press and whether the interface was under it then.
    int64_t pressFrame = -1;
    bool pressTaken = false;
    bool active = false;
    bool dragging = false;
    float thresholdPoints = 10.0f;
    // Negative means unset: thresholdPoints times the pixel density applies instead.
    float thresholdPixels = -1.0f;
};

State& S() {
    static State state;
    return state;
}

enum class Wanted { Pointer, Drag, Scroll };

// The nearest enabled component at or above the object that handles the pointer (and, when
// asked, drags or the wheel).
Handler FindHandler(GameObject& object, Wanted wanted) {
    // Disabled handlers and those that don't take the wanted input are passed over, not treated as
    // a stop. A drag that begins on a button inside a scroll view skips the button, whose
    // HandlesDrag is false by default, and finds the scroll view above it.
    for (Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        GameObject& current = at->GetGameObject();
        // Objects seldom carry more than one handler; take the first live one.
        PointerHandler* handler = current.GetComponent<PointerHandler>();
        if (handler == nullptr) {
            continue;
        }
        // PointerHandler knows nothing of enabled state, so it is read through the component that
        // implements the interface.
        auto* component = dynamic_cast<Component*>(handler);
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        if ((wanted == Wanted::Drag && !handler->HandlesDrag()) ||
            (wanted == Wanted::Scroll && !handler->HandlesScroll())) {
            continue;
        }
        return {Ref<Component>(component), handler};
    }
    return {};
}

Graphic* TopmostAt(Vector2 point) {
    State& state = S();
    // The hit buffer is shared and refilled by each query, so nothing may rely on its contents
    // across calls.
    RaycastAll(point, state.hits);
    return state.hits.empty() ? nullptr : state.hits.front().graphic;
}

void Press(Vector2 point) {
    State& state = S();
    state.active = true;
    state.dragging = false;
    state.pressPosition = point;
    state.lastPosition = point;
    Graphic* hit = TopmostAt(point);
    state.pressFrame = Time::FrameCount();
    state.pressTaken = hit != nullptr;
    state.pressedGraphic = hit;
    // Both handlers are chosen once, from the object under the press, and keep the gesture even
    // when the pointer leaves them. They may be different components.
    state.pressed = hit != nullptr ? FindHandler(hit->GetGameObject(), Wanted::Pointer) : Handler{};
    state.drag = hit != nullptr ? FindHandler(hit->GetGameObject(), Wanted::Drag) : Handler{};
    // Delivered last, so a callback that asks for PressedGraphic or PressTakenThisFrame sees this
    // press.
    if (PointerHandler* handler = state.pressed.Get()) {
        handler->OnPointerDown({point, point, {}});
    }
}

void Move(Vector2 point) {
    State& state = S();
    const Vector2 delta = point - state.lastPosition;
    if (!state.dragging) {
        const Vector2 moved = point - state.pressPosition;
        const float threshold = EventSystem::DragThresholdPixels();
        // Squared lengths spare the root. With a threshold of 10, a move of (6, 8) gives 100
        // against 100, which is not below, so the drag begins.
        if (moved.x * moved.x + moved.y * moved.y < threshold * threshold) {
            return;
        }
        // Without a drag handler the gesture never counts as dragged: it can still click however
        // far it moved, and lastPosition stays at the press.
        if (PointerHandler* handler = state.drag.Get()) {
            state.dragging = true;
            handler->OnBeginDrag({point, state.pressPosition, point - state.pressPosition});
            state.lastPosition = point;
        }
        return;
    }
    if (delta.x == 0.0f && delta.y == 0.0f) {
        return;
    }
    if (PointerHandler* handler = state.drag.Get()) {
        handler->OnDrag({point, state.pressPosition, delta});
    }
    state.lastPosition = point;
}

// pressFrame and pressTaken are left alone, because PressTakenThisFrame must still answer after a
// press and release within one frame.
void Clear() {
    State& state = S();
    state.active = false;
    state.dragging = false;
    state.pressed = {};
    state.drag = {};
    state.pressedGraphic = nullptr;
}

// Ends a gesture whose release was never seen (a new press came first): up and end-drag, but
// no click, since nobody released on anything.
void Cancel() {
    State& state = S();
    const PointerEvent event{state.lastPosition, state.pressPosition, {}};
    if (PointerHandler* handler = state.pressed.Get()) {
        handler->OnPointerUp(event);
    }
    if (state.dragging) {
        if (PointerHandler* handler = state.drag.Get()) {
            handler->OnEndDrag(event);
        }
    }
    Clear();
}

void Release(Vector2 point) {
    State& state = S();
    const PointerEvent event{point, state.pressPosition, point - state.lastPosition};
    // Fetched again before the click, since OnPointerUp may have changed what is alive.
    PointerHandler* pressed = state.pressed.Get();
    if (pressed != nullptr) {
        pressed->OnPointerUp(event);
    }
    const bool dragged = state.dragging;
    if (dragged) {
        if (PointerHandler* handler = state.drag.Get()) {
            handler->OnEndDrag(event);
        }
    }
    // A click needs the release on the same handler, and a press no drag handler took.
    if (!dragged && (pressed = state.pressed.Get()) != nullptr) {
        // The target is looked up afresh, after OnPointerUp had its chance to change the screen.
        // Handlers are compared, not graphics, so pressing a button's text and releasing on its
        // background still clicks.
        Graphic* hit = TopmostAt(point);
        if (hit != nullptr) {
            const Handler under = FindHandler(hit->GetGameObject(), Wanted::Pointer);
            if (under.Get() == pressed) {
                pressed->OnPointerClick(event);
            }
        }
    }
    Clear();
}

}  // namespace

void EventSystem::Process() {
    State& state = S();
    const int64_t frame = Time::FrameCount();
    if (frame == state.lastFrame) {
        return;
    }
    state.lastFrame = frame;
    if (Input::PrimaryHeld()) {
        // A press in progress: every frame counts (presses, drags).
        Pacing::RequestFrame();
    }
    const Vector2 point = Input::PrimaryPosition();
    if (Input::PrimaryPressedThisFrame()) {
        if (state.active) {
            Cancel();
        }
        // Where the press went down, though the pointer may have moved on since.
        Press(Input::PrimaryPressPosition());
    }
    // The release frame moves too, so a last jump past the threshold becomes a drag before Release
    // decides about the click. A press and release far apart in one frame gives a drag handler
    // begin and end, with no OnDrag between.
    if (state.active && (Input::PrimaryHeld() || Input::PrimaryReleasedThisFrame())) {
        Move(point);
    }
    // A pointer that is no longer held ends the gesture even when no release was reported, so it
    // can't stay active.
    if (state.active && (Input::PrimaryReleasedThisFrame() || !Input::PrimaryHeld())) {
        Release(point);
    }
    // The wheel is independent of any press, so the current point serves as both positions.
    const Vector2 wheel = Input::WheelThisFrame();
    if (wheel.x != 0.0f || wheel.y != 0.0f) {
        if (Graphic* hit = TopmostAt(point)) {
            if (PointerHandler* handler = FindHandler(hit->GetGameObject(), Wanted::Scroll).Get()) {
                handler->OnScroll({point, point, wheel});
            }
        }
    }
}

void EventSystem::SetDragThreshold(float points) {
    // Dropping the pixel value makes the latest setter win.
    S().thresholdPoints = points;
    S().thresholdPixels = -1.0f;
}

void EventSystem::SetDragThresholdPixels(float pixels) {
    // Zero counts as set, and then the first Move starts a drag even without movement.
    S().thresholdPixels = pixels;
}

float EventSystem::DragThresholdPixels() {
    if (S().thresholdPixels >= 0.0f) {
        return S().thresholdPixels;
    }
    // 10 points at a density of 2 make 20 pixels; with no display open, points count as pixels.
    const float density = Render::Display::IsOpen() ? Render::Display::PixelDensity() : 1.0f;
    return S().thresholdPoints * density;
}

bool EventSystem::Reaches(const PointerHandler& handler, Vector2 point) {
    Graphic* hit = TopmostAt(point);
    // A different pointer handler nearer to the hit graphic takes the tap, and the answer is then
    // false.
    return hit != nullptr && FindHandler(hit->GetGameObject(), Wanted::Pointer).Get() == &handler;
}

bool EventSystem::PressTakenThisFrame() {
    const State& state = S();
    return state.pressTaken && state.pressFrame == Time::FrameCount();
}

Graphic* EventSystem::PressedGraphic() {
    return S().pressedGraphic.Get();
}

bool EventSystem::Dragging() {
    return S().dragging;
}

void EventSystem::Reset() {
    // No up or end-drag is sent, and the thresholds keep their values.
    Clear();
    S().lastFrame = -1;
    S().pressFrame = -1;
    S().pressTaken = false;
}

void EventSystem::EndFrame() {
    // Only the once-per-frame guard is lifted; a gesture in progress carries on into the next
    // frame.
    S().lastFrame = -1;
}

}  // namespace Platform::UI
