// SPDX-License-Identifier: MIT
#include "screens/menu/ContinueQuestion.hpp"

#include "common/Constants.hpp"
#include "platform/localization/LocalizationManager.hpp"

namespace Tessaro::UI {

namespace {
std::string Text(const char* term) {
    return Platform::Localization::LocalizationManager::GetTranslation(term);
}
}  // namespace

UIDecisionScreen* ContinueQuestion::Decision() {
    UIManager* manager = UIManager::Existing();
    return manager != nullptr ? manager->GetScreen<UIDecisionScreen>() : nullptr;
}

void ContinueQuestion::Open(UIDecisionScreen& decision) {
    decision.SetTitle(Text(Constants::Localization::ContinueLabel));
    decision.SetBody(Text(Constants::Localization::ContinueDescription));
    decision.SetLeftButtonText(Text(Constants::Localization::NewGameLabel));
    decision.SetRightButtonText(Text(Constants::Localization::ContinueLabel));
    UIManager::Instance().OpenScreen(&decision);
}

}  // namespace Tessaro::UI
