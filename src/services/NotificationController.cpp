#include "services/NotificationController.hpp"

namespace Tessaro {

NotificationController& NotificationController::Instance() {
    static NotificationController instance;
    return instance;
}

void NotificationController::Reset() {
    _shouldPrompt = false;
    _promptCount = 0;
    _onPromptFinished.Clear();
}

}  // namespace Tessaro
