// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/CardDescription.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/resources/Resources.hpp"

namespace Data::Skin {

// One tileset's pictures: a face per tile face Id, the tile's front and side, its drop shadow
// and the hint overlay. Stored as "Skins/<Tileset>Skin" (JSON) naming frames of one atlas:
//
//   {"name": "Default", "atlas": "Atlases/Default", "faces": ["face_00", ...],
//    "tile": "tile", "side": "side", "shadow": "shadow", "hint": "hint"}
//
// The atlas is requested by its tag (the name after "Atlases/"), so the atlas controller can
// serve the reduced-resolution copy on a low-memory device.
struct SkinDescription {
    std::string Name;
    std::shared_ptr<Platform::Render::Sprite> Shadow;
    std::shared_ptr<Platform::Render::Sprite> Hint;
    std::shared_ptr<Platform::Render::Sprite> Tile;
    std::shared_ptr<Platform::Render::Sprite> Side;
    // The atlas the sprites come from (kept alive with the skin).
    std::shared_ptr<Platform::Render::SpriteAtlas> Atlas;

    // The face of the card; nullptr for an Id the skin has no face for.
    std::shared_ptr<Platform::Render::Sprite> GetSprite(
        const Data::Cards::CardDescription& cardDescription) const;
    std::shared_ptr<Platform::Render::Sprite> GetSprite(int32_t id) const;
    size_t FaceCount() const { return _sprites.size(); }

    // Parses the JSON and binds its frames; none and the reason when a field is missing, the
    // atlas does not load or a named frame is not in it.
    static std::shared_ptr<SkinDescription> Parse(std::string_view json, std::string& error);

    std::vector<std::shared_ptr<Platform::Render::Sprite>> _sprites;
};

}  // namespace Data::Skin

template <>
struct Platform::Resources::Loader<Data::Skin::SkinDescription> {
    static constexpr std::string_view Extension = ".json";
    static std::shared_ptr<Data::Skin::SkinDescription> Load(std::string_view bytes,
                                                             std::string& error) {
        return Data::Skin::SkinDescription::Parse(bytes, error);
    }
};
