// SPDX-License-Identifier: MIT
#include "board/LevelTileBaker.hpp"

#include <algorithm>
#include <cstdint>

#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"

namespace Core {

using Data::Level::TileDescription;

bool LevelTileBaker::Finished = false;
std::optional<CardGenerator> LevelTileBaker::_cardGenerator;
std::vector<Data::Level::AllowedCard> LevelTileBaker::_allowedCards;
std::vector<TileDescription> LevelTileBaker::_pairs;

namespace {

// The geometry of a board for the solving pass: for every tile position, how many present tiles
// wall it in on the left, on the right and cover it from above, and which positions each
// position weighs on. Removing a tile then updates only its neighbours, so a sweep finds the
// free tiles in time linear in the tiles left instead of testing every tile against every other.
//
// The answers are those of CheckTileForFree on a list: a side neighbour is a tile of the same
// layer with |dy| <= 1 and |dx| <= 2 (left when its x is smaller, else right); a cover is a tile
// of a higher layer with |dx| <= 1 and |dy| <= 1.
class Geometry {
public:
    enum Kind : uint8_t { Left, Right, Cover };

    // False when two tiles share a position (the list rule then differs; callers fall back).
    bool Build(const std::vector<TileDescription>& tiles) {
        const size_t n = tiles.size();
        _positions.resize(n);
        for (size_t i = 0; i < n; ++i) {
            _positions[i] = {tiles[i].Coords.x, tiles[i].Coords.y, tiles[i].LayerIndex};
        }
        _initialLeft.assign(n, 0);
        _initialRight.assign(n, 0);
        _initialCover.assign(n, 0);
        _dependentStart.assign(n + 1, 0);
        _dependents.clear();
        if (n == 0) {
            return true;
        }
        int32_t minX = _positions[0].x, maxX = minX, minY = _positions[0].y, maxY = minY;
        int32_t minL = _positions[0].layer, maxL = minL;
        for (const Position& p : _positions) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            minL = std::min(minL, p.layer);
            maxL = std::max(maxL, p.layer);
        }
        // A margin of two cells on every side keeps the neighbour windows inside the index.
        _originX = minX - 2;
        _originY = minY - 2;
        _originLayer = minL;
        _sizeX = maxX - minX + 5;
        _sizeY = maxY - minY + 5;
        _layers = maxL - minL + 1;
        _index.assign(static_cast<size_t>(_sizeX) * static_cast<size_t>(_sizeY) *
                          static_cast<size_t>(_layers),
                      -1);
        for (size_t i = 0; i < n; ++i) {
            int32_t& slot = _index[Slot(_positions[i].x, _positions[i].y, _positions[i].layer)];
            if (slot >= 0) {
                return false;
            }
            slot = static_cast<int32_t>(i);
        }

