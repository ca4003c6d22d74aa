// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/SceneSingleton.hpp"
#include "flow/GameSettings.hpp"
#include "flow/StateMachine.hpp"
#include "platform/core/Routine.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/tween/Values.hpp"

namespace Core {

// Drives one played level: builds the board, runs the playing state with its clock and
// counters, hides and re-shows the board around a reshuffle, the one-free-tile fix, a restart
// and a new game, and opens the win screen. All of it happens in the states of a state machine
// that is ticked once per frame; the board logic itself is the level controller's.
//
// It also turns the tuning asset into run-time values (tile sizes in world units) and hands
// the animation settings on to the tile views and the visualization.
class GameController : public Staff::Singleton::SceneSingleton<GameController> {
public:
    static constexpr const char* TypeName = "GameController";

    // State ids (there is no 7).
    static constexpr int32_t LevelConstructionState = 0;
    static constexpr int32_t PlayingState = 1;
    static constexpr int32_t ReshuffleHideState = 2;
    static constexpr int32_t ReshuffleShowState = 3;
    static constexpr int32_t WinState = 4;
    static constexpr int32_t ReshufflePauseState = 5;
    static constexpr int32_t ReshuffleWhenOneFreeHideState = 6;
    static constexpr int32_t ReshuffleWhenOneFreePauseState = 8;
    static constexpr int32_t RestartHideState = 9;
    static constexpr int32_t RestartPauseState = 10;
    static constexpr int32_t RestartShowState = 11;
    static constexpr int32_t NewGameHideState = 12;
    static constexpr int32_t NewGamePauseState = 13;

    // Scene setup: the per-frame tick runs the state machine only while this is true.
    bool _useStateMachine = true;
    // The tuning asset; when the scene leaves it empty, InitSingleton loads the content's.
    std::shared_ptr<const DefaultNamespace::Data::GameSettings> GameSettings;

    // Starts the level: kills the paused tweens, and at the end of this frame loads the skin
    // and enters the construction state.
    void Initialize();
    // The flows the screens start.
    void NewGame();
    void Restart();
    void Reshuffle();
    void ReshuffleWhenOnlyOneFree();

    void ClearTweens();
    void ClearPlayingTweens();

    // Adds the time played since it was last counted to the player's statistics (at a win, a
    // restart or new game, leaving the level and going to the background). The tutorial is
    // not counted.
    void AccountPlayTime();

    // The current state id; -1 before the first state.
    int32_t State() const;

    // Elapsed play time, seconds; every write is shown on the HUD.
    float Timer() const { return _timer; }
    void SetTimer(float value);
    // Seconds; positive infinity for a daily challenge.
    float TimeLimit() const { return _timeLimit; }
    int32_t MovesCounter() const { return _movesCounter; }
    void SetMovesCounter(int32_t value) { _movesCounter = value; }
    int32_t UndoCounter() const { return _undoCounter; }
    void SetUndoCounter(int32_t value) { _undoCounter = value; }
    int32_t ReshuffleCounter() const { return _reshuffleCounter; }
    void SetReshuffleCounter(int32_t value) { _reshuffleCounter = value; }
    int32_t HintCounter() const { return _hintCounter; }
    void SetHintCounter(int32_t value) { _hintCounter = value; }

    // Highlight free tiles by fading the blocked ones (read once from the settings).
    bool IsHighLight() const { return _isHighLight; }
    void SetIsHighLight(bool value) { _isHighLight = value; }
    // High-contrast tiles: blocked tiles darkened much more strongly, also with highlighting
    // off (read once from the settings).
    bool IsHighContrast() const { return _isHighContrast; }
    void SetIsHighContrast(bool value) { _isHighContrast = value; }
    // Set while a pause, failed or reshuffle screen is open.
    bool IsPaused() const { return _isPaused; }
    void SetIsPaused(bool value) { _isPaused = value; }

    // World units.
    float TileWidth() const { return _tileWidth; }
    float TileHeight() const { return _tileHeight; }
    float TileBorderWidth() const { return _tileBorderWidth; }
    float TileBorderHeight() const { return _tileBorderHeight; }

