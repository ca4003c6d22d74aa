// SPDX-License-Identifier: MIT
#pragma once

#include "screens/game/UIWinScreenBase.hpp"

namespace Tessaro::UI {

// The win screen of a daily challenge. Opening it records the win: the win count, the "Win"
// and "Daily_Win" events (the time rounded to the nearest second), the shown and best times,
// and the day's result with its one star (the time cut to whole seconds); then it celebrates
// with one star. Next plays the following day's challenge (back to the calendar when that day
// has not come yet); Restart replays the same board.
class UIWinDailyScreen : public UIWinScreenBase {
public:
    static constexpr const char* TypeName = "UIWinDailyScreen";

    void HandleRestartButtonClicked() override;
    void HandleNextButtonClicked() override;

    // Seconds as the analytics events count them: rounded to the nearest whole second, a half
    // to the even neighbour.
    static int32_t RoundedSeconds(float seconds);

protected:
    void RecordWin() override;
    const char* ShareTerm() const override;
    void GoToMenu() override;
};

}  // namespace Tessaro::UI