        // Count, per position, the neighbours that weigh on it, and collect for every position
        // the positions it weighs on (bucketed by the weighing position).
        std::vector<std::pair<int32_t, std::pair<int32_t, Kind>>> edges;
        edges.reserve(n * 8);
        for (size_t q = 0; q < n; ++q) {
            const Position& at = _positions[q];
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -2; dx <= 2; ++dx) {
                    const int32_t p = Find(at.x + dx, at.y + dy, at.layer);
                    if (p < 0 || p == static_cast<int32_t>(q)) {
                        continue;
                    }
                    const Kind kind = dx < 0 ? Left : Right;
                    ++(kind == Left ? _initialLeft : _initialRight)[q];
                    edges.push_back({p, {static_cast<int32_t>(q), kind}});
                }
            }
            for (int32_t layer = at.layer + 1; layer < _originLayer + _layers; ++layer) {
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t p = Find(at.x + dx, at.y + dy, layer);
                        if (p >= 0) {
                            ++_initialCover[q];
                            edges.push_back({p, {static_cast<int32_t>(q), Cover}});
                        }
                    }
                }
            }
        }
        for (const auto& edge : edges) {
            ++_dependentStart[static_cast<size_t>(edge.first) + 1];
        }
        for (size_t i = 0; i < n; ++i) {
            _dependentStart[i + 1] += _dependentStart[i];
        }
        _dependents.resize(edges.size());
        std::vector<int32_t> fill(_dependentStart.begin(), _dependentStart.end() - 1);
        for (const auto& edge : edges) {
            _dependents[static_cast<size_t>(fill[static_cast<size_t>(edge.first)]++)] = edge.second;
        }
        // Within each position's range: left, then right, then cover dependents.
        _rightStart.assign(n, 0);
        _coverStart.assign(n, 0);
        for (size_t p = 0; p < n; ++p) {
            const auto begin = _dependents.begin() + _dependentStart[p];
            const auto end = _dependents.begin() + _dependentStart[p + 1];
            std::stable_sort(begin, end,
                             [](const auto& a, const auto& b) { return a.second < b.second; });
            auto firstOf = [&](Kind kind) {
                return static_cast<int32_t>(
                    std::find_if(begin, end, [&](const auto& d) { return d.second >= kind; }) -
                    _dependents.begin());
            };
            _rightStart[p] = firstOf(Right);
            _coverStart[p] = firstOf(Cover);
        }
        return true;
    }

    bool SamePositions(const std::vector<TileDescription>& tiles) const {
        if (tiles.size() != _positions.size()) {
            return false;
        }
        for (size_t i = 0; i < tiles.size(); ++i) {
            const Position& p = _positions[i];
            if (p.x != tiles[i].Coords.x || p.y != tiles[i].Coords.y ||
                p.layer != tiles[i].LayerIndex) {
                return false;
            }
        }
        return true;
    }

    // Puts every position back on the board.
    void Reset() {
        _left = _initialLeft;
        _right = _initialRight;
        _cover = _initialCover;
        _present.assign(_positions.size(), 1);
    }

    bool IsFree(int32_t position) const {
        const auto p = static_cast<size_t>(position);
        return _cover[p] == 0 && !(_left[p] > 0 && _right[p] > 0);
    }

    // Takes a position off the board; appends to `freed` every position still on the board
    // that this makes free. A position turns free only when one of its counts drops to zero:
    // its last cover (and it is not walled in), or its last neighbour on one side (uncovered
    // and with a neighbour on the other side, which had walled it in).
    void Remove(int32_t position, std::vector<int32_t>& freed) {
        const auto p = static_cast<size_t>(position);
        _present[p] = 0;
        const int32_t rightStart = _rightStart[p];
        const int32_t coverStart = _coverStart[p];
        const int32_t end = _dependentStart[p + 1];
        for (int32_t i = _dependentStart[p]; i < rightStart; ++i) {
            const auto q = static_cast<size_t>(_dependents[static_cast<size_t>(i)].first);
            if (--_left[q] == 0 && _cover[q] == 0 && _right[q] > 0 && _present[q]) {
                freed.push_back(static_cast<int32_t>(q));
            }
        }
        for (int32_t i = rightStart; i < coverStart; ++i) {
            const auto q = static_cast<size_t>(_dependents[static_cast<size_t>(i)].first);
            if (--_right[q] == 0 && _cover[q] == 0 && _left[q] > 0 && _present[q]) {
                freed.push_back(static_cast<int32_t>(q));
            }
        }
        for (int32_t i = coverStart; i < end; ++i) {
            const auto q = static_cast<size_t>(_dependents[static_cast<size_t>(i)].first);
            if (--_cover[q] == 0 && !(_left[q] > 0 && _right[q] > 0) && _present[q]) {
                freed.push_back(static_cast<int32_t>(q));
            }
        }
    }

    Staff::CoordsInt Coords(int32_t position) const {
        const Position& p = _positions[static_cast<size_t>(position)];
        return {p.x, p.y};
    }
    int32_t LayerIndex(int32_t position) const {
        return _positions[static_cast<size_t>(position)].layer;
    }

