// SPDX-License-Identifier: MIT
#include "platform/runtime/Runtime.hpp"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Time.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/DataDirectory.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/WorkerPool.hpp"
#include "platform/tween/Tween.hpp"

namespace Platform {
namespace {

struct State {
    bool initialized = false;
    RuntimeOptions options;
};

State& Shared() {
    static State state;
    return state;
}

void RunQueue() {
    if (Tasks::MainThreadQueue::RunPending() > 0) {
        Pacing::Invalidate();
    }
}

// Tweens move by the animation step: one that begins in a frame after an idle wait starts from
// its beginning rather than leaping over the wait. While any plays, every frame counts.
void StepTweens(Tweening::UpdateType phase) {
    if (Tweening::Tweens::TotalPlaying() == 0) {
        return;
    }
    Tweening::Tweens::Update(Time::AnimationDeltaTime(), Time::UnscaledAnimationDeltaTime(), phase);
    Pacing::RequestFrame();
}

void RunTweens() {
    StepTweens(Tweening::UpdateType::Normal);
}

void RunLateTweens() {
    StepTweens(Tweening::UpdateType::Late);
}

// Everything a run leaves behind, in the order it can depend on: objects first (their
// OnDisable/OnDestroy may kill tweens or post actions), then tweens, then the queue.
void ClearPieces() {
    Engine::Reset();
    Tweening::Tweens::Reset();
    Tasks::MainThreadQueue::Clear();
    Resources::UnloadAll();
    Localization::LocalizationManager::Reset();
}

void OpenLogFile(const std::string& directory, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(directory, error);
    const std::string path = (fs::path(directory) / name).string();
    std::string problem;
    if (!Log::SetFile(path, &problem)) {
        Log::Write(Log::Severity::Warning, "cannot open the log file '" + path + "' (" + problem +
                                               "); logging to the console only");
    }
}

}  // namespace

void Runtime::Initialize(const RuntimeOptions& options) {
    State& state = Shared();
    if (state.initialized) {
        throw std::logic_error("the runtime is already initialized; call Shutdown first");
    }
    if (Engine::InFrame()) {
        throw std::logic_error("the runtime cannot be initialized from inside a frame");
    }
    if (options.fixedTimeStep &&
        (!std::isfinite(*options.fixedTimeStep) || *options.fixedTimeStep <= 0.0f)) {
        throw std::invalid_argument("a fixed time step must be finite and greater than 0");
    }

    ClearPieces();
    state.options = options;
    state.initialized = true;
#if defined(__GLIBC__)
    // Decoded images, their format conversions and level records are large, short-lived
    // blocks. glibc raises its mmap threshold each time such a block is freed, after which the
    // next ones come from the heap, and their freed space stays resident (some 10 MB after the
    // first board). A fixed threshold keeps every large block in its own mapping, given back
    // to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif

    Storage::SetDataDirectory(options.dataDirectory);
    // The log file first: reading the preference store may already have something to report
    // (a damaged file set aside), and that belongs in the log.
    if (!options.logFileName.empty()) {
        OpenLogFile(Storage::DataDirectory(), options.logFileName);
    }
    if (!options.banner.empty()) {
        Log::Write(Log::Severity::Log, options.banner);
    }
    if (options.preferenceKeys) {
        Storage::Preferences::SetKeyFilter([keys = options.preferenceKeys](std::string_view key) {
            return key == Runtime::LanguageKey || keys(key);
        });
    } else {
        Storage::Preferences::SetKeyFilter({});
    }
    // The store may have been opened on the previous directory, or on a directory of the same
    // name that has since been replaced.
    Storage::Preferences::Reset();
    Resources::SetContentRoot(options.contentRoot);
    if (options.randomSeed) {
        Random::Seed(*options.randomSeed);
    }
    Time::SetTargetFrameRate(options.targetFrameRate);
    // The language chosen at the first start (from the system language) is remembered in the
    // preference store, so later starts keep it.
    Localization::LocalizationManager::SetLanguageStore(
        []() -> std::optional<std::string> {
            if (!Storage::Preferences::HasKey(Runtime::LanguageKey)) {
                return std::nullopt;
            }
            return Storage::Preferences::GetString(Runtime::LanguageKey, "");
        },
        [](const std::string& code) {
            Storage::Preferences::SetString(Runtime::LanguageKey, code);
        });

    Engine::SetHook(FramePhase::MainThreadQueue, RunQueue);
    Engine::SetHook(FramePhase::Tweens, RunTweens);
    Engine::SetHook(FramePhase::LateTweens, RunLateTweens);
}

void Runtime::Shutdown() {
    State& state = Shared();
    if (!state.initialized) {
        return;
    }
    if (Engine::InFrame()) {
        throw std::logic_error("the runtime cannot be shut down from inside a frame");
    }
    // Work still running on the workers would post its continuations into the next run.
    Tasks::WorkerPool::Shared().WaitIdle();
    ClearPieces();
    Log::SetFile("");
    Storage::Preferences::SetKeyFilter({});
    Storage::SetDataDirectory("");
    Resources::SetContentRoot("");
    state.options = RuntimeOptions{};
    state.initialized = false;
}

bool Runtime::IsInitialized() {
    return Shared().initialized;
}

const RuntimeOptions& Runtime::Options() {
    return Shared().options;
}

void Runtime::StepFrame() {
    StepFrame(FrameWake{});
}

void Runtime::StepFrame(const FrameWake& wake) {
    const State& state = Shared();
    if (!state.initialized) {
        throw std::logic_error("StepFrame needs an initialized runtime");
    }
    if (state.options.fixedTimeStep) {
        Engine::Step(*state.options.fixedTimeStep);
    } else {
        Engine::RunFrame(wake);
    }
}

int64_t Runtime::RunUntilQuit() {
    return RunUntilQuit(IdlePolicy{});
}

namespace {

using LoopClock = std::chrono::steady_clock;

// The loop comes to rest after `busyFrames` frames: after a busy stretch (a screen sliding in,
// a level built), the heap's freed pages go back to the system, so that a still screen holds no
// more than it uses; a lone frame (a clock's second) does not ask for it.
void ReleaseFreedMemory(int64_t busyFrames) {
#if defined(__GLIBC__)
    if (busyFrames >= 3) {
        malloc_trim(0);
    }
#else
    (void)busyFrames;
#endif
}

// Milliseconds from now until `deadline`, rounded up so the wait never ends before it, and at
// most an hour (the loop then waits again).
int WaitMilliseconds(LoopClock::time_point now, LoopClock::time_point deadline) {
    const double seconds = std::chrono::duration<double>(deadline - now).count();
    return static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 0.0, 3600.0 * 1000.0));
}

}  // namespace

