#pragma once

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The win screen of a daily challenge: the day's result and the way back to the calendar.
// The game controller and the level controller open it; its content comes with its template.
class UIWinDailyScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIWinDailyScreen";
};

}  // namespace Tessaro::UI