private:
    struct Position {
        int32_t x, y, layer;
    };

    size_t Slot(int32_t x, int32_t y, int32_t layer) const {
        return (static_cast<size_t>(layer - _originLayer) * static_cast<size_t>(_sizeY) +
                static_cast<size_t>(y - _originY)) *
                   static_cast<size_t>(_sizeX) +
               static_cast<size_t>(x - _originX);
    }

    int32_t Find(int32_t x, int32_t y, int32_t layer) const {
        if (x < _originX || x >= _originX + _sizeX || y < _originY || y >= _originY + _sizeY ||
            layer < _originLayer || layer >= _originLayer + _layers) {
            return -1;
        }
        return _index[Slot(x, y, layer)];
    }

    std::vector<Position> _positions;
    int32_t _originX = 0, _originY = 0, _originLayer = 0, _sizeX = 0, _sizeY = 0, _layers = 0;
    std::vector<int32_t> _index;
    std::vector<int32_t> _dependentStart, _rightStart, _coverStart;
    std::vector<std::pair<int32_t, Kind>> _dependents;
    std::vector<int16_t> _initialLeft, _initialRight, _initialCover;
    std::vector<int16_t> _left, _right, _cover;
    std::vector<int32_t> _present;
};

// Whether face b accepts face a, by id, for the faces of the catalogue.
class Acceptance {
public:
    Acceptance() {
        const auto& cards = CardsDatabase::CardDescriptions();
        _count = static_cast<int32_t>(cards.size());
        _accepts.assign(static_cast<size_t>(_count) * static_cast<size_t>(_count), 0);
        for (const auto& card : cards) {
            for (int32_t other : card.EqualCards) {
                if (other >= 0 && other < _count) {
                    _accepts[static_cast<size_t>(card.Id) * static_cast<size_t>(_count) +
                             static_cast<size_t>(other)] = 1;
                }
            }
        }
        _equivalence = true;
        _class.assign(static_cast<size_t>(_count), -1);
        for (int32_t a = 0; a < _count && _equivalence; ++a) {
            if (!Accepts(a, a)) {
                _equivalence = false;
                break;
            }
            if (_class[static_cast<size_t>(a)] < 0) {
                _class[static_cast<size_t>(a)] = _classCount++;
            }
            for (int32_t b = 0; b < _count; ++b) {
                if (Accepts(a, b) != Accepts(b, a)) {
                    _equivalence = false;
                    break;
                }
                if (Accepts(a, b)) {
                    int32_t& cls = _class[static_cast<size_t>(b)];
                    if (cls >= 0 && cls != _class[static_cast<size_t>(a)]) {
                        _equivalence = false;  // not transitive
                        break;
                    }
                    cls = _class[static_cast<size_t>(a)];
                }
            }
        }
        // Within a class every face must accept every other one.
        for (int32_t a = 0; a < _count && _equivalence; ++a) {
            for (int32_t b = 0; b < _count; ++b) {
                if ((_class[static_cast<size_t>(a)] == _class[static_cast<size_t>(b)]) !=
                    Accepts(a, b)) {
                    _equivalence = false;
                    break;
                }
            }
        }
    }

    // When acceptance is an equivalence (every face accepts itself, acceptance is symmetric and
    // transitive), each face belongs to one class of faces that all pair with each other.
    bool IsEquivalence() const { return _equivalence; }
    int32_t ClassOf(int32_t face) const { return _class[static_cast<size_t>(face)]; }
    int32_t ClassCount() const { return _classCount; }

    bool Accepts(int32_t b, int32_t a) const {
        return _accepts[static_cast<size_t>(b) * static_cast<size_t>(_count) +
                        static_cast<size_t>(a)] != 0;
    }

    // Faces outside the catalogue fail here as a catalogue lookup would.
    void Check(int32_t id) const {
        if (id < 0 || id >= _count) {
            CardsDatabase::GetCardDescriptionById(id);
        }
    }

private:
    int32_t _count = 0;
    std::vector<uint8_t> _accepts;
    bool _equivalence = false;
    std::vector<int32_t> _class;
    int32_t _classCount = 0;
};

