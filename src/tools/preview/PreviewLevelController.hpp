// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "play/LevelController.hpp"

namespace Core {

// The level controller of the preview bake: it builds the whole board of CurrentLevel at once
// on the calling thread, without a pool, animation or dimming, so that a picture can be taken
// in the same frame. The bake deals the faces into a copy of the layout, so the layout the
// caller (or the resource cache) holds keeps its authored lists.
class PreviewLevelController : public LevelController {
public:
    static constexpr const char* TypeName = "PreviewLevelController";

    // The object template every tile view is built from ("Game/TileView").
    void SetTileViewTemplate(std::string path) { _tileViewTemplate = std::move(path); }
    const std::string& TileViewTemplate() const { return _tileViewTemplate; }

    // Bakes a copy of CurrentLevel (which then points to the copy) and builds every layer,
    // fits the camera to the tiles and shows them; LevelTileBaker::Finished ends true.
    void CreateLevel() override;
    // A new view from the template (no pool); nullptr, logged, when it cannot be built.
    ::Visualization::TileView* CreateTile() override;
    // Hides the view and destroys its object.
    void Deactivate(::Visualization::TileView& tileView) override;
    // Blocked tiles are not dimmed in a preview.
    void UpdateFade() override {}

private:
    std::string _tileViewTemplate;
};

}  // namespace Core
