// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/core/Event.hpp"
#include "progress/Enumerations.hpp"
#include "screens/game/UIWinScreenBase.hpp"

namespace Tessaro::UI {

// The win screen of a standard level. Opening it records the win: the time cut to whole
// seconds, the stars (1 with any hint or undo, else 3 within the time limit, else 2; reshuffles
// cost nothing), the win count, the "Win" and "Game_Win" events, the unlock of the next level
// of the chapter, the shown and best times and the stars of the level; then it celebrates, and
// after the player's very first win it opens the scoring screen once the last star has landed.
// Next plays on (the next level, the next chapter, the first unfinished level of this one, or
// back to the menu), Restart asks whether to replay the same board or a new one.
class UIWinScreen : public UIWinScreenBase {
public:
    static constexpr const char* TypeName = "UIWinScreen";

    // The stars of a won level.
    static int32_t StarsFor(float time, float timeLimit, int32_t hints, int32_t undos);

    void HandleRestartButtonClicked() override;
    void HandleNextButtonClicked() override;
    void HandleScoringButtonClicked();
    // Selects the level after the current one (the first of the next chapter after a chapter's
    // last) and loads the game scene with it.
    void LoadNextLevel();

    // The stars of the last recorded win.
    int32_t RecordedStars() const { return _stars; }

protected:
    void RecordWin() override;
    const char* ShareTerm() const override;
    void GoToMenu() override;
    void OnDestroy() override;

private:
    void HandleRestartAnswer(ActionType action);
    void OpenScoringScreen();

    int32_t _stars = 0;
    Platform::EventToken _decisionToken;
};

}  // namespace Tessaro::UI
