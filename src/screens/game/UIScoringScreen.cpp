// SPDX-License-Identifier: MIT
#include "screens/game/UIScoringScreen.hpp"

#include "ui/UIManager.hpp"

namespace Tessaro::UI {

// Closes the active screen through the screen manager when the cross is clicked.
void UIScoringScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI
