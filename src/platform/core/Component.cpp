// SPDX-License-Identifier: MIT
#include "platform/core/Component.hpp"

#include "platform/core/detail/World.hpp"

namespace Platform {

// Passes name and transform requests on to the owning object, and turns changes of the enabled
// flag into lifecycle calls through Lifecycle::Sync.
Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (_gameObject != nullptr) {
        Detail::Lifecycle::Sync(*this);
    }
}

bool Component::IsDestroyPending() const {
    return _destroyPending || _destroying ||
           (_gameObject != nullptr && _gameObject->IsDestroyPending());
}

// Tests the flags instead of _live, because Awake may start routines and runs before _live is set.
bool Component::CanRunRoutines() const {
    return _enabled && _awoken && !_destroying && _gameObject != nullptr &&
           _gameObject->ActiveInHierarchy();
}

}  // namespace Platform
