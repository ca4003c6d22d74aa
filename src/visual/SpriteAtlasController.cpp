#include "visual/SpriteAtlasController.hpp"

#include "common/Constants.hpp"
#include "platform/device/Device.hpp"

namespace Tessaro {

using Platform::Render::SpriteAtlas;

bool SpriteAtlasController::UseSd() {
    const std::optional<int> memory = Platform::Device::MemoryClass();
    return memory.has_value() && *memory <= LowMemoryClass;
}

std::string SpriteAtlasController::AtlasPath(const std::string& atlasTag) {
    return std::string(Constants::Resources::Atlases) + "/" + atlasTag + (UseSd() ? "_SD" : "");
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
