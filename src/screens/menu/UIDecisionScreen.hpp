// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/core/Event.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Graphic.hpp"
#include "progress/Enumerations.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// A two-way question: a title, a body and two buttons, plus a cross. One instance per scene,
// shared by every flow that asks: an opener sets the four texts, subscribes a handler to
// OnActionTaken, and opens the screen through the screen manager. The handler is raised once
// per closing with the answer (Left, Right, or Close for the cross, the back key and a tap on
// the backdrop) as soon as the slide-out starts, so it may open another screen or change the
// scene at once. Because the screen is shared, a handler removes itself when it is called.
class UIDecisionScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIDecisionScreen";

    void SetTitle(const std::string& text);
    void SetBody(const std::string& text);
    void SetLeftButtonText(const std::string& text);
    void SetRightButtonText(const std::string& text);

    Platform::Event<ActionType>& OnActionTaken() { return _onActionTaken; }

    // The base open; the answer starts as Close.
    void Open(Done done = {}) override;
    // The base close, then OnActionTaken with the answer, without waiting for the slide.
    // Ignored (no second answer) when the screen is not open.
    void Close(Done done = {}) override;

    void HandleLeftButtonClicked();
    void HandleRightButtonClicked();
    void HandleCrossButtonClicked();

    // The answer so far.
    ActionType CurrentAction() const { return _actionType; }

    // The labels the texts go to, set by the screen's template. Openers may also write them
    // directly.
    void SetLabels(Platform::UI::Label* title, Platform::UI::Label* body,
                   Platform::UI::Label* leftButtonLabel, Platform::UI::Label* rightButtonLabel);
    Platform::UI::Label* TitleLabel() const { return _title.Get(); }
    Platform::UI::Label* BodyLabel() const { return _body.Get(); }
    Platform::UI::Label* LeftButtonLabel() const { return _leftButtonLabel.Get(); }
    Platform::UI::Label* RightButtonLabel() const { return _rightButtonLabel.Get(); }

private:
    Platform::Ref<Platform::UI::Label> _title;
    Platform::Ref<Platform::UI::Label> _body;
    Platform::Ref<Platform::UI::Label> _leftButtonLabel;
    Platform::Ref<Platform::UI::Label> _rightButtonLabel;
    ActionType _actionType = ActionType::Close;
    Platform::Event<ActionType> _onActionTaken;
};

}  // namespace Tessaro::UI
