// SPDX-License-Identifier: MIT
#pragma once

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// Offered when at most one tile is free: Done rebuilds the remaining tiles so that play can go
// on; the cross only closes it (the board stays, undo is still possible, and the next hint
// offers it again). The level timer stands still while it is open.
class UIAutoReshuffleScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIAutoReshuffleScreen";

    void Open(Done done = {}) override;
    void Close(Done done = {}) override;

    void HandleDoneButtonClicked();
    void HandleCrossButtonClicked();
};

}  // namespace Tessaro::UI