// The acceptance table of the catalogue, built once per catalogue.
const Acceptance& AcceptanceOfCatalogue() {
    thread_local const std::vector<Data::Cards::CardDescription>* built = nullptr;
    thread_local size_t builtSize = 0;
    thread_local Acceptance acceptance;
    const auto& cards = CardsDatabase::CardDescriptions();
    if (built != &cards || builtSize != cards.size()) {
        acceptance = Acceptance();
        built = &cards;
        builtSize = cards.size();
    }
    return acceptance;
}

// The anchors of a level layer's grid, remembered per layer index while its cells stay the same:
// every attempt and every new game on a level deals the same positions, and comparing the cells
// costs far less than deriving the anchors again.
const std::vector<Staff::CoordsInt>& AnchorsOf(const Data::Level::Layer& layer, int32_t index) {
    struct Entry {
        std::vector<std::vector<uint8_t>> rows;
        std::vector<Staff::CoordsInt> anchors;
    };
    thread_local std::vector<Entry> cache;
    if (cache.size() <= static_cast<size_t>(index)) {
        cache.resize(static_cast<size_t>(index) + 1);
    }
    Entry& entry = cache[static_cast<size_t>(index)];
    bool same = entry.rows.size() == layer._grid.size() && !entry.rows.empty();
    for (size_t y = 0; same && y < layer._grid.size(); ++y) {
        same = entry.rows[y] == layer._grid[y]._raw;
    }
    if (!same) {
        entry.rows.resize(layer._grid.size());
        for (size_t y = 0; y < layer._grid.size(); ++y) {
            entry.rows[y] = layer._grid[y]._raw;
        }
        entry.anchors = layer.GetGridTileCoords();
    }
    return entry.anchors;
}

// The working lists of one solving pass.
struct Scratch {
    std::vector<int32_t> position, entryAt, face, current, freePositions, free, pairs, freed,
        single, classOrder;
    // Flags are int32_t, not bytes: stores through a byte type may alias anything, which would
    // make the compiler reload every vector's data pointer in the sweep loops.
    std::vector<int32_t> classCount, classStart, paired, present;
};

// The geometry of the last solved board, reused while the positions stay the same (every
// attempt of a layout bake solves the same positions).
thread_local Geometry t_geometry;
thread_local bool t_geometryValid = false;

}  // namespace

void LevelTileBaker::Initialize() {
    _allowedCards.clear();
    _pairs.clear();
}

Platform::Tasks::Task LevelTileBaker::Bake(std::shared_ptr<Data::Level::LevelLayout> level) {
    Finished = false;
    return Platform::Tasks::Task::Create([level = std::move(level)] { BakeLayout(*level); });
}

Platform::Tasks::Task LevelTileBaker::StartBoardBake(
    Visualization::Level::VisualLevelLayout visualLevel, std::vector<TileDescription> tiles) {
    Finished = false;
    return Platform::Tasks::Task::Run(
        [visualLevel = std::move(visualLevel), tiles = std::move(tiles)]() mutable {
            BakeBoard(visualLevel, tiles);
        });
}

LevelTileBaker::Result LevelTileBaker::BakeLayout(Data::Level::LevelLayout& level) {
    Result result;
    if (level.Daily()) {
        return result;
    }
    for (int32_t attempt = 0;; ++attempt) {
        _cardGenerator.emplace(level.AllowedCards());
        for (int32_t layer = 0; layer < level.LayersNumber(); ++layer) {
            BakeLayerRandomly(level[layer], layer);
        }
        const bool ok = FixLevel(level);
        result.attempts = attempt + 1;
        result.solved = ok;
        if (attempt > MaxDepth || ok) {
            break;
        }
    }
    return result;
}

LevelTileBaker::Result LevelTileBaker::BakeBoard(
    Visualization::Level::VisualLevelLayout& visualLevel,
    const std::vector<TileDescription>& tiles) {
    _allowedCards.clear();
    FillAllowedCards(tiles);
    Result result;
    for (int32_t attempt = 0;;) {
        _cardGenerator.emplace(_allowedCards);
        for (int32_t layer = 0; layer < visualLevel.LayersNumber(); ++layer) {
            BakeLayerRandomly(visualLevel[layer], layer);
        }
        const bool ok = FixLevel(visualLevel);
        ++result.attempts;
        result.solved = ok;
        if (attempt > MaxDepth) {
            break;
        }
        ++attempt;
        if (ok) {
            break;
        }
    }
    return result;
}

