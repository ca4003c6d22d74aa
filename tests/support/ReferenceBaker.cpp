// SPDX-License-Identifier: MIT
#include "support/ReferenceBaker.hpp"

#include <algorithm>
#include <functional>
#include <set>

#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"
#include "board/VisualLevelLayout.hpp"

namespace TestSupport {
namespace {

using Data::Level::TileDescription;
using Tiles = std::vector<TileDescription>;

// Bounds both the shuffles within one solving pass and the bake attempts. Both counters start at 0
// and are tested with > before they grow, so either loop can run 1002 times.
constexpr int32_t MaxDepth = 1000;

// Tiles have no identity of their own, so position, layer and face together stand for one. The
// face is compared by the address of its description, which is stricter than the EqualCard test
// used for matching.
bool Same(const TileDescription& a, const TileDescription& b) {
    return a.Coords.x == b.Coords.x && a.Coords.y == b.Coords.y &&
           &a.CardDescription() == &b.CardDescription() && a.LayerIndex == b.LayerIndex;
}

bool Contains(const Tiles& list, const TileDescription& tile) {
    for (const TileDescription& entry : list) {
        if (Same(entry, tile)) {
            return true;
        }
    }
    return false;
}

// Walk tiles in order, skipping entries equal to tile. A same-layer entry with |dy| <= 1 and
// |dx| <= 2 is a left neighbour when its x is smaller, else a right one; both seen: blocked.
// Any other entry of a higher layer with |dx| <= 1 and |dy| <= 1 covers it.
bool CheckTileForFree(const TileDescription& tile, const Tiles& tiles) {
    bool left = false;
    bool right = false;
    for (const TileDescription& entry : tiles) {
        if (Same(entry, tile)) {
            continue;
        }
        const int32_t dx = entry.Coords.x - tile.Coords.x;
        const int32_t dy = entry.Coords.y - tile.Coords.y;
        // Tiles span two cells each way, so anchors two columns apart touch. For a tile at (4, 2),
        // entries at (2, 3) and (6, 1) on its layer are a left and a right neighbour and block it
        // together.
        if (entry.LayerIndex == tile.LayerIndex && std::abs(dy) <= 1 && std::abs(dx) <= 2) {
            if (entry.Coords.x < tile.Coords.x) {
                left = true;
            } else {
                right = true;
            }
            if (left && right) {
                return false;
            }
            continue;
        }
        if (entry.LayerIndex > tile.LayerIndex && std::abs(dx) <= 1 && std::abs(dy) <= 1) {
            return false;
        }
    }
    return true;
}

void FindFreeTiles(const Tiles& tiles, Tiles& free) {
    for (const TileDescription& entry : tiles) {
        if (CheckTileForFree(entry, tiles)) {
            free.push_back(entry);
        }
    }
}

// Gathers every free tile that has a partner, grouped by matching face, so each two consecutive
// entries of `pairs` form a pair. Both output lists are cleared first; `free` stays filled for the
// caller, which looks at its size.
void FindPairs(const Tiles& tiles, Tiles& free, Tiles& pairs) {
    free.clear();
    FindFreeTiles(tiles, free);
    pairs.clear();
    for (const TileDescription& a : free) {
        if (Contains(pairs, a)) {
            continue;
        }
        int32_t count = 0;
        for (const TileDescription& b : free) {
            if (Contains(pairs, b)) {
                continue;
            }
            if (b.CardDescription().EqualCard(a.CardDescription())) {
                pairs.push_back(b);
                count = count + 1;
            }
        }
        // The inner loop also counts `a` itself, so a face without a partner gives 1 and is taken
        // out again. With three equal free tiles the first two stay and the third waits for a
        // later round.
        if (count % 2 == 1) {
            pairs.erase(pairs.end() - 1);
        }
    }
}

// A Fisher-Yates shuffle from the end, making n - 1 draws. Only coordinates and layer change
// places: each face keeps its place in the list, and the set of occupied positions stays the same.
void ShuffleTiles(Tiles& tiles) {
    const int32_t n = static_cast<int32_t>(tiles.size());
    for (int32_t i = n - 1; i >= 1; --i) {
        // The upper bound is exclusive, so j can equal i and leave the tile where it is. The draw
        // is made even then, which keeps the random stream in step.
        const int32_t j = Core::CustomRandom::Next(0, i + 1);
        const Staff::CoordsInt coords = tiles[static_cast<size_t>(i)].Coords;
        const int32_t layer = tiles[static_cast<size_t>(i)].LayerIndex;
        tiles[static_cast<size_t>(i)].Coords = tiles[static_cast<size_t>(j)].Coords;
        tiles[static_cast<size_t>(i)].LayerIndex = tiles[static_cast<size_t>(j)].LayerIndex;
        tiles[static_cast<size_t>(j)].Coords = coords;
        tiles[static_cast<size_t>(j)].LayerIndex = layer;
    }
}

// Replaces the baked tiles of every layer, keeping the order of `list` within each. That order is
// the removal order, which CanClearInListOrder follows.
void WriteBack(Data::Level::LevelLayout& level, const Tiles& list) {
    for (int32_t layer = 0; layer < level.LayersNumber(); ++layer) {
        Tiles entries;
        for (const TileDescription& entry : list) {
            if (entry.LayerIndex == layer) {
                entries.push_back(entry);
            }
        }
        level[layer]._bakedTiles = entries;
    }
}

// The anchors of a layer, derived cell by cell: walk up and left to the starts of the runs, take
// the parity, and append the anchor unless the list already holds it.
std::vector<Staff::CoordsInt> GridTileCoords(const Data::Level::Layer& layer) {
    std::vector<Staff::CoordsInt> result;
    if (layer._grid.empty()) {
        return result;
    }
    // Only x is checked against the row, so a row shorter than the first reads as unset beyond its
    // end. Callers must keep y within the grid.
    auto set = [&](int32_t x, int32_t y) {
        const auto& row = layer._grid[static_cast<size_t>(y)]._raw;
        return x >= 0 && static_cast<size_t>(x) < row.size() && row[static_cast<size_t>(x)] != 0;
    };
    const int32_t columns = static_cast<int32_t>(layer._grid[0]._raw.size());
    for (int32_t y = 0; y < static_cast<int32_t>(layer._grid.size()); ++y) {
        for (int32_t x = 0; x < columns; ++x) {
            if (!set(x, y)) {
                continue;
            }
            int32_t top = y;
            while (top > 0 && set(x, top - 1)) {
                top = top - 1;
            }
            int32_t left = x;
            while (left > 0 && set(left - 1, y)) {
                left = left - 1;
            }
            // Cells pair up from the start of each run. In a row run starting at 2, x = 5 gives 5
            // - (3 % 2) = 4; in a column run starting at 1, y = 4 gives 1 + (3 / 2) * 2 = 3. The
            // cells of one tile thus arrive at the same anchor.
            const Staff::CoordsInt anchor{x - ((x - left) % 2), top + ((y - top) / 2) * 2};
            bool listed = false;
            for (const Staff::CoordsInt& other : result) {
                if (other.x == anchor.x && other.y == anchor.y) {
                    listed = true;
                }
            }
            if (!listed) {
                // Anchors are listed in the order the row-by-row scan first meets them, and faces
                // are drawn in that order, so changing the scan changes the bake.
                result.push_back(anchor);
            }
        }
    }
    return result;
}

// The draw list of one attempt: for each allowed face in order, Count entries (face, 1); a draw
// takes a uniformly chosen entry, decreasing its count and removing it at zero.
class Generator {
public:
    explicit Generator(const std::vector<Data::Level::AllowedCard>& allowed) {
        for (const Data::Level::AllowedCard& entry : allowed) {
            const auto& card = Core::CardsDatabase::GetCardDescriptionById(entry.CardDescriptionId);
            for (int32_t i = 0; i < entry.Count; ++i) {
                _cards.push_back(Data::Level::AllowedCard{card.Id, 1});
            }
        }
    }

