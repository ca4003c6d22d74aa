// SPDX-License-Identifier: MIT
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

// Routines: multi-frame work written as C++20 coroutines and owned by a component.
//
//   Platform::Routine Blink(Platform::GameObject& target) {
//       for (int i = 0; i < 3; ++i) {
//           target.SetActive(!target.ActiveSelf());
//           co_await Platform::WaitForSeconds{0.25f};
//       }
//   }
//   component.StartRoutine(Blink(target));
//
// A routine runs at once up to its first co_await, then resumes in the frame's routine step
// (or, for WaitForEndOfFrame, after rendering). It stops, and its coroutine frame is destroyed,
// when it returns, when StopRoutine/StopAllRoutines is called, or when its component is
// disabled, deactivated or destroyed. Awaiting another Routine runs it to completion first.
// An exception thrown inside a routine is logged and ends it (and the routines awaiting it).
// A lambda written as a routine keeps its captures in the lambda object, which must outlive the
// routine; member functions and parameters (copied into the frame) have no such trap.
namespace Platform {

class Component;

// Resume in the next frame's routine step.
struct NextFrame {};
// Resume once this many seconds of game (scaled) time have passed, in a later frame.
struct WaitForSeconds {
    float seconds = 0.0f;
};
// Resume once this many seconds of real time have passed, in a later frame.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
// Resume after this frame's rendering (or the next frame's, when awaited there).
struct WaitForEndOfFrame {};

// Names a started routine for StopRoutine; empty when the routine could not be started.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace Detail {

enum class RoutineWait : uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame };

// Scheduling state of one started routine, shared by the routines it awaits.
struct RoutineState {
    RoutineWait wait = RoutineWait::None;
    int64_t minFrame = 0;
    double until = 0.0;
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
    Component* owner = nullptr;
    uint64_t id = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

void SetRoutineWait(RoutineState& state, RoutineWait wait, float seconds);
void ReportRoutineFailure(const RoutineState& state, std::exception_ptr error);

}  // namespace Detail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }

    // Gives up ownership of the coroutine frame (the engine takes it when started).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    friend struct NestedRoutineAwaiter;
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

struct RoutineWaitAwaiter {
    Detail::RoutineWait wait;
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> current) const noexcept {
        Detail::RoutineState& state = *current.promise().state;
        state.leaf = current;
        Detail::SetRoutineWait(state, wait, seconds);
    }
    void await_resume() const noexcept {}
};

struct NestedRoutineAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.Done(); }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept;
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    Detail::RoutineState own;
    Detail::RoutineState* state = &own;
    std::coroutine_handle<> parent;

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle done) const noexcept {
            promise_type& promise = done.promise();
            if (promise.parent && !promise.state->finished) {
                // A nested routine ended: its parent continues at once.
                promise.state->leaf = promise.parent;
                return promise.parent;
            }
            promise.state->finished = true;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {
        // The whole routine ends; the engine logs the error and destroys the frames.
        Detail::ReportRoutineFailure(*state, std::current_exception());
        state->finished = true;
    }

    RoutineWaitAwaiter await_transform(NextFrame) const noexcept {
        return {Detail::RoutineWait::NextFrame, 0.0f};
    }
    RoutineWaitAwaiter await_transform(WaitForSeconds w) const noexcept {
        return {Detail::RoutineWait::GameTime, w.seconds};
    }
    RoutineWaitAwaiter await_transform(WaitForSecondsRealtime w) const noexcept {
        return {Detail::RoutineWait::RealTime, w.seconds};
    }
    RoutineWaitAwaiter await_transform(WaitForEndOfFrame) const noexcept {
        return {Detail::RoutineWait::EndOfFrame, 0.0f};
    }
    NestedRoutineAwaiter await_transform(Routine&& child) const noexcept {
        return {std::move(child)};
    }
};

template <class Promise>
std::coroutine_handle<> NestedRoutineAwaiter::await_suspend(
    std::coroutine_handle<Promise> parent) noexcept {
    // The child shares the parent's scheduling state and starts at once.
    Routine::promise_type& childPromise = child._handle.promise();
    childPromise.state = parent.promise().state;
    childPromise.parent = parent;
    childPromise.state->leaf = child._handle;
    return child._handle;
}

// Routines started and not yet finished or stopped (the idle test of the frame loop).
size_t ActiveRoutineCount();

}  // namespace Platform
