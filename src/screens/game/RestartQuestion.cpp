// SPDX-License-Identifier: MIT
#include "screens/game/RestartQuestion.hpp"

#include <string>

#include "flow/GameController.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "progress/Settings.hpp"
#include "screens/menu/UIDecisionScreen.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

// Asks whether to replay the same deal or start a new one, and carries out the answer. Ask
// subscribes the asker's handler and calls OpenDecision; the handler then passes the player's
// choice to Answer. When ShouldAsk is false, Ask goes straight to Answer with Right, so a restart
// takes the same path with or without the question.
std::string Translate(const char* term) {
    return Platform::Localization::LocalizationManager::GetTranslation(term);
}

}  // namespace

UIDecisionScreen* RestartQuestion::Decision() {
    // Existing() may give nullptr, which is passed on as "no decision screen".
    UIManager* manager = UIManager::Existing();
    return manager != nullptr ? manager->GetScreen<UIDecisionScreen>() : nullptr;
}

bool RestartQuestion::ShouldAsk() {
    return Settings::GameType() == GameType::Standard && Decision() != nullptr;
}

void RestartQuestion::OpenDecision() {
    UIDecisionScreen* decision = Decision();
    if (decision == nullptr) {
        return;
    }
    decision->SetTitle(Translate("RESTART_LABEL"));
    decision->SetBody(Translate("RESTART_DESCRIPTION"));
    // The captions must match the cases in Answer: Left starts a new game, Right restarts.
    decision->SetLeftButtonText(Translate("NEW_GAME_LABEL"));
    decision->SetRightButtonText(Translate("RESTART_LABEL"));
    UIManager::Instance().OpenScreen(decision);
}

void RestartQuestion::Answer(ActionType action) {
    Core::GameController* game = Core::GameController::Instance();
    switch (action) {
        case ActionType::Right:
            // Without a game controller nothing restarts, but the asking screen still closes.
            if (game != nullptr) {
                game->Restart();
            }
            UIManager::Instance().CloseActiveScreen();
            break;
        case ActionType::Left:
            if (game != nullptr) {
                game->NewGame();
            }
            UIManager::Instance().CloseActiveScreen();
            break;
        // The asking screen stays open, so the player can choose again.
        case ActionType::Close:
            break;
    }
}

}  // namespace Tessaro::UI
