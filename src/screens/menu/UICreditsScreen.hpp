// SPDX-License-Identifier: MIT
#pragma once

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// The credits page, opened from the settings: the game's version and licence, and the
// third-party fonts, icons and pictures it ships with theirs. The cross (or the back key)
// closes it.
class UICreditsScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UICreditsScreen";

    void HandleCrossButtonClicked();
};

}  // namespace Tessaro::UI
