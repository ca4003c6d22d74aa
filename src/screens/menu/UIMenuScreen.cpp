// SPDX-License-Identifier: MIT
#include "screens/menu/UIMenuScreen.hpp"

#include "common/Constants.hpp"
#include "common/TsDebug.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "play/LevelController.hpp"
#include "play/TutorialContent.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UITutorialScreens.hpp"
#include "screens/menu/ContinueQuestion.hpp"
#include "screens/menu/UIExitScreen.hpp"
#include "screens/menu/UIMenuLists.hpp"
#include "screens/menu/UISettingsScreen.hpp"
#include "screens/menu/UIStatisticsScreen.hpp"
#include "services/AppController.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Tweening::Tween;
using Platform::Tweening::Tweens;

// Runs the main menu: shows the preloader until start-up is done, sends each button to its screen
// and reopens the list a returning player came from. Both play buttons meet in Play, which stops
// at the first case that applies: the tutorial offer, the question about a saved level, or the
// list itself. The question is answered later through HandleActionTaken, so the choice between
// classic and arcade is kept in a field until then. The two fade helpers feed one hide sequence,
// which, like the spinner, is killed before a new one starts and when the screen is destroyed.
Tween FadeImage(Platform::UI::Image& image, float alpha, float duration) {
    Platform::Ref<Platform::UI::Image> ref(&image);
    auto getter = [ref, last = image.GetColor().a]() mutable {
        if (const Platform::UI::Image* target = ref.Get()) {
            last = target->GetColor().a;
        }
        return last;
    };
    auto setter = [ref](float value) {
        if (Platform::UI::Image* target = ref.Get()) {
            Platform::Render::Color color = target->GetColor();
            color.a = value;
            target->SetColor(color);
        }
    };
    return Tweens::To(getter, setter, alpha, duration).SetUpdate(true);
}

// Works as FadeImage does, for a group of buttons: the group is held by a Ref, and once it is gone
// the getter keeps returning the last alpha it saw and the setter does nothing, so a fade may
// outlast its target.
Tween FadeGroup(Platform::UI::CanvasGroup& group, float alpha, float duration) {
    Platform::Ref<Platform::UI::CanvasGroup> ref(&group);
    auto getter = [ref, last = group.Alpha()]() mutable {
        if (const Platform::UI::CanvasGroup* target = ref.Get()) {
            last = target->Alpha();
        }
        return last;
    };
    auto setter = [ref](float value) {
        if (Platform::UI::CanvasGroup* target = ref.Get()) {
            target->SetAlpha(value);
        }
    };
    return Tweens::To(getter, setter, alpha, duration).SetUpdate(true);
}

// "Localization/de.json and en.json have no text for X", naming the files looked in.
std::string MissingText(const std::string& term) {
    const std::string& language = Platform::Localization::LocalizationManager::CurrentLanguage();
    const std::string fallback(Platform::Localization::LocalizationManager::DefaultLanguage);
    // With the default language in use, or none chosen yet, there is just one file to name;
    // otherwise the current language comes first and the default one second.
    if (language.empty() || language == fallback) {
        return "Localization/" + fallback + ".json has no text for " + term;
    }
    return "Localization/" + language + ".json and " + fallback + ".json have no text for " + term;
}

// Whether the tutorial can be offered: its board is sound and its first step has a text. What
// is wrong is logged, and the offer is left out rather than leading to a broken tutorial.
bool TutorialPlayable() {
    std::string problem;
    // The board is checked before the text, so a log holds one reason at most: with both at fault
    // only the board's problem is written.
    if (!Core::TutorialContent::Load(problem)) {
        TsDebug::LogError("tutorial: " + problem + "; the tutorial is not offered");
        return false;
    }
    // The steps are counted from zero, so formatting the term with 0 gives the first one.
    const std::string firstStep =
        Platform::Localization::Format(Constants::Player::TutorialStep, 0);
    std::string text;
    if (!Platform::Localization::LocalizationManager::TryGetTranslation(firstStep, text)) {
        TsDebug::LogError("tutorial: " + MissingText(firstStep) + "; the tutorial is not offered");
        return false;
    }
    return true;
}

}  // namespace

// Opens the screen of type T if the manager has one; with none the press has no effect. The
// template is private and defined here, so it can be used in this source file only.
template <class T>
void UIMenuScreen::OpenScreen() {
    UIManager& manager = UIManager::Instance();
    if (T* screen = manager.GetScreen<T>()) {
        manager.OpenScreen(screen);
    }
}

// Opening an open menu does nothing, and its `done` is then dropped. While start-up runs the
// buttons stay as the template left them until HidePreloader is called from outside; afterwards
// the menu is made ready first, so that it is usable under any list opened on top of it.
void UIMenuScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    UIScreen::Open(std::move(done));
    if (!Settings::HasPassedEntryPoint()) {
        ShowPreloader();
        return;
    }
    HidePreloader(false);
    ReturnToList();
}

// Picks the list by the stored menu type. For levels the daily game is tested first, since the
// selected chapter matters only for the other kinds. Any menu type without a case leaves the
// player on the main menu.
void UIMenuScreen::ReturnToList() {
    switch (Settings::MenuType()) {
        case MenuType::Levels:
            if (Settings::GameType() == GameType::Daily) {
                OpenScreen<UIDailyScreen>();
            } else if (!Player::Instance().ClassicSelected()) {
                // Back from the levels leads to the chapters.
                OpenScreen<UIChaptersScreen>();
                // Opened second, so that the levels lie over the chapters and closing them
                // uncovers the chapter list.
                OpenScreen<UILevelsScreen>();
            } else {
                OpenScreen<UILevelsScreen>();
            }
            break;
        case MenuType::Chapters:
            OpenScreen<UIChaptersScreen>();
            break;
        default:
            break;
    }
}

