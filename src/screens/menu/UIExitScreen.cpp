// SPDX-License-Identifier: MIT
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

// Checks the rules as they stand at this moment, so SetRules has to come first; rules set later
// are neither logged nor hidden by this pass.
void UIHowToPlayScreen::Initialize() {
    UIScreen::Initialize();
    using Platform::Localization::LocalizationManager;
    for (const Rule& rule : _rules) {
        const bool known = LocalizationManager::HasTerm(rule.term);
        if (!known) {
            const std::string& language = LocalizationManager::CurrentLanguage();
            const std::string fallback(LocalizationManager::DefaultLanguage);
            // Names the files to mend. With a default of "en" and "de" selected, both de.json and
            // en.json are named; with "en" or no language selected, en.json alone.
            const std::string files =
                language.empty() || language == fallback
                    ? "Localization/" + fallback + ".json has"
                    : "Localization/" + language + ".json and " + fallback + ".json have";
            TsDebug::LogError("rules page: " + files + " no text for " + rule.term +
                              "; the page shows the other rules");
        }
        // A rule may come without a paragraph object; its missing text is logged all the same.
        if (rule.paragraph != nullptr) {
            rule.paragraph->SetActive(known);
        }
    }
}

void UIHowToPlayScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI
