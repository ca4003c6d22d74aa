// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// The frame loop. One frame runs, always in this order:
//   PollEvents hook -> advance the game and real clocks -> MainThreadQueue hook -> Start of
//   components enabled since the last frame -> Update -> routines -> Tweens hook -> LateUpdate
//   -> LateTweens hook -> RenderWorld hook -> RenderUI hook -> end-of-frame routines ->
//   deferred destruction, then a pending scene load.
// The platform layers plug their work in as hooks; the engine itself knows no window, input,
// renderer or thread. Exceptions from components are logged and the frame goes on; an exception
// from a hook ends the frame there and reaches the caller of RunFrame/Step. Main thread only.
namespace Platform {

enum class FramePhase { PollEvents, MainThreadQueue, Tweens, LateTweens, RenderWorld, RenderUI };

// How the frame loop came to a frame timed by the real clock.
struct FrameWake {
    // Seconds of the time since the previous frame that the loop spent waiting because nothing
    // moved (see Pacing). That part of the step is never clamped, so the game clock keeps real
    // time however rarely frames run; nothing moved during it, so animations do not advance by
    // it (Time::AnimationDeltaTime).
    double idleSeconds = 0.0;
    // The wait ended for OS events alone, before anything was due: the frame is drawn only when
    // something in it invalidates the picture (Pacing::Invalidate).
    bool eventsOnly = false;
    // The loop came to this frame because something was due at this moment, with nothing
    // moving (after an idle wait, or at the normal pace for a deadline less than a frame
    // away): the frame draws what came due (a region named with a deadline, or all of it; see
    // Pacing), and whatever is invalidated in it.
    bool deadline = false;
};

class Engine {
public:
    // Installs the work of one phase, replacing what was there (an empty function clears it).
    static void SetHook(FramePhase phase, std::function<void()> hook);

    // One frame timed by the real clock: the step is the wall time since the previous frame
    // (0 for the first); the part of it not spent idle (see FrameWake) is clamped for the game
    // clock to Time::MaximumDeltaTime.
    static void RunFrame(const FrameWake& wake = {});
    // One frame with a fixed step of dt seconds: the game clock advances by dt * TimeScale and
    // the real clock by dt, with no clamping. For tests and tools.
    static void Step(float dt);
    static void StepFrames(int count, float dt);

    // Tells every awoken component on an active object that the application was paused or
    // resumed (OnApplicationPause).
    static void SendApplicationPause(bool paused);

    // Asks the platform layer to end the program after this frame.
    static void RequestQuit();
    static bool QuitRequested();

    // True between the start and the end of a frame.
    static bool InFrame();

    // Destroys every object (with OnDisable/OnDestroy), stops every routine and clears the
    // scene and template registries, the hooks and the frame clocks: a fresh engine for a test.
    // The wall clock (Platform::Clock) is left as it is.
    static void Reset();
};

}  // namespace Platform
