// SPDX-License-Identifier: MIT
#include "screens/game/UIHudScreen.hpp"

#include <chrono>
#include <cmath>
#include <string>

#include "common/Constants.hpp"
#include "common/StringExtension.hpp"
#include "flow/GameController.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/render/Display.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "play/GameScreens.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/GameDialogs.hpp"
#include "screens/game/RewardedVideo.hpp"
#include "screens/game/UIAutoReshuffleScreen.hpp"
#include "screens/game/UIFailedScreen.hpp"
#include "screens/game/UIPauseScreen.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Vector2;
using Platform::Vector3;
using Platform::Tweening::Tween;
using Platform::Tweening::Tweens;

// A tween of a graphic's opacity that stops writing once the graphic is gone.
Tween FadeGraphic(Platform::UI::Graphic& graphic, float alpha, float duration) {
    Platform::Ref<Platform::UI::Graphic> ref(&graphic);
    // The last opacity read is kept in the lambda, so the getter still has a number to return
    // after the graphic is gone.
    auto getter = [ref, last = graphic.GetColor().a]() mutable {
        if (const Platform::UI::Graphic* target = ref.Get()) {
            last = target->GetColor().a;
        }
        return last;
    };
    auto setter = [ref](float value) {
        if (Platform::UI::Graphic* target = ref.Get()) {
            // The colour is read afresh and only its alpha replaced, so a tint set during the fade
            // survives.
            Platform::Render::Color color = target->GetColor();
            color.a = value;
            target->SetColor(color);
        }
    };
    // The target is the graphic and not its game object: StopSpinner kills by game object, and
    // ShowPreloader calls it right after starting this fade.
    return Tweens::To(getter, setter, alpha, duration).SetTarget(&graphic);
}

// The same scheme as FadeGraphic for a whole group: a reference that may go empty, and the last
// value as the getter's fallback.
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
    return Tweens::To(getter, setter, alpha, duration).SetTarget(&group);
}

// The undo button with nothing to undo: faded, and shaken by a tap.
constexpr float UndoEmptyAlpha = 0.4f;
constexpr float UndoShakeAngle = 14.0f;
constexpr float UndoShakeDuration = 0.45f;

// A missing part gives a default vector, so the layout sums need no null checks of their own.
Vector2 SizeOf(const Platform::UI::RectTransform* rect) {
    return rect != nullptr ? rect->RectSize() : Vector2{};
}

void Place(Platform::UI::RectTransform* rect, Vector2 position) {
    if (rect != nullptr) {
        rect->SetAnchoredPosition(position);
    }
}

Vector2 PositionOf(const Platform::UI::RectTransform* rect) {
    return rect != nullptr ? rect->AnchoredPosition() : Vector2{};
}

}  // namespace

bool UIHudScreen::CanAct() {
    return GameDialogs::CanStartFlow();
}

void UIHudScreen::Awake() {
    UIScreen::Awake();
    Core::Visualization::SetHudLayout(&_layout);
    _sentAway =
        Platform::Render::Display::SentAway().Add([this](bool away) { HandleSentAway(away); });
}

void UIHudScreen::HandleSentAway(bool away) {
    const Core::GameController* game = Core::GameController::Instance();
    if (away && CanAct() && game != nullptr && !game->IsPaused()) {
        HandlePauseClicked();
    }
}

void UIHudScreen::OnDestroy() {
    Platform::Render::Display::SentAway().Remove(_sentAway);
    _dotsSequence.Kill(false);
    _preloaderFade.Kill(false);
    _groupFade.Kill(false);
    _undoShake.Kill(false);
    if (_parts.preloader != nullptr) {
        Tweens::Kill(&_parts.preloader->GetGameObject());
    }
    if (Core::Visualization::HudLayout() == &_layout) {
        Core::Visualization::SetHudLayout(nullptr);
    }
    if (Core::GameHud::Current() == this) {
        Core::GameHud::Set(nullptr);
    }
    UIScreen::OnDestroy();
}

