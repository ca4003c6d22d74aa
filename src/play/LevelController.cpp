// SPDX-License-Identifier: MIT
#include "play/LevelController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "board/CardsDatabase.hpp"
#include "board/LevelTileBaker.hpp"
#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Templates.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "play/GameHud.hpp"
#include "play/GameScreens.hpp"
#include "play/PlayerPlace.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIAutoReshuffleScreen.hpp"
#include "screens/game/UIFailedScreen.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "visual/BaseVisualizationController.hpp"
#include "visual/TileView.hpp"
#include "visual/VisualizationLinks.hpp"

namespace Core {

using Data::Level::TileDescription;
using Visualization::BaseVisualizationController;
using ::Visualization::TileView;
using VisualBoard = ::Visualization::Level::VisualLevelLayout;

// Static, so the level outlives the controller and its scene; the default layout stands in only
// when it is null. Its layers hold the deal as baked, while _visualLevelLayout is the working copy
// that moves change, so a new VisualBoard made from it brings back the first position.
std::shared_ptr<Data::Level::LevelLayout> LevelController::CurrentLevel;

namespace {

GameController* Game() {
    return GameController::Instance();
}

BaseVisualizationController* Visual() {
    return BaseVisualizationController::Instance();
}

float TileWidthOf(GameController* game) {
    return game != nullptr ? game->TileWidth() : 0.0f;
}
float TileHeightOf(GameController* game) {
    return game != nullptr ? game->TileHeight() : 0.0f;
}

// Each layer is shifted by its index times the tile border, which gives the stack its depth: with
// a border width of 0.1, layer 3 lies 0.3 to the side of layer 0.
Platform::Vector2 LayerOffset(int32_t layerIndex) {
    GameController* game = Game();
    if (game == nullptr) {
        return {};
    }
    const auto index = static_cast<float>(layerIndex);
    return {game->TileBorderWidth() * index, game->TileBorderHeight() * index};
}

// The coordinate a layer's show and hide split along: x on odd layers, y on even ones.
int32_t SplitKey(int32_t layerIndex, Staff::CoordsInt coords) {
    return layerIndex % 2 != 0 ? coords.x : coords.y;
}

// The player's chapter and level as a resume restores them: through the catalogue, which
// repairs indexes it cannot serve, or straight into the progress store when no catalogue is
// loaded (tools and tests that play a bare layout).
void RestorePlace(std::optional<int32_t> chapterIndex, std::optional<int32_t> levelIndex) {
    Tessaro::Player& player = Tessaro::Player::Instance();
    const int32_t chapter = chapterIndex.value_or(player.ChapterIndex());
    const int32_t level = levelIndex.value_or(player.LevelIndex());
    Tessaro::ResourcesManager& catalogue = Tessaro::ResourcesManager::Instance();
    if (catalogue.HasChapter(0)) {
        catalogue.SetChapterIndex(chapter);
        catalogue.SetLevelIndex(level);
    } else {
        player.SetChapterIndex(chapter);
        player.SetLevelIndex(level);
    }
}

}  // namespace

bool LevelController::IsLevelSaved() {
    return Platform::Storage::SaveFile::FileExists(SaveFileName);
}

std::optional<LevelSave::SavedPlace> LevelController::SavedPlace() {
    if (!IsLevelSaved()) {
        return std::nullopt;
    }
    const Platform::Storage::SaveFile file(SaveFileName, LevelSave::IsKey);
    return LevelSave::ReadPlace(file);
}

// Passing true does nothing: a save comes into being through Save(), and this call can only remove
// one.
void LevelController::SetIsLevelSaved(bool value) {
    if (!value) {
        Platform::Storage::SaveFile::DeleteFile(SaveFileName);
    }
}

void LevelController::PlaySfx(const char* name) {
    // A board built without the app's services (tools, bare tests) stays silent.
    if (!Tessaro::AudioManager::Instantiated() &&
        !Platform::Templates::Exists(std::string("Singletons/") +
                                     Tessaro::AudioManager::TemplateName)) {
        return;
    }
    Tessaro::AudioManager::Instance().PlaySfx(name);
}

void LevelController::InitSingleton() {
    if (!CurrentLevel) {
        CurrentLevel = _defaultLayout;
    }
    _leftTopCoords.clear();
    _rightBottomCoords.clear();
    _tiles.clear();
    if (CurrentLevel) {
        _visualLevelLayout = VisualBoard(*CurrentLevel);
    }
    _undoStack.clear();
    _blockingTileViews.clear();
    _findPairTempList.clear();
    // The save file's handle is opened at the level start (GenerateCurrentLevel), which first
    // asks whether there is a save at all.
    _saveFile.reset();
}

void LevelController::Reset() {
    GetGameObject().SetName(ObjectName);
}

void LevelController::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus && !Win()) {
        Save();
    }
}

void LevelController::Save() {
    // A won board, a missing one and one whose build is not finished are not written. Finished is
    // raised at the end of a build, so code that wants the new board saved must raise it before
    // calling here, as FixOnlyOneFree does.
    if (Win() || !CurrentLevel || !LevelTileBaker::Finished) {
        return;
    }
    if (GameController* game = Game()) {
        // While a restart or a new game takes the old board away, a save, say from an app pause,
        // would keep the very game the player has just left.
        switch (game->State()) {
            case GameController::RestartHideState:
            case GameController::RestartPauseState:
            case GameController::NewGameHideState:
            case GameController::NewGamePauseState:
                return;
            default:
                break;
        }
    }
    if (!_saveFile) {
        _saveFile = std::make_unique<Platform::Storage::SaveFile>(SaveFileName, LevelSave::IsKey);
    }
    Save(*_saveFile);
}

void LevelController::Save(Platform::Storage::SaveFile& file) {
    if (!CurrentLevel) {
        return;
    }
    LevelSave::Write(file, CollectSaveData());
    file.Sync();
}

LevelSave::LevelSaveData LevelController::CollectSaveData() const {
    LevelSave::LevelSaveData data;
    data.Level = CurrentLevel;
    data.Board = _visualLevelLayout;
    data.UndoStack.reserve(_undoStack.size());
    // The stash is stored bottom first, two entries to a move, which is the order CreateUndoStack
    // pushes it back in.
    for (const TileView* view : _undoStack) {
        data.UndoStack.push_back({view->TileDescription, view->Delta()});
    }
    if (const GameController* game = Game()) {
        data.MovesCounter = game->MovesCounter();
        data.UndoCounter = game->UndoCounter();
        data.ReshuffleCounter = game->ReshuffleCounter();
        data.HintCounter = game->HintCounter();
        data.Timer = game->Timer();
    }
    const Tessaro::Player& player = Tessaro::Player::Instance();
    data.ChapterIndex = player.ChapterIndex();
    data.LevelIndex = player.LevelIndex();
    return data;
}

// Reads the save first and touches the present board only once there is data, so a false return
// leaves the old level, place and views as they were. After that the order matters: the old views
// go, the saved board comes in, its views are built, and the stash is picked out of those views.
bool LevelController::LoadLevel(Platform::Storage::SaveFile& file) {
    CardsDatabase::Initialize();
    std::string problem;
    std::optional<LevelSave::LevelSaveData> data =
        LevelSave::Read(file, CardsDatabase::Count(), problem);
    // One bad value costs the moves since the save before, not the whole level.
    if (!data && file.UseBackup("the saved level cannot be resumed: " + problem)) {
        data = LevelSave::Read(file, CardsDatabase::Count(), problem);
    }
    if (!data) {
        Platform::Log::Write(Platform::Log::Severity::Warning,
                             "LevelController: the saved level cannot be resumed: " + problem);
        return false;
    }

    RestorePlace(data->ChapterIndex, data->LevelIndex);
    CurrentLevel = data->Level;
    // The game type follows the saved level: resuming a daily level switches the settings to
    // Daily, which GenerateCurrentLevel reads afterwards to choose the analytics event.
    Tessaro::Settings::SetGameType(CurrentLevel->Daily() ? Tessaro::GameType::Daily
                                                         : Tessaro::GameType::Standard);

    // Whatever board was there goes; a bake still running for it must not land on this one.
    UnselectSelectedTileView();
    DeactivateAll();
    _tiles.clear();
    ResetMoveState();
    ++_buildGeneration;
    _visualLevelLayout = data->Board;

    if (GameController* game = Game()) {
        game->SetMovesCounter(data->MovesCounter);
        game->SetUndoCounter(data->UndoCounter);
        game->SetReshuffleCounter(data->ReshuffleCounter);
        game->SetHintCounter(data->HintCounter);
        game->SetTimer(data->Timer);
    }

    CreateLoadedLevel();
    // The saved layers yield views for matched tiles too. This step moves those from _tiles to the
    // stash, so the count shown next covers just the tiles still on the board.
    CreateUndoStack(data->UndoStack);
    GameHud::UpdateTilesCount(static_cast<int32_t>(_tiles.size()));

    if (BaseVisualizationController* visual = Visual()) {
        visual->ResetZoom(false);
    }
    // With the automatic fit the camera closes in on the tiles that are left; without it the
    // borders saved with the board are used, so the scale is that of the full deal.
    if (Tessaro::Settings::IsAutoFitOn()) {
        FitCamera(false, true, false);
    } else {
        FitCameraToOrigin(false);
    }
    ShowTileViews();
    UpdateFade();
    GameHud::HidePreloader();
    _hintCounter = 0;
    LevelTileBaker::Finished = true;
    GameHud::UpdateTilesCount(static_cast<int32_t>(_tiles.size()));
    return true;
}

void LevelController::CreateLoadedLevel() {
    ComputeStartPosition(_visualLevelLayout.Width(), _visualLevelLayout.Height());
    int32_t sortingOrder = 0;
    for (int32_t layer = 0; layer < _visualLevelLayout.LayersNumber(); ++layer) {
        CreateLoadedLayer(layer, _visualLevelLayout[layer], LayerOffset(layer), sortingOrder);
    }
    if (BaseVisualizationController* visual = Visual()) {
        visual->SetTopSortingOrder(sortingOrder + 1);
    }
}

void LevelController::CreateLoadedLayer(int32_t layerIndex,
                                        const ::Visualization::Level::VisualLayer& layer,
                                        Platform::Vector2 layerOffset, int32_t& sortingOrder) {
    const std::vector<TileDescription> list = layer.BakedTiles();
    BuildLayerViews(layerIndex, list, layerOffset, sortingOrder, false);
}

void LevelController::CreateUndoStack(const std::vector<Core::Level::UndoCardDescription>& list) {
    BaseVisualizationController* visual = Visual();
    const int32_t top = visual != nullptr ? visual->TopSortingOrder() : 0;
    // The stash is rebuilt in the saved push order, so saving the resumed level again writes
    // the same stack.
    for (size_t i = 0; i < list.size(); ++i) {
        const Core::Level::UndoCardDescription& entry = list[i];
        const auto found = std::find_if(_tiles.begin(), _tiles.end(), [&entry](const TileView* v) {
            return v->TileDescription == entry.TileDescription;
        });
        // An entry that matches no view is passed over. The index still advances, so the entries
        // after it keep their pair numbers.
        if (found == _tiles.end()) {
            continue;
        }
        TileView* view = *found;
        // Both tiles of a move share one base, so a later pair lies over the earlier ones and
        // Delta settles the order inside it. With top at 50, entries 2 and 3 have pairStart 2 and
        // get 54 when Delta is 1 or more, otherwise 53.
        const size_t pairStart = i - i % 2;
        view->SetSortingOrder(top + static_cast<int32_t>(pairStart) + (entry.Delta >= 1 ? 2 : 1));
        _undoStack.push_back(view);
        view->SetDelta(entry.Delta);
        view->MarkInStash();
        // As after the flight into the stash: a stashed tile cannot be touched.
        view->Disable();
        view->HideShadow();
        _tiles.erase(found);
    }
    ShowShadowInStash();
}

// One more than the highest layer still in play, not the number of layers that hold tiles: empty
// layers below the top count as well, and an empty board gives 1.
int32_t LevelController::LayerNumber() const {
    int32_t top = 0;
    for (const TileView* view : _tiles) {
        top = std::max(top, view->TileDescription.LayerIndex);
    }
    return top + 1;
}

// --- Construction ---------------------------------------------------------------------------

