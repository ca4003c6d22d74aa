// SPDX-License-Identifier: MIT
#include "visual/SpriteAtlasController.hpp"

#include "common/Constants.hpp"
#include "services/DeviceInfo.hpp"

namespace Tessaro {

using Platform::Render::SpriteAtlas;

// Resolves atlas tags to resources and hands the loaded atlas to whoever asked, listening to
// SpriteAtlas requests between OnEnable and OnDisable; with reduced art in use, the tag "Default"
// is first tried as "Default_SD".
std::string SpriteAtlasController::AtlasPath(const std::string& atlasTag) {
    return std::string(Constants::Resources::Atlases) + "/" + atlasTag +
           (MobileExtensions::DeviceInfo::UseReducedArt() ? "_SD" : "");
}

void SpriteAtlasController::RequestAtlas(const std::string& atlasTag,
                                         const SpriteAtlas::Callback& callback) {
    if (!callback) {
        return;
    }
    auto atlas = SpriteAtlas::Load(AtlasPath(atlasTag));
    if (atlas == nullptr && MobileExtensions::DeviceInfo::UseReducedArt()) {
        // The reduced atlas is missing or broken (logged): the full one still shows the tiles.
        atlas = SpriteAtlas::Load(std::string(Constants::Resources::Atlases) + "/" + atlasTag);
    }
    // Called with null too when nothing loaded, so that the requester, such as
    // SkinDescription::Parse, can report the failure.
    callback(std::move(atlas));
}

void SpriteAtlasController::OnEnable() {
    SpriteAtlas::Requested().Add(this, &SpriteAtlasController::RequestAtlas);
}

void SpriteAtlasController::OnDisable() {
    SpriteAtlas::Requested().Remove(this, &SpriteAtlasController::RequestAtlas);
}

}  // namespace Tessaro
