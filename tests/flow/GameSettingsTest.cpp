#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "flow/GameSettings.hpp"
#include "platform/resources/Resources.hpp"

namespace {

using DefaultNamespace::Data::GameSettings;

std::string ContentSettings() {
    return *Platform::Resources::ReadBytes(GameSettings::Path, ".json");
}

TEST(GameSettingsTest, TheContentAssetParsesAndMatchesTheTileArt) {
    std::string error;
    const auto settings = GameSettings::Parse(ContentSettings(), error);
    ASSERT_NE(settings, nullptr) << error;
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
    missing.erase("LayerShowEase");
    std::string error;
    EXPECT_EQ(GameSettings::Parse(missing.dump(), error), nullptr);
    EXPECT_NE(error.find("\"LayerShowEase\" is missing"), std::string::npos) << error;
    EXPECT_EQ(GameSettings::Parse("{not json", error), nullptr);
}

}  // namespace