    // The animation settings of the tuning asset.
    Platform::Tweening::Color TileFadeColor() const { return Settings().TileFadeColor; }
    Platform::Tweening::Color TileSelectColor() const { return Settings().TileSelectColor; }
    float PairRemovingEffectDuration() const { return Settings().PairRemovingEffectDuration; }
    float CameraScaleDuration() const { return Settings().CameraScaleDuration; }
    float BezierSpace() const { return Settings().BezierSpace; }
    float BezierStep() const { return Settings().BezierStep; }
    Platform::Tweening::Ease RemovingTilesEase() const { return Settings().RemovingTilesEase; }
    float LayerShowDuration() const { return Settings().LayerShowDuration; }
    Platform::Tweening::Ease LayerShowEase() const { return Settings().LayerShowEase; }
    Platform::Tweening::Ease LayerHideEase() const { return Settings().LayerHideEase; }
    float UndoDuration() const { return Settings().UndoDuration; }
    Platform::Tweening::Ease UndoEase() const { return Settings().UndoEase; }
    float ReshufflePauseDuration() const { return Settings().ReshufflePauseDuration; }

    // The asset in use (the content's defaults until InitSingleton has run).
    const DefaultNamespace::Data::GameSettings& Settings() const;

    // The next board built is shown at once, every tile at its place, instead of layer by layer
    // (a level the program was started on: its board in the first frames). Used up by it.
    void SetBoardAtOnce(bool atOnce) { _boardAtOnce = atOnce; }
    bool BoardAtOnce() const { return _boardAtOnce; }

protected:
    void InitSingleton() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    // Opens the win screen of the game type.
    virtual void ShowDialog();

private:
    void RegisterStates();
    Platform::Routine ConstructionRoutine();
    Platform::Routine WinRoutine();
    // Game time is past `stamp` + the layer wait of _layerNumber layers.
    bool LayerWaitOver(float stamp) const;
    void ApplyTimeLimit();
    void ResetCounters();
    // A game dealt anew (restart, new game) counts as started.
    void CountNewGame();

    void StartLevelConstructionState();
    void UpdateLevelConstructionState();
    void StartPlayingState();
    void UpdatePlayingState();
    void StartReshuffleHideState();
    void UpdateReshuffleHideState();
    void StartReshuffleShowState();
    void UpdateReshuffleShowState();
    void StartWinState();
    void StartReshufflePauseState();
    void UpdateReshufflePauseState();
    void StartReshuffleWhenOneFreeHide();
    void UpdateReshuffleWhenOneFreeHide();
    void StartReshuffleWhenIneFreePause();
    void UpdateReshuffleWhenOneFreePause();
    void StartRestartHideState();
    void UpdateRestartHideState();
    void StartRestartPauseState();
    void UpdateRestartPauseState();
    void StartRestartShowState();
    void UpdateRestartShowState();
    void StartNewGameHideState();
    void UpdateNewGameHideState();
    void StartNewGamePauseState();
    void UpdateNewGamePauseState();

    std::unique_ptr<Quillon::Staff::StateMachineSystem::StateMachine> _stateMachine;
    bool _initialized = false;
    float _levelGenerationTimeStamp = -1.0f;
    float _levelHideTimeStamp = 0.0f;
    float _levelShowTimeStamp = 0.0f;
    int32_t _layerNumber = 0;
    bool _boardAtOnce = false;
    float _reshufflePauseStarted = 0.0f;
    float _hideWhenOneFreeHideTimeStamp = 0.0f;
    float _reshuffleWhenOneFreePauseStarted = 0.0f;
    float _timer = 0.0f;
    // The part of _timer already added to the statistics' play time.
    float _countedTime = 0.0f;
    float _timeLimit = 0.0f;
    int32_t _movesCounter = 0;
    int32_t _undoCounter = 0;
    int32_t _reshuffleCounter = 0;
    int32_t _hintCounter = 0;
    bool _waitingForFinished = false;
    std::vector<Platform::Tweening::Tween> _tweensToClear;
    std::vector<Platform::Tweening::Tween> _playingTweensBuffer;
    float _tileWidth = 0.0f;
    float _tileHeight = 0.0f;
    float _tileBorderWidth = 0.0f;
    float _tileBorderHeight = 0.0f;
    bool _isHighLight = false;
    bool _isHighContrast = false;
    bool _isPaused = false;
};

}  // namespace Core
