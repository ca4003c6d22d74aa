#pragma once

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The pause dialog of a level: resume, restart, new game or leave for the menu.
// The game controller and the level controller open it; its content comes with its template.
class UIPauseScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIPauseScreen";
};

}  // namespace Tessaro::UI
