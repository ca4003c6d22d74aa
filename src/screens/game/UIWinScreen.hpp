#pragma once

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The win screen of a standard level: the stars, the time and the way on to the next level.
// The game controller and the level controller open it; its content comes with its template.
class UIWinScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIWinScreen";
};

}  // namespace Tessaro::UI