void LevelTileBaker::BakeSync(Data::Level::LevelLayout& level) {
    _cardGenerator.emplace(level.AllowedCards());
    for (int32_t layer = 0; layer < level.LayersNumber(); ++layer) {
        BakeLayerRandomly(level[layer], layer);
    }
    FixLevel(level);
}

void LevelTileBaker::EditorBake(Data::Level::LevelLayout& level) {
    CustomRandom::Init();
    _allowedCards.clear();
    _pairs.clear();
    BakeSync(level);
}

void LevelTileBaker::FillAllowedCards(const std::vector<TileDescription>& tiles) {
    for (const TileDescription& tile : tiles) {
        ++_allowedCards[static_cast<size_t>(GetAllowedCardIndex(tile))].Count;
    }
}

int32_t LevelTileBaker::GetAllowedCardIndex(const TileDescription& tile) {
    for (size_t i = 0; i < _allowedCards.size(); ++i) {
        if (_allowedCards[i].CardDescriptionId == tile.CardDescriptionId) {
            return static_cast<int32_t>(i);
        }
    }
    _allowedCards.push_back(Data::Level::AllowedCard{tile.CardDescriptionId, 0});
    return static_cast<int32_t>(_allowedCards.size() - 1);
}

void LevelTileBaker::BakeLayerRandomly(Data::Level::Layer& layer, int32_t layerIndex) {
    // A level layer's list belongs to the layout alone, so it is refilled in place.
    const std::vector<Staff::CoordsInt>& anchors = AnchorsOf(layer, layerIndex);
    layer._bakedTiles.clear();
    layer._bakedTiles.reserve(anchors.size());
    for (const Staff::CoordsInt& anchor : anchors) {
        layer._bakedTiles.push_back(
            TileDescription{anchor, _cardGenerator->GetNextCard().Id, layerIndex});
    }
}

void LevelTileBaker::BakeLayerRandomly(Visualization::Level::VisualLayer& layer,
                                       int32_t layerIndex) {
    const std::vector<Staff::CoordsInt> anchors = layer.GetGridTileCoords();
    std::vector<TileDescription> tiles;
    tiles.reserve(anchors.size());
    for (const Staff::CoordsInt& anchor : anchors) {
        tiles.push_back(TileDescription{anchor, _cardGenerator->GetNextCard().Id, layerIndex});
    }
    layer.SetBakedTiles(std::move(tiles));
}

bool LevelTileBaker::FixLevel(Data::Level::LevelLayout& level) {
    thread_local std::vector<TileDescription> tiles, removed;
    tiles.clear();
    for (int32_t layer = 0; layer < level.LayersNumber(); ++layer) {
        const auto& baked = level[layer].BakedTiles();
        tiles.insert(tiles.end(), baked.begin(), baked.end());
    }
    const bool ok = Solve(tiles, removed);
    SetLevelLayoutBakedTiles(level, removed);
    return ok;
}

bool LevelTileBaker::FixLevel(Visualization::Level::VisualLevelLayout& visualLevel) {
    std::vector<TileDescription> tiles;
    for (int32_t layer = 0; layer < visualLevel.LayersNumber(); ++layer) {
        const auto& baked = visualLevel[layer].BakedTiles();
        tiles.insert(tiles.end(), baked.begin(), baked.end());
    }
    std::vector<TileDescription> removed;
    const bool ok = Solve(tiles, removed);
    SetVisualLevelLayoutBakedTiles(visualLevel, removed);
    return ok;
}