void LevelController::GenerateCurrentLevel() {
    if (!CurrentLevel) {
        CurrentLevel = _defaultLayout;
    }
    // The handle is opened again at every level start, so that it holds what is on the device
    // now rather than what it held when the scene began. (Opening sets an unreadable file
    // aside, so whether there was a save is asked first.)
    const bool saved = IsLevelSaved();
    _saveFile = std::make_unique<Platform::Storage::SaveFile>(SaveFileName, LevelSave::IsKey);
    bool resumed = false;
    if (saved) {
        resumed = LoadLevel(*_saveFile);
        if (!resumed) {
            Platform::Log::Write(
                Platform::Log::Severity::Warning,
                "LevelController: discarded the saved level; the level starts anew");
            SetIsLevelSaved(false);
            _saveFile =
                std::make_unique<Platform::Storage::SaveFile>(SaveFileName, LevelSave::IsKey);
        }
    }
    if (resumed) {
        // The resumed level is the one played.
    } else if (CurrentLevel) {
        // Only a fresh start is recorded as a game started; a resumed one is not counted again.
        // The build ends later, in the callback posted by CreateLevel, so the code below must not
        // rely on the tiles being there.
        GenerateLevel(CurrentLevel);
        if (Tessaro::Player::Instantiated()) {
            Tessaro::Player& player = Tessaro::Player::Instance();
            player.RecordGameStarted(player.CurrentMode());
        }
    } else {
        Platform::Log::Write(Platform::Log::Severity::Error,
                             "LevelController: no level to play and no default layout");
    }
    GameHud::UpdateLevelTitle();

    const PlayerPlace place = PlayerPlace::Current();
    auto& analytics = Tessaro::MobileExtensions::AppController::AnalyticsController();
    if (Tessaro::Settings::GameType() == Tessaro::GameType::Daily) {
        analytics.LogEvent(Tessaro::Constants::Analytics::DailyStart,
                           {{Tessaro::Constants::Analytics::DateParameter, place.DateText()}});
    } else {
        analytics.LogEvent(Tessaro::Constants::Analytics::GameStart,
                           {{Tessaro::Constants::Analytics::LevelParameter, place.LevelText()}});
    }
}

// Starts a fresh deal. The old views go back to the pool while _tiles still names them, then the
// list is emptied and the bake begins; the board has no tiles until its callback runs.
void LevelController::GenerateLevel(std::shared_ptr<Data::Level::LevelLayout> levelLayout) {
    DeactivateAll();
    CurrentLevel = std::move(levelLayout);
    _tiles.clear();
    _visualLevelLayout = CurrentLevel ? VisualBoard(*CurrentLevel) : VisualBoard();
    ResetMoveState();
    CreateLevel();
}

void LevelController::NewGame() {
    // The game left behind is not to be resumed; the new one is saved from its first move.
    SetIsLevelSaved(false);
    UnselectSelectedTileView();
    GenerateLevel(CurrentLevel);
    GameHud::UpdateLevelTitle();
}

// Replays the same deal: nothing is baked, and BuildFromLayout reads the tiles the last bake left
// in CurrentLevel. NewGame goes through GenerateLevel instead and bakes again.
void LevelController::RestartLevel() {
    SetIsLevelSaved(false);
    UnselectSelectedTileView();
    DeactivateAll();
    _tiles.clear();

    // A new VisualBoard does not know the fit of the full board, so the four borders are carried
    // over by hand; that is why BuildFromLayout is then told not to save a fit.
    const float left = _visualLevelLayout.FitLeft;
    const float right = _visualLevelLayout.FitRight;
    const float top = _visualLevelLayout.FitTop;
    const float bottom = _visualLevelLayout.FitBottom;
    _visualLevelLayout = CurrentLevel ? VisualBoard(*CurrentLevel) : VisualBoard();
    _visualLevelLayout.FitLeft = left;
    _visualLevelLayout.FitRight = right;
    _visualLevelLayout.FitTop = top;
    _visualLevelLayout.FitBottom = bottom;

    ResetMoveState();
    BuildFromLayout(false);
}

// The bake's continuation posts the building to the main thread, where the views are handled. Each
// call takes a new build number: if bake 5 is still running when a second call makes the number 6,
// the first callback compares 5 with 6 and returns, and only the second one builds.
void LevelController::CreateLevel() {
    if (!CurrentLevel) {
        return;
    }
    const uint64_t generation = ++_buildGeneration;
    Platform::Ref<LevelController> self(this);
    Platform::Tasks::Task bake = LevelTileBaker::Bake(CurrentLevel);
    bake.ContinueWith([self, generation](const Platform::Tasks::Task&) {
        Platform::Tasks::MainThreadQueue::Post([self, generation] {
            // The scene may have gone, or a newer board replaced this one, while the worker ran.
            LevelController* controller = self.Get();
            if (controller == nullptr || controller->_buildGeneration != generation) {
                return;
            }
            controller->BuildFromLayout(true);
        });
    });
    bake.Start();
}

// Turns the baked layers of CurrentLevel into views and shows them, for a new deal and a restart
// alike. A new deal passes saveFit as true, and its full spread of tiles becomes the fit that
// FitCameraToOrigin returns to.
void LevelController::BuildFromLayout(bool saveFit) {
    ComputeStartPosition(CurrentLevel ? CurrentLevel->Width() : 0,
                         CurrentLevel ? CurrentLevel->Height() : 0);
    // One running order goes through the layers from the bottom up, so a higher layer does not
    // start beneath a lower one. The final value plus one becomes the top order, above which
    // CreateUndoStack places the stash.
    int32_t sortingOrder = 0;
    if (CurrentLevel) {
        for (int32_t layer = 0; layer < CurrentLevel->LayersNumber(); ++layer) {
            CreateLayer(layer, (*CurrentLevel)[layer], LayerOffset(layer), sortingOrder);
        }
    }
    if (BaseVisualizationController* visual = Visual()) {
        visual->SetTopSortingOrder(sortingOrder + 1);
        // A new board is shown whole, fitted.
        visual->ResetZoom(false);
    }
    FitCamera(false, true, saveFit);
    GameHud::HidePreloader();
    ShowTileViews();
    UpdateFade();
    _hintCounter = 0;
    LevelTileBaker::Finished = true;
}

// Builds views from the working board instead of CurrentLevel. Unlike BuildFromLayout it neither
// fits the camera nor shows the tiles: they are built hidden and wait for a later call such as
// ShowTileViews.
void LevelController::BuildFromBoard() {
    ComputeStartPosition(_visualLevelLayout.Width(), _visualLevelLayout.Height());
    int32_t sortingOrder = 0;
    for (int32_t layer = 0; layer < _visualLevelLayout.LayersNumber(); ++layer) {
        CreateVisualLayer(layer, _visualLevelLayout[layer], LayerOffset(layer), sortingOrder);
    }
    if (BaseVisualizationController* visual = Visual()) {
        visual->SetTopSortingOrder(sortingOrder + 1);
    }
}

// Puts the middle of the board at the origin. Coordinates count half tiles, so a width of 8 is
// four tiles: with a tile width of 1 the first centre lies at 8 * -0.25 + 0.5 = -1.5, and a tile
// at x = 6 at +1.5. The height has the opposite signs because y grows downwards in the grid and
// upwards in the world.
void LevelController::ComputeStartPosition(int32_t width, int32_t height) {
    GameController* game = Game();
    const float tileWidth = TileWidthOf(game);
    const float tileHeight = TileHeightOf(game);
    _startPosition = {static_cast<float>(width) * -0.25f * tileWidth + tileWidth * 0.5f,
                      static_cast<float>(height) * 0.25f * tileHeight - tileHeight * 0.5f};
}

void LevelController::CreateLayer(int32_t layerIndex, const Data::Level::Layer& layer,
                                  Platform::Vector2 layerOffset, int32_t& sortingOrder) {
    std::vector<TileDescription> list = layer.BakedTiles();
    // GenerateLevel makes the working board before the bake has run, so the dealt tiles are copied
    // into it here; without them moves and saves would work on the board as it was before the
    // deal.
    if (layerIndex < _visualLevelLayout.LayersNumber()) {
        ::Visualization::Level::VisualLayer visualLayer = _visualLevelLayout[layerIndex];
        visualLayer.SetBakedTiles(list);
        _visualLevelLayout[layerIndex] = visualLayer;
    }
    BuildLayerViews(layerIndex, list, layerOffset, sortingOrder, false);
}

void LevelController::CreateVisualLayer(int32_t layerIndex,
                                        const ::Visualization::Level::VisualLayer& layer,
                                        Platform::Vector2 layerOffset, int32_t& sortingOrder) {
    // The list is copied: building views must not depend on the board's list staying put.
    const std::vector<TileDescription> list = layer.BakedTiles();
    BuildLayerViews(layerIndex, list, layerOffset, sortingOrder, true);
}

Platform::Transform& LevelController::LayerNode(int32_t layerIndex) {
    // One node per layer index under the controller, kept across boards: the pooled views
    // parked under a node must not go when a board is rebuilt.
    const std::string name = std::to_string(layerIndex);
    Platform::Transform& own = GetTransform();
    for (Platform::Transform* child : own.Children()) {
        if (child->GetGameObject().Name() == name) {
            return *child;
        }
    }
    return Platform::GameObject::Create(name, &GetGameObject())->GetTransform();
}

void LevelController::BuildLayerViews(int32_t layerIndex, const std::vector<TileDescription>& list,
                                      Platform::Vector2 layerOffset, int32_t& sortingOrder,
                                      bool hidden) {
    GameController* game = Game();
    const float tileWidth = TileWidthOf(game);
    const float tileHeight = TileHeightOf(game);
    Platform::Transform& node = LayerNode(layerIndex);
    int32_t maxSum = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const TileDescription& description = list[i];
        TileView* view = CreateTile();
        if (view == nullptr) {
            continue;
        }
        view->GetGameObject().SetName("Card " + std::to_string(layerIndex) + ":" +
                                      std::to_string(i));
        view->TileDescription = description;
        view->GetTransform().SetParent(&node, true);
        view->SetInUndo(false);
        // A tile further right or lower gets a higher order and is drawn over its left and upper
        // neighbours. The next layer starts where the largest sum ended: if this one began at 0
        // and its last tile is at (6, 4), the next begins at 10. An empty layer leaves the order
        // unchanged.
        const int32_t sum = description.Coords.x + description.Coords.y;
        const Platform::Vector3 position{
            layerOffset.x + _startPosition.x +
                tileWidth * 0.5f * static_cast<float>(description.Coords.x),
            layerOffset.y + _startPosition.y -
                tileHeight * 0.5f * static_cast<float>(description.Coords.y),
            0.0f};
        view->Initialize(sortingOrder + sum, position);
        // A pooled view may come back from a match with its hit volume off and tinted.
        view->Restore();
        if (hidden) {
            view->Hide();
        }
        _tiles.push_back(view);
        GameHud::UpdateTilesCount(static_cast<int32_t>(_tiles.size()));
        maxSum = std::max(maxSum, sum);
    }
    sortingOrder += maxSum;
}

TileView* LevelController::CreateTile() {
    if (_pool == nullptr) {
        Platform::Log::Write(Platform::Log::Severity::Error,
                             "LevelController: no tile-view pool in the scene");
        return nullptr;
    }
    return _pool->Pop<TileView>();
}

void LevelController::Deactivate(TileView& tileView) {
    // A running slide or flight must not keep moving a view that the pool hands out again.
    tileView.StopSequence(false);
    tileView.MarkOutStash();
    tileView.SetInUndo(false);
    if (_pool != nullptr) {
        _pool->Dispose(tileView);
    } else {
        tileView.Hide();
    }
}

// Leaves _tiles as it is, now naming views that have been given back. Callers clear the list soon
// after, except GenerateVisualLevel, whose next step still reads the descriptions from it.
void LevelController::DeactivateAll() {
    for (TileView* view : _tiles) {
        Deactivate(*view);
    }
}

// Forgets the selected view without taking off its mark, so callers with a selection on screen
// call UnselectSelectedTileView first. The stash goes through ClearUndoStack, because merely
// clearing the list would not return its views to the pool.
void LevelController::ResetMoveState() {
    ClearUndoStack();
    _undoStack.clear();
    _blockingTileViews.clear();
    _findPairTempList.clear();
    _selectedTileView = nullptr;
}

void LevelController::ShowTileViews() {
    FindLimitCoords();
    BaseVisualizationController* visual = Visual();
    // A board shown at once has its tiles at rest from its first frame, without the layers'
    // entry or its sounds.
    const GameController* game = Game();
    const bool atOnce = game != nullptr && game->BoardAtOnce();
    int32_t largest = -1;
    for (TileView* view : _tiles) {
        view->GetGameObject().SetActive(true);
        if (visual != nullptr && !atOnce) {
            visual->ShowTile(*view, GetDeltaForShowHidePreview(*view));
        }
        largest = std::max(largest, view->TileDescription.LayerIndex);
    }
    if (!atOnce) {
        StartRoutine(PlayLayerSounds(largest));
    }
}

void LevelController::HideTileViews() {
    const int32_t layerNumber = LayerNumber();
    FindLimitCoords();
    BaseVisualizationController* visual = Visual();
    int32_t largest = -1;
    for (TileView* view : _tiles) {
        if (visual != nullptr) {
            visual->HideTile(*view, GetDeltaForShowHidePreview(*view), layerNumber);
        }
        largest = std::max(largest, view->TileDescription.LayerIndex);
    }
    StartRoutine(PlayLayerSounds(largest));
}