void UIMenuScreen::ShowPreloader() {
    // Set before the null check, so IsPreloaderShown answers true even when the template has no
    // spinner picture.
    _preloaderShown = true;
    if (_parts.preloader == nullptr) {
        return;
    }
    // The earlier spin has to end before the angle is reset, or two tweens would turn the same
    // object.
    _spinner.Kill(false);
    Platform::GameObject& spinner = _parts.preloader->GetGameObject();
    spinner.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // One loop goes from 0 to -360 degrees, which look the same, so with linear easing the restart
    // shows no jump.
    _spinner =
        Platform::Tweening::Rotate(spinner, {0.0f, 0.0f, -360.0f}, Constants::UI::PreloaderDuration,
                                   Platform::Tweening::RotateMode::Beyond360)
            .SetEase(Platform::Tweening::Ease::Linear)
            .SetLoops(-1, Platform::Tweening::LoopType::Restart)
            .SetUpdate(true);
}

void UIMenuScreen::HidePreloader(bool animated) {
    _preloaderShown = false;
    _spinner.Kill(false);
    _spinner = {};
    const float duration =
        animated ? Constants::UI::PreloaderDuration : Constants::Animations::MinimumDuration;
    // A hide still running is dropped first; otherwise two sequences would write the same alphas.
    _hideSequence.Kill(false);
    _hideSequence = Tweens::CreateSequence();
    if (_parts.preloader != nullptr) {
        _hideSequence.Join(FadeImage(*_parts.preloader, 0.0f, duration));
    }
    // The groups are treated apart from the preloader, so the buttons appear even when there is no
    // spinner picture. Empty entries are skipped.
    for (Platform::UI::CanvasGroup* group : _parts.controls) {
        if (group != nullptr) {
            _hideSequence.Join(FadeGroup(*group, 1.0f, duration));
            group->SetInteractable(true);
            group->SetBlocksRaycasts(true);
        }
    }
    _hideSequence.SetUpdate(true);
}

void UIMenuScreen::HandleClassicButtonClicked() {
    Play(true);
}

void UIMenuScreen::HandleArcadeButtonClicked() {
    Play(false);
}

void UIMenuScreen::Play(bool classic) {
    ResourcesManager& catalogue = ResourcesManager::Instance();
    if (_shouldPromptTutorial) {
        // Cleared before the tutorial is checked, so the offer is tried once per setting of the
        // flag. If the tutorial cannot be played, the same press goes on to the saved level or the
        // list.
        _shouldPromptTutorial = false;
        if (TutorialPlayable()) {
            // The selection is made before the prompt opens: level 0 of the classic collection or
            // of chapter 0, depending on the button.
            catalogue.SetChapterIndex(classic ? Constants::Player::ClassicIndex : 0);
            catalogue.SetLevelIndex(0);
            OpenScreen<UITutorialPromptScreen>();
            return;
        }
    }
    if (Core::LevelController::IsLevelSaved()) {
        // Stored before asking, because the answer brings only an ActionType. When Ask returns
        // false the press falls through to the list and the save is left alone.
        _askedForClassic = classic;
        if (ContinueQuestion::Ask(*this, &UIMenuScreen::HandleActionTaken)) {
            return;
        }
    }
    OpenLevelList(classic);
}

void UIMenuScreen::OpenLevelList(bool classic) {
    if (classic) {
        ResourcesManager::Instance().SetChapterIndex(Constants::Player::ClassicIndex);
        OpenScreen<UILevelsScreen>();
    } else {
        OpenScreen<UIChaptersScreen>();
    }
}

// The subscription lasts for one answer and is removed first, whatever the answer is. Closing the
// question changes nothing: the save stays and the menu remains.
void UIMenuScreen::HandleActionTaken(ActionType actionType) {
    ContinueQuestion::Unsubscribe(*this, &UIMenuScreen::HandleActionTaken);
    switch (actionType) {
        case ActionType::Right:
            // The save carries its own chapter, level and kind: the game scene resumes it.
            SceneFade::Instance().LoadScene(Constants::Scenes::Game);
            break;
        case ActionType::Left:
            // The save is given up before the list opens; the level list asks the same question
            // while a level is saved, and the player would be asked twice.
            Core::LevelController::SetIsLevelSaved(false);
            OpenLevelList(_askedForClassic);
            break;
        case ActionType::Close:
        default:
            break;
    }
}

void UIMenuScreen::HandleDailyClicked() {
    OpenScreen<UIDailyScreen>();
}

void UIMenuScreen::HandleSettingsClicked() {
    OpenScreen<UISettingsScreen>();
}

void UIMenuScreen::HandleStatisticsClicked() {
    OpenScreen<UIStatisticsScreen>();
}

void UIMenuScreen::HandleMoreGamesClicked() {
    MobileExtensions::AppController::AnalyticsController().LogEvent(
        Constants::Analytics::MoreGames);
    MobileExtensions::AppController::SocialController().MoreGames();
}

void UIMenuScreen::HandleQuit() {
    OpenScreen<UIExitScreen>();
}

// Stops both tweens and withdraws the question's handler before the base tears down, so that
// neither can call into a destroyed menu.
void UIMenuScreen::OnDestroy() {
    _spinner.Kill(false);
    _hideSequence.Kill(false);
    ContinueQuestion::Unsubscribe(*this, &UIMenuScreen::HandleActionTaken);
    UIScreen::OnDestroy();
}

}  // namespace Tessaro::UI
