#include "flow/StateMachine.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace Quillon::Staff::StateMachineSystem {
namespace {

// Callbacks may enter another state, which replaces the current description and with it the
// callback being run; a copy keeps the running one alive until it returns.
void Invoke(const StateMachine::Callback& callback) {
    if (callback) {
        StateMachine::Callback running = callback;
        running();
    }
}

}  // namespace

void StateMachine::AddState(int32_t state, Callback update, Callback begin, Callback end) {
    _states[state] = StateDescription{std::move(update), std::move(begin), std::move(end)};
}

void StateMachine::SetState(int32_t state) {
    if (_state >= 0) {
        Invoke(_currentStateDescription.End);
    }
    _state = state;
    const auto found = _states.find(state);
    if (found == _states.end()) {
        // The old state has been left: its callbacks must not run again under the new id.
        _currentStateDescription = StateDescription{};
        throw std::out_of_range("state " + std::to_string(state) + " is not registered");
    }
    _currentStateDescription = found->second;
    Invoke(_currentStateDescription.Begin);
}

void StateMachine::Update() {
    if (_state < 0) {
        return;
    }
    Invoke(_currentStateDescription.Update);
}

}  // namespace Quillon::Staff::StateMachineSystem
