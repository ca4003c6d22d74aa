// SPDX-License-Identifier: MIT
#include "visual/SkinDescription.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Json.hpp"

namespace Data::Skin {

using Platform::Render::Sprite;
using Platform::Render::SpriteAtlas;

// Turns the JSON text of a skin into sprites bound to one atlas, and looks faces up by id. Parse
// checks the text, gets the atlas by tag, binds the four single pictures and then the faces,
// stopping at the first problem with a null result and a reason in error. The order of the faces
// in the text becomes the index that GetSprite uses. This overload only passes the card's Id on to
// the other.
std::shared_ptr<Sprite> SkinDescription::GetSprite(
    const Data::Cards::CardDescription& cardDescription) const {
    return GetSprite(cardDescription.Id);
}

std::shared_ptr<Sprite> SkinDescription::GetSprite(int32_t id) const {
    // Ids count from zero: with 36 faces, 0 to 35 give a sprite, while -1 and 36 give nullptr.
    if (id < 0 || static_cast<size_t>(id) >= _sprites.size()) {
        return nullptr;
    }
    return _sprites[static_cast<size_t>(id)];
}

namespace {

constexpr std::string_view AtlasFolder = "Atlases/";

// The frame of the atlas named by the string field `key`, or none with the reason.
bool Frame(const nlohmann::json& json, const char* key, const SpriteAtlas& atlas,
           std::shared_ptr<Sprite>& sprite, std::string& error) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) {
        error = std::string("\"") + key + "\" is missing or not a text";
        return false;
    }
    sprite = atlas.GetSprite(found->get<std::string>());
    if (sprite == nullptr) {
        error = std::string("\"") + key + "\": the atlas has no frame \"" +
                found->get<std::string>() + "\"";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<SkinDescription> SkinDescription::Parse(std::string_view text, std::string& error) {
    const Platform::Json::Parsed parsed = Platform::Json::Parse(text);
    if (!parsed || !parsed.value.is_object()) {
        error = parsed ? "not a JSON object" : "malformed JSON: " + parsed.problem;
        return nullptr;
    }
    const nlohmann::json& json = parsed.value;
    const auto atlasField = json.find("atlas");
    if (atlasField == json.end() || !atlasField->is_string()) {
        error = "\"atlas\" is missing or not a text";
        return nullptr;
    }
    std::string tag = atlasField->get<std::string>();
    // "Atlases/Default" becomes "Default"; a name without the folder is used as it is.
    if (tag.starts_with(AtlasFolder)) {
        tag.erase(0, AtlasFolder.size());
    }
    std::shared_ptr<SpriteAtlas> atlas;
    // The lambda fills a local variable, so the request has to be answered before this call
    // returns. Without an answer, or with a null one, atlas stays null and the skin is refused.
    SpriteAtlas::RequestByTag(
        tag, [&atlas](std::shared_ptr<SpriteAtlas> loaded) { atlas = std::move(loaded); });
    if (atlas == nullptr) {
        error = "the atlas \"" + tag + "\" does not load";
        return nullptr;
    }

    auto skin = std::make_shared<SkinDescription>();
    skin->Atlas = atlas;
    if (const auto name = json.find("name"); name != json.end() && name->is_string()) {
        skin->Name = name->get<std::string>();
    }
    // The chain stops at the first failure, so error names that field and is not overwritten by a
    // later one.
    if (!Frame(json, "shadow", *atlas, skin->Shadow, error) ||
        !Frame(json, "hint", *atlas, skin->Hint, error) ||
        !Frame(json, "tile", *atlas, skin->Tile, error) ||
        !Frame(json, "side", *atlas, skin->Side, error)) {
        return nullptr;
    }
    const auto faces = json.find("faces");
    if (faces == json.end() || !faces->is_array() || faces->empty()) {
        error = "\"faces\" is missing or not a list of frame names";
        return nullptr;
    }
    for (const auto& face : *faces) {
        if (!face.is_string()) {
            error = "\"faces\" holds a value that is not a text";
            return nullptr;
        }
        auto sprite = atlas->GetSprite(face.get<std::string>());
        if (sprite == nullptr) {
            error = "\"faces\": the atlas has no frame \"" + face.get<std::string>() + "\"";
            return nullptr;
        }
        // The position in the list is the face's id. A bad entry fails the whole skin, since
        // leaving it out would shift the later faces to wrong ids.
        skin->_sprites.push_back(std::move(sprite));
    }
    return skin;
}

}  // namespace Data::Skin
