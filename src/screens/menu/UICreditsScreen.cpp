// SPDX-License-Identifier: MIT
#include "screens/menu/UICreditsScreen.hpp"

#include "ui/UIManager.hpp"

namespace Tessaro::UI {

// Closes whichever screen is active, so it relies on the credits being on top.
void UICreditsScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI
