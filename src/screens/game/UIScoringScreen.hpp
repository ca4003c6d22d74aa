// SPDX-License-Identifier: MIT
#pragma once

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// How stars are earned: a static panel with the star rules and a cross. Opened after the
// player's first win and from the settings.
class UIScoringScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIScoringScreen";

    void HandleCrossButtonClicked();
};

}  // namespace Tessaro::UI