void UIHudScreen::Initialize() {
    UIScreen::Initialize();
    // The flag lets Initialize run again without adding a second escape action.
    if (!_escapeRegistered) {
        _escapeRegistered = true;
        Platform::Ref<UIHudScreen> self(this);
        // The action is not removed on destruction, so it holds a reference that can go empty. The
        // test for the top screen keeps the back key from opening the pause screen while another
        // screen lies above the HUD.
        UIManager::Instance().AddEscapeAction([self] {
            UIHudScreen* hud = self.Get();
            if (hud != nullptr && UIManager::Instance().TopScreen() == hud) {
                hud->HandleBackClicked();
            }
        });
    }
}

void UIHudScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    UIScreen::Open(std::move(done));
    Core::GameHud::Set(this);
    if (!RewardedVideo::IsRewardedVideoAvailable()) {
        RewardedVideo::RequestRewardBasedVideo();
    }
    ShowClock(Settings::IsClockShown());
    UpdateTimer(0.0f);
    if (IsRoutineRunning(_opening)) {
        StopRoutine(_opening);
    }
    _opening = StartRoutine(OpeningRoutine());
}

// On a closed screen this returns at once and done is not passed on.
void UIHudScreen::Close(Done done) {
    if (!IsOpened()) {
        return;
    }
    UIScreen::Close(std::move(done));
    if (Core::GameHud::Current() == this) {
        Core::GameHud::Set(nullptr);
    }
}

Platform::Routine UIHudScreen::OpeningRoutine() {
    if (_initializeDelay > 0.0f) {
        co_await Platform::WaitForSeconds{_initializeDelay};
    }
    if (Core::GameController* game = Core::GameController::Instance()) {
        game->Initialize();
    }
}

void UIHudScreen::HandleBackClicked() {
    HandlePauseClicked();
}

void UIHudScreen::HandlePauseClicked() {
    if (!CanAct()) {
        return;
    }
    Core::GameScreens::Open<UIPauseScreen>();
}

void UIHudScreen::HandleReshuffleClicked() {
    if (!CanAct()) {
        return;
    }
    // Run from the queue, after the tap has been handled. Asked again there: a second request
    // queued in the same frame finds the reshuffle already under way and is dropped.
    Platform::Tasks::MainThreadQueue::Post([] {
        if (GameDialogs::CanStartFlow()) {
            Core::GameController::Instance()->Reshuffle();
        }
    });
}

void UIHudScreen::HandleHintClicked() {
    if (!CanAct()) {
        return;
    }
    Core::LevelController* level = Core::LevelController::Instance();
    // Hint both tries and reports: true means the tap has been answered, and only false leads on
    // to one of the two screens.
    if (level == nullptr || level->Hint()) {
        return;
    }
    if (level->OnlyOneFree()) {
        Core::GameScreens::Open<UIAutoReshuffleScreen>();
    } else {
        Core::GameScreens::Open<UIFailedScreen>();
    }
}

void UIHudScreen::HandleUndoClicked() {
    if (!CanAct()) {
        return;
    }
    if (Core::LevelController* level = Core::LevelController::Instance()) {
        // The count is read before Undo, which may change it. With one move on the stack there is
        // no shake; once LateUpdate finds the count at 0 it fades the button.
        if (level->UndoStackCount() == 0) {
            ShakeUndoButton();
        }
        level->Undo();
    }
}

// The stack is polled each frame, but the button is touched only when the answer changes. The flag
// starts as false, so a level that begins with an empty stack fades the button on the first pass.
void UIHudScreen::LateUpdate() {
    const Core::LevelController* level = Core::LevelController::Instance();
    const bool empty = level == nullptr || level->UndoStackCount() == 0;
    if (empty != _undoLooksEmpty) {
        ShowUndoEmpty(empty);
    }
}

