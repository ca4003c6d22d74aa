// SPDX-License-Identifier: MIT
#include "services/NotificationController.hpp"

namespace Tessaro {

// Hooks two handlers with empty bodies to the process-wide token and message events and keeps the
// prompt state. Init subscribes, Reset undoes it, and the initialized flag ties the two together.
NotificationController& NotificationController::Instance() {
    static NotificationController instance;
    return instance;
}

Platform::Event<const std::string&>& PushMessaging::TokenReceived() {
    static Platform::Event<const std::string&> event;
    return event;
}

Platform::Event<const std::string&>& PushMessaging::MessageReceived() {
    static Platform::Event<const std::string&> event;
    return event;
}

void NotificationController::Init(const ProjectProfile& /*profile*/) {
    // Without this guard a second Init would add both handlers again.
    if (!_initialized) {
        PushMessaging::TokenReceived().Add(this, &NotificationController::HandleTokenReceived);
        PushMessaging::MessageReceived().Add(this, &NotificationController::HandleMessageReceived);
    }
    _initialized = true;
}

void NotificationController::HandleTokenReceived(const std::string& /*token*/) {}

void NotificationController::HandleMessageReceived(const std::string& /*message*/) {}

void NotificationController::Reset() {
    // The events are statics that outlive a reset, so the handlers must come off here; clearing
    // the flag then lets the next Init subscribe afresh.
    PushMessaging::TokenReceived().Remove(this, &NotificationController::HandleTokenReceived);
    PushMessaging::MessageReceived().Remove(this, &NotificationController::HandleMessageReceived);
    _initialized = false;
    _shouldPrompt = false;
    _promptCount = 0;
    _onPromptFinished.Clear();
}

}  // namespace Tessaro
