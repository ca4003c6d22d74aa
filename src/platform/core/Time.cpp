// SPDX-License-Identifier: MIT
#include "platform/core/Time.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/detail/World.hpp"

namespace Platform::Time {

using Detail::TheWorld;

// Reads and adjusts the frame clocks kept in the one World that TheWorld returns. Nothing here
// advances a clock, so a reading stays put until the frame's own step updates that state, whereas
// the setters write into it at once. The two float setters refuse values that would spoil the
// clocks; the frame rate is stored as given.
float DeltaTime() {
    return TheWorld().deltaTime;
}
float UnscaledDeltaTime() {
    return TheWorld().unscaledDeltaTime;
}
float AnimationDeltaTime() {
    const auto& world = TheWorld();
    // idleStep is unscaled, so it is scaled before the subtraction: a 0.5 s step with 0.4 s idle
    // at scale 2 gives 1.0 - 0.8 = 0.2. The floor catches a scale raised mid-frame, after
    // deltaTime was fixed.
    return std::max(0.0f, world.deltaTime - world.idleStep * world.timeScale);
}
float UnscaledAnimationDeltaTime() {
    const auto& world = TheWorld();
    return std::max(0.0f, world.unscaledDeltaTime - world.idleStep);
}
float IdleTime() {
    return TheWorld().idleStep;
}
float GameTime() {
    return static_cast<float>(TheWorld().gameTime);
}
double GameTimeExact() {
    return TheWorld().gameTime;
}
float UnscaledTime() {
    return static_cast<float>(TheWorld().unscaledTime);
}
float RealtimeSinceStartup() {
    return static_cast<float>(TheWorld().realTime);
}
double RealtimeExact() {
    return TheWorld().realTime;
}
int64_t FrameCount() {
    return TheWorld().frameCount;
}

float TimeScale() {
    return TheWorld().timeScale;
}

void SetTimeScale(float scale) {
    // NaN compares false with 0, so only the isfinite test catches it.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Write(Log::Severity::Warning,
                   "time scale " + std::to_string(scale) + " ignored: it must be finite and >= 0");
        return;
    }
    TheWorld().timeScale = scale;
}

float MaximumDeltaTime() {
    return TheWorld().maximumDeltaTime;
}

void SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Write(Log::Severity::Warning, "maximum frame time " + std::to_string(seconds) +
                                               " ignored: it must be finite and > 0");
        return;
    }
    TheWorld().maximumDeltaTime = seconds;
}

int TargetFrameRate() {
    return TheWorld().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    TheWorld().targetFrameRate = fps;
}

}  // namespace Platform::Time
