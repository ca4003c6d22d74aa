#include "screens/menu/UIExitScreen.hpp"

#include "common/TsDebug.hpp"
#include "platform/device/Device.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

void UIExitScreen::HandleExitButtonClicked() {
    Platform::Device::Quit();
}

void UIExitScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UIHowToPlayScreen::Initialize() {
    UIScreen::Initialize();
    using Platform::Localization::LocalizationManager;
    for (const Rule& rule : _rules) {
        const bool known = LocalizationManager::HasTerm(rule.term);
        if (!known) {
            TsDebug::LogError("rules page: Localization/" + LocalizationManager::CurrentLanguage() +
                              ".json has no text for " + rule.term +
                              " (nor has en.json); the page shows the other rules");
        }
        if (rule.paragraph != nullptr) {
            rule.paragraph->SetActive(known);
        }
    }
}

void UIHowToPlayScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI
