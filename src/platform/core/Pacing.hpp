// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// When the frame loop needs its next frame, and whether a frame has anything new to draw.
//
// A program that runs on a real clock draws frames at the target rate while something moves,
// and when nothing does it sleeps until the next OS event or until the earliest moment at which
// something has said it will change. Something moves while
//   - a routine waits for the next frame or the end of one, a component waits for its Start,
//     an object waits for its destruction or a scene for its load;
//   - anything asked for the next frame during this frame (RequestFrame: tweens playing,
//     particles flying, a press held on the interface, a list gliding, a state that polls the
//     clock every frame).
// Something changes later when a routine waits for a time, or when code asked for a frame after
// a time (RequestFrameIn: a clock that shows whole seconds asks for the next second).
//
// Requests made during a frame count for the wait that follows it; they are forgotten when the
// next frame begins. Requests made between frames count for the next wait too.
//
//   // in an Update that shows whole seconds, in a small part of the screen:
//   Platform::Pacing::RequestFrameIn(std::floor(elapsed) + 1.0f - elapsed, clockArea);
//
// Drawing: each frame draws the whole picture, a part of it, or nothing.
//   - Whole: fixed-step frames (tests, tools), a frame that follows a busy frame, and any frame
//     in which something invalidated the picture before the world is drawn (Invalidate): an
//     event that can change it (a press, a key, a resize, the window exposed), queued
//     main-thread work, a Start, a routine resuming, a tween step, a RequestFrame, or a
//     deadline without a region coming due.
//   - A part: a frame the loop came to only because deadlines were due (after an idle wait, or
//     at the normal pace while nothing moved), when every due deadline named the region it
//     changes; also a frame woken by events alone in which only regions were invalidated
//     (InvalidateRegion). The part is the smallest rectangle covering those regions; the
//     render phase draws it with the rest of the last picture kept (where the display cannot
//     keep it, it draws the whole frame).
//   - Nothing: a frame woken by events alone, or by a deadline that was not due yet, in which
//     nothing invalidated the picture.
// Main thread only.
namespace Platform::Pacing {

// A rectangle of the frame in pixels: origin at the top left, y down (the drawing code's
// convention).
struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The smallest region covering both (an empty region adds nothing).
    Region United(const Region& other) const;
    // The smallest region of whole pixels covering the rectangle, grown by `margin` pixels on
    // every side; empty for an empty or non-finite rectangle.
    static Region Covering(float x, float y, float width, float height, int margin = 0);
    bool operator==(const Region&) const = default;
};

// What the render phase draws this frame.
enum class Drawing {
    Nothing,  // the last picture stays as it is
    Part,     // only FrameRegion() changes; the rest of the last picture stays
    Whole,
};

// Something moves: the next frame is needed at the normal pace. Also invalidates this frame's
// picture when called before the world is drawn.
void RequestFrame();
// The picture changes once this many seconds of game (scaled) time have passed. With a time
// scale of 0 the game clock stands still and the moment never comes. Negative or non-finite
// spans count as 0.
void RequestFrameIn(float gameSeconds);
// The same, for a change that stays inside `region` (frame pixels): when this is all that is due
// at that moment, the frame draws only the region (see above). An empty region asks for
// nothing to be drawn, only for the frame.
void RequestFrameIn(float gameSeconds, const Region& region);
// The picture changes once this many seconds of real time have passed.
void RequestFrameInRealtime(float seconds);

// When the next frame is due, in seconds of real time after the start of the frame that ran
// last: 0 while something moves, none when nothing is due before the next OS event.
std::optional<double> NextFrameDue();

// The picture of this frame may differ from the last one drawn: draw this frame, all of it.
void Invalidate();
// Only this region (frame pixels) of this frame's picture may differ from the last one drawn:
// draw at least the region. Ignored when the whole frame is drawn anyway; an empty region
// changes nothing.
void InvalidateRegion(const Region& region);
// What this frame draws (read by the render phase), and the region of a Part.
Drawing FrameDrawing();
Region FrameRegion();
// Whether this frame draws anything.
bool FrameNeedsDrawing();

}  // namespace Platform::Pacing
