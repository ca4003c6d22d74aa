// SPDX-License-Identifier: MIT
#pragma once

// Helpers of the level save tests: the save file of the running scene on disk, carrying it into
// the next scene (every scene works in a fresh data directory), and plain snapshots of a board
// and its stash to compare a resumed level with the one that was left.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/storage/DataDirectory.hpp"
#include "play/LevelController.hpp"
#include "play/PlayScene.hpp"

namespace SaveTest {

using Visualization::TileView;

inline std::string SavePath() {
    return Platform::Storage::DataDirectory() + "/" + Core::LevelController::SaveFileName + ".json";
}

inline std::string ReadSave() {
    std::ifstream in(SavePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteSave(const std::string& text) {
    std::filesystem::create_directories(Platform::Storage::DataDirectory());
    std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
    out << text;
}

inline nlohmann::json SaveJson() {
    return nlohmann::json::parse(ReadSave());
}

// One tile as the tests compare it: layer, anchor, face.
using Tile = std::tuple<int32_t, int32_t, int32_t, int32_t>;

inline Tile TileOf(const TileView& view) {
    const auto& d = view.TileDescription;
    return {d.LayerIndex, d.Coords.x, d.Coords.y, d.CardDescriptionId};
}

// The tiles on the board, sorted (creation order differs after undos).
inline std::vector<Tile> BoardTiles(const Core::LevelController& level) {
    std::vector<Tile> tiles;
    for (const TileView* view : level.Tiles()) {
        tiles.push_back(TileOf(*view));
    }
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

struct StashEntry {
    Tile tile;
    int32_t delta = 0;
    friend bool operator==(const StashEntry&, const StashEntry&) = default;
};

inline std::vector<StashEntry> Stash(const Core::LevelController& level) {
    std::vector<StashEntry> stash;
    for (const TileView* view : level.UndoStack()) {
        stash.push_back({TileOf(*view), view->Delta()});
    }
    return stash;
}

inline void PrintTo(const StashEntry& entry, std::ostream* os) {
    const auto [l, x, y, f] = entry.tile;
    *os << "(" << l << ":" << x << "," << y << " face " << f << " delta " << entry.delta << ")";
}

// Removes the first free matching pair the hint would show; false when there is none.
inline bool PlayOnePair(PlayTest::Scene& s) {
    TileView* a = nullptr;
    TileView* b = nullptr;
    if (!s.level->FindPair(a, b)) {
        return false;
    }
    s.level->SelectTileView(*a);
    s.level->SelectTileView(*b);
    return true;
}

}  // namespace SaveTest