int64_t Runtime::RunUntilQuit(const IdlePolicy& idle) {
    if (!Shared().initialized) {
        throw std::logic_error("RunUntilQuit needs an initialized runtime");
    }
    // A fixed-step run is a script: every frame is one step, and it never waits for events.
    const bool canIdle = idle.waitForEvents && !Shared().options.fixedTimeStep;
    int64_t frames = 0;
    // Frames run since the loop last waited idle.
    int64_t framesSinceIdle = 0;
    LoopClock::time_point due = LoopClock::now();
    FrameWake wake;
    while (!Engine::QuitRequested()) {
        const LoopClock::time_point started = LoopClock::now();
        StepFrame(wake);
        wake = FrameWake{};
        ++frames;
        ++framesSinceIdle;
        if (idle.afterFrame) {
            idle.afterFrame();
        }
        if (Engine::QuitRequested()) {
            break;
        }
        const int rate = Time::TargetFrameRate();
        const double period = rate > 0 ? 1.0 / static_cast<double>(rate) : 0.0;
        if (canIdle) {
            std::optional<double> next = Pacing::NextFrameDue();
            if (Tasks::MainThreadQueue::PendingCount() > 0) {
                next = 0.0;  // posted work runs in the next frame
            }
            if (!next || *next > period) {
                // Nothing moves: sleep until an OS event arrives or the next thing is due, and
                // draw nothing in between.
                ReleaseFreedMemory(framesSinceIdle);
                framesSinceIdle = 0;
                const LoopClock::time_point from = LoopClock::now();
                std::optional<LoopClock::time_point> deadline;
                int timeoutMs = -1;
                if (next) {
                    deadline = started + std::chrono::duration_cast<LoopClock::duration>(
                                             std::chrono::duration<double>(*next));
                    timeoutMs = WaitMilliseconds(from, *deadline);
                }
                const bool event = timeoutMs != 0 && idle.waitForEvents(timeoutMs);
                const LoopClock::time_point woke = LoopClock::now();
                wake.idleSeconds = std::chrono::duration<double>(woke - from).count();
                const bool reached = deadline && woke >= *deadline;
                wake.eventsOnly = event && !reached;
                wake.deadline = reached;
                due = woke;
                continue;
            }
            // Due within a frame: the next one comes at the normal pace, and only for a deadline
            // when nothing moves.
            wake.deadline = *next > 0.0;
        }
        const LoopClock::time_point now = LoopClock::now();
        if (rate <= 0) {
            due = now;
            continue;
        }
        due +=
            std::chrono::duration_cast<LoopClock::duration>(std::chrono::duration<double>(period));
        if (due <= now) {
            // Late: start the next period now rather than rushing frames to catch up.
            due = now;
        } else if (!Engine::QuitRequested()) {
            std::this_thread::sleep_until(due);
        }
    }
    // Quitting sends the app away for good: components get the same notice as for going to
    // the background, so they can keep what must survive (the level in progress).
    Engine::SendApplicationPause(true);
    return frames;
}

}  // namespace Platform
