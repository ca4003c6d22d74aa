// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The engine's clocks as of the current frame. The game clock is scaled by TimeScale; on
// measured frames the part of its step that the loop did not spend waiting idle is clamped to
// MaximumDeltaTime (a stall does not become one huge step), while idle time counts in full, so
// the game clock keeps real time however rarely frames run. The real clock is wall time since the
// engine started (in fixed-step mode it advances by the step, so real-time waits are
// deterministic). Values change when a frame advances its clocks, right after the OS events are
// polled. Main thread only.
namespace Platform::Time {

// Scaled duration of this frame, seconds: the game clock's step, real time spent idle included.
float DeltaTime();
// Unscaled duration of this frame, seconds (clamped like DeltaTime on measured frames).
float UnscaledDeltaTime();
// What anything that moves advances by this frame: DeltaTime less the time the loop spent
// waiting idle before the frame (scaled likewise). Nothing moved during that wait, so whatever
// moves now began in this frame and must not leap over it. Equal to DeltaTime after a busy
// frame, and always in fixed-step runs.
float AnimationDeltaTime();
float UnscaledAnimationDeltaTime();
// Unscaled seconds of this frame's step that the loop spent waiting idle (0 after a busy frame).
float IdleTime();
// Scaled game time since start, seconds.
float GameTime();
double GameTimeExact();
// Sum of unscaled frame durations since start, seconds.
float UnscaledTime();
// Real time since start as of this frame, seconds.
float RealtimeSinceStartup();
double RealtimeExact();
// Frames begun so far; the first frame is 1.
int64_t FrameCount();

float TimeScale();
// Negative or non-finite scales are ignored (logged); 0 freezes the game clock.
void SetTimeScale(float scale);

float MaximumDeltaTime();
void SetMaximumDeltaTime(float seconds);

// Frames per second the platform layer paces to; 0 or less means unpaced.
int TargetFrameRate();
void SetTargetFrameRate(int fps);

}  // namespace Platform::Time