void LevelController::RestoreAndShowTileViews() {
    for (TileView* view : _tiles) {
        view->RestorePosition();
    }
    ShowTileViews();
}

// The parameter is the highest layer index, not a count: 2 plays three sounds, one step apart, and
// the -1 of an empty board plays none. Without a GameController the step is zero.
Platform::Routine LevelController::PlayLayerSounds(int32_t layersCount) {
    GameController* game = Game();
    const float step = game != nullptr ? game->LayerShowDuration() : 0.0f;
    for (int32_t i = 0; i <= layersCount; ++i) {
        PlaySfx("Layer");
        co_await Platform::WaitForSeconds{step};
    }
}

// Finds for each layer the tiles at both ends of its split coordinate. Layers without tiles keep
// empty optionals, which GetDeltaForShowHidePreview tests for. The else-if chain is enough because
// both ends start at the same tile, so no later tile can pass both at once.
void LevelController::FindLimitCoords() {
    _leftTopCoords.clear();
    _rightBottomCoords.clear();
    for (const TileView* view : _tiles) {
        const int32_t layer = view->TileDescription.LayerIndex;
        if (layer < 0) {
            continue;
        }
        const Staff::CoordsInt anchor = view->TileDescription.Coords;
        const auto index = static_cast<size_t>(layer);
        if (_leftTopCoords.size() <= index) {
            _leftTopCoords.resize(index + 1);
            _rightBottomCoords.resize(index + 1);
        }
        auto& leftTop = _leftTopCoords[index];
        auto& rightBottom = _rightBottomCoords[index];
        if (!leftTop) {
            leftTop = anchor;
            rightBottom = anchor;
        } else if (SplitKey(layer, anchor) < SplitKey(layer, *leftTop)) {
            leftTop = anchor;
        } else if (SplitKey(layer, anchor) > SplitKey(layer, *rightBottom)) {
            rightBottom = anchor;
        }
    }
}

// Tells which half of its layer a tile belongs to, so that the halves can part in opposite
// directions. Layer 2 splits along y: with tiles from y = 0 to 6 the middle is 3, so y = 3 gives
// -1 and y = 4 gives 1. A layer without limits gives -1. FindLimitCoords has to run first.
int32_t LevelController::GetDeltaForShowHidePreview(const TileView& tile) const {
    const int32_t layer = tile.TileDescription.LayerIndex;
    const auto index = static_cast<size_t>(layer);
    if (layer < 0 || index >= _leftTopCoords.size() || !_leftTopCoords[index]) {
        return -1;
    }
    const int32_t mid =
        (SplitKey(layer, *_leftTopCoords[index]) + SplitKey(layer, *_rightBottomCoords[index])) / 2;
    return SplitKey(layer, tile.TileDescription.Coords) <= mid ? -1 : 1;
}

// Bounds the tiles by their origin positions; y grows upwards, so top is the largest y. On an
// empty board it returns false and leaves the four values alone, so callers must test the result
// before using them.
bool LevelController::ComputeBorders(float& left, float& right, float& top, float& bottom) const {
    if (_tiles.empty()) {
        return false;
    }
    const Platform::Vector3 first = _tiles.front()->OriginPosition();
    left = right = first.x;
    top = bottom = first.y;
    for (size_t i = 1; i < _tiles.size(); ++i) {
        const TileView* view = _tiles[i];
        if (view->InUndo()) {
            continue;
        }
        const Platform::Vector3 origin = view->OriginPosition();
        left = std::min(left, origin.x);
        right = std::max(right, origin.x);
        top = std::max(top, origin.y);
        bottom = std::min(bottom, origin.y);
    }
    return true;
}

void LevelController::FitCamera(bool animated, bool ignoreSettings, bool save) {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    if (!ComputeBorders(left, right, top, bottom)) {
        return;
    }
    if (save) {
        _visualLevelLayout.FitLeft = left;
        _visualLevelLayout.FitRight = right;
        _visualLevelLayout.FitTop = top;
        _visualLevelLayout.FitBottom = bottom;
    }
    if (BaseVisualizationController* visual = Visual()) {
        visual->FitCamera(left, right, top, bottom, animated, ignoreSettings);
    }
}

void LevelController::SetOriginFit() {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    if (!ComputeBorders(left, right, top, bottom)) {
        return;
    }
    _visualLevelLayout.FitLeft = left;
    _visualLevelLayout.FitRight = right;
    _visualLevelLayout.FitTop = top;
    _visualLevelLayout.FitBottom = bottom;
}

// Takes the scale from the borders of the full board and then centres on the tiles that are left.
// The order matters: the second call corrects the position that the first one set.
void LevelController::FitCameraToOrigin(bool animated) {
    BaseVisualizationController* visual = Visual();
    if (visual == nullptr) {
        return;
    }
    visual->FitCamera(_visualLevelLayout.FitLeft, _visualLevelLayout.FitRight,
                      _visualLevelLayout.FitTop, _visualLevelLayout.FitBottom, animated, true);
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    if (ComputeBorders(left, right, top, bottom)) {
        visual->PlaceCameraToCenter(left, right, top, bottom, false);
    }
}

// Decides whether the camera has to move once tiles have come or gone. With the automatic fit on,
// it first moves closer if that gains enough; failing that, it stays put while the whole board is
// in view; otherwise it fits again, to the present tiles or, without the automatic fit, to the
// origin borders.
void LevelController::FitCameraAfterMove() {
    BaseVisualizationController* visual = Visual();
    const Platform::Render::Camera* camera = visual != nullptr ? visual->Camera() : nullptr;
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    if (camera == nullptr || !ComputeBorders(left, right, top, bottom)) {
        return;
    }
    // A board the player zoomed in on is left as they see it (an undo has shown its tiles as
    // it began); the fit goes on once they zoom back out to it.
    if (visual->Zoomed()) {
        return;
    }
    const bool autoFit = Tessaro::Settings::IsAutoFitOn();
    if (autoFit) {
        const std::optional<float> fitted = visual->FittedSize(left, right, top, bottom);
        // The camera moves in only for a clear gain, not after each pair: with a share of 0.8 and
        // a current size of 10, the new size must be below 8. The minimum size is applied before
        // comparing, or the last few tiles would keep asking for a fit smaller than the minimum
        // allows.
        const float current = camera->OrthographicSize();
        if (fitted && std::max(*fitted, visual->MinimumCameraSize()) <
                          current * Visualization::Links::Settings().CameraZoomInShare) {
            visual->FitCamera(left, right, top, bottom, true, false);
            return;
        }
    }
    if (visual->ShowsWhole(left, right, top, bottom)) {
        return;
    }
    if (autoFit) {
        visual->FitCamera(left, right, top, bottom, true, false);
    } else {
        FitCameraToOrigin(true);
    }
}

