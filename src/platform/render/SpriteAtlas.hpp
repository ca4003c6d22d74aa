// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.hpp"
#include "platform/render/Sprite.hpp"

// A sprite atlas: one PNG and a JSON list of the sprites cut from it, stored side by side
// under the content root ("Atlases/Default" -> Atlases/Default.png + Atlases/Default.json).
//
// The JSON document:
//
//   {
//     "texture": "Atlases/Default",      optional: resource path of the PNG (default: the
//                                        atlas's own path)
//     "pixelsPerUnit": 100,              optional, default 100, for every frame
//     "scale": 0.5,                      optional, default 1: the atlas's pixels per pixel of
//                                        the full-size art (a reduced atlas says 0.5)
//     "frames": {
//       "Tile": {"x": 0, "y": 0, "w": 64, "h": 80,     rect in texture pixels, origin top left
//                "pivotX": 0.5, "pivotY": 0.5,         optional, normalised from bottom left
//                "border": [8, 8, 8, 8],               optional nine-slice [left, top, right,
//                                                      bottom] in pixels
//                "pixelsPerUnit": 128}                 optional, overrides the atlas value
//     }
//   }
//
// A frame outside the texture, a non-positive size, negative borders or borders wider than
// the frame make the whole atlas malformed (logged, none loaded). Load may also run on a worker
// (it binds an atlas to its texture once, under a lock); everything else is main thread only.
namespace Platform::Render {

class SpriteAtlas {
public:
    using Callback = std::function<void(std::shared_ptr<SpriteAtlas>)>;

    // Loads (once; later calls share it) the atlas at the resource path; nullptr (logged)
    // when the JSON or the PNG is missing or malformed.
    static std::shared_ptr<SpriteAtlas> Load(std::string_view path);
    // The atlas for a tag: "Atlases/<tag>_SD" when useSd is true and that atlas exists, else
    // "Atlases/<tag>". nullptr when neither loads.
    static std::shared_ptr<SpriteAtlas> Request(std::string_view tag, bool useSd);
    // The resource path Request(tag, useSd) loads from.
    static std::string RequestPath(std::string_view tag, bool useSd);

    // The engine's notification that an atlas is wanted by tag: a handler (the game's atlas
    // controller) answers by calling the callback with an atlas or nullptr. RequestByTag raises
    // it, or, with no handler registered, answers with Request(tag, false) itself.
    static Event<const std::string&, const Callback&>& Requested();
    static void RequestByTag(const std::string& tag, const Callback& callback);

    // Parses the JSON text; the sprites get their texture when the atlas is bound to one.
    // nullptr with the reason in error.
    static std::shared_ptr<SpriteAtlas> Parse(std::string_view json, std::string& error);
    // Gives every sprite the texture; false (with the reason) when a frame lies outside it.
    bool Bind(std::shared_ptr<Texture> texture, std::string& error);

    const std::string& TexturePath() const { return _texturePath; }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    // The sprite of that name, or nullptr.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    // Every sprite, by name.
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return _sprites; }
    size_t SpriteCount() const { return _sprites.size(); }

private:
    std::string _texturePath;
    std::shared_ptr<Texture> _texture;
    std::vector<std::shared_ptr<Sprite>> _sprites;  // sorted by name
};

}  // namespace Platform::Render

template <>
struct Platform::Resources::Loader<Platform::Render::SpriteAtlas> {
    // Pixels are cached only while something shows them.
    static constexpr bool HeldWhileUsed = true;
    static constexpr std::string_view Extension = ".json";
    static std::shared_ptr<Platform::Render::SpriteAtlas> Load(std::string_view bytes,
                                                               std::string& error) {
        return Platform::Render::SpriteAtlas::Parse(bytes, error);
    }
    // What shows an atlas holds its sprites, not the atlas: the atlas stays cached while any
    // of its sprites is held elsewhere, so that loading it again hands out the same sprites.
    static bool InUse(const Platform::Render::SpriteAtlas& atlas) {
        for (const auto& sprite : atlas.GetSprites()) {
            if (sprite.use_count() > 1) {
                return true;
            }
        }
        return false;
    }
};
