// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "platform/tasks/WorkerPool.hpp"

namespace Platform::Tasks {

// A shared handle to one unit of work that runs on the shared worker pool. Copies refer to the
// same task; the handle may be passed between threads, and its queries and Wait are safe to
// call from any thread.
//
// A body that throws never takes its worker down: the exception is stored (IsFaulted,
// Exception) and one error line "Task failed: <what()>" is logged. Wait does not rethrow.
class Task {
public:
    // An empty handle, to be assigned a task later; using it is std::logic_error.
    Task() = default;

    // A task that has not started yet. An empty body is std::invalid_argument.
    static Task Create(std::function<void()> body);
    // Created and started.
    static Task Run(std::function<void()> body);

    // Queues the body on a worker. Starting a task twice (or after RunSynchronously), or
    // starting a continuation (which the task it follows starts), is std::logic_error.
    void Start();

    bool IsStarted() const;
    // The body has ended, normally or by exception.
    bool IsCompleted() const;
    bool IsFaulted() const;
    // What the body threw; empty while running or when it ended normally.
    std::exception_ptr Exception() const;

    // Blocks until the body has ended (tools and tests). Waiting on a task that was never
    // started would block forever: std::logic_error (a continuation counts as started by the
    // task it follows, so waiting on it is allowed). Inside a body, do not wait for a task
    // queued behind it: with every worker waiting, nothing would run it.
    void Wait() const;

    // Attaches a continuation that runs on a worker once the body has ended, also when it ended
    // with an exception (it can look at IsFaulted()). Attached after completion, it is scheduled
    // at once. Several continuations of one task are queued in the order they were attached.
    // Returns the continuation's own task, which can be waited on and continued in turn.
    Task ContinueWith(std::function<void(const Task&)> continuation);

    // Runs the body on the calling thread (tools, tests) with the same state transitions as
    // Start: starting it twice is std::logic_error, an exception is stored and logged, not
    // rethrown, and continuations are then scheduled on the workers.
    void RunSynchronously();

private:
    struct State;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}
    State& Checked() const;
    static void Execute(const std::shared_ptr<State>& state);
    static void Schedule(const std::shared_ptr<State>& continuation,
                         std::function<void(const Task&)> function, const Task& antecedent);

    std::shared_ptr<State> _state;
};

}  // namespace Platform::Tasks
