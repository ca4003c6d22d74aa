// SPDX-License-Identifier: MIT
#include "platform/render/SpriteAtlas.hpp"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/core/Json.hpp"
#include "platform/core/Log.hpp"

namespace Platform::Render {
namespace {

// Turns an atlas's JSON into sprites and gives them their shared texture. Parse checks the
// document and makes sprites that have a rect but no texture yet; Bind checks those rects against
// the real texture and hands it to them. Load runs both steps, with the binding under one lock, so
// callers get an atlas that is bound or nullptr. Request and RequestByTag turn a tag into a path
// for Load, unless a handler registered on the event answers instead. GetSprite relies on the name
// order in which Parse adds the sprites.
bool ReadInt(const nlohmann::json& frame, const char* key, int& out) {
    auto found = frame.find(key);
    if (found == frame.end() || !found->is_number_integer()) {
        return false;
    }
    const auto value = found->get<int64_t>();
    if (value < -1000000 || value > 1000000) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// A missing key counts as success and leaves out untouched, so the value the caller put there
// beforehand is the default. Only a value of another type fails.
bool ReadFloat(const nlohmann::json& object, const char* key, float& out) {
    auto found = object.find(key);
    if (found == object.end()) {
        return true;  // optional
    }
    if (!found->is_number()) {
        return false;
    }
    out = found->get<float>();
    return true;
}

}  // namespace

// Stops at the first problem and returns nullptr with the reason, so a half-filled atlas never
// gets out. Rects are checked here only for sign and size; whether they fit the texture is for
// Bind, since no texture is known yet.
std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view json, std::string& error) {
    Json::Parsed parsed = Json::Parse(json);
    if (!parsed || !parsed.value.is_object()) {
        error = parsed ? "not a JSON object" : "malformed JSON: " + parsed.problem;
        return nullptr;
    }
    const nlohmann::json& document = parsed.value;
    auto atlas = std::make_shared<SpriteAtlas>();
    if (auto texture = document.find("texture"); texture != document.end()) {
        if (!texture->is_string()) {
            error = "\"texture\" is not a string";
            return nullptr;
        }
        atlas->_texturePath = texture->get<std::string>();
    }
    float atlasPpu = 100.0f;
    // Written as a negated comparison so that NaN is refused as well as zero and negative values.
    if (!ReadFloat(document, "pixelsPerUnit", atlasPpu) || !(atlasPpu > 0.0f)) {
        error = "\"pixelsPerUnit\" is not a positive number";
        return nullptr;
    }
    float atlasScale = 1.0f;
    if (!ReadFloat(document, "scale", atlasScale) || !(atlasScale > 0.0f && atlasScale <= 1.0f)) {
        error = "\"scale\" is not a number above 0 and at most 1";
        return nullptr;
    }
    auto frames = document.find("frames");
    if (frames == document.end() || !frames->is_object()) {
        error = "\"frames\" is missing or not an object";
        return nullptr;
    }
    // nlohmann::json keeps object keys sorted, so the sprites are added in name order. GetSprite's
    // binary search needs that order; a source of frames in file order would need a sort here.
    for (auto it = frames->begin(); it != frames->end(); ++it) {
        const nlohmann::json& frame = it.value();
        const std::string where = "frame \"" + it.key() + "\": ";
        if (!frame.is_object()) {
            error = where + "not an object";
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = it.key();
        RectInt& rect = sprite->rect;
        // A missing key, a fraction and a value beyond a million either way all end here. The
        // limit keeps sums such as x + w within an int: at most 2,000,000.
        if (!ReadInt(frame, "x", rect.x) || !ReadInt(frame, "y", rect.y) ||
            !ReadInt(frame, "w", rect.w) || !ReadInt(frame, "h", rect.h)) {
            error = where + "x, y, w and h must be integers";
            return nullptr;
        }
        if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0) {
            error = where + "the rect must lie at non-negative x, y with a positive size";
            return nullptr;
        }
        // Set before the frame's own keys are read, so it stands unless the frame overrides it:
        // with 100 for the atlas and 128 in the frame the sprite gets 128.
        sprite->pixelsPerUnit = atlasPpu;
        sprite->scale = atlasScale;
        if (!ReadFloat(frame, "pivotX", sprite->pivot.x) ||
            !ReadFloat(frame, "pivotY", sprite->pivot.y) ||
            !ReadFloat(frame, "pixelsPerUnit", sprite->pixelsPerUnit) ||
            !(sprite->pixelsPerUnit > 0.0f)) {
            error = where + "pivotX, pivotY and pixelsPerUnit must be numbers (ppu > 0)";
            return nullptr;
        }
        if (auto border = frame.find("border"); border != frame.end()) {
            int values[4] = {};
            if (!border->is_array() || border->size() != 4) {
                error = where + "\"border\" must be [left, top, right, bottom]";
                return nullptr;
            }
            for (size_t i = 0; i < 4; ++i) {
                const auto& v = (*border)[i];
                if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000000) {
                    error = where + "borders must be non-negative integers";
                    return nullptr;
                }
                values[i] = static_cast<int>(v.get<int64_t>());
            }
            sprite->border = {values[0], values[1], values[2], values[3]};
            // Opposite borders may meet but not overlap: in a frame 64 wide, left 32 and right 32
            // pass, while 32 and 33 add up to 65 and fail.
            if (values[0] + values[2] > rect.w || values[1] + values[3] > rect.h) {
                error = where + "the borders are wider than the frame";
                return nullptr;
            }
        }
        atlas->_sprites.push_back(std::move(sprite));
    }
    return atlas;
}

