// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "play/GameHud.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"
#include "ui/UIStash.hpp"
#include "ui/UITabBar.hpp"
#include "ui/UITopBar.hpp"
#include "visual/WidgetHudLayout.hpp"

namespace Tessaro::UI {

// The heads-up display of a played level and the default screen of the game scenes: the top
// bar (goal, time with its bar, tiles left, level title), the tab bar with the pause,
// reshuffle, hint and undo buttons, the stash panel removed pairs fly to, the loading spinner
// and the "shuffling" indicator.
//
// Opening it starts the level: 0.35 s of game time after it opened it initialises the game
// controller. While open it is the HUD that play and the game flow report to
// (Core::GameHud); from the moment it wakes it tells the board camera and the match flights
// where its bars and stash are (Core::Visualization::SetHudLayout).
//
// The buttons and the back key act only while the level is being played (the game
// controller's playing state) and no rewarded video is being shown.
//
// The whole HUD lies in one group that starts transparent and not interactable; the first
// HidePreloader (the board is ready) fades it in. The spinner lies outside that group so it
// shows while the board is built.
class UIHudScreen : public UIScreen, public Core::IGameHud {
public:
    static constexpr const char* TypeName = "UIHudScreen";
    // Game time between the opening and the start of the level.
    static constexpr float InitializeDelay = 0.35f;
    // The delay of this HUD: none for a level the program was started on, which has no scene
    // change to wait out.
    void SetInitializeDelay(float seconds) { _initializeDelay = seconds; }

    // The parts the template builds.
    struct Parts {
        UITabBar* tabBar = nullptr;
        UITopBar* topBar = nullptr;
        Platform::UI::RectTransform* pauseButton = nullptr;
        Platform::UI::RectTransform* reshuffleButton = nullptr;
        Platform::UI::RectTransform* hintButton = nullptr;
        Platform::UI::RectTransform* undoButton = nullptr;
        Platform::GameObject* shuffling = nullptr;
        Platform::UI::Label* dots = nullptr;
        UIStash* stash = nullptr;
        Platform::UI::Image* preloader = nullptr;
        Platform::UI::CanvasGroup* canvasGroup = nullptr;
        // The top bar's time entry and its time bar, hidden together with the clock.
        Platform::GameObject* clock = nullptr;
        Platform::GameObject* timeBar = nullptr;
    };
    void SetParts(const Parts& parts) {
        _parts = parts;
        _layout.Set(parts.topBar, parts.tabBar, parts.stash);
    }
    const Parts& GetParts() const { return _parts; }

    UITabBar* TabBar() const { return _parts.tabBar; }
    UITopBar* TopBar() const { return _parts.topBar; }
    UIStash* Stash() const { return _parts.stash; }

    // The HUD is the bottom of the stack: the back key reaches it through the screen manager's
    // escape actions, which Initialize registers.
    void Initialize() override;
    // The base open; a rewarded video is requested when none is ready; the clock is shown or
    // hidden as the settings say and the time shows 0; the level starts InitializeDelay
    // seconds of game time later.
    void Open(Done done = {}) override;
    void Close(Done done = {}) override;
    // Opens the pause screen (under the buttons' condition).
    void HandleBackClicked() override;
    // Lays the tab bar and its buttons out for the orientation (a row along the bottom in
    // portrait, a column on the left in landscape), then the top bar and the stash, then
    // refits the board camera.
    void HandleOrientationChanged() override;

    void HandlePauseClicked();
    // Queues the game controller's reshuffle on the main-thread work queue.
    void HandleReshuffleClicked();
    // Shows a hint; without a free pair opens the auto-reshuffle screen (at most one free
    // tile) or the failed screen.
    void HandleHintClicked();
    // Takes the last move back. With nothing to undo it does nothing (and counts nothing), and
    // the button, drawn faded while the stack is empty, shakes to say so.
    void HandleUndoClicked();
    // Whether the undo button is drawn as having nothing to undo.
    bool UndoLooksEmpty() const { return _undoLooksEmpty; }

    // Core::IGameHud
    void UpdateLevelTitle() override;
    void ShowPreloader() override;
    void HidePreloader() override;
    void ShufflingVisible(bool visible) override;
    void UpdateTilesCount(int32_t count) override;
    void ShowStash() override;
    // The time as clock text, and the share of the time limit left on the time bar (full
    // while the limit is unknown or infinite). A shown clock asks for a frame that redraws
    // it when its next second begins; a hidden one asks for nothing, so a still board sleeps.
    void UpdateTimer(float elapsed) override;

    // Shows or hides the time entry and the time bar; the other entries share the row.
    void ShowClock(bool shown);
    bool ClockShown() const { return _clockShown; }

    // What the board camera and the match flights read of the bars and the stash (registered
    // with Core::Visualization::SetHudLayout while the HUD lives).
    const Core::Visualization::IHudLayout& Layout() const { return _layout; }

    // Whether the dots loop of the shuffling indicator runs.
    bool IsShufflingAnimated() const { return _dotsSequence.IsActive(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    // Fades the undo button while the undo stack is empty.
    void LateUpdate() override;

private:
    // The buttons' condition: the level is being played and no video is shown.
    static bool CanAct();
    Platform::Routine OpeningRoutine();
    void LayOutTabBar();
    void StopSpinner();
    void FadePreloader(float alpha);
    void ShowUndoEmpty(bool empty);
    void ShakeUndoButton();
    // The app sent to the background pauses the level being played, as the pause button
    // does: its clock stands while the player is away, and the pause dialog waits on return.
    void HandleSentAway(bool away);

    Parts _parts;
    Core::Visualization::WidgetHudLayout _layout;
    Platform::Tweening::Sequence _dotsSequence;
    Platform::Tweening::Tween _preloaderFade;
    Platform::Tweening::Tween _groupFade;
    Platform::Tweening::Tween _undoShake;
    bool _undoLooksEmpty = false;
    bool _clockShown = true;
    Platform::RoutineHandle _opening{};
    bool _escapeRegistered = false;
    float _initializeDelay = InitializeDelay;
    Platform::EventToken _sentAway{};
};

}  // namespace Tessaro::UI
