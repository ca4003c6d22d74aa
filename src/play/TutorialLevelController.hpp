// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.hpp"
#include "play/LevelController.hpp"
#include "play/TutorialContent.hpp"

namespace Core {

// The play logic of the guided tutorial: it plays the tutorial board with its authored faces
// (no deal), marks the two tiles the player should take next, moves the step screen on after
// each removed pair, and never writes the level save.
//
// The marks are positions in the list of tile views (Tiles()), two per guided move, read
// against the list as it is when they are marked, after the previous pair left it. They guide
// but do not restrict: any free matching pair may be taken. A position outside the list is
// skipped with a warning.
class TutorialLevelController : public LevelController {
public:
    static constexpr const char* TypeName = "TutorialLevelController";

    // The board the scene plays (set before the scene starts); while none is set the current
    // level is played.
    void SetBoard(TutorialBoard board);
    const std::vector<int32_t>& TutorialTileIndexes() const { return _tutorialTileIndexes; }
    // The views marked now (none, one or two).
    const std::vector<::Visualization::TileView*>& MarkedTiles() const { return _marked; }

    bool IsTutorial() const override { return true; }
    // The board without resume, start event or save; the HUD's title names the tutorial.
    void GenerateCurrentLevel() override;
    // The views from the authored faces at once, then the first marks and the step screen.
    void CreateLevel() override;
    void RemovePair(::Visualization::TileView& tileView) override;
    // The tutorial is never saved.
    void Save() override {}

protected:
    void OnDestroy() override;

private:
    void MarkNext();
    Platform::Routine WaitForTilesToRemove();

    std::shared_ptr<Data::Level::LevelLayout> _board;
    std::vector<int32_t> _tutorialTileIndexes;
    std::vector<::Visualization::TileView*> _marked;
    // The level that was current before the tutorial took its place.
    std::shared_ptr<Data::Level::LevelLayout> _previousLevel;
    bool _tookCurrentLevel = false;
};

}  // namespace Core
