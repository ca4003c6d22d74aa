// SPDX-License-Identifier: MIT
#include "screens/game/UIAutoReshuffleScreen.hpp"

#include "flow/GameController.hpp"
#include "screens/game/GameDialogs.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

// Holds the game paused while the offer to rebuild the last tiles is open. Open and Close return
// early when there is nothing to change, so a stray Close cannot clear a pause that another screen
// has set. Done asks for the rebuild before closing; the cross just closes.
void UIAutoReshuffleScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    UIScreen::Open(std::move(done));
    GameDialogs::SetPaused(true);
}

void UIAutoReshuffleScreen::Close(Done done) {
    if (!IsOpened()) {
        return;
    }
    UIScreen::Close(std::move(done));
    GameDialogs::SetPaused(false);
}

void UIAutoReshuffleScreen::HandleDoneButtonClicked() {
    if (Core::GameController* game = Core::GameController::Instance()) {
        game->ReshuffleWhenOnlyOneFree();
    }
    UIManager::Instance().CloseActiveScreen();
}

void UIAutoReshuffleScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI
