#include "services/NotificationController.hpp"

namespace Tessaro {

NotificationController& NotificationController::Instance() {
    static NotificationController instance;
    return instance;
}

void NotificationController::Init(const ProjectProfile& /*profile*/) {
    _initialized = true;
}

void NotificationController::Reset() {
    _initialized = false;
    _shouldPrompt = false;
    _promptCount = 0;
    _onPromptFinished.Clear();
}

}  // namespace Tessaro
