// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

// A small state machine keyed by integer ids. Each state is three optional callbacks: one run on
// every tick while it is current, one when it is entered, one when it is left. The machine only
// switches and ticks; all timing and transition logic lives in the callbacks. Main thread only.
namespace Quillon::Staff::StateMachineSystem {

struct StateDescription {
    using Callback = std::function<void()>;

    Callback Update;  // every tick while the state is current; may be empty
    Callback Begin;   // once when the state becomes current; may be empty
    Callback End;     // once when the state stops being current; may be empty
};

class StateMachine {
public:
    using Callback = StateDescription::Callback;

    StateMachine() = default;

    // Registers (or overwrites) the state `state`; nothing is invoked. The current state keeps
    // the callbacks it was entered with until it is entered again. Note the order: update,
    // begin, end.
    void AddState(int32_t state, Callback update, Callback begin, Callback end);

    // The current state id; -1 before the first state was entered.
    int32_t State() const { return _state; }

    // Leaves the current state (its End, when there is one) and enters `state` (its Begin). The
    // same id again leaves and enters it once more. An id that was never registered is a
    // programming error: std::out_of_range after the old state's End has run and State() has
    // taken the new id; the machine then has no callbacks until a registered state is entered.
    void SetState(int32_t state);

    // Runs the current state's Update; nothing while State() is negative.
    void Update();

private:
    std::unordered_map<int32_t, StateDescription> _states;
    int32_t _state = -1;
    // A copy taken when the state was entered, so re-registering its id changes nothing now.
    // Shared so that a running callback can keep it alive through a state change without
    // copying the callback (a copy may allocate, and Update runs every frame).
    std::shared_ptr<const StateDescription> _currentStateDescription;
};

}  // namespace Quillon::Staff::StateMachineSystem
