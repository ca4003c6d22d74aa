// SPDX-License-Identifier: MIT
#pragma once

#include "progress/Enumerations.hpp"
#include "screens/menu/UIDecisionScreen.hpp"

namespace Tessaro::UI {

// The replay question of the pause and failed screens: in a standard game the scene's decision
// screen asks whether to restart (same faces) or start a new game (new faces); a daily
// challenge restarts at once, as does a scene without a decision screen.
struct RestartQuestion {
    // The asker's answer handler is added to the decision screen's OnActionTaken (and must
    // remove itself when called, see Answer); `Handler` is a member of `Asker` taking the
    // answer.
    template <class Asker>
    static void Ask(Asker& asker, void (Asker::*handler)(ActionType)) {
        UIDecisionScreen* decision = ShouldAsk() ? Decision() : nullptr;
        if (decision == nullptr) {
            Answer(ActionType::Right);
            return;
        }
        // Once only, however often the question is asked before it is answered.
        decision->OnActionTaken().Remove(&asker, handler);
        decision->OnActionTaken().Add(&asker, handler);
        OpenDecision();
    }

    // What an answer does: Right restarts, Left starts a new game, each closing the asking
    // screen (the decision screen has already left the stack); Close does nothing.
    static void Answer(ActionType action);

    // Whether this game asks at all (a standard game whose scene has a decision screen).
    static bool ShouldAsk();
    // The scene's decision screen, or nullptr.
    static UIDecisionScreen* Decision();
    // Fills the decision screen's texts and opens it; the handler is already subscribed.
    static void OpenDecision();
};

}  // namespace Tessaro::UI
