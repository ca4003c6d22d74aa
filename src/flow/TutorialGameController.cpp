// SPDX-License-Identifier: MIT
#include "flow/TutorialGameController.hpp"

#include "play/TutorialScreens.hpp"

namespace Core {

// Opens the tutorial's completion screen without calling any base version of ShowDialog.
void TutorialGameController::ShowDialog() {
    TutorialScreens::OpenCompleteScreen();
}

}  // namespace Core
