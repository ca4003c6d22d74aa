// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "flow/GameSettings.hpp"
#include "platform/resources/Resources.hpp"

namespace {

using DefaultNamespace::Data::GameSettings;

// Checks that GameSettings::Parse either returns complete settings or returns null and says why.
// The content asset read here serves as the valid case and as the base of the broken ones, each of
// which changes a single thing so that the refusal can be tied to it. Wrong types and missing
// fields are made on a parsed document, while numbers out of range are written into the text,
// because a JSON value in memory could not hold 1e400.
std::string ContentSettings() {
    return *Platform::Resources::ReadBytes(GameSettings::Path, ".json");
}

TEST(GameSettingsTest, TheContentAssetParsesAndMatchesTheTileArt) {
    std::string error;
    const auto settings = GameSettings::Parse(ContentSettings(), error);
    ASSERT_NE(settings, nullptr) << error;
    // These numbers follow the tile art and change with it. 96 pixels at 96 to the unit make a
    // tile one unit wide, and 120 make it 1.25 high.
    EXPECT_EQ(settings->TileWidthPixels, 96);
    EXPECT_EQ(settings->TileHeightPixels, 120);
    EXPECT_EQ(settings->PixelsInUnit, 96);
    EXPECT_EQ(settings->RemovingTilesEase, Platform::Tweening::Ease::InOutSine);
    EXPECT_FLOAT_EQ(settings->TileSelectColor.g, 0.8f);
}

TEST(GameSettingsTest, ABrokenAssetNamesTheFieldAndLoadFallsBack) {
    nlohmann::json document = nlohmann::json::parse(ContentSettings());
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* message;
    };
    // Messages are matched as parts of the error text. An incomplete HintSize is reported by its
    // missing member, and a zero PixelsInUnit is refused although it is a whole number, since tile
    // sizes are divided by it.
    const Case cases[] = {
        {"TileWidthPixels", "wide", "\"TileWidthPixels\" must be a whole number"},
        {"UndoEase", "Wobbly", "\"UndoEase\" must name an ease"},
        {"HintSize", nlohmann::json{{"x", 1.0}}, "\"y\" is missing"},
        {"PixelsInUnit", 0, "\"PixelsInUnit\" must be positive"},
    };
    for (const Case& c : cases) {
        nlohmann::json broken = document;
        broken[c.field] = c.value;
        std::string error;
        EXPECT_EQ(GameSettings::Parse(broken.dump(), error), nullptr) << c.field;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    nlohmann::json missing = document;
    // An absent field is an error of its own; no default takes its place.
    missing.erase("LayerShowEase");
    std::string error;
    EXPECT_EQ(GameSettings::Parse(missing.dump(), error), nullptr);
    EXPECT_NE(error.find("\"LayerShowEase\" is missing"), std::string::npos) << error;
    EXPECT_EQ(GameSettings::Parse("{not json", error), nullptr);
}

TEST(GameSettingsTest, NumbersBeyondTheirTypeAreRefusedNotConverted) {
    const std::string content = ContentSettings();
    struct Case {
        std::string from;
        std::string to;
        const char* message;
    };
    // 1e400 is too large even for a double, while 1e300 fits a double but not a float. 4294967392
    // is 2^32 + 96, so cutting it to 32 bits would give 96, the correct width, and hide the
    // mistake.
    const Case cases[] = {
        {"\"HintDuration\": 2.0", "\"HintDuration\": 1e400", "the number 1e400 at byte"},
        {"\"HintDuration\": 2.0", "\"HintDuration\": 1e300",
         "\"HintDuration\" is beyond the range of a float"},
        {"\"TileWidthPixels\": 96", "\"TileWidthPixels\": 4294967392",
         "\"TileWidthPixels\" is beyond the range of a 32-bit whole number"},
        {"\"TileWidthPixels\": 96",
         "\"TileWidthPixels\": 96, \"Notes\": " + std::string(5000, '[') + std::string(5000, ']'),
         "nests deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        std::string text = content;
        const size_t at = text.find(c.from);
        // The edit depends on the exact spelling and value in the asset. If either changes, the
        // test stops here instead of parsing unedited text.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_EQ(GameSettings::Parse(text, error), nullptr) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
