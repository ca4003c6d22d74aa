#pragma once

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// Offered when at most one tile is free: rebuilds the remaining tiles so that play can go on.
// The game controller and the level controller open it; its content comes with its template.
class UIAutoReshuffleScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIAutoReshuffleScreen";
};

}  // namespace Tessaro::UI
