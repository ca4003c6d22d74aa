// SPDX-License-Identifier: MIT
#include "play/TutorialLevelController.hpp"

#include <algorithm>

#include "common/TsDebug.hpp"
#include "flow/GameController.hpp"
#include "play/GameHud.hpp"
#include "play/TutorialScreens.hpp"
#include "visual/TileView.hpp"

namespace Core {

using Visualization::TileView;

// Runs the tutorial as a level whose marks advance with each removed pair. SetBoard comes first,
// GenerateCurrentLevel puts that board in CurrentLevel, and CreateLevel builds the views and marks
// the first two. RemovePair then uses up the next two positions through MarkNext, while a routine
// delays the next instruction. OnDestroy puts back the displaced level.
void TutorialLevelController::SetBoard(TutorialBoard board) {
    _board = std::move(board.layout);
    _tutorialTileIndexes = std::move(board.tileIndexes);
}

void TutorialLevelController::GenerateCurrentLevel() {
    if (_board != nullptr) {
        // The marks and the steps are made for the tutorial board: it is played whatever level
        // the menus chose, and the chosen one comes back when the scene goes.
        if (!_tookCurrentLevel) {
            // Taken once: a second call would otherwise store the tutorial board itself as the
            // previous level.
            _previousLevel = CurrentLevel;
            _tookCurrentLevel = true;
        }
        CurrentLevel = _board;
    }
    GenerateLevel(CurrentLevel);
    GameHud::UpdateLevelTitle();
}

void TutorialLevelController::CreateLevel() {
    if (!CurrentLevel) {
        return;
    }
    BuildFromLayout(false);
    // Positions are looked up in _tiles and nothing is marked while it is empty, so the views are
    // built first.
    MarkNext();
    TutorialScreens::OpenStepScreen();
    TutorialScreens::ShowNextStep();
}

void TutorialLevelController::MarkNext() {
    _marked.clear();
    if (_tutorialTileIndexes.size() < 2 || _tiles.empty()) {
        return;
    }
    for (size_t i = 0; i < 2; ++i) {
        const int32_t index = _tutorialTileIndexes[i];
        if (index < 0 || index >= static_cast<int32_t>(_tiles.size())) {
            Tessaro::TsDebug::LogWarning("tutorial: no tile at position " + std::to_string(index) +
                                         " of " + std::to_string(_tiles.size()) + " to mark");
            continue;
        }
        TileView* view = _tiles[static_cast<size_t>(index)];
        view->MarkTutorial();
        _marked.push_back(view);
    }
    // Both positions are dropped even when one was skipped, which keeps the next call on a pair
    // boundary: 0, 5, 3, 1 becomes 3, 1.
    _tutorialTileIndexes.erase(_tutorialTileIndexes.begin(), _tutorialTileIndexes.begin() + 2);
}

void TutorialLevelController::RemovePair(TileView& tileView) {
    tileView.UnmarkTutorial();
    if (_selectedTileView != nullptr) {
        _selectedTileView->UnmarkTutorial();
    }
    // The pair leaves _marked before the base class removes it, so the loop below touches neither
    // of its views.
    _marked.erase(std::remove_if(_marked.begin(), _marked.end(),
                                 [&](const TileView* view) {
                                     return view == &tileView || view == _selectedTileView;
                                 }),
                  _marked.end());
    LevelController::RemovePair(tileView);
    if (TutorialScreens::IsStepScreenOpen()) {
        StartRoutine(WaitForTilesToRemove());
    }
    if (!_tiles.empty() && !_tutorialTileIndexes.empty()) {
        // A mark left on a tile of another pair gives way to the next ones.
        for (TileView* view : _marked) {
            view->UnmarkTutorial();
        }
        MarkNext();
    }
}

Platform::Routine TutorialLevelController::WaitForTilesToRemove() {
    const GameController* game = GameController::Instance();
    const float effect = game != nullptr ? game->PairRemovingEffectDuration() : 0.0f;
    // An effect of 0.5 s gives a wait of 1 s; without a game controller the wait is 0.
    co_await Platform::WaitForSeconds{2.0f * effect};
    TutorialScreens::ShowNextStep();
}

void TutorialLevelController::OnDestroy() {
    // A level that has been made current since then is left in place.
    if (_tookCurrentLevel && CurrentLevel == _board) {
        CurrentLevel = _previousLevel;
    }
    LevelController::OnDestroy();
}

}  // namespace Core