bool LevelTileBaker::Solve(const std::vector<TileDescription>& tiles,
                           std::vector<TileDescription>& removed) {
    removed.clear();
    removed.reserve(tiles.size());

    if (!t_geometryValid || !t_geometry.SamePositions(tiles)) {
        t_geometryValid = t_geometry.Build(tiles);
        if (!t_geometryValid) {
            // Two tiles on one position: only the plain list rule gives the right answers.
            std::vector<TileDescription> left = tiles;
            std::vector<TileDescription> free;
            while (!left.empty()) {
                FindPairs(left, free);
                if (_pairs.empty()) {
                    for (int32_t shuffles = 0; _pairs.empty(); ++shuffles) {
                        ShuffleTiles(left);
                        FindPairs(left, free);
                        if (shuffles > MaxDepth || free.size() == 1) {
                            removed.insert(removed.end(), left.begin(), left.end());
                            return false;
                        }
                    }
                }
                for (const TileDescription& pair : _pairs) {
                    auto found = std::find(left.begin(), left.end(), pair);
                    if (found != left.end()) {
                        left.erase(found);
                    }
                    removed.push_back(pair);
                }
            }
            return true;
        }
    }
    Geometry& geometry = t_geometry;
    geometry.Reset();
    const Acceptance& acceptance = AcceptanceOfCatalogue();

    // Entries of the pass, in list order: each keeps its face while re-deals move positions
    // among entries. Entries are never reordered, so the list order of the tiles left is
    // ascending entry order. The working lists live on between passes, so a bake allocates
    // nothing per sweep.
    thread_local Scratch scratch;
    const auto n = static_cast<int32_t>(tiles.size());
    auto& position = scratch.position;  // entry -> position
    auto& entryAt = scratch.entryAt;    // position -> entry
    auto& face = scratch.face;
    auto& present = scratch.present;
    auto& paired = scratch.paired;
    auto& free = scratch.free;
    auto& pairs = scratch.pairs;
    auto& freed = scratch.freed;
    auto& current = scratch.current;
    auto& freePositions = scratch.freePositions;
    auto& single = scratch.single;
    auto& classCount = scratch.classCount;
    auto& classStart = scratch.classStart;
    auto& classOrder = scratch.classOrder;
    const auto size = tiles.size();
    position.resize(size);
    entryAt.resize(size);
    face.resize(size);
    present.assign(size, 1);
    paired.assign(size, 0);
    pairs.clear();
    classOrder.clear();
    for (int32_t i = 0; i < n; ++i) {
        position[static_cast<size_t>(i)] = i;
        entryAt[static_cast<size_t>(i)] = i;
        face[static_cast<size_t>(i)] = tiles[static_cast<size_t>(i)].CardDescriptionId;
        acceptance.Check(face[static_cast<size_t>(i)]);
    }
    const bool byClass = acceptance.IsEquivalence();
    const auto classes = static_cast<size_t>(acceptance.ClassCount());
    classCount.assign(classes, 0);
    classStart.assign(classes, 0);
    int32_t left = n;

    auto describe = [&](int32_t entry) {
        const int32_t p = position[static_cast<size_t>(entry)];
        return TileDescription{geometry.Coords(p), face[static_cast<size_t>(entry)],
                               geometry.LayerIndex(p)};
    };
    auto classOf = [&](int32_t entry) {
        return static_cast<size_t>(acceptance.ClassOf(face[static_cast<size_t>(entry)]));
    };
    // The free tiles, in list order.
    auto collectFree = [&] {
        free.clear();
        for (int32_t entry = 0; entry < n; ++entry) {
            if (present[static_cast<size_t>(entry)] &&
                geometry.IsFree(position[static_cast<size_t>(entry)])) {
                free.push_back(entry);
            }
        }
    };
    // The pairs of one sweep over free tiles in list order: each free tile not yet paired
    // gathers the free tiles (itself included) whose faces accept it, trimmed to an even count.
    auto findPairs = [&](const std::vector<int32_t>& candidates) {
        pairs.clear();
        if (byClass) {
            // The first tile of a class gathers every tile of its class; the classes follow in
            // the order their first tiles come. Count per class, lay the classes out in that
            // order, then place each tile in its class's run; an odd class leaves its last tile
            // single.
            for (int32_t entry : candidates) {
                if (classCount[classOf(entry)]++ == 0) {
                    classOrder.push_back(static_cast<int32_t>(classOf(entry)));
                }
            }
            int32_t total = 0;
            for (int32_t cls : classOrder) {
                const int32_t even = classCount[static_cast<size_t>(cls)] & ~int32_t{1};
                classStart[static_cast<size_t>(cls)] = total;
                classCount[static_cast<size_t>(cls)] = even;  // now: places left in the run
                single[static_cast<size_t>(cls)] = -1;
                total += even;
            }
            pairs.resize(static_cast<size_t>(total));
            for (int32_t entry : candidates) {
                const size_t cls = classOf(entry);
                if (classCount[cls] > 0) {
                    --classCount[cls];
                    pairs[static_cast<size_t>(classStart[cls]++)] = entry;
                } else {
                    single[cls] = entry;
                }
            }
            for (int32_t cls : classOrder) {
                classCount[static_cast<size_t>(cls)] = 0;
            }
            classOrder.clear();
            return;
        }
        for (int32_t a : candidates) {
            if (paired[static_cast<size_t>(a)]) {
                continue;
            }
            int32_t count = 0;
            for (int32_t b : candidates) {
                if (!paired[static_cast<size_t>(b)] &&
                    acceptance.Accepts(face[static_cast<size_t>(b)],
                                       face[static_cast<size_t>(a)])) {
                    pairs.push_back(b);
                    paired[static_cast<size_t>(b)] = 1;
                    ++count;
                }
            }
            if (count % 2 != 0) {
                paired[static_cast<size_t>(pairs.back())] = 0;
                pairs.pop_back();
            }
        }
        for (int32_t entry : pairs) {
            paired[static_cast<size_t>(entry)] = 0;
        }
    };
    // All free tiles looked at afresh: at the start and after a re-deal.
    auto findAllPairs = [&] {
        collectFree();
        single.assign(classes, -1);
        findPairs(free);
    };
    // A re-deal: the entries left (`current`) swap positions, each keeping its face.
    auto shuffle = [&] {
        for (size_t i = current.size(); i-- > 1;) {
            const auto j = static_cast<size_t>(CustomRandom::Next(0, static_cast<int32_t>(i) + 1));
            const auto a = static_cast<size_t>(current[i]);
            const auto b = static_cast<size_t>(current[j]);
            std::swap(position[a], position[b]);
            entryAt[static_cast<size_t>(position[a])] = current[i];
            entryAt[static_cast<size_t>(position[b])] = current[j];
        }
    };

    findAllPairs();
    while (left > 0) {
        if (pairs.empty()) {
            // Stuck: re-deal until a free pair matches. A re-deal moves faces, not positions, so
            // the free positions stay those of now for the whole streak.
            current.clear();
            for (int32_t entry = 0; entry < n; ++entry) {
                if (present[static_cast<size_t>(entry)]) {
                    current.push_back(entry);
                }
            }
            collectFree();
            freePositions.clear();
            for (int32_t entry : free) {
                freePositions.push_back(position[static_cast<size_t>(entry)]);
            }
            for (int32_t shuffles = 0; pairs.empty(); ++shuffles) {
                shuffle();
                free.clear();
                for (int32_t p : freePositions) {
                    free.push_back(entryAt[static_cast<size_t>(p)]);
                }
                std::sort(free.begin(), free.end());
                single.assign(classes, -1);
                findPairs(free);
                if (shuffles > MaxDepth || free.size() == 1) {
                    for (int32_t entry : current) {
                        removed.push_back(describe(entry));
                    }
                    return false;
                }
            }
        }
        freed.clear();
        for (int32_t entry : pairs) {
            removed.push_back(describe(entry));
            present[static_cast<size_t>(entry)] = 0;
            geometry.Remove(position[static_cast<size_t>(entry)], freed);
        }
        left -= static_cast<int32_t>(pairs.size());
        if (!byClass) {
            collectFree();
            findPairs(free);
            continue;
        }
        // After a sweep every class has at most one free tile left, so the next sweep's pairs
        // come only from the classes of the tiles this sweep set free: those tiles with the
        // single free tile of their class, in list order.
        for (int32_t& p : freed) {
            p = entryAt[static_cast<size_t>(p)];
        }
        const size_t newlyFree = freed.size();
        for (size_t i = 0; i < newlyFree; ++i) {
            int32_t& waiting = single[classOf(freed[i])];
            if (waiting >= 0) {
                freed.push_back(waiting);
                waiting = -1;
            }
        }
        std::sort(freed.begin(), freed.end());
        findPairs(freed);
    }
    return true;
}

