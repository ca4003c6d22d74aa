// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Tasks {

// A fixed number of worker threads taking work from one queue, first in, first out. The threads
// are started by the first Enqueue, so a pool that is never used costs nothing.
//
// Work that throws is caught on the worker and logged as one error line; nothing escapes a
// worker thread. Destroying the pool lets work that is already running finish, drops work that
// has not started (its closure is destroyed, never run) and joins every thread. Work enqueued
// after that point is dropped as well.
class WorkerPool {
public:
    // The pool task bodies and continuations run on: SharedThreadCount threads. It lives until
    // process exit; what the workers may touch while it shuts down (the log, the main-thread
    // queue) is set up before it, so it is torn down after it.
    static WorkerPool& Shared();

    // One: the game runs one face bake at a time (a new one starts only once the last has
    // posted its result), and a continuation only posts to the main thread, so further workers
    // would never have anything to do. Tasks run one after another in the order started.
    static constexpr size_t SharedThreadCount = 1;

    // A pool of its own; threads must be at least 1 (std::invalid_argument otherwise).
    explicit WorkerPool(size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues work for the next free worker. Empty work is std::invalid_argument.
    void Enqueue(std::function<void()> work);

    // Blocks until nothing is queued or running, including work that running work enqueued
    // (such as a continuation). Calling it from one of this pool's own workers would wait for
    // itself: std::logic_error.
    void WaitIdle();

    size_t ThreadCount() const { return _threadCount; }

    // Run by every worker thread of every pool as it ends (nothing by default). A library the
    // work calls into may keep data per thread that it frees only when told (SDL's error text,
    // for threads it did not start); the layer that brings it in sets the call that lets go.
    static void SetThreadEndHook(void (*hook)());

private:
    void StartThreadsLocked();
    void WorkerLoop();

    const size_t _threadCount;
    mutable std::mutex _mutex;
    std::condition_variable _workAvailable;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    std::vector<std::thread> _threads;
    size_t _running = 0;
    bool _stopping = false;
};

}  // namespace Platform::Tasks
