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
//   // in an Update that shows whole seconds:
//   Platform::Pacing::RequestFrameIn(std::floor(elapsed) + 1.0f - elapsed);
//
// Drawing: a frame that follows a busy frame, or that a deadline woke, is drawn. A frame that
// woke from an idle wait for OS events alone is drawn only when something invalidated the picture
// before the world is drawn: an event that can change it (a press, a key, a resize), queued
// main-thread work, a Start, a routine resuming, a tween step, or a RequestFrame. Fixed-step
// frames (tests, tools) are always drawn. Main thread only.
namespace Platform::Pacing {

// Something moves: the next frame is needed at the normal pace. Also invalidates this frame's
// picture when called before the world is drawn.
void RequestFrame();
// The picture changes once this many seconds of game (scaled) time have passed. With a time
// scale of 0 the game clock stands still and the moment never comes. Negative or non-finite
// spans count as 0.
void RequestFrameIn(float gameSeconds);
// The picture changes once this many seconds of real time have passed.
void RequestFrameInRealtime(float seconds);

// When the next frame is due, in seconds of real time after the start of the frame that ran
// last: 0 while something moves, none when nothing is due before the next OS event.
std::optional<double> NextFrameDue();

// The picture of this frame may differ from the last one drawn: draw this frame.
void Invalidate();
// Whether this frame is to be drawn (read by the render phase).
bool FrameNeedsDrawing();

}  // namespace Platform::Pacing
