// SPDX-License-Identifier: MIT
#include "screens/game/UIUnlockLevelScreen.hpp"

#include "screens/game/RewardedVideo.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

void UIUnlockLevelScreen::Close(Done done) {
    // A close of a screen that is not open does nothing, so OnClosed runs once per opening.
    const bool wasOpened = IsOpened();
    UIScreen::Close(std::move(done));
    if (wasOpened && OnClosed) {
        OnClosed();
    }
}

void UIUnlockLevelScreen::HandleWatchAdClicked() {
    if (OnShow) {
        OnShow();
    }
    UIManager::Instance().CloseActiveScreen();
    RewardedVideo::ShowRewardedVideo();
}

void UIUnlockLevelScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI
