// SPDX-License-Identifier: MIT
#include "screens/menu/UIInfoScreen.hpp"

#include "ui/UIManager.hpp"

namespace Tessaro::UI {

// Without a title label the text is dropped and not kept, so SetLabels has to run before the texts
// are set.
void UIInfoScreen::SetTitle(const std::string& text) {
    if (Platform::UI::Label* label = _title.Get()) {
        label->SetText(text);
    }
}

void UIInfoScreen::SetBody(const std::string& text) {
    if (Platform::UI::Label* label = _body.Get()) {
        label->SetText(text);
    }
}

void UIInfoScreen::SetLabels(Platform::UI::Label* title, Platform::UI::Label* body) {
    _title = title;
    _body = body;
}

// Closes through the manager, not directly, and records no answer: OK and the cross end the
// message alike.
void UIInfoScreen::HandleOkButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

void UIInfoScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI
