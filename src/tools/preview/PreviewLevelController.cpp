// SPDX-License-Identifier: MIT
#include "tools/preview/PreviewLevelController.hpp"

#include <memory>

#include "board/LevelTileBaker.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Templates.hpp"
#include "visual/TileView.hpp"

namespace Core {

// Bakes a private copy of the current layout, makes the copy the current level and only then
// builds the board from it; without a current level nothing happens. Tile views are made from a
// template one at a time and destroyed when they are dropped, so no view is used twice.
void PreviewLevelController::CreateLevel() {
    if (!CurrentLevel) {
        return;
    }
    auto baked = std::make_shared<Data::Level::LevelLayout>(*CurrentLevel);
    LevelTileBaker::BakeSync(*baked);
    CurrentLevel = std::move(baked);
    BuildFromLayout(false);
}

::Visualization::TileView* PreviewLevelController::CreateTile() {
    Platform::GameObject* object = Platform::Templates::Instantiate(_tileViewTemplate);
    auto* view = object != nullptr ? object->GetComponent<::Visualization::TileView>() : nullptr;
    if (view == nullptr) {
        Platform::Log::Write(Platform::Log::Severity::Error,
                             "PreviewLevelController: the template \"" + _tileViewTemplate +
                                 "\" gives no tile view");
        // An object without a tile view is destroyed here, so a failed call leaves nothing behind
        // in the scene.
        if (object != nullptr) {
            Platform::Destroy(object);
        }
    }
    return view;
}

void PreviewLevelController::Deactivate(::Visualization::TileView& tileView) {
    // Hidden first, so that the tile is out of the picture even while its destruction is pending.
    tileView.GetGameObject().SetActive(false);
    Platform::Destroy(&tileView.GetGameObject());
}

}  // namespace Core
