// SPDX-License-Identifier: MIT
#pragma once

#include "progress/Enumerations.hpp"
#include "screens/menu/UIDecisionScreen.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

// The question the menus ask when an unfinished level is saved: continue it (Right) or start
// a new game (Left); the cross or the back key answers Close. The asker's handler is added to
// the scene's decision screen and removes itself when it is called.
struct ContinueQuestion {
    // False, without subscribing, when the scene has no decision screen.
    template <class Asker>
    static bool Ask(Asker& asker, void (Asker::*handler)(ActionType)) {
        UIDecisionScreen* decision = Decision();
        if (decision == nullptr) {
            return false;
        }
        decision->OnActionTaken().Remove(&asker, handler);
        decision->OnActionTaken().Add(&asker, handler);
        Open(*decision);
        return true;
    }

    // The handler's first step: it leaves the decision screen's event.
    template <class Asker>
    static void Unsubscribe(Asker& asker, void (Asker::*handler)(ActionType)) {
        if (UIDecisionScreen* decision = Decision()) {
            decision->OnActionTaken().Remove(&asker, handler);
        }
    }

    static UIDecisionScreen* Decision();
    // Sets the question's texts and opens it.
    static void Open(UIDecisionScreen& decision);
};

}  // namespace Tessaro::UI