// All or nothing: the first loop only checks and the second only assigns, so a frame that does not
// fit leaves the sprites and the atlas as they were.
bool SpriteAtlas::Bind(std::shared_ptr<Texture> texture, std::string& error) {
    if (!texture) {
        error = "no texture";
        return false;
    }
    for (const auto& sprite : _sprites) {
        const RectInt& r = sprite->rect;
        // A frame may end exactly at the edge: x 192 with w 64 fits a texture 256 wide, x 193 does
        // not.
        if (r.x + r.w > texture->Width() || r.y + r.h > texture->Height()) {
            error = "frame \"" + sprite->name + "\" lies outside the " +
                    std::to_string(texture->Width()) + " x " + std::to_string(texture->Height()) +
                    " texture";
            return false;
        }
    }
    for (const auto& sprite : _sprites) {
        sprite->texture = texture;
    }
    // Set last, so an atlas with a texture has all its sprites bound. Load takes this as the sign
    // that nothing is left to do.
    _texture = std::move(texture);
    return true;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
    auto atlas = Resources::Load<SpriteAtlas>(path);
    if (!atlas) {
        return atlas;
    }
    // A worker may load an atlas (the splash's logo) while the main thread loads the same one:
    // the cache hands both the same atlas, which one of them binds to its texture while the
    // other waits, so that no sprite already drawn changes its texture.
    static std::mutex binding;
    // Held until the function returns, so it also covers loading the texture. A second caller
    // waits here and then finds the atlas bound.
    std::lock_guard lock(binding);
    if (atlas->_texture) {
        return atlas;
    }
    // Parse does not know the path it reads for, so the default texture path is filled in here.
    if (atlas->_texturePath.empty()) {
        atlas->_texturePath = std::string(path);
    }
    std::string error;
    auto texture = Resources::Load<Texture>(atlas->_texturePath);
    if (!texture) {
        error = "its texture \"" + atlas->_texturePath + "\" did not load";
    }
    // The null test comes first, so Bind does not replace the message above with its own "no
    // texture".
    if (!texture || !atlas->Bind(std::move(texture), error)) {
        Resources::Release<SpriteAtlas>(path);
        Resources::Detail::LogProblem(path, ".json", error);
        return nullptr;
    }
    return atlas;
}

// Looks only for the reduced atlas's JSON and loads nothing: tag "Default" gives
// "Atlases/Default_SD" when that JSON exists and useSd is true, otherwise "Atlases/Default".
std::string SpriteAtlas::RequestPath(std::string_view tag, bool useSd) {
    const std::string full = "Atlases/" + std::string(tag);
    if (useSd) {
        const std::string reduced = full + "_SD";
        if (Resources::Exists(reduced, ".json")) {
            return reduced;
        }
    }
    return full;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Request(std::string_view tag, bool useSd) {
    return Load(RequestPath(tag, useSd));
}

// The event is made at the first call, so handlers can be registered during static initialisation
// in any order.
Event<const std::string&, const SpriteAtlas::Callback&>& SpriteAtlas::Requested() {
    static Event<const std::string&, const Callback&> event;
    return event;
}

void SpriteAtlas::RequestByTag(const std::string& tag, const Callback& callback) {
    if (!callback) {
        return;
    }
    // Without a handler the callback runs before this function returns, and it gets nullptr when
    // the atlas does not load.
    if (Requested().Empty()) {
        callback(Request(tag, false));
        return;
    }
    Requested().Raise(tag, callback);
}

// Finds the first name not less than the one asked for, then compares it, because for an unknown
// name the search stops at its next neighbour or at the end.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto found = std::lower_bound(_sprites.begin(), _sprites.end(), name,
                                  [](const std::shared_ptr<Sprite>& sprite, std::string_view key) {
                                      return sprite->name < key;
                                  });
    if (found != _sprites.end() && (*found)->name == name) {
        return *found;
    }
    return nullptr;
}

}  // namespace Platform::Render
