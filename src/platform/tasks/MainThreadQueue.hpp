// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>

namespace Platform::Tasks {

// The one way back to the main thread: any thread posts an action, and the frame loop runs
// what was posted at the start of the next frame, in order of posting. It is the only
// synchronised structure the game shares between threads.
class MainThreadQueue {
public:
    // Thread-safe. An empty action is std::invalid_argument (reported where it is posted, not
    // later on the main thread).
    static void Post(std::function<void()> action);

    // Main thread, start of the frame: runs every action posted before the call, in order of
    // posting; actions posted while it runs wait for the next call. An action that throws is
    // logged as an error and the rest still run. An action that calls Clear() also drops the
    // rest of the running batch: what was pending is gone. Calling RunPending from inside an
    // action is std::logic_error. Returns how many actions ran.
    static size_t RunPending();

    // How many actions are waiting, including those of a running batch not yet reached.
    static size_t PendingCount();

    // Drops everything pending (tests, scene teardown).
    static void Clear();

    // Called (on the posting thread) after every Post, so that a frame loop asleep until the
    // next OS event wakes up for the work; nullptr: none. The function must be safe to call from
    // any thread; set it before workers post and clear it after they are done.
    using WakeFunction = void (*)();
    static void SetWakeFunction(WakeFunction wake);
};

}  // namespace Platform::Tasks
