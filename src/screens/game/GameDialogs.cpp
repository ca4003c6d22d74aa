// SPDX-License-Identifier: MIT
#include "screens/game/GameDialogs.hpp"

#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "play/LevelController.hpp"
#include "progress/Settings.hpp"
#include "screens/game/RewardedVideo.hpp"
#include "ui/SceneFade.hpp"

namespace Tessaro::UI::GameDialogs {

// Gives the HUD and the dialogs of a level a shared way to pause, to check whether an action may
// start, and to leave. The game and level controllers are looked up anew on each call, and a
// missing one skips its step.
void SetPaused(bool paused) {
    if (Core::GameController* game = Core::GameController::Instance()) {
        game->SetIsPaused(paused);
    }
}

bool CanStartFlow() {
    const Core::GameController* game = Core::GameController::Instance();
    // The null test comes first, so a true result also tells the caller that
    // GameController::Instance() can be dereferenced.
    return game != nullptr && game->State() == Core::GameController::PlayingState &&
           !RewardedVideo::IsRewardedVideoInProgress();
}

void LeaveForLevelList() {
    if (Core::LevelController* level = Core::LevelController::Instance()) {
        level->Save();
    }
    if (Core::GameController* game = Core::GameController::Instance()) {
        game->AccountPlayTime();
    }
    Settings::SetMenuType(MenuType::Levels);
    SceneFade::Instance().LoadScene(Constants::Scenes::Menu);
}

}  // namespace Tessaro::UI::GameDialogs
