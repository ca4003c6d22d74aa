// SPDX-License-Identifier: MIT
#include "platform/tasks/MainThreadQueue.hpp"

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/tasks/Failure.hpp"

namespace Platform::Tasks {
namespace {

// Keeps one process-wide queue of actions behind a mutex, filled by Post from any thread and
// emptied in order by RunPending. RunPending fixes its batch size on entry and holds the lock only
// to take the next action, so a running action can post or clear. Clear and RunPending share
// batchLeft, which never exceeds the number of queued actions.
struct State {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
    // How many actions at the front of `actions` belong to the batch RunPending is running.
    size_t batchLeft = 0;
    bool running = false;
    std::atomic<MainThreadQueue::WakeFunction> wake{nullptr};
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) {
        throw std::invalid_argument("MainThreadQueue::Post needs an action");
    }
    State& state = Shared();
    {
        std::lock_guard lock(state.mutex);
        state.actions.push_back(std::move(action));
    }
    // Called after the lock is released, so a wake function that uses the queue does not block on
    // the mutex.
    if (const WakeFunction wake = state.wake.load()) {
        wake();
    }
}

size_t MainThreadQueue::RunPending() {
    State& state = Shared();
    {
        std::lock_guard lock(state.mutex);
        if (state.running) {
            throw std::logic_error("MainThreadQueue::RunPending called while it is running");
        }
        state.running = true;
        // With three actions queued and the first posting another, this counts 3, 2, 1, 0 and the
        // fourth stays queued.
        state.batchLeft = state.actions.size();
    }
    size_t ran = 0;
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(state.mutex);
            if (state.batchLeft == 0) {
                state.running = false;
                break;
            }
            action = std::move(state.actions.front());
            state.actions.pop_front();
            --state.batchLeft;
        }
        // Run and destroy the action outside the lock: it may post, clear or take its time.
        try {
            action();
        } catch (...) {
            Detail::LogFailure("Main-thread action failed", std::current_exception());
        }
        action = nullptr;
        ++ran;
    }
    return ran;
}

size_t MainThreadQueue::PendingCount() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.actions.size();
}

void MainThreadQueue::Clear() {
    State& state = Shared();
    // Declared outside the locked block so the closures are destroyed after unlocking; a captured
    // object's destructor may use the queue.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(state.mutex);
        dropped.swap(state.actions);
        // Ends a running batch too; otherwise RunPending would take the front of an empty deque.
        state.batchLeft = 0;
    }
}

void MainThreadQueue::SetWakeFunction(WakeFunction wake) {
    Shared().wake.store(wake);
}

}  // namespace Platform::Tasks
