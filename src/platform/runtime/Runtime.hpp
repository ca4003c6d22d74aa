// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Engine.hpp"

// The frame loop of the program, assembled from the platform pieces: the main-thread work queue
// runs in the engine's MainThreadQueue phase, normal tweens in the Tweens phase and late tweens
// in the LateTweens phase. The window layer plugs in later through the PollEvents and Render
// hooks; without it the runtime is headless.
//
//   Platform::Runtime::Initialize({.dataDirectory = dir, .logFileName = "twinstack.log"});
//   Platform::SceneManager::Register("Menu", BuildMenu);   // after Initialize
//   Platform::SceneManager::LoadScene("Menu");
//   Platform::Runtime::RunUntilQuit();
//   Platform::Runtime::Shutdown();
//
// Initialize starts from a clean engine (no objects, scenes, templates, hooks, tweens or queued
// actions), so scenes, templates and other hooks are registered after it. Shutdown lets running
// worker tasks finish, then tears everything down again, so a later Initialize in the same
// process (tests) starts clean. Main thread only.
namespace Platform {

struct RuntimeOptions {
    // Where save files, preferences and the log file live; empty: the default data directory.
    std::string dataDirectory;
    // Where content is loaded from; empty: the usual discovery (see Platform::Resources).
    std::string contentRoot;
    // A log file of this name in the data directory (created when missing); empty: none.
    std::string logFileName;
    // The first line this run writes to the log (what is running, and how); empty: none.
    std::string banner;
    // Seconds every frame advances the clocks by (tests, tools); none: frames are timed by the
    // real clock. A fixed step must be finite and greater than 0.
    std::optional<float> fixedTimeStep;
    // Frames per second RunUntilQuit paces to; 0 or less: unpaced.
    int targetFrameRate = 60;
    // Seed of Platform::Random; none: left as it is.
    std::optional<uint32_t> randomSeed;
    // The keys the preference store keeps besides LanguageKey; keys it does not know are left
    // out when it is read. Empty: every key is kept.
    std::function<bool(std::string_view key)> preferenceKeys;
};

class Runtime {
public:
    // The preference key under which the chosen language is remembered.
    static constexpr const char* LanguageKey = "Language";

    // Brings the engine to a clean state and applies the options. Initializing twice without a
    // Shutdown, or from inside a frame, is std::logic_error; a fixed step that is not finite and
    // positive is std::invalid_argument (nothing is changed then).
    static void Initialize(const RuntimeOptions& options);
    // Waits for the shared worker pool to go idle, destroys every object (OnDisable, OnDestroy),
    // kills every tween without callbacks, drops queued main-thread actions and cached
    // resources, resets localization and the engine, closes the log file and goes back to the
    // default data directory and content root. Does nothing when not initialized; from inside a
    // frame it is std::logic_error.
    static void Shutdown();
    static bool IsInitialized();
    // The options of the current run (meaningful while initialized).
    static const RuntimeOptions& Options();

    // One frame: fixed-step or timed by the real clock, as initialized. Not initialized:
    // std::logic_error.
    static void StepFrame();
    // The same for a frame timed by the real clock that the loop reached as `wake` says (a
    // fixed-step frame ignores it).
    static void StepFrame(const FrameWake& wake);
    // Runs frames until Engine::RequestQuit is called, each frame paced to
    // Time::TargetFrameRate() by sleeping out the rest of its period (a late frame is not made
    // up for by a burst of frames). Once the loop ends, every component gets
    // OnApplicationPause(true): quitting counts as going to the background. Returns the number
    // of frames run. Not initialized: std::logic_error.
    static int64_t RunUntilQuit();

    // The loop of a program on the real clock that draws only when something changes. After
    // each frame (and `afterFrame`, when given) it asks Pacing when the next frame is due (queued
    // main-thread work counts as due at once): while something moves, frames run at the target
    // rate; otherwise `waitForEvents(ms)` blocks until the OS has an event for the game or the
    // next thing is due (ms < 0: no limit) and says whether an event came. The frame after the
    // wait counts the time waited in full on the game clock, and draws what came due when a
    // deadline woke it (the region a deadline named, or all of it) and whatever its events or
    // its work invalidated (see Pacing and FrameWake). Without `waitForEvents`,
    // and in fixed-step runs, the loop never waits idle.
    struct IdlePolicy {
        std::function<void()> afterFrame;
        std::function<bool(int timeoutMs)> waitForEvents;
    };
    static int64_t RunUntilQuit(const IdlePolicy& idle);
};

}  // namespace Platform
