#include "screens/menu/UIMenuLists.hpp"

#include "common/Constants.hpp"
#include "common/StringExtension.hpp"
#include "common/TsDebug.hpp"
#include "platform/core/Clock.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/menu/ContinueQuestion.hpp"
#include "screens/menu/UIExitScreen.hpp"
#include "services/AnalyticsController.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Localization::LocalizationManager;

void SetText(Platform::UI::Label* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

}  // namespace

// ---- Settings ----

void UISettingsScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    ShowAnalyticsState();
    UIScreen::Open(std::move(done));
}

void UISettingsScreen::ShowAnalyticsState() {
    SetText(_analyticsLabel.Get(),
            LocalizationManager::GetTranslation(Settings::IsAnalyticsLogOn()
                                                    ? Constants::Localization::AnalyticsLogOn
                                                    : Constants::Localization::AnalyticsLogOff));
}

void UISettingsScreen::HandleRulesButtonClicked() {
    UIManager& manager = UIManager::Instance();
    manager.OpenScreen(manager.GetScreen<UIHowToPlayScreen>());
}

void UISettingsScreen::HandleAnalyticsLogClicked() {
    Settings::SetIsAnalyticsLogOn(!Settings::IsAnalyticsLogOn());
    ShowAnalyticsState();
}

void UISettingsScreen::HandleBackButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI
