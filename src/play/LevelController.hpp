// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/CoordsInt.hpp"
#include "board/LevelLayout.hpp"
#include "board/VisualLevelLayout.hpp"
#include "common/SceneSingleton.hpp"
#include "common/StaffPool.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"
#include "platform/storage/SaveFile.hpp"
#include "play/LevelSave.hpp"

namespace Visualization {
class TileView;
}

namespace Core {

// The play logic of one game scene: it builds the board of the current level (bake, one tile
// view per tile from the pool, placement and drawing order, the layer-by-layer show and hide,
// the camera fit, the fading of blocked tiles), and carries out the moves on it: selection,
// removal of matching pairs into the stash, undo, hint, the display of the tiles that block a
// tapped tile, stuck-board detection, reshuffle and the rescue of a board with one free tile.
//
// The game controller decides when each of these runs; the visualization animates the results.
// Views are pooled objects that live as long as the scene; the controller keeps plain pointers
// to the ones it handed out and gives every one of them back before it forgets it.
class LevelController : public Staff::Singleton::SceneSingleton<LevelController> {
public:
    static constexpr const char* TypeName = "LevelController";
    static constexpr const char* ObjectName = "LevelController";
    // Pass limit of the pair search.
    static constexpr int32_t MaxDepth = 1000;
    // The key-value file that holds a level in progress, and its keys in the order they are
    // written.
    static constexpr const char* SaveFileName = "SaveFile";
    static constexpr const char* LevelDataName = LevelSave::LevelDataName;
    static constexpr const char* VisualLevelLayoutDataName = LevelSave::VisualLevelLayoutDataName;
    static constexpr const char* UndoStackDataName = LevelSave::UndoStackDataName;
    static constexpr const char* LoadLevelDataName = LevelSave::LoadLevelDataName;
    static constexpr const char* MovesCounterDataName = LevelSave::MovesCounterDataName;
    static constexpr const char* UndoCounterDataName = LevelSave::UndoCounterDataName;
    static constexpr const char* ReshuffleCounterDataName = LevelSave::ReshuffleCounterDataName;
    static constexpr const char* HintCounterDataName = LevelSave::HintCounterDataName;
    static constexpr const char* TimerDataName = LevelSave::TimerDataName;
    static constexpr const char* ChapterIndexName = LevelSave::ChapterIndexName;
    static constexpr const char* LevelIndexName = LevelSave::LevelIndexName;

    // The level being played; set by the menus before the game scene loads, survives scenes.
    static std::shared_ptr<Data::Level::LevelLayout> CurrentLevel;

    // True when a level in progress is saved: the file "SaveFile" (or its last good copy) is
    // on the device. Setting it false deletes the file; setting it true does nothing (only
    // Save writes one).
    static bool IsLevelSaved();
    static void SetIsLevelSaved(bool value);
    // Where the saved level is (the menus name it when they offer to continue); none without
    // a saved level or when its file holds none.
    static std::optional<LevelSave::SavedPlace> SavedPlace();

    // Scene setup: the layout played when nothing was chosen, and the tile-view pool.
    std::shared_ptr<Data::Level::LevelLayout> _defaultLayout;
    Staff::Pool::Pool* _pool = nullptr;

    // --- Board state -----------------------------------------------------------------------

    // No tile left on the board.
    bool Win() const { return _tiles.empty(); }
    int32_t UndoStackCount() const { return static_cast<int32_t>(_undoStack.size()); }
    // The highest layer index among the tiles still on the board, plus 1; 1 when empty.
    int32_t LayerNumber() const;
    // A copy of the live board record (its lists are shared with the live board).
    ::Visualization::Level::VisualLevelLayout VisualLevelLayout() const {
        return _visualLevelLayout;
    }
    // The views still on the board, in creation order (undone views at the end).
    const std::vector<::Visualization::TileView*>& Tiles() const { return _tiles; }
    // The removed views, bottom first: two per move, the first-picked tile first.
    const std::vector<::Visualization::TileView*>& UndoStack() const { return _undoStack; }
    ::Visualization::TileView* SelectedTileView() const { return _selectedTileView; }
    Platform::Vector2 StartPosition() const { return _startPosition; }
    // Hints shown since the last move or board build.
    int32_t HintIndex() const { return _hintCounter; }

    // The guided tutorial's board rather than a level of the content (the HUD names it so).
    virtual bool IsTutorial() const { return false; }

    // --- Construction ----------------------------------------------------------------------

    // Resumes the saved level or bakes the current one, updates the HUD title and logs the
    // start of the game.
    virtual void GenerateCurrentLevel();
    // Drops the old board and bakes a new one from `levelLayout`.
    void GenerateLevel(std::shared_ptr<Data::Level::LevelLayout> levelLayout);
    // Unselects, bakes the current level again (new faces), updates the HUD title.
    void NewGame();
    // Rebuilds the board with the faces it had when the level began.
    void RestartLevel();
    // Bakes CurrentLevel on a worker, then builds the views on the main thread.
    virtual void CreateLevel();
    virtual void CreateLayer(int32_t layerIndex, const Data::Level::Layer& layer,
                             Platform::Vector2 layerOffset, int32_t& sortingOrder);
    // Views for one layer of the live board, created hidden.
    void CreateVisualLayer(int32_t layerIndex, const ::Visualization::Level::VisualLayer& layer,
                           Platform::Vector2 layerOffset, int32_t& sortingOrder);
    virtual ::Visualization::TileView* CreateTile();
    virtual void Deactivate(::Visualization::TileView& tileView);

    void ShowTileViews();
    void HideTileViews();
    void RestoreAndShowTileViews();
    void FitCamera(bool animated, bool ignoreSettings, bool save);
    void SetOriginFit();
    void FitCameraToOrigin(bool animated);
    // After a pair left the board (its flight landed) or came back to it (an undo): the
    // board stays where the player sees it, so that a tap aimed at a tile finds it there.
    // With automatic fitting off the camera does not move; with it on it zooms in only once
    // the tiles left would fill the free area a good deal larger (GameSettings'
    // CameraZoomInShare). Either way it moves when a tile back on the board would lie outside
    // what it shows.
    void FitCameraAfterMove();
    // An undo on a zoomed board: the view pans (and the fit grows, when it must) to show the
    // pair where it lands.
    void RevealUndone(::Visualization::TileView& tile0, ::Visualization::TileView& tile1);
    // Tile borders over the views' origins (those flying back in an undo left out); false when
    // there are no tiles.
    bool ComputeBorders(float& left, float& right, float& top, float& bottom) const;
    // Fades the blocked tiles and shows or hides every shadow.
    virtual void UpdateFade();
    void FindLimitCoords();
    int32_t GetDeltaForShowHidePreview(const ::Visualization::TileView& tile) const;
    Platform::Routine PlayLayerSounds(int32_t layersCount);

    // --- Moves -----------------------------------------------------------------------------

    // A tap on a free tile outside the stash: select, unselect or remove a pair.
    void SelectTileView(::Visualization::TileView& tileView);
    void UnselectSelectedTileView();
    // A tap on a blocked tile: flashes the tiles that block it.
    void ShowBlockingTiles(::Visualization::TileView& tileView);
    bool CheckTileViewForFree(const ::Visualization::TileView& tileView) const;
    static bool CompareTileViews(const ::Visualization::TileView& a,
                                 const ::Visualization::TileView& b);
    virtual void RemovePair(::Visualization::TileView& tileView);
    void ClearTileView(::Visualization::TileView& tileView);
    void RestoreTileView(::Visualization::TileView& tileView);
    void Undo();
    void ClearUndoStack();
    void ShowShadowInStash();
    void HideShadowInStash();
    // Shows a free matching pair; false when there is none. Every press counts.
    bool Hint();
    bool FindPair(::Visualization::TileView*& tile0, ::Visualization::TileView*& tile1);
    bool CheckForPair();
    // At most one tile on the board is free.
    bool OnlyOneFree() const;
    // Opens the auto-reshuffle or failed screen when no free pair is left.
    void UpdateFailedState();
    Platform::Routine FailedStateRoutione(bool delayed);
    Platform::Routine AutoReshuffleStateRoutine();
    // Re-deals the faces of the remaining tiles (the views are hidden at this point).
    void Reshuffle();
    void GenerateVisualLevel(::Visualization::Level::VisualLevelLayout visualLevelLayout);
    void CreateVisualLevel();
    // Rebuilds the remaining tiles as a tower of pairs in the middle of the board.
    void FixOnlyOneFree();
    void ReshuffleTileViews();
    void RevisualizeTileViews();

    // --- Save and resume --------------------------------------------------------------------

    // Writes the level in progress to the save file: from the pause and failed screens' menu
    // buttons, when the app goes to the background, and after every move, undo and board
    // rebuild, so that a killed game loses at most the last move. Nothing is written while
    // the board is not settled: no tile left (won, or not built yet), a bake in flight, or a
    // restart or new game under way (their counters are already reset while the old board is
    // still shown).
    virtual void Save();
    // Writes every key in order and syncs the file.
    void Save(Platform::Storage::SaveFile& file);
    // Resumes the level stored in `file`: the place in the content, the level, the board, the
    // stash, the counters and the clock, then the camera fit and the show. A file that cannot be
    // resumed falls back on its last good copy (the save before), which then takes its place.
    // False, with the problem logged and nothing changed, when neither can be resumed.
    bool LoadLevel(Platform::Storage::SaveFile& file);
    // The views of every layer of the live board, the stashed ones included.
    void CreateLoadedLevel();
    void CreateLoadedLayer(int32_t layerIndex, const ::Visualization::Level::VisualLayer& layer,
                           Platform::Vector2 layerOffset, int32_t& sortingOrder);
    // Moves the views of the saved stash, bottom first, from the board into the stash.
    void CreateUndoStack(const std::vector<Core::Level::UndoCardDescription>& list);

    // Names the owning object as the scene expects it (scene setup calls it once).
    virtual void Reset();

protected:
    void InitSingleton() override;
    void OnApplicationPause(bool pauseStatus) override;

    std::vector<::Visualization::TileView*> _tiles;
    ::Visualization::Level::VisualLevelLayout _visualLevelLayout;
    ::Visualization::TileView* _selectedTileView = nullptr;
    std::vector<::Visualization::TileView*> _undoStack;
    std::vector<::Visualization::TileView*> _blockingTileViews;
    std::vector<::Visualization::TileView*> _findPairTempList;
    // Per layer index, the anchors of the layer's two extreme tiles (set while showing/hiding).
    std::vector<std::optional<Staff::CoordsInt>> _leftTopCoords;
    std::vector<std::optional<Staff::CoordsInt>> _rightBottomCoords;
    Platform::Vector2 _startPosition{};
    int32_t _hintCounter = 0;
    int32_t _actualDepth = 0;
    // The handle on the save file; opened at every level start (or by the first Save).
    std::unique_ptr<Platform::Storage::SaveFile> _saveFile;

    // The views of every layer of CurrentLevel from its baked tiles, then the camera fit and
    // the show: the end of a bake and of a restart (and the whole build of a board played
    // with its authored faces).
    void BuildFromLayout(bool saveFit);

private:
    // The content of a save of the board as it is now.
    LevelSave::LevelSaveData CollectSaveData() const;
    void ComputeStartPosition(int32_t width, int32_t height);
    void BuildLayerViews(int32_t layerIndex, const std::vector<Data::Level::TileDescription>& list,
                         Platform::Vector2 layerOffset, int32_t& sortingOrder, bool hidden);
    // Returns every view of _tiles to the pool (the list keeps them).
    void DeactivateAll();
    // Empties the stash (its views back to the pool) and the scratch lists.
    void ResetMoveState();
    // The views of every layer of the live board, hidden (reshuffle, tower fix).
    void BuildFromBoard();
    Platform::Transform& LayerNode(int32_t layerIndex);
    static void PlaySfx(const char* name);
    // Bumped by every new board, so a late bake of an older board is dropped.
    uint64_t _buildGeneration = 0;
};

}  // namespace Core
