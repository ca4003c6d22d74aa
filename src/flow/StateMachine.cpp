// SPDX-License-Identifier: MIT
#include "flow/StateMachine.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace Quillon::Staff::StateMachineSystem {
namespace {

// Callbacks may enter another state, which replaces the current description and with it the
// callback being run; holding the description keeps the running one alive until it returns.
void Invoke(const std::shared_ptr<const StateDescription>& description,
            StateMachine::Callback StateDescription::*callback) {
    if (description == nullptr || !((*description).*callback)) {
        return;
    }
    const std::shared_ptr<const StateDescription> running = description;
    ((*running).*callback)();
}

}  // namespace

void StateMachine::AddState(int32_t state, Callback update, Callback begin, Callback end) {
    _states[state] = StateDescription{std::move(update), std::move(begin), std::move(end)};
}

void StateMachine::SetState(int32_t state) {
    if (_state >= 0) {
        Invoke(_currentStateDescription, &StateDescription::End);
    }
    _state = state;
    const auto found = _states.find(state);
    if (found == _states.end()) {
        // The old state has been left: its callbacks must not run again under the new id.
        _currentStateDescription = nullptr;
        throw std::out_of_range("state " + std::to_string(state) + " is not registered");
    }
    _currentStateDescription = std::make_shared<const StateDescription>(found->second);
    Invoke(_currentStateDescription, &StateDescription::Begin);
}

void StateMachine::Update() {
    if (_state < 0) {
        return;
    }
    Invoke(_currentStateDescription, &StateDescription::Update);
}

}  // namespace Quillon::Staff::StateMachineSystem