namespace {

// The pair's positions with the fit's margins around them.
Visualization::WorldRect PairRect(const BaseVisualizationController& visual, const TileView& tile0,
                                  const TileView& tile1) {
    const Platform::Vector3 a = tile0.OriginPosition();
    const Platform::Vector3 b = tile1.OriginPosition();
    return visual.WithMargins(std::min(a.x, b.x), std::max(a.x, b.x), std::max(a.y, b.y),
                              std::min(a.y, b.y));
}

}  // namespace

void LevelController::RevealUndone(TileView& tile0, TileView& tile1) {
    BaseVisualizationController* visual = Visual();
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    if (visual == nullptr || !ComputeBorders(left, right, top, bottom)) {
        return;
    }
    // The board with the pair on its way back: beyond what the fit shows (the automatic fit
    // zoomed in on fewer tiles), the fit takes it in first, the zoom kept over it.
    for (const TileView* tile : {&tile0, &tile1}) {
        // Undo flags the pair before restoring it, and ComputeBorders passes over flagged tiles,
        // so the two are added here by hand.
        const Platform::Vector3 at = tile->OriginPosition();
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        top = std::max(top, at.y);
        bottom = std::min(bottom, at.y);
    }
    if (!visual->FitShowsWhole(left, right, top, bottom)) {
        if (Tessaro::Settings::IsAutoFitOn()) {
            visual->FitCamera(left, right, top, bottom, true, false);
        } else {
            FitCameraToOrigin(true);
        }
    }
    visual->Reveal(PairRect(*visual, tile0, tile1));
}

// Works out again for each tile whether it is free and whether its shadow shows, since one removal
// can change several tiles around and below it. The board must already reflect the move, so
// RemovePair calls this after both ClearTileView calls.
void LevelController::UpdateFade() {
    for (TileView* view : _tiles) {
        if (_visualLevelLayout.CheckTileViewForFree(view->TileDescription)) {
            view->UnFade();
        } else {
            view->Fade();
        }
        if (_visualLevelLayout.CheckTileViewShadowForVisibility(view->TileDescription)) {
            view->ShowShadow();
        } else {
            view->HideShadow();
        }
    }
}

// --- Moves ----------------------------------------------------------------------------------

void LevelController::SelectTileView(TileView& tileView) {
    PlaySfx("Tile");
    if (_selectedTileView == &tileView) {
        UnselectSelectedTileView();
        return;
    }
    if (TileView* selected = _selectedTileView) {
        selected->Unselect();
        if (selected->EqualTileView(tileView)) {
            RemovePair(tileView);
            return;
        }
    }
    _selectedTileView = &tileView;
    tileView.Select();
}

void LevelController::UnselectSelectedTileView() {
    if (_selectedTileView != nullptr) {
        _selectedTileView->Unselect();
        _selectedTileView = nullptr;
    }
}

void LevelController::ShowBlockingTiles(TileView& tileView) {
    PlaySfx("Wrong");
    _blockingTileViews.clear();
    const TileDescription& tapped = tileView.TileDescription;
    for (TileView* view : _tiles) {
        if (view == &tileView) {
            continue;
        }
        const TileDescription& other = view->TileDescription;
        // Coordinates count half tiles, so a neighbour touching at the side is 2 apart in x and
        // may be shifted by 1 in y, while a tile overlapping from the layer above is at most 1
        // away both ways. For a tap at (4, 4) on layer 0, (6, 5) on layer 0 and (5, 5) on layer 1
        // count, but (4, 6) does not.
        const int32_t dx = std::abs(other.Coords.x - tapped.Coords.x);
        const int32_t dy = std::abs(other.Coords.y - tapped.Coords.y);
        const bool side = other.LayerIndex == tapped.LayerIndex && dx <= 2 && dy <= 1;
        const bool cover = other.LayerIndex == tapped.LayerIndex + 1 && dx <= 1 && dy <= 1;
        if (side || cover) {
            _blockingTileViews.push_back(view);
        }
    }
    if (BaseVisualizationController* visual = Visual()) {
        for (TileView* view : _blockingTileViews) {
            visual->ShowBlockingTileView(*view);
        }
    }
}

bool LevelController::CheckTileViewForFree(const TileView& tileView) const {
    return _visualLevelLayout.CheckTileViewForFree(tileView.TileDescription);
}

bool LevelController::CompareTileViews(const TileView& a, const TileView& b) {
    return a.EqualTileView(b);
}

// Carries out a match in an order the later steps lean on: both tiles leave the board before
// UpdateFade looks for free ones, and both are on the undo stack before Save collects it. The
// tapped tile is pushed last and so is the first that Undo pops.
void LevelController::RemovePair(TileView& tileView) {
    TileView* selected = _selectedTileView;
    if (selected == nullptr) {
        return;
    }
    if (GameController* game = Game()) {
        game->SetMovesCounter(game->MovesCounter() + 1);
    }
    // Back to zero, so that the next hint starts with the topmost pair and the CheckForPair below
    // needs a single pass.
    _hintCounter = 0;
    GameHud::ShowStash();

    ClearTileView(*selected);
    ClearTileView(tileView);
    _undoStack.push_back(selected);
    _undoStack.push_back(&tileView);
    UpdateFade();
    if (BaseVisualizationController* visual = Visual()) {
        visual->RemoveTileViews(*selected, tileView);
    }
    _selectedTileView = nullptr;
    // A won board is not saved (the win screen drops the save); any other is, move by move.
    Save();

    if (Win()) {
        return;
    }
    // Tested before the search for a pair, because a single free tile can never match and calls
    // for the reshuffle dialog, not the failed screen.
    if (OnlyOneFree()) {
        StartRoutine(AutoReshuffleStateRoutine());
        return;
    }
    GameController* game = Game();
    if (!CheckForPair() && game != nullptr && game->State() == GameController::PlayingState) {
        StartRoutine(FailedStateRoutione(true));
    }
}

// Takes the tile off the board and out of _tiles without giving its view back to the pool. After a
// match the undo stack holds the view, until Undo or ClearUndoStack takes it from there.
void LevelController::ClearTileView(TileView& tileView) {
    _visualLevelLayout.ClearTileView(tileView.TileDescription);
    std::erase(_tiles, &tileView);
    GameHud::UpdateTilesCount(static_cast<int32_t>(_tiles.size()));
}

