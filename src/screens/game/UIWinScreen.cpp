// SPDX-License-Identifier: MIT
#include "screens/game/UIWinScreen.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIScoringScreen.hpp"
#include "screens/menu/UIDecisionScreen.hpp"
#include "services/AppController.hpp"
#include "services/RateController.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Localization::LocalizationManager;

// Records the win of a standard level and decides where the player goes next. RecordWin settles
// the time and the stars before it logs and stores them, and starts the celebration last. Next and
// the menu button both choose by the level's place in the chapter, the chapter's completion and
// the stars needed for the next chapter. Restart goes through the shared decision dialog, whose
// answer comes back to HandleRestartAnswer through a subscription held in _decisionToken.
AnalyticsController& Events() {
    return MobileExtensions::AppController::AnalyticsController();
}

}  // namespace

// The limit is inclusive, and RecordWin passes a time already cut to whole seconds: with a limit
// of 90, a win at 90.9 s counts as 90 and still earns full stars. One hint or undo gives 1 star
// however fast the win was.
int32_t UIWinScreen::StarsFor(float time, float timeLimit, int32_t hints, int32_t undos) {
    if (hints != 0 || undos != 0) {
        return 1;
    }
    return time <= timeLimit ? Constants::Player::MaxStarsPerLevel : 2;
}

void UIWinScreen::RecordWin() {
    using Keys = Constants::Analytics;
    Player& player = Player::Instance();
    Core::GameController* game = Core::GameController::Instance();
    const int32_t chapter = player.ChapterIndex();
    const int32_t level = player.LevelIndex();

    // Taken before UpdateProgress stores this win, so ShowTimes can compare the new time with the
    // earlier best.
    const float previous = player.GetLevel(chapter, level).BestTime;
    float time = 0.0f;
    float limit = 0.0f;
    int32_t reshuffles = 0;
    int32_t hints = 0;
    int32_t undos = 0;
    if (game != nullptr) {
        game->SetTimer(std::trunc(game->Timer()));
        time = game->Timer();
        limit = game->TimeLimit();
        reshuffles = game->ReshuffleCounter();
        hints = game->HintCounter();
        undos = game->UndoCounter();
    }
    _stars = StarsFor(time, limit, hints, undos);

    player.SetWinCount(player.WinCount() + 1);
    MobileExtensions::AppController::RateController().LogEvent();

    Events().LogEvent(Keys::Win);
    // Chapter and level are indexes from 0: the fifth level of the first chapter is sent as "0_4".
    // The time is already whole, so the cast loses nothing.
    Events().LogEvent(Keys::GameWin, {{Keys::LevelParameter,
                                       Platform::Localization::Format("{0}_{1}", chapter, level)},
                                      {Keys::TimeParameter, static_cast<int32_t>(time)},
                                      {Keys::ReshufflesParameter, reshuffles},
                                      {Keys::HintsParameter, hints},
                                      {Keys::UndoParameter, undos},
                                      {Keys::StarsParameter, _stars}});

    // A won level leaves no unfinished game behind.
    Core::LevelController::SetIsLevelSaved(false);

    // The chapter's last level unlocks nothing here: with 20 levels, index 19 fails the test
    // because 20 is not below 20.
    if (level + 1 < ResourcesManager::Instance().GetChapter(chapter).LevelsCount) {
        player.UnlockLevel(chapter, level + 1);
    }
    ShowTimes(time, previous);
    player.UpdateProgress(chapter, level, time, _stars);
    if (game != nullptr) {
        game->AccountPlayTime();
    }
    player.RecordGameWon(player.CurrentMode(), time);

    StartCelebration(_stars);
    // The count was raised above, so 1 means this very win is the player's first.
    if (player.WinCount() == 1) {
        // The callback runs later, when the screen may be gone; it therefore holds a Ref and
        // checks it instead of capturing a bare pointer.
        Platform::Ref<UIWinScreen> self(this);
        StarsFlight().AppendCallback([self] {
            if (UIWinScreen* screen = self.Get()) {
                screen->OpenScoringScreen();
            }
        });
    }
    PromptForRating();
}

const char* UIWinScreen::ShareTerm() const {
    return Constants::Localization::ShareText;
}

void UIWinScreen::OpenScoringScreen() {
    UIManager& manager = UIManager::Instance();
    UIScoringScreen* scoring = manager.GetScreen<UIScoringScreen>();
    if (scoring == nullptr) {
        return;
    }
    BringToFront(*scoring);
    manager.OpenScreen(scoring);
}

void UIWinScreen::HandleScoringButtonClicked() {
    OpenScoringScreen();
}

// --- Restart or new game --------------------------------------------------------------------

void UIWinScreen::HandleRestartButtonClicked() {
    if (IsLeaving()) {
        return;
    }
    UIManager& manager = UIManager::Instance();
    UIDecisionScreen* decision = manager.GetScreen<UIDecisionScreen>();
    // A dialog that is already open keeps its texts and its subscriber.
    if (decision == nullptr || manager.IsScreenOpen(decision)) {
        return;
    }
    using Terms = Constants::Localization;
    decision->SetTitle(LocalizationManager::GetTranslation(Terms::RestartLabel));
    decision->SetBody(LocalizationManager::GetTranslation(Terms::RestartDescription));
    decision->SetLeftButtonText(LocalizationManager::GetTranslation(Terms::NewGameLabel));
    decision->SetRightButtonText(LocalizationManager::GetTranslation(Terms::RestartLabel));
    // The dialog is shared and may still hold this screen's handler from an earlier opening.
    // Without the removal one answer could run the handler twice.
    decision->OnActionTaken().Remove(_decisionToken);
    _decisionToken = decision->OnActionTaken().Add(this, &UIWinScreen::HandleRestartAnswer);
    BringToFront(*decision);
    manager.OpenScreen(decision);
}

