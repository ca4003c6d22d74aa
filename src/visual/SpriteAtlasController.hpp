// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "common/SingletonComponent.hpp"
#include "platform/render/SpriteAtlas.hpp"

namespace Tessaro {

// Answers the engine's requests for sprite atlases by tag: "Atlases/<tag>", or "Atlases/<tag>_SD"
// where the reduced art suits: on low-end devices and in windows small enough to show it at
// its own size (MobileExtensions::DeviceInfo::UseReducedArt). Registered
// while enabled; start-up touches the instance once so that it exists from the first scene on.
class SpriteAtlasController : public SingletonComponent<SpriteAtlasController> {
public:
    static constexpr const char* TypeName = "SpriteAtlasController";

    // The engine's request handler.
    void RequestAtlas(const std::string& atlasTag,
                      const Platform::Render::SpriteAtlas::Callback& callback);
    // The resource the handler loads for a tag on this device.
    static std::string AtlasPath(const std::string& atlasTag);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tessaro
