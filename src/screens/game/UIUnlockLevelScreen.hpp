// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// Offered in the level list for a locked level: watch a rewarded video to unlock it now. The
// opener sets the two callbacks before it opens the screen; the screen closes itself before the
// video starts, and what the video grants arrives later through the ads service.
class UIUnlockLevelScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIUnlockLevelScreen";

    // Run after the screen has started to close (once per opening).
    std::function<void()> OnClosed;
    // Run when the player chose to watch, before the screen closes.
    std::function<void()> OnShow;

    void Close(Done done = {}) override;

    // OnShow, close, then show the video.
    void HandleWatchAdClicked();
    void HandleCrossButtonClicked();
};

}  // namespace Tessaro::UI
