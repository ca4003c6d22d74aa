// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/RectTransform.hpp"
#include "progress/Enumerations.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The pause dialog of a level, opened from the HUD's pause button and the back key: resume,
// replay (restart or new game), the rules page, or back to the level list. The level timer
// stands still while it is open.
//
// Its window holds a square logo area as wide as the safe area's short side, a separator line
// and the row of buttons below it in portrait; in landscape the buttons form a column beside
// the logo area.
class UIPauseScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIPauseScreen";

    // The parts and places the template sets.
    struct Parts {
        Platform::UI::RectTransform* window = nullptr;
        Platform::UI::GridLayout* buttons = nullptr;
        Platform::Vector2 portraitButtonsAnchorsMin{0.5f, 0.0f};
        Platform::Vector2 portraitButtonsAnchorsMax{0.5f, 0.0f};
        Platform::Vector2 landscapeButtonsAnchorsMin{1.0f, 0.5f};
        Platform::Vector2 landscapeButtonsAnchorsMax{1.0f, 0.5f};
        Platform::UI::RectTransform* separator = nullptr;
        float separatorSize = 4.0f;
        Platform::UI::RectTransform* logo = nullptr;
        Platform::Vector2 portraitLogoPosition{};
        Platform::Vector2 landscapeLogoPosition{};
    };
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }
    // The rules page the tutorial button opens above this screen (none: the button does
    // nothing).
    void SetRulesScreen(UIScreen* screen) { _rulesScreen = screen; }

    // Shows the logo, opens, and stops the level timer.
    void Open(Done done = {}) override;
    // Closes and lets the timer run again.
    void Close(Done done = {}) override;
    void HandleOrientationChanged() override;

    void HandleResumeButtonClicked();
    // A daily challenge restarts at once; a standard game asks restart or new game.
    void HandleReplayButtonClicked();
    void HandleTutorialButtonClicked();
    // Saves the level in progress and goes back to the level list.
    void HandleMenuButtonClicked();
    // The answer of the restart question.
    void HandleActionTaken(ActionType actionType);

protected:
    void OnDestroy() override;

private:
    void ShowLogo();
    // Sizes the window and scales it down, when it must, to fit the safe area.
    void FitWindow(Platform::Vector2 size, Platform::Vector2 safe);

    Parts _parts;
    Platform::Ref<UIScreen> _rulesScreen;
};

}  // namespace Tessaro::UI