void LevelController::RestoreTileView(TileView& tileView) {
    _visualLevelLayout.RestoreTileView(tileView.TileDescription);
    _tiles.push_back(&tileView);
    GameHud::UpdateTilesCount(static_cast<int32_t>(_tiles.size()));
}

void LevelController::Undo() {
    // The stack is filled in pairs, so fewer than two entries means there is no move to take back;
    // the counters and the sound are then left alone.
    if (_undoStack.size() < 2) {
        return;
    }
    if (GameController* game = Game()) {
        game->SetUndoCounter(game->UndoCounter() + 1);
    }
    if (!IsTutorial() && Tessaro::Player::Instantiated()) {
        Tessaro::Player::Instance().RecordUndo();
    }
    PlaySfx("Undo");
    UnselectSelectedTileView();
    TileView* a = _undoStack.back();
    _undoStack.pop_back();
    TileView* b = _undoStack.back();
    _undoStack.pop_back();
    // The flag is set before the tiles rejoin _tiles, so that ComputeBorders can tell them from
    // tiles at rest.
    b->SetInUndo(true);
    a->SetInUndo(true);
    RestoreTileView(*a);
    RestoreTileView(*b);
    if (BaseVisualizationController* visual = Visual()) {
        visual->UndoTiles(*a, *b);
        visual->DisableEffects();
        if (visual->Zoomed()) {
            RevealUndone(*a, *b);
        }
    }
    ShowShadowInStash();
    Save();
}

void LevelController::ClearUndoStack() {
    // The stashed views go back to the pool: they are the pool's, and a level played again
    // and again would otherwise keep every matched view alive and hidden.
    while (!_undoStack.empty()) {
        TileView* view = _undoStack.back();
        _undoStack.pop_back();
        Deactivate(*view);
    }
}

void LevelController::ShowShadowInStash() {
    const size_t n = _undoStack.size();
    if (n >= 1) {
        _undoStack[n - 1]->ShowShadow();
    }
    if (n >= 2) {
        _undoStack[n - 2]->ShowShadow();
    }
}

// Takes the shadows from the pair lying under the top one: with 6 tiles in the stash, entries 3
// and 2 lose theirs, while ShowShadowInStash gives them to 5 and 4.
void LevelController::HideShadowInStash() {
    const size_t n = _undoStack.size();
    if (n > 2) {
        _undoStack[n - 3]->HideShadow();
        if (n > 3) {
            _undoStack[n - 4]->HideShadow();
        }
    }
}

// Two counters take part. The game's HintCounter counts requests and goes up even if no pair is
// found; _hintCounter chooses which pair to show and rises only after one was found, so repeated
// hints walk through the pairs.
bool LevelController::Hint() {
    if (GameController* game = Game()) {
        game->SetHintCounter(game->HintCounter() + 1);
    }
    if (!IsTutorial() && Tessaro::Player::Instantiated()) {
        Tessaro::Player::Instance().RecordHint();
    }
    PlaySfx("Hint");
    TileView* tile0 = nullptr;
    TileView* tile1 = nullptr;
    if (!FindPair(tile0, tile1)) {
        return false;
    }
    if (BaseVisualizationController* visual = Visual()) {
        visual->ShowHint(*tile0, *tile1);
        // On a zoomed board the view pans to the pair.
        visual->Reveal(PairRect(*visual, *tile0, *tile1));
    }
    ++_hintCounter;
    return true;
}

// Returns the pair numbered _hintCounter among the free tiles, counting from the highest layer
// down and starting over after the last. With three pairs and a counter of 4, the first pass
// brings k down to 1, and the second skips the first pair and returns the second. Three equal
// tiles count as three pairs. A pass without a match ends the search, and MaxDepth bounds the
// passes.
bool LevelController::FindPair(TileView*& tile0, TileView*& tile1) {
    _actualDepth = 0;
    tile0 = nullptr;
    tile1 = nullptr;
    std::vector<TileView*>& list = _findPairTempList;
    list.clear();
    for (TileView* view : _tiles) {
        if (_visualLevelLayout.CheckTileViewForFree(view->TileDescription)) {
            list.push_back(view);
        }
    }
    // A stable sort keeps tiles of one layer in their _tiles order, so repeated hints on an
    // unchanged board number the pairs alike.
    std::stable_sort(list.begin(), list.end(), [](const TileView* a, const TileView* b) {
        return a->TileDescription.LayerIndex > b->TileDescription.LayerIndex;
    });
    int32_t k = _hintCounter;
    const size_t n = list.size();
    while (k >= 0) {
        if (_actualDepth > MaxDepth) {
            return false;
        }
        ++_actualDepth;
        bool found = false;
        for (size_t i = 0; i + 1 < n; ++i) {
            for (size_t j = i + 1; j < n; ++j) {
                if (list[i]->EqualTileView(*list[j])) {
                    if (k == 0) {
                        tile0 = list[i];
                        tile1 = list[j];
                        return true;
                    }
                    --k;
                    found = true;
                }
            }
        }
        if (!found) {
            return false;
        }
    }
    return false;
}

bool LevelController::CheckForPair() {
    TileView* tile0 = nullptr;
    TileView* tile1 = nullptr;
    return FindPair(tile0, tile1);
}

// True for no free tile as well as for one, so an empty board passes too; that is why callers such
// as RemovePair test Win() separately.
bool LevelController::OnlyOneFree() const {
    int32_t free = 0;
    for (const TileView* view : _tiles) {
        if (_visualLevelLayout.CheckTileViewForFree(view->TileDescription) && ++free >= 2) {
            return false;
        }
    }
    return true;
}

// Gives the verdict that ends RemovePair, for a caller that has made no match. With no removal
// effect to wait out, the failed screen is put off by one frame only.
void LevelController::UpdateFailedState() {
    if (CheckForPair()) {
        return;
    }
    if (OnlyOneFree()) {
        StartRoutine(AutoReshuffleStateRoutine());
    } else {
        StartRoutine(FailedStateRoutione(false));
    }
}

Platform::Routine LevelController::FailedStateRoutione(bool delayed) {
    if (delayed) {
        GameController* game = Game();
        co_await Platform::WaitForSeconds{
            game != nullptr ? 2.0f * game->PairRemovingEffectDuration() : 0.0f};
    } else {
        co_await Platform::NextFrame{};
    }
    // Everything is asked again after the wait: by then the player may have undone the move,
    // paused or left play, and the failed screen would no longer fit the board.
    GameController* game = Game();
    if (game == nullptr || Win() || CheckForPair() || game->IsPaused() ||
        game->State() != GameController::PlayingState) {
        co_return;
    }
    GameScreens::Open<Tessaro::UI::UIFailedScreen>();
}

