// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.hpp"

// The UI's pointer handling. Once per frame (the first enabled canvas's Update runs it) the
// primary pointer is read from Platform::Input:
//   press    the topmost raycast target under the pointer is hit; the nearest PointerHandler
//            at or above it receives OnPointerDown and becomes the pressed handler;
//   move     beyond the drag threshold (physical: points × pixel density) the nearest drag
//            handler above the hit receives OnBeginDrag, then OnDrag each frame it moves;
//   release  the pressed handler receives OnPointerUp (and the drag handler OnEndDrag); if the
//            topmost handler under the release point is the pressed one and no drag handler
//            took the gesture, it receives OnPointerClick;
//   wheel    the nearest scroll handler above the topmost target under the pointer receives
//            OnScroll with the wheel's notches as delta (y > 0 rolled away, up).
// Positions are frame pixels with the origin at the bottom left (as Input gives them).
namespace Platform::UI {

class Graphic;

struct PointerEvent {
    Vector2 position{};       // now
    Vector2 pressPosition{};  // where the press began
    Vector2 delta{};          // movement since the last event of this gesture
};

// Implemented by components that react to the pointer (controls, scroll views, pagers).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    // Handlers that return true take drags (and so cancel the click of a dragged press).
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
    // Handlers that return true take the mouse wheel.
    virtual bool HandlesScroll() const { return false; }
    virtual void OnScroll(const PointerEvent& /*event*/) {}
};

class EventSystem {
public:
    // Reads this frame's pointer and delivers the events (at most once per frame).
    static void Process();
    // Distance a press must move to become a drag: in window points (scaled by the pixel
    // density; 10 by default), or in frame pixels (the physical threshold a widget computes
    // from the display's dots per inch; negative: back to points).
    static void SetDragThreshold(float points);
    static void SetDragThresholdPixels(float pixels);
    static float DragThresholdPixels();
    // Whether a tap at the point (frame pixels, origin bottom left) would reach this handler:
    // the topmost target there leads up to it, so it is not hidden, not covered by another
    // screen, and its screen takes input.
    static bool Reaches(const PointerHandler& handler, Vector2 point);
    // Whether this frame's press landed on the interface, as it stood when the press was
    // delivered. Stays true for the rest of the frame even when the control that took the press
    // has since closed its screen (a press and its release read in one frame click at once), so
    // code that reads the pointer after the interface can tell that the tap is not its own.
    static bool PressTakenThisFrame();
    // The graphic the current press hit, or nullptr.
    static Graphic* PressedGraphic();
    // Whether the current press became a drag.
    static bool Dragging();
    // Forgets the current gesture (tests, scene changes).
    static void Reset();
    // Called after the UI is drawn: the next Process belongs to a new frame (even when the
    // engine's frame count started again).
    static void EndFrame();
};

}  // namespace Platform::UI
