// SPDX-License-Identifier: MIT
#include "ContactSheet.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/core/Json.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Draw.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/render/Text.hpp"
#include "platform/resources/Resources.hpp"

namespace fs = std::filesystem;
using namespace Platform::Render;

namespace {

// Draws the game's art on offscreen pages and saves each as a PNG. ContactSheets walks through the
// skins, two atlases and the backgrounds; a function for each kind of page loads its art, works
// out the page size and hands Sheet a lambda that paints. Sheet opens a display of that size, runs
// the lambda inside one frame, takes the screenshot and closes the display, so the size must be
// known before painting starts. A failed page makes the exit status 1 but does not stop the
// others.
constexpr const char* Font = "Fonts/NotoSans-Bold";
const Color Paper{0.93f, 0.91f, 0.86f, 1.0f};
const Color Ink{0.15f, 0.17f, 0.22f, 1.0f};

// Draws one sheet of the given pixel size and writes it as a PNG.
template <class Paint>
bool Sheet(const fs::path& file, int width, int height, Paint paint) {
    DisplayOptions options;
    options.width = width;
    options.height = height;
    options.headless = true;
    if (!Display::Open(options)) {
        std::cerr << "contact-sheet: no drawing surface\n";
        return false;
    }
    Display::BeginFrame(Paper);
    paint();
    Display::EndFrame();
    // The picture is taken after the frame has ended and before the display closes. Close runs
    // even if writing failed, so that the next sheet can open its own.
    const bool written = Display::Screenshot(file.string());
    Display::Close();
    if (written) {
        std::cout << file.string() << "\n";
    }
    return written;
}

// Every face of a skin on its tile, 7 faces per row, at a tile width in pixels.
bool TileSheet(const fs::path& out, const std::string& skin, int tileWidth) {
    const auto atlas = SpriteAtlas::Request(skin, false);
    const auto bytes = Platform::Resources::ReadBytes("Skins/" + skin + "Skin", ".json");
    // A file that cannot be read becomes a null value, which fails the object test below just as
    // JSON of the wrong shape does.
    const auto description = bytes ? Platform::Json::Parse(*bytes).value : nlohmann::json();
    if (!atlas || !description.is_object()) {
        std::cerr << "contact-sheet: skin " << skin << " cannot be read\n";
        return false;
    }
    const auto faces = description.value("faces", std::vector<std::string>{});
    const float w = static_cast<float>(tileWidth);
    const float h = w * 1.25f;
    // The gap is 5.4 px at tile width 36 and 14.4 at 96; very small tiles still get 4.
    const float gap = std::max(4.0f, w * 0.15f);
    const size_t columns = 7;
    // Rounds up: 42 faces fill 6 rows, and a 43rd would open a seventh.
    const size_t rows = (faces.size() + columns - 1) / columns;
    const float title = 28.0f;
    // At tile width 36 this is 5.4 + 7 * 41.4, cut to 295. Narrower pages are widened to 240
    // below.
    const int width = static_cast<int>(gap + static_cast<float>(columns) * (w + gap));
    const int height = static_cast<int>(title + gap + static_cast<float>(rows) * (h + gap));
    char name[64];
    std::snprintf(name, sizeof name, "tiles_%s_%d.png", skin.c_str(), tileWidth);
    return Sheet(out / name, std::max(width, 240), height, [&] {
        Text::DrawAt(skin + " " + std::to_string(tileWidth) + " px", {Font, 18}, gap, 4, Ink);
        const auto side = atlas->GetSprite(description.value("side", "side"));
        const auto tile = atlas->GetSprite(description.value("tile", "tile"));
        for (size_t i = 0; i < faces.size(); ++i) {
            const float x = gap + static_cast<float>(i % columns) * (w + gap);
            const float y = title + gap + static_cast<float>(i / columns) * (h + gap);
            // The side sticks out to the left and below by 5 px at tile width 96, and in
            // proportion at others (1.875 at 36). It is drawn first, then the tile, then the face,
            // so each covers the one before.
            const float offset = w / 96.0f * 5.0f;
            if (side) {
                Draw::SpriteRect(*side, {x - offset, y + offset, w, h});
            }
            if (tile) {
                Draw::SpriteRect(*tile, {x, y, w, h});
            }
            // A sprite the atlas lacks is left out of the picture without failing the sheet.
            if (const auto face = atlas->GetSprite(faces[i])) {
                Draw::SpriteRect(*face, {x, y, w, h});
            }
        }
    });
}

// Every frame of an atlas at its own size, with its name under it.
bool AtlasSheet(const fs::path& file, const std::string& path) {
    const auto atlas = SpriteAtlas::Load(path);
    if (!atlas) {
        std::cerr << "contact-sheet: atlas " << path << " cannot be read\n";
        return false;
    }
    const int width = 1200;
    // Lay the frames out in rows first, to know the height.
    struct Place {
        // Shares ownership, so the sprite lives until the page is painted.
        std::shared_ptr<Sprite> sprite;
        float x, y;
    };
    std::vector<Place> places;
    float x = 12, y = 40, rowHeight = 0;
    for (const auto& sprite : atlas->GetSprites()) {
        const float w = static_cast<float>(sprite->rect.w);
        // The 18 extra pixels hold the name under the frame.
        const float h = static_cast<float>(sprite->rect.h) + 18;
        // Starts a new row when the frame would cross the right margin at 1188: a frame 200 wide
        // at x = 1000 ends at 1200 and moves down.
        if (x + w > width - 12) {
            x = 12;
            y += rowHeight + 12;
            rowHeight = 0;
        }
        places.push_back({sprite, x, y});
        // A narrow frame still takes 90 px, which gives its name room.
        x += std::max(w, 90.0f) + 12;
        rowHeight = std::max(rowHeight, h);
    }
    const int height = static_cast<int>(y + rowHeight + 12);
    return Sheet(file, width, height, [&] {
        Text::DrawAt(path, {Font, 18}, 12, 8, Ink);
        for (const Place& place : places) {
            const RectInt& r = place.sprite->rect;
            const float w = static_cast<float>(r.w);
            const float h = static_cast<float>(r.h);
            // A plain patch behind the sprite makes its transparent parts and its extent visible.
            Draw::FillRect({place.x, place.y, w, h}, Color{0.55f, 0.6f, 0.66f, 1.0f});
            Draw::SpriteRect(*place.sprite, {place.x, place.y, w, h});
            Text::DrawAt(place.sprite->name, {Font, 10}, place.x, place.y + h + 2, Ink);
        }
    });
}

// The backgrounds, each shown as a phone screen would crop it.
bool BackgroundSheet(const fs::path& file) {
    const auto names = Platform::Resources::ListFolder("Backgrounds", ".png");
    std::vector<std::pair<std::string, std::shared_ptr<Sprite>>> backgrounds;
    for (const std::string& name : names) {
        // Previews is an atlas and has a sheet of its own.
        if (name == "Previews" || name.ends_with("_SD")) {
            continue;  // the low-memory copies show the same pictures
        }
        if (auto sprite = Sprite::Load("Backgrounds/" + name)) {
            backgrounds.emplace_back(name, std::move(sprite));
        }
    }
    const float w = 180, h = 320, gap = 12;
    // Each background takes 192 px: one alone would give 204, which is raised to 240.
    const int width = static_cast<int>(gap + static_cast<float>(backgrounds.size()) * (w + gap));
    return Sheet(file, std::max(width, 240), static_cast<int>(h + 70), [&] {
        Text::DrawAt("Backgrounds", {Font, 18}, gap, 8, Ink);
        for (size_t i = 0; i < backgrounds.size(); ++i) {
            const float x = gap + static_cast<float>(i) * (w + gap);
            Draw::SpriteRect(*backgrounds[i].second, {x, 40, w, h});
            Text::DrawAt(backgrounds[i].first, {Font, 12}, x, 44 + h, Ink);
        }
    });
}

}  // namespace

int ContactSheets(const std::string& outDirectory) {
    const fs::path out(outDirectory);
    std::error_code error;
    fs::create_directories(out, error);
    bool ok = true;
    for (const std::string& skinFile : Platform::Resources::ListFolder("Skins", ".json")) {
        // Turns "FarmSkin" into "Farm", the atlas name; TileSheet puts the ending back to find the
        // description.
        const std::string skin = skinFile.substr(0, skinFile.size() - std::string("Skin").size());
        for (const int width : {36, 96}) {
            // The call stands before &&, so an earlier failure does not skip this sheet.
            ok = TileSheet(out, skin, width) && ok;
        }
    }
    ok = AtlasSheet(out / "kit.png", "UI/Kit") && ok;
    ok = AtlasSheet(out / "background_previews.png", "Backgrounds/Previews") && ok;
    ok = BackgroundSheet(out / "backgrounds.png") && ok;
    return ok ? 0 : 1;
}