Platform::Routine LevelController::AutoReshuffleStateRoutine() {
    {
        GameController* game = Game();
        co_await Platform::WaitForSeconds{
            game != nullptr ? 2.0f * game->PairRemovingEffectDuration() : 0.0f};
    }
    GameController* game = Game();
    // An empty board is won, not stuck; and outside play the board is being rebuilt (a
    // reshuffle asked for in the meantime), so the dialog would offer what is already under way.
    if (game == nullptr || Win() || !OnlyOneFree() || game->IsPaused() ||
        game->State() != GameController::PlayingState) {
        co_return;
    }
    GameScreens::Open<Tessaro::UI::UIAutoReshuffleScreen>();
}

void LevelController::Reshuffle() {
    GenerateVisualLevel(_visualLevelLayout);
}

void LevelController::GenerateVisualLevel(VisualBoard visualLevelLayout) {
    UnselectSelectedTileView();
    DeactivateAll();
    _visualLevelLayout = std::move(visualLevelLayout);
    ResetMoveState();
    CreateVisualLevel();
}

void LevelController::CreateVisualLevel() {
    const uint64_t generation = ++_buildGeneration;
    Platform::Ref<LevelController> self(this);
    // The descriptions are read here, on the main thread; the worker never sees the views.
    Platform::Tasks::Task bake = LevelTileBaker::Bake(_visualLevelLayout, _tiles);
    bake.ContinueWith([self, generation](const Platform::Tasks::Task&) {
        Platform::Tasks::MainThreadQueue::Post([self, generation] {
            LevelController* controller = self.Get();
            if (controller == nullptr || controller->_buildGeneration != generation) {
                return;
            }
            controller->_tiles.clear();
            GameHud::UpdateTilesCount(0);
            controller->BuildFromBoard();
            controller->UpdateFade();
            controller->_hintCounter = 0;
            LevelTileBaker::Finished = true;
            controller->Save();
        });
    });
}

// Rebuilds a stuck board as a tower. The tiles are sorted by card and each two neighbours in that
// order share a layer: ids 7, 3, 7, 3 sort to 3, 3, 7, 7, which puts the 3s on layer 0 and the 7s
// on layer 1. The undo stack is emptied at the end, as its entries describe places on the old
// board.
void LevelController::FixOnlyOneFree() {
    UnselectSelectedTileView();
    for (TileView* view : _tiles) {
        _visualLevelLayout.ClearTileView(view->TileDescription);
    }
    std::stable_sort(_tiles.begin(), _tiles.end(), [](const TileView* a, const TileView* b) {
        return a->TileDescription.CardDescriptionId < b->TileDescription.CardDescriptionId;
    });

    // The tower stands in the middle of the board: two touching tiles per layer. On a board
    // narrower than two tiles or lower than one, the middle is pulled back inside the grid.
    const int32_t width = _visualLevelLayout.Width();
    const int32_t height = _visualLevelLayout.Height();
    // Tiles are two cells wide, hence right = left + 2 and width - 4 as the last column where both
    // fit. A width of 8 gives columns 3 and 5; at a width of 4 the second limit wins and gives 0
    // and 2.
    const int32_t left = std::max(0, std::min(width / 2 - 1, width - 4));
    const int32_t right = left + 2;
    const int32_t row = std::max(0, std::min(height / 2, height - 2));
    const bool fits = width >= 4 && height >= 2;

    if (!fits) {
        // No tower fits this board: the tiles stay where they were.
        for (TileView* view : _tiles) {
            _visualLevelLayout.RestoreTileView(view->TileDescription);
        }
        UpdateFade();
        LevelTileBaker::Finished = true;
        return;
    }

    int32_t usedLayers = 0;
    for (size_t j = 0; j < _tiles.size(); j += 2) {
        const auto k = static_cast<int32_t>(j / 2);
        std::vector<TileDescription> pair;
        TileDescription& first = _tiles[j]->TileDescription;
        first.Coords = {left, row};
        first.LayerIndex = k;
        pair.push_back(first);
        if (j + 1 < _tiles.size()) {
            TileDescription& second = _tiles[j + 1]->TileDescription;
            second.Coords = {right, row};
            second.LayerIndex = k;
            pair.push_back(second);
        }
        // The tower can be taller than the board was: 20 tiles need ten layers. Since k grows by
        // one each turn, adding a single layer is enough.
        if (_visualLevelLayout.LayersNumber() == k) {
            _visualLevelLayout.AddLayer();
        }
        _visualLevelLayout[k].SetBakedTiles(pair);
        for (const TileDescription& tile : pair) {
            _visualLevelLayout.RestoreTileView(tile);
        }
        usedLayers = k + 1;
    }
    // Old layers above the tower still hold their baked tiles, from which BuildFromBoard would
    // make views again.
    for (int32_t layer = usedLayers; layer < _visualLevelLayout.LayersNumber(); ++layer) {
        _visualLevelLayout[layer].ClearBakedTiles();
    }

    // The views are handed back only now, after their changed descriptions have been copied into
    // the layers. BuildFromBoard then takes views from the pool and gives them new orders and
    // positions.
    DeactivateAll();
    _tiles.clear();
    BuildFromBoard();

    UnselectSelectedTileView();
    UpdateFade();
    // The tower stands where the player may not be looking: the board is fitted whole.
    if (BaseVisualizationController* visual = Visual()) {
        visual->ResetZoom(true);
    }
    FitCamera(true, false, false);
    ClearUndoStack();
    LevelTileBaker::Finished = true;
    Save();
}

// Shuffles the cards among the tiles in place: from the last tile down, each swaps its card with
// one at or before it. Only the ids move, so coordinates and layers stay, and RevisualizeTileViews
// has to run for the sprites to follow. The size check also keeps size() - 1 from wrapping round
// on an empty list.
void LevelController::ReshuffleTileViews() {
    if (_tiles.size() < 2) {
        return;
    }
    for (size_t i = _tiles.size() - 1; i >= 1; --i) {
        const auto j = static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(i) + 1));
        std::swap(_tiles[i]->TileDescription.CardDescriptionId,
                  _tiles[j]->TileDescription.CardDescriptionId);
    }
}

void LevelController::RevisualizeTileViews() {
    for (TileView* view : _tiles) {
        view->UpdateSprite();
    }
}

}  // namespace Core