void UIHudScreen::ShowUndoEmpty(bool empty) {
    // Stored before the null check, so that without a button LateUpdate does not call here again
    // every frame.
    _undoLooksEmpty = empty;
    if (_parts.undoButton == nullptr) {
        return;
    }
    // A group on the button fades its background and icon together; it stays interactable, so
    // a tap still reaches the handler and is answered.
    Platform::GameObject& button = _parts.undoButton->GetGameObject();
    auto* group = button.GetComponent<Platform::UI::CanvasGroup>();
    // The group is added on first use and found again on later calls.
    if (group == nullptr) {
        group = button.AddComponent<Platform::UI::CanvasGroup>();
    }
    group->SetAlpha(empty ? UndoEmptyAlpha : 1.0f);
}

void UIHudScreen::ShakeUndoButton() {
    if (_parts.undoButton == nullptr) {
        return;
    }
    // A shake of its own replaces one still running, from the button at rest.
    _undoShake.Kill(false);
    _parts.undoButton->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    _undoShake = Platform::Tweening::PunchRotation(_parts.undoButton->GetGameObject(),
                                                   Vector3(0.0f, 0.0f, UndoShakeAngle),
                                                   UndoShakeDuration, 6, 1.0f);
}

void UIHudScreen::HandleOrientationChanged() {
    UIScreen::HandleOrientationChanged();
    // With the orientation unknown, neither branch of the layout applies, so the parts keep their
    // places.
    if (UIManager::Instance().CurrentOrientation() == Orientation::Unknown) {
        return;
    }
    LayOutTabBar();
    // The stash reads the tab bar's new place.
    if (_parts.topBar != nullptr) {
        _parts.topBar->ApplyOrientationChange();
    }
    if (_parts.stash != nullptr) {
        _parts.stash->ApplyOrientationChange();
    }
    // The camera comes last because it reads the places of the bars and the stash through the
    // registered layout.
    if (Core::LevelController* level = Core::LevelController::Instance()) {
        if (Settings::IsAutoFitOn()) {
            level->FitCamera(true, false, false);
        } else {
            level->FitCameraToOrigin(true);
        }
    }
}

void UIHudScreen::LayOutTabBar() {
    UITabBar* bar = _parts.tabBar;
    if (bar == nullptr) {
        return;
    }
    const Vector2 screen = UIManager::Instance().ScreenSize();
    const float spriteHeight = bar->SpriteSize().y;
    const Vector2 pause = SizeOf(_parts.pauseButton);
    const Vector2 hint = SizeOf(_parts.hintButton);

    if (UIManager::Instance().CurrentOrientation() == Orientation::Portrait) {
        // Along the bottom, a little wider than the display: pause at the left edge, then
        // reshuffle, hint and undo in a row around the middle.
        bar->SetAnchorMin({0.5f, 0.0f});
        bar->SetAnchorMax({0.5f, 0.0f});
        bar->SetSize({screen.x * 1.1f, spriteHeight});
        // The buttons sit on the bar's middle line: it is raised as far as a taller button
        // needs to lie whole above the screen's bottom edge.
        const float lowest = std::max(pause.y, hint.y) * 0.5f;
        bar->SetPosition({0.0f, std::max(bar->Size().y * 0.42f, lowest)});
        Place(_parts.pauseButton, {pause.x * 0.5f - screen.x * 0.5f, 0.0f});
        Place(_parts.hintButton, {0.0f, 0.0f});
    } else {
        // Along the left edge, as tall as the safe area: pause at the top, then reshuffle,
        // hint and undo in a column below the middle.
        const float safeHeight = _safeArea != nullptr ? _safeArea->RectSize().y : screen.y;
        bar->SetAnchorMin({0.0f, 0.5f});
        bar->SetAnchorMax({0.0f, 0.5f});
        bar->SetSize({spriteHeight * 1.2f, safeHeight});
        bar->SetPosition({bar->Size().x * 0.5f, 0.0f});
        Place(_parts.pauseButton, {0.0f, bar->Size().y * 0.5f + pause.y / -1.5f});
        Place(_parts.hintButton, {PositionOf(_parts.pauseButton).x, hint.y * -0.5f});
    }
    const Vector2 at = PositionOf(_parts.hintButton);
    if (UIManager::Instance().CurrentOrientation() == Orientation::Portrait) {
        Place(_parts.reshuffleButton, {at.x - hint.x, at.y});
        Place(_parts.undoButton, {at.x + hint.x, at.y});
    } else {
        Place(_parts.reshuffleButton, {at.x, at.y + hint.y});
        Place(_parts.undoButton, {at.x, at.y - hint.y});
    }
}

