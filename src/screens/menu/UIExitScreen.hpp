// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The question before leaving the game, opened by the main menu's quit button and its back key:
// exit quits the app, the cross closes the question.
class UIExitScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIExitScreen";

    void HandleExitButtonClicked();
    void HandleCrossButtonClicked();
};

// The rules page: how the game is played, one paragraph a rule. Opened from the settings and
// the pause screen; the cross closes it. The template names each paragraph's term; a term
// without a text is logged when the page is set up, and its paragraph is left out rather than
// showing the bare key.
class UIHowToPlayScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIHowToPlayScreen";

    struct Rule {
        std::string term;
        Platform::GameObject* paragraph = nullptr;
    };

    void Initialize() override;
    void HandleCrossButtonClicked();

    void SetRules(std::vector<Rule> rules) { _rules = std::move(rules); }
    const std::vector<Rule>& Rules() const { return _rules; }

private:
    std::vector<Rule> _rules;
};

}  // namespace Tessaro::UI
