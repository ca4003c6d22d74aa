#include "play/LevelController.hpp"

namespace Core {

std::shared_ptr<Data::Level::LevelLayout> LevelController::CurrentLevel;

bool LevelController::IsLevelSaved() {
    return false;
}

int32_t LevelController::LayerNumber() const {
    return 1;
}
void LevelController::GenerateCurrentLevel() {}
void LevelController::GenerateLevel(std::shared_ptr<Data::Level::LevelLayout>) {}
void LevelController::NewGame() {}
void LevelController::RestartLevel() {}
void LevelController::CreateLevel() {}
void LevelController::CreateLayer(int32_t, const Data::Level::Layer&, Platform::Vector2, int32_t&) {
}
void LevelController::CreateVisualLayer(int32_t, const Visualization::Level::VisualLayer&,
                                        Platform::Vector2, int32_t&) {}
Visualization::TileView* LevelController::CreateTile() {
    return nullptr;
}
void LevelController::Deactivate(Visualization::TileView&) {}
void LevelController::ShowTileViews() {}
void LevelController::HideTileViews() {}
void LevelController::RestoreAndShowTileViews() {}
void LevelController::FitCamera(bool, bool, bool) {}
void LevelController::SetOriginFit() {}
void LevelController::FitCameraToOrigin(bool) {}
void LevelController::UpdateFade() {}
void LevelController::FindLimitCoords() {}
int32_t LevelController::GetDeltaForShowHidePreview(const Visualization::TileView&) const {
    return -1;
}
Platform::Routine LevelController::PlayLayerSounds(int32_t) {
    co_return;
}
void LevelController::SelectTileView(Visualization::TileView&) {}
void LevelController::UnselectSelectedTileView() {}
void LevelController::ShowBlockingTiles(Visualization::TileView&) {}
bool LevelController::CheckTileViewForFree(const Visualization::TileView&) const {
    return false;
}
bool LevelController::CompareTileViews(const Visualization::TileView&,
                                       const Visualization::TileView&) {
    return false;
}
void LevelController::RemovePair(Visualization::TileView&) {}
void LevelController::ClearTileView(Visualization::TileView&) {}
void LevelController::RestoreTileView(Visualization::TileView&) {}
void LevelController::Undo() {}
void LevelController::ClearUndoStack() {}
void LevelController::ShowShadowInStash() {}
void LevelController::HideShadowInStash() {}
bool LevelController::Hint() {
    return false;
}
bool LevelController::FindPair(Visualization::TileView*&, Visualization::TileView*&) {
    return false;
}
bool LevelController::CheckForPair() {
    return false;
}
bool LevelController::OnlyOneFree() const {
    return true;
}
void LevelController::UpdateFailedState() {}
Platform::Routine LevelController::FailedStateRoutione(bool) {
    co_return;
}
Platform::Routine LevelController::AutoReshuffleStateRoutine() {
    co_return;
}
void LevelController::Reshuffle() {}
void LevelController::GenerateVisualLevel(Visualization::Level::VisualLevelLayout) {}
void LevelController::CreateVisualLevel() {}
void LevelController::FixOnlyOneFree() {}
void LevelController::ReshuffleTileViews() {}
void LevelController::RevisualizeTileViews() {}
void LevelController::Save() {}
void LevelController::InitSingleton() {}
void LevelController::Reset() {}
void LevelController::OnApplicationPause(bool) {}

}  // namespace Core