// Ends the subscription whatever the answer, so later uses of the dialog do not reach this screen.
// Right replays the board and left deals a new one, matching the button texts set before opening;
// Close leaves the win screen as it was.
void UIWinScreen::HandleRestartAnswer(ActionType action) {
    if (UIDecisionScreen* decision = UIManager::Instance().GetScreen<UIDecisionScreen>()) {
        decision->OnActionTaken().Remove(_decisionToken);
    }
    _decisionToken = {};
    Core::GameController* game = Core::GameController::Instance();
    if (game == nullptr || action == ActionType::Close) {
        return;
    }
    if (action == ActionType::Right) {
        game->Restart();
    } else {
        game->NewGame();
    }
    CloseSelf();
}

// A token still set means the dialog was never answered. The handler is bound to this object, so
// it must be removed before the object goes, or a later answer would call into a destroyed screen.
// When no manager exists, just the token is cleared.
void UIWinScreen::OnDestroy() {
    if (_decisionToken) {
        if (UIManager* manager = UIManager::Existing()) {
            if (UIDecisionScreen* decision = manager->GetScreen<UIDecisionScreen>()) {
                decision->OnActionTaken().Remove(_decisionToken);
            }
        }
        _decisionToken = {};
    }
    UIWinScreenBase::OnDestroy();
}

// --- On to the next level -------------------------------------------------------------------

void UIWinScreen::LoadNextLevel() {
    if (IsLeaving()) {
        return;
    }
    ResourcesManager& catalogue = ResourcesManager::Instance();
    // The index must move first, because GetLevel returns the level selected in the catalogue.
    catalogue.SetLevelIndex(catalogue.LevelIndex() + 1);
    Core::LevelController::CurrentLevel = catalogue.GetLevel();
    LoadScene(Constants::Scenes::Game);
}

// Tries the choices in order: the next level of this chapter, the start menu when no chapter
// follows, the next chapter when this one is completed, and otherwise a level still unfinished
// here. The start menu comes before the completion test, so after the last level of the last
// chapter it opens even if earlier levels are unfinished.
void UIWinScreen::HandleNextButtonClicked() {
    if (IsLeaving()) {
        return;
    }
    Player& player = Player::Instance();
    const int32_t chapter = player.ChapterIndex();
    const int32_t level = player.LevelIndex();
    if (player.IsLevelInChapterBounds(chapter, level + 1)) {
        LoadNextLevel();
        return;
    }
    if (!player.DoesChapterExist(chapter + 1)) {
        Settings::SetMenuType(MenuType::Start);
        LoadScene(Constants::Scenes::Menu);
        return;
    }
    if (player.IsChapterCompleted(chapter)) {
        // A completed chapter is not enough: without the stars for the next one, the player goes
        // to the chapter list instead.
        if (player.HasEnoughStarsForChapter(chapter + 1)) {
            LoadNextLevel();
        } else {
            Settings::SetMenuType(MenuType::Chapters);
            LoadScene(Constants::Scenes::Menu);
        }
        return;
    }
    const int32_t unfinished = player.GetIncompletedLevelIndex(chapter);
    if (unfinished < 0) {
        // Every unfinished level is still locked: the level list lets the player choose.
        Settings::SetMenuType(MenuType::Levels);
        LoadScene(Constants::Scenes::Menu);
        return;
    }
    ResourcesManager& catalogue = ResourcesManager::Instance();
    // Jumps back to a skipped level: after winning index 19 with index 7 unfinished, 7 may be the
    // one loaded.
    catalogue.SetLevelIndex(unfinished);
    Core::LevelController::CurrentLevel = catalogue.GetLevel();
    LoadScene(Constants::Scenes::Game);
}

void UIWinScreen::GoToMenu() {
    if (IsLeaving()) {
        return;
    }
    Player& player = Player::Instance();
    const int32_t chapter = player.ChapterIndex();
    const int32_t level = player.LevelIndex();
    // In the middle of a chapter, and throughout the classic collection, the menu opens on the
    // level list.
    if (player.IsLevelInChapterBounds(chapter, level + 1) || player.ClassicSelected()) {
        // Asked for its effect: the first time, the completion is recorded and logged.
        player.IsChapterCompleted(chapter);
        Settings::SetMenuType(MenuType::Levels);
    } else if (player.IsChapterCompleted(chapter)) {
        if (player.DoesChapterExist(chapter + 1)) {
            if (player.HasEnoughStarsForChapter(chapter + 1)) {
                ResourcesManager& catalogue = ResourcesManager::Instance();
                // Moves the selection on from the chapter's last level, so the level list opens on
                // the next chapter rather than the finished one.
                catalogue.SetLevelIndex(catalogue.LevelIndex() + 1);
                Settings::SetMenuType(MenuType::Levels);
            } else {
                Settings::SetMenuType(MenuType::Chapters);
            }
        } else {
            Settings::SetMenuType(MenuType::Start);
        }
    } else {
        // The last level is won but others are unfinished: the selection stays, and the level list
        // shows this chapter.
        Settings::SetMenuType(MenuType::Levels);
    }
    LoadScene(Constants::Scenes::Menu);
}

}  // namespace Tessaro::UI