void LevelTileBaker::SetLevelLayoutBakedTiles(Data::Level::LevelLayout& level,
                                              const std::vector<TileDescription>& tiles) {
    // The layout's lists are its own: refill them in place, keeping their storage.
    for (int32_t layer = 0; layer < level.LayersNumber(); ++layer) {
        level[layer]._bakedTiles.clear();
    }
    for (const TileDescription& tile : tiles) {
        if (tile.LayerIndex >= 0 && tile.LayerIndex < level.LayersNumber()) {
            level[tile.LayerIndex]._bakedTiles.push_back(tile);
        }
    }
}

void LevelTileBaker::SetVisualLevelLayoutBakedTiles(
    Visualization::Level::VisualLevelLayout& visualLevel,
    const std::vector<TileDescription>& tiles) {
    for (int32_t layer = 0; layer < visualLevel.LayersNumber(); ++layer) {
        std::vector<TileDescription> list;
        for (const TileDescription& tile : tiles) {
            if (tile.LayerIndex == layer) {
                list.push_back(tile);
            }
        }
        visualLevel[layer].SetBakedTiles(std::move(list));
    }
}

void LevelTileBaker::FindPairs(const std::vector<TileDescription>& tiles,
                               std::vector<TileDescription>& free) {
    free.clear();
    FindFreeTiles(tiles, free);
    _pairs.clear();
    auto inPairs = [](const TileDescription& tile) {
        return std::find(_pairs.begin(), _pairs.end(), tile) != _pairs.end();
    };
    for (const TileDescription& a : free) {
        if (inPairs(a)) {
            continue;
        }
        int32_t count = 0;
        for (const TileDescription& b : free) {
            if (!inPairs(b) && b.CardDescription().EqualCard(a.CardDescription())) {
                _pairs.push_back(b);
                ++count;
            }
        }
        if (count % 2 != 0) {
            _pairs.pop_back();
        }
    }
}

