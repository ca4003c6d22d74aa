// SPDX-License-Identifier: MIT
#include "flow/GameController.hpp"

#include <limits>
#include <string>

#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"
#include "board/LevelTileBaker.hpp"
#include "common/Constants.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Templates.hpp"
#include "platform/core/Time.hpp"
#include "play/GameHud.hpp"
#include "play/GameScreens.hpp"
#include "play/InputController.hpp"
#include "play/LevelController.hpp"
#include "play/PlayerPlace.hpp"
#include "progress/Player.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIWinDailyScreen.hpp"
#include "screens/game/UIWinScreen.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "visual/SkinController.hpp"

namespace Core {

namespace {

// Runs the level flow as a state machine: a begin handler starts the work of a state and stamps
// the game clock, and the update handler polls until the wait is over and selects the next state.
// InitSingleton creates the machine, so it has to run before Initialize, whose routine enters
// construction at the end of the frame. Hide, show and construction waits share the layer count
// and LayerWaitOver, while waits for tile baking poll LevelTileBaker::Finished. Reshuffle, restart
// and new game leave through their own hide and pause states and come back to PlayingState.
const DefaultNamespace::Data::GameSettings& DefaultSettings() {
    static const DefaultNamespace::Data::GameSettings settings;
    return settings;
}

// May give null, and callers allow for that: the layer count then becomes 0 and the board calls
// are skipped.
LevelController* TheLevel() {
    return LevelController::Instance();
}

bool IsDaily() {
    return Tessaro::Settings::GameType() == Tessaro::GameType::Daily;
}

void PlaySfx(const char* name) {
    // The sound is dropped when there is neither a live audio manager nor a registered template
    // for one, so the flow runs on without audio.
    if (!Tessaro::AudioManager::Instantiated() &&
        !Platform::Templates::Exists(std::string("Singletons/") +
                                     Tessaro::AudioManager::TemplateName)) {
        return;
    }
    Tessaro::AudioManager::Instance().PlaySfx(name);
}

Tessaro::AnalyticsController& Analytics() {
    return Tessaro::MobileExtensions::AppController::AnalyticsController();
}

// The player's statistics count the games of a running progress store, never the tutorial's.
Tessaro::Player* StatisticsOfThisGame() {
    const LevelController* level = TheLevel();
    // A missing level controller does not count as a tutorial: the statistics are still returned
    // as long as the player singleton exists.
    if (!Tessaro::Player::Instantiated() || (level != nullptr && level->IsTutorial())) {
        return nullptr;
    }
    return &Tessaro::Player::Instance();
}

}  // namespace

const DefaultNamespace::Data::GameSettings& GameController::Settings() const {
    // The fallback is a function-local static, so the returned reference stays valid for callers
    // that keep it. The asset's reference lives only as long as the shared pointer holds it.
    return GameSettings ? *GameSettings : DefaultSettings();
}

int32_t GameController::State() const {
    // Also -1 when no machine was created, so a comparison with a state id simply fails.
    return _stateMachine ? _stateMachine->State() : -1;
}

void GameController::SetTimer(float value) {
    // Does not touch _countedTime. Whoever sets the clock back must call AccountPlayTime first, or
    // the uncounted seconds are lost.
    _timer = value;
    GameHud::UpdateTimer(value);
}

// --- Set-up ---------------------------------------------------------------------------------

void GameController::InitSingleton() {
    if (!GameSettings) {
        GameSettings = DefaultNamespace::Data::GameSettings::Load();
    }
    CardsDatabase::Initialize();
    _isHighLight = Tessaro::Settings::IsHighlightFreeTilesOn();
    _isHighContrast = Tessaro::Settings::IsHighContrastOn();
    CustomRandom::Init();
    LevelTileBaker::Initialize();

    const DefaultNamespace::Data::GameSettings& settings = Settings();
    // A broken asset with 0 pixels per unit must not turn every size into infinity.
    const float pixelsInUnit =
        settings.PixelsInUnit > 0 ? static_cast<float>(settings.PixelsInUnit) : 1.0f;
    // Float division keeps fractions: 75 pixels at 50 pixels per unit give 1.5 world units.
    _tileWidth = static_cast<float>(settings.TileWidthPixels) / pixelsInUnit;
    _tileHeight = static_cast<float>(settings.TileHeightPixels) / pixelsInUnit;
    _tileBorderWidth = static_cast<float>(settings.TileBorgerPixelsWidth) / pixelsInUnit;
    _tileBorderHeight = static_cast<float>(settings.TileBorgerPixelsHeight) / pixelsInUnit;

    // The flag is read here once to create the machine. Turning it on later makes no machine, and
    // the flows then skip their state changes because the pointer is null.
    if (_useStateMachine) {
        _stateMachine = std::make_unique<Quillon::Staff::StateMachineSystem::StateMachine>();
        RegisterStates();
    }
}

void GameController::RegisterStates() {
    auto& machine = *_stateMachine;
    // A state's own update first runs in the frame after the one that entered it (the clock of
    // play, the waits of the hide and show states): entering one asks for that frame, so the
    // loop does not sleep through it when nothing else moves.
    auto add = [&machine, this](int32_t id, void (GameController::*update)(),
                                void (GameController::*begin)()) {
        // The stored callbacks copy `this` and the member pointers but not the local reference to
        // the machine, so they stay usable after this method returns. They rely on the controller
        // outliving the machine, which it owns.
        machine.AddState(id,
                         update != nullptr
                             ? std::function<void()>([this, update] { (this->*update)(); })
                             : std::function<void()>(),
                         [this, begin] {
                             Platform::Pacing::RequestFrame();
                             (this->*begin)();
                         },
                         {});
    };
    add(LevelConstructionState, &GameController::UpdateLevelConstructionState,
        &GameController::StartLevelConstructionState);
    add(PlayingState, &GameController::UpdatePlayingState, &GameController::StartPlayingState);
    add(ReshuffleHideState, &GameController::UpdateReshuffleHideState,
        &GameController::StartReshuffleHideState);
    add(ReshuffleShowState, &GameController::UpdateReshuffleShowState,
        &GameController::StartReshuffleShowState);
    // No update handler: the routine started on entry does the waiting, so nothing is polled in
    // this state.
    add(WinState, nullptr, &GameController::StartWinState);
    add(ReshufflePauseState, &GameController::UpdateReshufflePauseState,
        &GameController::StartReshufflePauseState);
    add(ReshuffleWhenOneFreeHideState, &GameController::UpdateReshuffleWhenOneFreeHide,
        &GameController::StartReshuffleWhenOneFreeHide);
    add(ReshuffleWhenOneFreePauseState, &GameController::UpdateReshuffleWhenOneFreePause,
        &GameController::StartReshuffleWhenIneFreePause);
    add(RestartHideState, &GameController::UpdateRestartHideState,
        &GameController::StartRestartHideState);
    add(RestartPauseState, &GameController::UpdateRestartPauseState,
        &GameController::StartRestartPauseState);
    add(RestartShowState, &GameController::UpdateRestartShowState,
        &GameController::StartRestartShowState);
    add(NewGameHideState, &GameController::UpdateNewGameHideState,
        &GameController::StartNewGameHideState);
    add(NewGamePauseState, &GameController::UpdateNewGamePauseState,
        &GameController::StartNewGamePauseState);
}

void GameController::Initialize() {
    // Runs before the routine starts, so it cannot hit tweens that the skin or the new board
    // create later.
    ClearTweens();
    StartRoutine(ConstructionRoutine());
}

Platform::Routine GameController::ConstructionRoutine() {
    co_await Platform::WaitForEndOfFrame{};
    // Until this is set, Update does not tick the machine, even if the machine already exists.
    _initialized = true;
    if (SkinController* skins = SkinController::Instance()) {
        // Comes before the state change because entering construction generates the board, which
        // should find the skin initialized.
        skins->Initialize();
    }
    if (_stateMachine) {
        _stateMachine->SetState(LevelConstructionState);
    }
}

void GameController::Update() {
    if (_useStateMachine && _initialized && _stateMachine) {
        _stateMachine->Update();
        // Construction, hide, pause and show states watch the game clock every frame; play
        // asks for frames through its clock, the win waits in a routine.
        const int32_t state = State();
        if (state != PlayingState && state != WinState) {
            Platform::Pacing::RequestFrame();
        }
    }
}

void GameController::OnDisable() {
    ClearPlayingTweens();
}

void GameController::OnApplicationPause(bool paused) {
    if (paused) {
        AccountPlayTime();
    }
}

void GameController::AccountPlayTime() {
    // Counts the part of the clock not yet reported. With the timer at 90 and 60 already counted,
    // 30 seconds are added and the mark moves to 90, so a second call at once adds nothing. The
    // mark moves even when there are no statistics to write to, as in the tutorial.
    const float played = _timer - _countedTime;
    _countedTime = _timer;
    if (Tessaro::Player* player = StatisticsOfThisGame(); player != nullptr && played > 0.0f) {
        player->RecordPlayTime(player->CurrentMode(), played);
    }
}

void GameController::CountNewGame() {
    // Pairs with the timer's reset to 0. A mark left at 90 would make the next difference
    // negative, and play time would go unrecorded until the new game passed 90 seconds.
    _countedTime = 0.0f;
    if (Tessaro::Player* player = StatisticsOfThisGame()) {
        player->RecordGameStarted(player->CurrentMode());
    }
}

void GameController::ClearTweens() {
    // The tweens are first copied into a buffer and then killed, so the loop does not walk a list
    // that killing may change. The query names no owner, so tweens started by other classes are
    // affected too. Clearing the vector drops the handles but keeps its capacity for the next
    // call.
    Platform::Tweening::Tweens::PausedTweens(_tweensToClear);
    for (const Platform::Tweening::Tween& tween : _tweensToClear) {
        tween.Kill(false);
    }
    _tweensToClear.clear();
}

void GameController::ClearPlayingTweens() {
    Platform::Tweening::Tweens::PlayingTweens(_playingTweensBuffer);
    for (const Platform::Tweening::Tween& tween : _playingTweensBuffer) {
        tween.Kill(false);
    }
    _playingTweensBuffer.clear();
}

bool GameController::LayerWaitOver(float stamp) const {
    // One show duration per layer plus the current frame's time. With 0.2 s per layer, 5 layers, a
    // 0.02 s frame and a stamp of 10, the wait ends once the clock is past 11.02. With 0 layers it
    // still has to exceed one frame's time.
    const float duration =
        LayerShowDuration() * static_cast<float>(_layerNumber) + Platform::Time::DeltaTime();
    return Platform::Time::GameTime() > stamp + duration;
}

void GameController::ApplyTimeLimit() {
    if (IsDaily()) {
        _timeLimit = std::numeric_limits<float>::infinity();
    } else {
        const auto& level = LevelController::CurrentLevel;
        // Without a current level the limit is 0, not infinity, so this has to run after the level
        // has been chosen.
        _timeLimit = level ? level->TimeLimit() : 0.0f;
    }
}

void GameController::ResetCounters() {
    _movesCounter = 0;
    _undoCounter = 0;
    _reshuffleCounter = 0;
    _hintCounter = 0;
}

// --- Flows started by the screens ----------------------------------------------------------

void GameController::NewGame() {
    // The order matters: the old game's seconds are reported while the timer still holds them,
    // then the clock and counters are cleared, and then the new game is counted. Resetting first
    // would lose the time since the last count.
    AccountPlayTime();
    SetTimer(0.0f);
    ResetCounters();
    CountNewGame();
    if (_stateMachine) {
        _stateMachine->SetState(NewGameHideState);
    }
}

void GameController::Restart() {
    // Same order as in NewGame, for the same reason: the abandoned attempt's time must be counted
    // before the clock goes back to 0.
    AccountPlayTime();
    SetTimer(0.0f);
    ResetCounters();
    CountNewGame();
    if (_stateMachine) {
        _stateMachine->SetState(RestartHideState);
    }
    const PlayerPlace place = PlayerPlace::Current();
    if (IsDaily()) {
        Analytics().LogEvent(Tessaro::Constants::Analytics::DailyRestart,
                             {{Tessaro::Constants::Analytics::DateParameter, place.DateText()}});
    } else {
        Analytics().LogEvent(Tessaro::Constants::Analytics::GameRestart,
                             {{Tessaro::Constants::Analytics::LevelParameter, place.LevelText()}});
    }
}

void GameController::Reshuffle() {
    LevelController* level = TheLevel();
    // With a single free tile the request is redirected to the other flow. The early return keeps
    // the ordinary hide state and its analytics event from following on top.
    if (level != nullptr && level->OnlyOneFree()) {
        ReshuffleWhenOnlyOneFree();
        return;
    }
    if (_stateMachine) {
        _stateMachine->SetState(ReshuffleHideState);
    }
    if (!IsDaily()) {
        // The shuffle itself waits for the pause state, so this is the number of tiles on the
        // board as it was when the reshuffle was requested; 0 without a level.
        const auto tiles = level != nullptr ? static_cast<int32_t>(level->Tiles().size()) : 0;
        Analytics().LogEvent(
            Tessaro::Constants::Analytics::GameReshuffle,
            {{Tessaro::Constants::Analytics::LevelParameter, PlayerPlace::Current().LevelText()},
             {Tessaro::Constants::Analytics::TilesParameter, std::to_string(tiles)}});
    }
}

void GameController::ReshuffleWhenOnlyOneFree() {
    // Does not check that one free tile is left. Reshuffle tests it before coming here, and a
    // direct caller has to do the same.
    if (_stateMachine) {
        _stateMachine->SetState(ReshuffleWhenOneFreeHideState);
    }
    const PlayerPlace place = PlayerPlace::Current();
    if (IsDaily()) {
        Analytics().LogEvent(Tessaro::Constants::Analytics::DailyAutoReshuffle,
                             {{Tessaro::Constants::Analytics::DateParameter, place.DateText()}});
    } else {
        Analytics().LogEvent(Tessaro::Constants::Analytics::GameAutoReshuffle,
                             {{Tessaro::Constants::Analytics::LevelParameter, place.LevelText()}});
    }
}

// --- States ---------------------------------------------------------------------------------

void GameController::StartLevelConstructionState() {
    GameHud::ShowPreloader();
    if (LevelController* level = TheLevel()) {
        level->GenerateCurrentLevel();
    }
    // A negative stamp means the layer wait has not begun; the update handler replaces it once
    // baking is finished.
    _levelGenerationTimeStamp = -1.0f;
    ApplyTimeLimit();
    // Writes the value back for its side effect: the HUD shows the current time even if it did not
    // change.
    SetTimer(_timer);
    // A resumed level's time was counted when it was set aside.
    _countedTime = _timer;
}

void GameController::UpdateLevelConstructionState() {
    if (!LevelTileBaker::Finished) {
        return;
    }
    // The wait starts at the first tick that finds baking finished, so a slow bake does not use up
    // the time meant for showing the layers. The layer count is also read here, when the board is
    // complete.
    if (_levelGenerationTimeStamp < 0.0f) {
        _levelGenerationTimeStamp = Platform::Time::GameTime();
        LevelController* level = TheLevel();
        _layerNumber = level != nullptr ? level->LayerNumber() : 0;
    }
    if (_boardAtOnce || LayerWaitOver(_levelGenerationTimeStamp)) {
        // Cleared on use, so a later board goes back to the layer-by-layer wait.
        _boardAtOnce = false;
        _stateMachine->SetState(PlayingState);
    }
}

void GameController::StartPlayingState() {
    if (LevelController* level = TheLevel()) {
        level->UpdateFailedState();
    }
}

void GameController::UpdatePlayingState() {
    LevelController* level = TheLevel();
    if (InputController* input = InputController::Instance()) {
        // Input goes before the win test, so a move that clears the board is noticed in the same
        // tick.
        input->UpdateSelf();
    }
    if (level != nullptr && level->Win()) {
        _stateMachine->SetState(WinState);
    }
    // A pause stops the clock alone; the input and win checks above still run.
    if (!_isPaused) {
        SetTimer(_timer + Platform::Time::DeltaTime());
    }
}

void GameController::StartWinState() {
    StartRoutine(WinRoutine());
}

Platform::Routine GameController::WinRoutine() {
    // Twice the effect's duration leaves the last pair time to vanish: an effect of 0.5 s gives a
    // wait of 1 s before the screen opens.
    co_await Platform::WaitForSeconds{2.0f * PairRemovingEffectDuration()};
    // A restart or new game begun during the wait has left the won board behind.
    if (State() == WinState) {
        ShowDialog();
    }
}

void GameController::ShowDialog() {
    if (IsDaily()) {
        GameScreens::Open<Tessaro::UI::UIWinDailyScreen>();
    } else {
        GameScreens::Open<Tessaro::UI::UIWinScreen>();
    }
}

void GameController::StartReshuffleHideState() {
    LevelController* level = TheLevel();
    if (level != nullptr) {
        level->HideTileViews();
    }
    // The stamp and layer count are fixed on entry, so the length of the wait no longer depends on
    // what happens to the board while it is hiding.
    _levelHideTimeStamp = Platform::Time::GameTime();
    _layerNumber = level != nullptr ? level->LayerNumber() : 0;
}

void GameController::UpdateReshuffleHideState() {
    if (LayerWaitOver(_levelHideTimeStamp)) {
        _stateMachine->SetState(ReshufflePauseState);
    }
}

void GameController::StartReshufflePauseState() {
    // Counted here rather than in Reshuffle, so the one-free-tile flow, which has its own pause
    // state, does not raise this counter.
    ++_reshuffleCounter;
    GameHud::ShufflingVisible(true);
    PlaySfx("Shuffle");
    // Must be lowered before the reshuffle begins. A true left over from an earlier bake would end
    // the wait at once, and lowering it afterwards could wipe out the signal of a bake that
    // finished during the call.
    LevelTileBaker::Finished = false;
    if (LevelController* level = TheLevel()) {
        level->UnselectSelectedTileView();
        level->Reshuffle();
    }
    _waitingForFinished = true;
    _reshufflePauseStarted = Platform::Time::GameTime();
}

void GameController::UpdateReshufflePauseState() {
    // Two conditions end this pause: baking is done and the minimum time has passed. With a pause
    // of 1 s, a bake of 0.2 s leaves after 1 s and a bake of 3 s after 3 s. Once completion has
    // been seen, a later drop of the flag no longer holds the state.
    if (LevelTileBaker::Finished) {
        _waitingForFinished = false;
    } else if (_waitingForFinished) {
        return;
    }
    if (Platform::Time::GameTime() > _reshufflePauseStarted + ReshufflePauseDuration()) {
        LevelController* level = TheLevel();
        _layerNumber = level != nullptr ? level->LayerNumber() : 0;
        _stateMachine->SetState(ReshuffleShowState);
        GameHud::ShufflingVisible(false);
    }
}

void GameController::StartReshuffleShowState() {
    // Has to precede ShowTileViews, since clearing afterwards could also kill new show tweens that
    // are still paused.
    ClearTweens();
    LevelController* level = TheLevel();
    if (level != nullptr) {
        level->ShowTileViews();
    }
    _levelShowTimeStamp = Platform::Time::GameTime();
    _layerNumber = level != nullptr ? level->LayerNumber() : 0;
}

void GameController::UpdateReshuffleShowState() {
    if (LayerWaitOver(_levelShowTimeStamp)) {
        _stateMachine->SetState(PlayingState);
    }
}

void GameController::StartReshuffleWhenOneFreeHide() {
    LevelController* level = TheLevel();
    if (level != nullptr) {
        level->HideTileViews();
    }
    // This flow keeps its own stamp, separate from the one shared by the reshuffle, restart and
    // new game hide states.
    _hideWhenOneFreeHideTimeStamp = Platform::Time::GameTime();
    _layerNumber = level != nullptr ? level->LayerNumber() : 0;
}

void GameController::UpdateReshuffleWhenOneFreeHide() {
    if (LayerWaitOver(_hideWhenOneFreeHideTimeStamp)) {
        GameHud::ShufflingVisible(false);
        _stateMachine->SetState(ReshuffleWhenOneFreePauseState);
    }
}

void GameController::StartReshuffleWhenIneFreePause() {
    _reshuffleWhenOneFreePauseStarted = Platform::Time::GameTime();
    if (LevelController* level = TheLevel()) {
        level->FixOnlyOneFree();
        level->FitCamera(false, false, false);
        level->UnselectSelectedTileView();
    }
    // The baking flag is not lowered here as it is in the ordinary reshuffle. If it is still true
    // at the first poll, just the minimum pause remains.
    _waitingForFinished = true;
}

void GameController::UpdateReshuffleWhenOneFreePause() {
    if (LevelTileBaker::Finished && _waitingForFinished) {
        _waitingForFinished = false;
        GameHud::ShufflingVisible(false);
    } else if (!LevelTileBaker::Finished && _waitingForFinished) {
        return;
    }
    if (Platform::Time::GameTime() > _reshuffleWhenOneFreePauseStarted + ReshufflePauseDuration()) {
        // Both reshuffle flows meet here and share the show state, which brings the tile views
        // back and returns to play.
        _stateMachine->SetState(ReshuffleShowState);
    }
}

void GameController::StartRestartHideState() {
    GameHud::ShowPreloader();
    LevelController* level = TheLevel();
    if (level != nullptr) {
        level->HideTileViews();
    }
    // New game uses this handler too, so both of their hide updates measure from this stamp.
    _levelHideTimeStamp = Platform::Time::GameTime();
    _layerNumber = level != nullptr ? level->LayerNumber() : 0;
}

void GameController::UpdateRestartHideState() {
    if (LayerWaitOver(_levelHideTimeStamp)) {
        _stateMachine->SetState(RestartPauseState);
    }
}

void GameController::StartRestartPauseState() {
    ClearTweens();
    PlaySfx("Shuffle");
    _reshufflePauseStarted = Platform::Time::GameTime();
}

void GameController::UpdateRestartPauseState() {
    if (Platform::Time::GameTime() > _reshufflePauseStarted + ReshufflePauseDuration()) {
        // The board is reset at the end of the pause, while its tiles are still hidden, and the
        // selection is dropped before that so it does not carry over. Unlike a reshuffle, this
        // pause does not wait for baking.
        if (LevelController* level = TheLevel()) {
            level->UnselectSelectedTileView();
            level->RestartLevel();
        }
        _stateMachine->SetState(RestartShowState);
    }
}

void GameController::StartRestartShowState() {
    // Just times the display: unlike the reshuffle's show state, it does not call ShowTileViews,
    // since RestartLevel has already run.
    _levelShowTimeStamp = Platform::Time::GameTime();
    LevelController* level = TheLevel();
    _layerNumber = level != nullptr ? level->LayerNumber() : 0;
}

void GameController::UpdateRestartShowState() {
    if (LayerWaitOver(_levelShowTimeStamp)) {
        _stateMachine->SetState(PlayingState);
    }
}

void GameController::StartNewGameHideState() {
    StartRestartHideState();
}

void GameController::UpdateNewGameHideState() {
    if (LayerWaitOver(_levelHideTimeStamp)) {
        _stateMachine->SetState(NewGamePauseState);
    }
}

void GameController::StartNewGamePauseState() {
    ClearTweens();
    GameHud::ShowPreloader();
    if (LevelController* level = TheLevel()) {
        level->NewGame();
    }
    _levelGenerationTimeStamp = -1.0f;
    // Follows the level's NewGame because the limit is read from the current level, which that
    // call may have replaced. A restart stays on its level and keeps the old limit.
    ApplyTimeLimit();
    SetTimer(_timer);
}

void GameController::UpdateNewGamePauseState() {
    // Construction's polling is reused in full: it waits for baking, then for the layers, and goes
    // straight to PlayingState. A new game therefore has no show state of its own, and it depends
    // on the stamp having been set to -1 on entry.
    UpdateLevelConstructionState();
}

}  // namespace Core
