// SPDX-License-Identifier: MIT
#include "screens/game/UIFailedScreen.hpp"

#include "flow/GameController.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "progress/Settings.hpp"
#include "screens/game/GameDialogs.hpp"
#include "screens/game/RestartQuestion.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

// Pauses the game while the player picks a way out of a stuck board. Reshuffle is posted to the
// main thread queue, restart goes through RestartQuestion and comes back in HandleActionTaken, and
// the menu button leaves the scene. Resume and the cross only close the screen.
void UIFailedScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    UIScreen::Open(std::move(done));
    GameDialogs::SetPaused(true);
    if (Platform::GameObject* control = _reshuffle.Get()) {
        // Set on each opening, so the control follows the current game type.
        control->SetActive(Settings::GameType() == GameType::Standard);
    }
}

void UIFailedScreen::Close(Done done) {
    if (!IsOpened()) {
        return;
    }
    UIScreen::Close(std::move(done));
    GameDialogs::SetPaused(false);
}

void UIFailedScreen::HandleReshuffleButtonClicked() {
    if (!GameDialogs::CanStartFlow()) {
        return;
    }
    // Run from the queue, after the tap has been handled; asked again there, so a request
    // that finds a reshuffle already under way is dropped.
    Platform::Tasks::MainThreadQueue::Post([] {
        // A true answer also guarantees the controller used on the next line. The lambda captures
        // nothing, so it does not depend on this screen still existing.
        if (GameDialogs::CanStartFlow()) {
            Core::GameController::Instance()->Reshuffle();
        }
    });
    UIManager::Instance().CloseActiveScreen();
}

void UIFailedScreen::HandleRestartButtonClicked() {
    RestartQuestion::Ask(*this, &UIFailedScreen::HandleActionTaken);
}

void UIFailedScreen::HandleMenuButtonClicked() {
    GameDialogs::LeaveForLevelList();
}

void UIFailedScreen::HandleResumeButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UIFailedScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UIFailedScreen::HandleActionTaken(ActionType actionType) {
    if (UIDecisionScreen* decision = RestartQuestion::Decision()) {
        // Unsubscribed before the answer is carried out, so a later question from another asker
        // does not reach this screen too.
        decision->OnActionTaken().Remove(this, &UIFailedScreen::HandleActionTaken);
    }
    RestartQuestion::Answer(actionType);
}

void UIFailedScreen::OnDestroy() {
    // The question may still be unanswered here; a handler left behind would point to a destroyed
    // screen.
    if (UIDecisionScreen* decision = RestartQuestion::Decision()) {
        decision->OnActionTaken().Remove(this, &UIFailedScreen::HandleActionTaken);
    }
    UIScreen::OnDestroy();
}

}  // namespace Tessaro::UI