void LevelTileBaker::FindFreeTiles(const std::vector<TileDescription>& tiles,
                                   std::vector<TileDescription>& free) {
    for (const TileDescription& tile : tiles) {
        if (CheckTileForFree(tile, tiles)) {
            free.push_back(tile);
        }
    }
}

bool LevelTileBaker::CheckTileForFree(const TileDescription& tile,
                                      const std::vector<TileDescription>& tiles) {
    bool left = false;
    bool right = false;
    for (const TileDescription& other : tiles) {
        if (other == tile) {
            continue;
        }
        const int32_t dx = other.Coords.x - tile.Coords.x;
        const int32_t dy = other.Coords.y - tile.Coords.y;
        if (other.LayerIndex == tile.LayerIndex && std::abs(dy) <= 1 && std::abs(dx) <= 2) {
            (dx < 0 ? left : right) = true;
            if (left && right) {
                return false;
            }
        } else if (other.LayerIndex > tile.LayerIndex && std::abs(dx) <= 1 && std::abs(dy) <= 1) {
            return false;
        }
    }
    return true;
}

void LevelTileBaker::ShuffleTiles(std::vector<TileDescription>& tiles) {
    for (size_t i = tiles.size(); i-- > 1;) {
        const auto j = static_cast<size_t>(CustomRandom::Next(0, static_cast<int32_t>(i) + 1));
        std::swap(tiles[i].Coords, tiles[j].Coords);
        std::swap(tiles[i].LayerIndex, tiles[j].LayerIndex);
    }
}

}  // namespace Core
