#pragma once

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// Offered when the board has free tiles but no free pair: reshuffle, restart or leave.
// The game controller and the level controller open it; its content comes with its template.
class UIFailedScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIFailedScreen";
};

}  // namespace Tessaro::UI
