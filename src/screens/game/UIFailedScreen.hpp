// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/GameObject.hpp"
#include "progress/Enumerations.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"

namespace Tessaro::UI {

// Offered when the board has free tiles but no free pair: reshuffle (standard games only),
// restart or new game, back to the level list, or back to the stuck board (undo is still
// possible). Opened by the level logic and by a hint that finds no pair; the level timer
// stands still while it is open.
class UIFailedScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UIFailedScreen";

    // The reshuffle control, shown only in a standard game (set by the template).
    void SetReshuffleControl(Platform::GameObject* control) { _reshuffle = control; }
    Platform::GameObject* ReshuffleControl() const { return _reshuffle.Get(); }

    void Open(Done done = {}) override;
    void Close(Done done = {}) override;

    // While the level is played and no video is shown: queues the reshuffle and closes.
    void HandleReshuffleButtonClicked();
    // A daily challenge restarts at once; a standard game asks restart or new game.
    void HandleRestartButtonClicked();
    void HandleMenuButtonClicked();
    void HandleResumeButtonClicked();
    void HandleCrossButtonClicked();
    void HandleActionTaken(ActionType actionType);

protected:
    void OnDestroy() override;

private:
    Platform::Ref<Platform::GameObject> _reshuffle;
};

}  // namespace Tessaro::UI
