// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "visual/TileView.hpp"

namespace Visualization {

// The object template of a board tile, for the level controller's pool.
inline constexpr const char* TileViewTemplatePath = "Game/TileView";

// Builds a tile on `root`: the tile view with its pool handle, and the bone with the hit box
// and the front, side, shadow, face and hint renderers (see TileView.hpp). Sizes come from the
// tuning asset: the tile is TileWidthPixels x TileHeightPixels at PixelsInUnit, the side sits
// one border (TileBorgerPixels...) down and to the left. The shadow and the hint start hidden.
TileView& BuildTileView(Platform::GameObject& root);

// Registers BuildTileView as the template TileViewTemplatePath (again: replaces it).
void RegisterTileViewTemplate();

// The match effects: `count` small golden bursts under `parent`, inactive until used, in front
// of every tile.
std::vector<Platform::Render::ParticleSystem*> BuildMatchEffects(Platform::GameObject& parent,
                                                                 int count = 3);

}  // namespace Visualization