void UIHudScreen::UpdateLevelTitle() {
    UITopBar* bar = _parts.topBar;
    if (bar == nullptr) {
        return;
    }
    using Platform::Localization::Format;
    using Platform::Localization::LocalizationManager;
    const Core::LevelController* level = Core::LevelController::Instance();
    if (level != nullptr && level->IsTutorial()) {
        // The guided board has no goal and no number: the wide slot names it, the level's
        // entry stays empty.
        bar->SetGoalValue(LocalizationManager::GetTranslation(Constants::Localization::Tutorial));
        bar->SetLevelCaptionTerm("");
        bar->SetLevelTitle("");
        return;
    }
    if (Settings::GameType() == GameType::Daily) {
        // A daily challenge has no time to beat (it always earns its one star); the day is
        // named once, as the calendar names it, under the daily challenge's caption.
        const std::chrono::year_month_day date = Player::Instance().SelectedDailyDate();
        bar->SetGoalValue(LocalizationManager::GetTranslation(Constants::Localization::DailyGoal));
        bar->SetLevelCaptionTerm("DAILY_LABEL");
        bar->SetLevelTitle(
            Format(LocalizationManager::GetTranslation(Format(Constants::Localization::MonthDay,
                                                              static_cast<unsigned>(date.month()))),
                   static_cast<unsigned>(date.day())));
        return;
    }
    bar->SetLevelCaptionTerm("LEVEL_LABEL");
    const auto& layout = Core::LevelController::CurrentLevel;
    const float limit = layout != nullptr ? layout->TimeLimit() : 0.0f;
    bar->SetGoalValue(Format(LocalizationManager::GetTranslation("GOAL_LABEL"),
                             StringExtension::GetFormattedTime(limit)));
    bar->SetLevelTitle(std::to_string(ResourcesManager::Instance().LevelIndex() + 1));
}

// The endless turn is kept in no member, so it is found and killed through the game object it
// turns.
void UIHudScreen::StopSpinner() {
    if (_parts.preloader != nullptr) {
        Tweens::Kill(&_parts.preloader->GetGameObject());
    }
}

void UIHudScreen::FadePreloader(float alpha) {
    // Two fades alive at once would both write the opacity, so the old one goes first. The handle
    // is then emptied, which leaves none behind when there is no spinner.
    _preloaderFade.Kill(false);
    _preloaderFade = {};
    if (_parts.preloader != nullptr) {
        _preloaderFade =
            FadeGraphic(*_parts.preloader, alpha, Constants::Animations::MinimumDuration);
    }
}

void UIHudScreen::ShowPreloader() {
    if (_parts.preloader == nullptr) {
        return;
    }
    FadePreloader(1.0f);
    // A spinner already turning is restarted rather than given a second, competing turn.
    StopSpinner();
    // A full turn ends in the pose it began with, so Beyond360 is needed for it to move at all,
    // and Restart shows no jump. Linear easing keeps the speed even across the seam.
    Platform::Tweening::Rotate(_parts.preloader->GetGameObject(), {0.0f, 0.0f, -360.0f},
                               Constants::UI::PreloaderDuration,
                               Platform::Tweening::RotateMode::Beyond360)
        .SetEase(Platform::Tweening::Ease::Linear)
        .SetLoops(-1, Platform::Tweening::LoopType::Restart);
}

