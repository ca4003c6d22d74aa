#pragma once

#include <cstdint>

// The engine's clocks as of the current frame. The game clock is scaled by TimeScale and its
// step is clamped to MaximumDeltaTime on measured frames; the real clock is wall time since the
// engine started (in fixed-step mode it advances by the step, so real-time waits are
// deterministic). Values change when a frame advances its clocks, right after the OS events are
// polled. Main thread only.
namespace Platform::Time {

// Scaled duration of this frame, seconds.
float DeltaTime();
// Unscaled duration of this frame, seconds (clamped like DeltaTime on measured frames).
float UnscaledDeltaTime();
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
