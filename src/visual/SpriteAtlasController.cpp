#include "visual/SpriteAtlasController.hpp"

#include "common/Constants.hpp"
#include "services/DeviceInfo.hpp"

namespace Tessaro {

using Platform::Render::SpriteAtlas;

std::string SpriteAtlasController::AtlasPath(const std::string& atlasTag) {
    return std::string(Constants::Resources::Atlases) + "/" + atlasTag +
           (MobileExtensions::DeviceInfo::UseSd() ? "_SD" : "");
}

void SpriteAtlasController::RequestAtlas(const std::string& atlasTag,
                                         const SpriteAtlas::Callback& callback) {
    if (callback) {
        callback(SpriteAtlas::Load(AtlasPath(atlasTag)));
    }
}

void SpriteAtlasController::OnEnable() {
    SpriteAtlas::Requested().Add(this, &SpriteAtlasController::RequestAtlas);
}

void SpriteAtlasController::OnDisable() {
    SpriteAtlas::Requested().Remove(this, &SpriteAtlasController::RequestAtlas);
}

}  // namespace Tessaro