    // Needs at least one entry left, so the allowed counts must cover the anchors of all layers in
    // the attempt.
    const Data::Cards::CardDescription& GetNextCard() {
        const int32_t index = Core::CustomRandom::Next(0, static_cast<int32_t>(_cards.size()));
        Data::Level::AllowedCard& entry = _cards[static_cast<size_t>(index)];
        // The id is copied out first because erase invalidates `entry`. Erasing keeps the order of
        // the rest, on which the meaning of later draws depends.
        const int32_t id = entry.CardDescriptionId;
        if (entry.Count == 1) {
            _cards.erase(_cards.begin() + index);
        } else {
            entry.Count = entry.Count - 1;
        }
        return Core::CardsDatabase::GetCardDescriptionById(id);
    }

private:
    std::vector<Data::Level::AllowedCard> _cards;
};

void BakeLayerRandomly(Generator& generator, Data::Level::Layer& layer, int32_t index) {
    Tiles list;
    for (const Staff::CoordsInt& anchor : GridTileCoords(layer)) {
        const auto& face = generator.GetNextCard();
        list.push_back(TileDescription{anchor, face.Id, index});
    }
    layer._bakedTiles = list;
}

}  // namespace

// Removes all pairs that are free at the moment, round after round, and shuffles the remaining
// tiles when there are none. Taking a tile away never blocks another, so the pairs of one round
// can go one after the other.
bool ReferenceBaker::FixLevel(Data::Level::LevelLayout& level) {
    Tiles tiles;
    for (int32_t layer = 0; layer < level.LayersNumber(); ++layer) {
        for (const TileDescription& entry : level[layer]._bakedTiles) {
            tiles.push_back(entry);
        }
    }
    Tiles removed;
    Tiles free;
    Tiles pairs;
    while (!tiles.empty()) {
        FindPairs(tiles, free, pairs);
        if (pairs.empty()) {
            int32_t shuffles = 0;
            while (pairs.empty()) {
                ShuffleTiles(tiles);
                FindPairs(tiles, free, pairs);
                // This is tested after each shuffle, before its pairs are used, so the 1002nd
                // shuffle ends the pass whatever it found. A single free tile also ends it, since
                // it can have no partner.
                if (shuffles > MaxDepth || free.size() == 1) {
                    for (const TileDescription& entry : tiles) {
                        // The leftovers go behind the tiles already removed, so a failed pass
                        // still writes back every tile.
                        removed.push_back(entry);
                    }
                    WriteBack(level, removed);
                    return false;
                }
                shuffles = shuffles + 1;
            }
        }
        // `pairs` holds copies, so each tile is looked up again by value. Erasing one at a time
        // keeps the order of the others, which the next search and shuffle work from.
        for (const TileDescription& entry : pairs) {
            for (size_t i = 0; i < tiles.size(); ++i) {
                if (Same(tiles[i], entry)) {
                    tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            }
            removed.push_back(entry);
        }
    }
    WriteBack(level, removed);
    return true;
}

ReferenceBaker::Result ReferenceBaker::Bake(Data::Level::LevelLayout& level) {
    Result result;
    if (level.Daily()) {
        return result;
    }
    int32_t attempt = 0;
    while (true) {
        // Draws use up the list, so each attempt starts with a full one, shared by all layers. The
        // random stream is not restarted, which is why a new attempt can turn out differently.
        Generator generator(level.AllowedCards());
        for (int32_t layer = 0; layer < level.LayersNumber(); ++layer) {
            BakeLayerRandomly(generator, level[layer], layer);
        }
        const bool ok = FixLevel(level);
        result.attempts = attempt + 1;
        result.solved = ok;
        // Success or the 1002nd attempt ends the loop. After a failure the layout keeps the tiles
        // of the last attempt and `solved` is false.
        if (attempt > MaxDepth || ok) {
            break;
        }
        attempt = attempt + 1;
    }
    return result;
}

bool CanClearInListOrder(const Data::Level::LevelLayout& level) {
    // State: how many tiles of each layer's list are gone (each layer's removals are a prefix).
    // A depth-first search over the next pair, with the dead states remembered, decides exactly.
    Visualization::Level::VisualLevelLayout board(level);
    const int32_t layers = level.LayersNumber();
    // Entry l is the index of the next tile to go in layer l. Together the entries fix which tiles
    // are still on the board, so a position that failed once fails by whatever route it is
    // reached.
    std::vector<size_t> done(static_cast<size_t>(layers), 0);
    std::set<std::vector<size_t>> dead;
    size_t total = 0;
    for (int32_t l = 0; l < layers; ++l) {
        total += level[l].BakedTiles().size();
    }

    auto tileAt = [&](int32_t layer, size_t index) -> const TileDescription& {
        return level[layer].BakedTiles()[index];
    };
    // std::function gives the lambda a name it can call itself by. `done` and `board` are shared
    // by all depths, so each call must leave them as it found them.
    std::function<bool(size_t)> search = [&](size_t removed) -> bool {
        // An empty layout succeeds at once. An odd total can never be met in steps of two, so it
        // ends in false.
        if (removed == total) {
            return true;
        }
        if (dead.contains(done)) {
            return false;
        }
        // Candidates: the first two remaining tiles of every layer.
        std::vector<std::pair<int32_t, size_t>> candidates;
        for (int32_t l = 0; l < layers; ++l) {
            for (size_t k = 0; k < 2; ++k) {
                const size_t index = done[static_cast<size_t>(l)] + k;
                if (index < level[l].BakedTiles().size()) {
                    candidates.push_back({l, index});
                }
            }
        }
        for (size_t i = 0; i < candidates.size(); ++i) {
            for (size_t j = i + 1; j < candidates.size(); ++j) {
                const auto [la, ia] = candidates[i];
                const auto [lb, ib] = candidates[j];
                // Both must be the next ones of their layers once removed together.
                const bool sameLayer = la == lb;
                // With done = {1, 0}, tile 1 of layer 0 may go with tile 0 of layer 1, or with
                // tile 2 of its own layer. Tile 2 can't pair across layers, as that would skip
                // tile 1.
                if (!sameLayer &&
                    (ia != done[static_cast<size_t>(la)] || ib != done[static_cast<size_t>(lb)])) {
                    continue;
                }
                if (sameLayer && !(ia == done[static_cast<size_t>(la)] && ib == ia + 1)) {
                    continue;
                }
                const TileDescription& a = tileAt(la, ia);
                const TileDescription& b = tileAt(lb, ib);
                // Both tiles must be free while both are still on the board; one that is freed
                // only by the other's removal doesn't count.
                if (!a.CardDescription().EqualCard(b.CardDescription()) ||
                    !board.CheckTileViewForFree(a) || !board.CheckTileViewForFree(b)) {
                    continue;
                }
                board.ClearTileView(a);
                board.ClearTileView(b);
                done[static_cast<size_t>(la)] += 1;
                done[static_cast<size_t>(lb)] += 1;
                const bool cleared = search(removed + 2);
                // The step is undone on success too, before the result is passed up, so counts and
                // board stay in step at every depth.
                done[static_cast<size_t>(la)] -= 1;
                done[static_cast<size_t>(lb)] -= 1;
                board.RestoreTileView(a);
                board.RestoreTileView(b);
                if (cleared) {
                    return true;
                }
            }
        }
        // Reached only when every pair from this position has failed, so the position can be ruled
        // out for good.
        dead.insert(done);
        return false;
    };
    return search(0);
}

}  // namespace TestSupport
