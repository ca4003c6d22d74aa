// SPDX-License-Identifier: MIT
#include "platform/tasks/Task.hpp"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/tasks/Failure.hpp"

namespace Platform::Tasks {

// Gives each task a shared State that handles, the queued work item and later continuations refer
// to, so it outlives dropped handles. Start or RunSynchronously claims the task, then Execute
// moves the body out, runs it, records the outcome and passes the waiting continuations to
// Schedule, which binds each to its finished antecedent and queues it on the shared pool. Once a
// State is shared, its flags, exception and continuation list are read and changed under its
// mutex, while bodies run outside it.
struct Task::State {
    struct Continuation {
        std::function<void(const Task&)> function;
        std::shared_ptr<State> task;
    };

    std::mutex mutex;
    std::condition_variable completed;
    // Moved out when the body starts, so its captures are released on the thread that ran it,
    // before anyone waiting sees the task complete.
    std::function<void()> body;
    // Continuations wait here until the body ends. They refer to their antecedent only once
    // they are scheduled, so an antecedent that never runs leaves no reference cycle behind.
    std::vector<Continuation> continuations;
    std::exception_ptr exception;
    bool isContinuation = false;
    // For a continuation this stays false until Schedule runs, which is why Wait looks at
    // isContinuation as well.
    bool isStarted = false;
    bool isCompleted = false;
};

Task Task::Create(std::function<void()> body) {
    if (!body) {
        throw std::invalid_argument("Task::Create needs a body");
    }
    auto state = std::make_shared<State>();
    state->body = std::move(body);
    return Task(std::move(state));
}

Task Task::Run(std::function<void()> body) {
    Task task = Create(std::move(body));
    task.Start();
    return task;
}

Task::State& Task::Checked() const {
    if (!_state) {
        throw std::logic_error("Task: empty handle");
    }
    return *_state;
}

void Task::Start() {
    State& state = Checked();
    {
        std::lock_guard lock(state.mutex);
        if (state.isContinuation) {
            throw std::logic_error("Task::Start: a continuation is started by the task it follows");
        }
        if (state.isStarted) {
            throw std::logic_error("Task::Start: the task has already been started");
        }
        // Set under the same lock as the check, so only one of several concurrent Start or
        // RunSynchronously calls gets through; the others throw.
        state.isStarted = true;
    }
    try {
        // The copied pointer keeps the State alive until the body has run, even if every Task
        // handle is gone.
        WorkerPool::Shared().Enqueue([shared = _state] { Execute(shared); });
    } catch (...) {
        // Nothing was queued (no thread could be started): the task is as it was.
        std::lock_guard lock(state.mutex);
        state.isStarted = false;
        throw;
    }
}

void Task::RunSynchronously() {
    State& state = Checked();
    {
        std::lock_guard lock(state.mutex);
        if (state.isContinuation) {
            throw std::logic_error(
                "Task::RunSynchronously: a continuation is started by the task it follows");
        }
        if (state.isStarted) {
            throw std::logic_error("Task::RunSynchronously: the task has already been started");
        }
        state.isStarted = true;
    }
    // Called after the lock is released because Execute locks the same non-recursive mutex.
    Execute(_state);
}

bool Task::IsStarted() const {
    State& state = Checked();
    std::lock_guard lock(state.mutex);
    return state.isStarted;
}

bool Task::IsCompleted() const {
    State& state = Checked();
    std::lock_guard lock(state.mutex);
    return state.isCompleted;
}

bool Task::IsFaulted() const {
    State& state = Checked();
    std::lock_guard lock(state.mutex);
    return state.isCompleted && state.exception != nullptr;
}

std::exception_ptr Task::Exception() const {
    State& state = Checked();
    std::lock_guard lock(state.mutex);
    return state.exception;
}

void Task::Wait() const {
    State& state = Checked();
    std::unique_lock lock(state.mutex);
    if (!state.isStarted && !state.isContinuation) {
        throw std::logic_error("Task::Wait: the task has not been started");
    }
    // The predicate is tested before blocking, so waiting on a task that already ended returns at
    // once, and a spurious wake-up goes back to waiting.
    state.completed.wait(lock, [&state] { return state.isCompleted; });
}

Task Task::ContinueWith(std::function<void(const Task&)> continuation) {
    if (!continuation) {
        throw std::invalid_argument("Task::ContinueWith needs a continuation");
    }
    State& state = Checked();
    auto next = std::make_shared<State>();
    next->isContinuation = true;
    {
        std::lock_guard lock(state.mutex);
        // Execute sets isCompleted and takes the list in one locked step. A continuation is
        // therefore either added before that and scheduled by Execute, or finds the flag set and
        // is scheduled below; none is missed or queued twice.
        if (!state.isCompleted) {
            state.continuations.push_back({std::move(continuation), next});
            return Task(std::move(next));
        }
    }
    Schedule(next, std::move(continuation), *this);
    return Task(std::move(next));
}

void Task::Schedule(const std::shared_ptr<State>& continuation,
                    std::function<void(const Task&)> function, const Task& antecedent) {
    {
        std::lock_guard lock(continuation->mutex);
        // The closure holds a handle to the antecedent, keeping its State and stored exception
        // alive until Execute destroys this body.
        continuation->body = [function = std::move(function), antecedent] {
            function(antecedent);
        };
        continuation->isStarted = true;
    }
    WorkerPool::Shared().Enqueue([continuation] { Execute(continuation); });
}

void Task::Execute(const std::shared_ptr<State>& state) {
    std::function<void()> body;
    {
        std::lock_guard lock(state->mutex);
        body = std::move(state->body);
        state->body = nullptr;
    }
    std::exception_ptr failure;
    try {
        body();
    } catch (...) {
        failure = std::current_exception();
    }
    // Captures are destroyed before isCompleted is set; for a continuation that includes its
    // handle to the antecedent.
    body = nullptr;
    if (failure) {
        Detail::LogFailure("Task failed", failure);
    }
    std::vector<State::Continuation> continuations;
    {
        std::lock_guard lock(state->mutex);
        state->exception = failure;
        state->isCompleted = true;
        // Taking the list out lets the loop below schedule without holding this mutex.
        continuations.swap(state->continuations);
    }
    state->completed.notify_all();
    const Task antecedent(state);
    for (State::Continuation& next : continuations) {
        Schedule(next.task, std::move(next.function), antecedent);
    }
}

}  // namespace Platform::Tasks
