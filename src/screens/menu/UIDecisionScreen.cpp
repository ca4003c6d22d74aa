// SPDX-License-Identifier: MIT
#include "screens/menu/UIDecisionScreen.hpp"

#include "ui/UIManager.hpp"

namespace Tessaro::UI {
namespace {

// Drops the text when the reference yields no label, so a setter called on a screen without that
// label does nothing.
void Write(const Platform::Ref<Platform::UI::Label>& label, const std::string& text) {
    if (Platform::UI::Label* target = label.Get()) {
        target->SetText(text);
    }
}

}  // namespace

void UIDecisionScreen::SetTitle(const std::string& text) {
    Write(_title, text);
}
void UIDecisionScreen::SetBody(const std::string& text) {
    Write(_body, text);
}
void UIDecisionScreen::SetLeftButtonText(const std::string& text) {
    Write(_leftButtonLabel, text);
}
void UIDecisionScreen::SetRightButtonText(const std::string& text) {
    Write(_rightButtonLabel, text);
}

void UIDecisionScreen::SetLabels(Platform::UI::Label* title, Platform::UI::Label* body,
                                 Platform::UI::Label* leftButtonLabel,
                                 Platform::UI::Label* rightButtonLabel) {
    _title = title;
    _body = body;
    _leftButtonLabel = leftButtonLabel;
    _rightButtonLabel = rightButtonLabel;
}

// The same screen is opened again and again, so the last answer has to be wiped here. Without the
// reset, a cross pressed after an earlier Left would report Left again.
void UIDecisionScreen::Open(Done done) {
    UIScreen::Open(std::move(done));
    _actionType = ActionType::Close;
}

void UIDecisionScreen::Close(Done done) {
    // A close of a screen that is not open starts no slide and so answers nothing: each
    // opening gets exactly one answer, however many paths ask to close it.
    const bool wasOpened = IsOpened();
    UIScreen::Close(std::move(done));
    if (wasOpened) {
        // Raised after the base close has begun, so a handler that opens another screen does so
        // with this one already on its way out.
        _onActionTaken.Raise(_actionType);
    }
}

void UIDecisionScreen::HandleLeftButtonClicked() {
    // Stored before the close is requested, because Close passes _actionType on to the handlers;
    // set afterwards, it would miss them.
    _actionType = ActionType::Left;
    UIManager::Instance().CloseActiveScreen();
}

void UIDecisionScreen::HandleRightButtonClicked() {
    _actionType = ActionType::Right;
    UIManager::Instance().CloseActiveScreen();
}

void UIDecisionScreen::HandleCrossButtonClicked() {
    // Leaves _actionType alone: it is still the Close that Open put there.
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI
