// SPDX-License-Identifier: MIT
#include "platform/tasks/WorkerPool.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

#include "platform/core/Log.hpp"
#include "platform/tasks/Failure.hpp"
#include "platform/tasks/MainThreadQueue.hpp"

namespace Platform::Tasks {
namespace {

// The pool whose worker is the current thread, if any.
thread_local const WorkerPool* t_currentPool = nullptr;

std::atomic<void (*)()>& ThreadEndHook() {
    static std::atomic<void (*)()> hook{nullptr};
    return hook;
}

// Runs the thread-end hook when a worker's loop returns, after it let go of the pool's lock.
struct ThreadEnd {
    ThreadEnd() = default;
    ThreadEnd(const ThreadEnd&) = delete;
    ThreadEnd& operator=(const ThreadEnd&) = delete;
    ~ThreadEnd() {
        if (void (*hook)() = ThreadEndHook().load(std::memory_order_acquire)) {
            hook();
        }
    }
};

size_t SharedPoolThreads() {
    // Static objects are destroyed in reverse order of their construction. Work still running
    // while the shared pool shuts down may log and post to the main-thread queue, so both must
    // exist before the pool does: then they are destroyed after it has joined its threads.
    { Log::Capture touchLog; }
    MainThreadQueue::PendingCount();
    return WorkerPool::SharedThreadCount;
}

}  // namespace

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(SharedPoolThreads());
    return pool;
}

WorkerPool::WorkerPool(size_t threads) : _threadCount(threads) {
    if (threads == 0) {
        throw std::invalid_argument("WorkerPool needs at least one thread");
    }
}

WorkerPool::~WorkerPool() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        dropped.swap(_queue);
    }
    _workAvailable.notify_all();
    _idle.notify_all();
    // Destroy the dropped closures outside the lock: their captures may be anything.
    dropped.clear();
    const std::thread::id self = std::this_thread::get_id();
    for (std::thread& thread : _threads) {
        if (thread.get_id() == self) {
            // The process is exiting from inside one of this pool's work items; that thread
            // cannot join itself and ends with the process.
            thread.detach();
        } else if (thread.joinable()) {
            thread.join();
        }
    }
}

void WorkerPool::Enqueue(std::function<void()> work) {
    if (!work) {
        throw std::invalid_argument("WorkerPool::Enqueue needs work to run");
    }
    {
        std::lock_guard lock(_mutex);
        if (!_stopping) {
            if (_threads.empty()) {
                StartThreadsLocked();
            }
            _queue.push_back(std::move(work));
            _workAvailable.notify_one();
            return;
        }
    }
    // Shutting down: the work is dropped, and its closure destroyed outside the lock.
    work = nullptr;
}

void WorkerPool::WaitIdle() {
    if (t_currentPool == this) {
        throw std::logic_error("WorkerPool::WaitIdle called from one of its own workers");
    }
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _stopping || (_queue.empty() && _running == 0); });
}

void WorkerPool::StartThreadsLocked() {
    _threads.reserve(_threadCount);
    try {
        for (size_t i = 0; i < _threadCount; ++i) {
            _threads.emplace_back([this] { WorkerLoop(); });
        }
    } catch (...) {
        // Keep the threads that did start; the pool runs with fewer workers only if at least
        // one exists.
        if (_threads.empty()) {
            throw;
        }
    }
}

void WorkerPool::SetThreadEndHook(void (*hook)()) {
    ThreadEndHook().store(hook, std::memory_order_release);
}

void WorkerPool::WorkerLoop() {
    t_currentPool = this;
    const ThreadEnd end;
    std::unique_lock lock(_mutex);
    for (;;) {
        _workAvailable.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_stopping) {
            return;
        }
        std::function<void()> work = std::move(_queue.front());
        _queue.pop_front();
        ++_running;
        lock.unlock();
        try {
            work();
        } catch (...) {
            Detail::LogFailure("Worker item failed", std::current_exception());
        }
        work = nullptr;
        lock.lock();
        --_running;
        if (_running == 0 && _queue.empty()) {
            _idle.notify_all();
        }
    }
}

}  // namespace Platform::Tasks
