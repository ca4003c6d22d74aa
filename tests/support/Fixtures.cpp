// SPDX-License-Identifier: MIT
#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "board/CardsDatabase.hpp"
#include "board/LayoutFile.hpp"

namespace TestSupport {

std::string FixturePath(const std::string& relative) {
    return std::string(TS_TEST_FIXTURES_DIR) + "/" + relative;
}

std::string ReadText(const std::string& path) {
    // Binary mode keeps line endings as they are in the file, so the parser sees the exact bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Problems are recorded with EXPECT, which lets the function go on, so a layout read with
// complaints is still returned while the test fails. A null layout throws instead, after its
// problems have been reported, so callers never receive a null pointer.
std::shared_ptr<Data::Level::LevelLayout> LoadLayout(const std::string& name) {
    const std::string path = FixturePath("layouts/" + name + ".json");
    auto result = Data::Level::ReadLevelLayout(ReadText(path), path, Core::CardsDatabase::Count());
    EXPECT_TRUE(result.problems.empty()) << Data::Level::JoinProblems(result.problems);
    if (!result.layout) {
        throw std::runtime_error("fixture " + path + " was rejected");
    }
    return result.layout;
}

Data::Level::LevelLayout MakeLayout(int32_t width, int32_t height,
                                    const std::vector<std::vector<Staff::CoordsInt>>& layers,
                                    const std::vector<int32_t>& faces) {
    Data::Level::LevelLayout level;
    level.Init();
    level.Resize(width, height);
    // Runs on across layers and is not reset: with one tile on each of three layers, faces {3, 5}
    // give 3, then 5, then 0 for the tile past the end of the list.
    size_t next = 0;
    for (size_t l = 0; l < layers.size(); ++l) {
        level.AddLayer();
        Data::Level::Layer& layer = level[static_cast<int32_t>(l)];
        for (const Staff::CoordsInt& anchor : layers[l]) {
            layer.SetTile(anchor.x, anchor.y);
        }
        // Faces follow the order in which the layer reports its anchors from the grid, which need
        // not be the order they were listed in `layers`.
        for (const Staff::CoordsInt& anchor : layer.GetGridTileCoords()) {
            const int32_t face = next < faces.size() ? faces[next] : 0;
            ++next;
            layer._bakedTiles.push_back({anchor, face, static_cast<int32_t>(l)});
        }
    }
    level.RecalculateTileNumber();
    level.SetTotalTiles(level._actualTiles);
    // The allowed cards are counted from the baked tiles, so the two agree: faces 0, 3, 0 give {0,
    // 2} and {3, 1}, in order of first appearance.
    std::vector<Data::Level::AllowedCard> allowed;
    for (size_t l = 0; l < layers.size(); ++l) {
        for (const auto& tile : level[static_cast<int32_t>(l)].BakedTiles()) {
            auto found = std::find_if(allowed.begin(), allowed.end(), [&](const auto& card) {
                return card.CardDescriptionId == tile.CardDescriptionId;
            });
            if (found == allowed.end()) {
                allowed.push_back({tile.CardDescriptionId, 1});
            } else {
                ++found->Count;
            }
        }
    }
    level._allowedCards = allowed;
    return level;
}

}  // namespace TestSupport