void UIHudScreen::HidePreloader() {
    if (_parts.preloader != nullptr) {
        StopSpinner();
        FadePreloader(0.0f);
        // The turn can be stopped at any angle; this puts the spinner upright for its next
        // showing.
        _parts.preloader->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
    if (_parts.canvasGroup != nullptr) {
        _groupFade.Kill(false);
        _groupFade = FadeGroup(*_parts.canvasGroup, 1.0f, Constants::UI::PreloaderDuration);
        // Set at once, not when the fade ends: buttons take taps while still fading in, and their
        // handlers check CanAct themselves.
        _parts.canvasGroup->SetInteractable(true);
    }
    if (_parts.reshuffleButton != nullptr) {
        // Decided on each call, so the button follows a change of game type.
        _parts.reshuffleButton->GetGameObject().SetActive(Settings::GameType() ==
                                                          GameType::Standard);
    }
}

void UIHudScreen::ShufflingVisible(bool visible) {
    if (_parts.shuffling != nullptr) {
        _parts.shuffling->SetActive(visible);
    }
    // Killed for both values: hiding ends the loop, and a repeated show starts it again from no
    // dots.
    _dotsSequence.Kill(false);
    _dotsSequence = {};
    if (_parts.dots == nullptr) {
        return;
    }
    if (!visible) {
        _parts.dots->SetText("");
        return;
    }
    Platform::Ref<Platform::UI::Label> dots(_parts.dots);
    auto getter = [dots] {
        const Platform::UI::Label* label = dots.Get();
        return label != nullptr ? label->GetText() : std::string();
    };
    auto setter = [dots](const std::string& text) {
        if (Platform::UI::Label* label = dots.Get()) {
            label->SetText(text);
        }
    };
    _dotsSequence = Tweens::CreateSequence();
    // Each of the four texts takes DotsDuration to appear and is held as long again, so one round
    // lasts eight times DotsDuration.
    for (const char* step : {"", ".", "..", "..."}) {
        _dotsSequence
            .Append(Tweens::Text(getter, setter, step, Constants::UI::DotsDuration, false)
                        .SetEase(Platform::Tweening::Ease::Linear))
            .AppendInterval(Constants::UI::DotsDuration);
    }
    _dotsSequence.SetLoops(-1, Platform::Tweening::LoopType::Restart);
}

void UIHudScreen::UpdateTilesCount(int32_t count) {
    if (_parts.topBar != nullptr) {
        _parts.topBar->SetTilesCount(std::to_string(count));
    }
}

void UIHudScreen::ShowStash() {
    if (_parts.stash != nullptr) {
        _parts.stash->Show();
    }
}

void UIHudScreen::ShowClock(bool shown) {
    _clockShown = shown;
    for (Platform::GameObject* part : {_parts.clock, _parts.timeBar}) {
        if (part != nullptr) {
            part->SetActive(shown);
        }
    }
}

void UIHudScreen::UpdateTimer(float elapsed) {
    UITopBar* bar = _parts.topBar;
    if (bar == nullptr) {
        return;
    }
    const std::string shown = StringExtension::GetFormattedTime(elapsed);
    const Core::GameController* game = Core::GameController::Instance();
    const float limit = game != nullptr ? game->TimeLimit() : 0.0f;
    // Without a finite limit (not known yet, or a daily challenge) the bar stays full.
    const bool hasLimit = limit > 0.0f && std::isfinite(limit);
    const float left = hasLimit ? (limit - elapsed) / limit : 1.0f;
    if (!_clockShown) {
        // Kept up to date for when it is shown again; nothing on screen changes.
        bar->SetTimeValue(shown);
        bar->UpdateProgress(left);
        return;
    }
    // A new text can be wider than the last: this frame redraws what both cover.
    const bool newText = shown != bar->TimeValue();
    const Platform::Pacing::Region before = newText ? bar->ClockArea() : Platform::Pacing::Region{};
    bar->SetTimeValue(shown);
    bar->UpdateProgress(left);
    const Platform::Pacing::Region area = bar->ClockArea();
    if (newText) {
        Platform::Pacing::InvalidateRegion(before.United(area));
    }
    // The clock shows whole seconds: it next changes when the next second begins, and then
    // only the clock and its time bar change.
    if (std::isfinite(elapsed)) {
        Platform::Pacing::RequestFrameIn(std::floor(elapsed) + 1.0f - elapsed, area);
    }
}

}  // namespace Tessaro::UI
