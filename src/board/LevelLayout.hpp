// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "board/CardDescription.hpp"
#include "board/CoordsInt.hpp"
#include "board/TileDescription.hpp"

namespace Data::Level {

// One row of a layer: one flag per cell, true where a tile covers the cell (a byte per cell, so
// the baker's scans stay cheap).
class Raw {
public:
    std::vector<uint8_t> _raw;

    void Init() { _raw.clear(); }
    void Clear() { _raw.clear(); }
    int32_t Count() const { return static_cast<int32_t>(_raw.size()); }
    // Appends empty cells at the end or removes cells from the end.
    void SetCount(int32_t count) { _raw.resize(static_cast<size_t>(count < 0 ? 0 : count), 0); }
    // std::out_of_range outside the row.
    bool operator[](int32_t index) const { return _raw.at(static_cast<size_t>(index)) != 0; }
    void Set(int32_t index, bool value) { _raw.at(static_cast<size_t>(index)) = value ? 1 : 0; }
    // False outside the row.
    bool IsSet(int32_t index) const {
        return index >= 0 && index < Count() && _raw[static_cast<size_t>(index)] != 0;
    }
};

// One layer of a level: its rows of cells (top row first) and its tiles with faces.
class Layer {
public:
    std::vector<Raw> _grid;
    std::vector<TileDescription> _bakedTiles;

    void Init() { _grid.clear(); }
    int32_t RowsNumber() const { return static_cast<int32_t>(_grid.size()); }
    // Row `index`; std::out_of_range outside the grid.
    Raw& operator[](int32_t index) { return _grid.at(static_cast<size_t>(index)); }
    const Raw& operator[](int32_t index) const { return _grid.at(static_cast<size_t>(index)); }
    // Cell (x, y) = cell x of row y; std::out_of_range outside the grid.
    bool Cell(int32_t x, int32_t y) const { return (*this)[y][x]; }
    void SetCell(int32_t x, int32_t y, bool value) { (*this)[y].Set(x, value); }
    // False outside the grid (rows may differ in length).
    bool IsSet(int32_t x, int32_t y) const {
        return y >= 0 && y < RowsNumber() && _grid[static_cast<size_t>(y)].IsSet(x);
    }

    const std::vector<TileDescription>& BakedTiles() const { return _bakedTiles; }
    void SetBakedTiles(std::vector<TileDescription> tiles) { _bakedTiles = std::move(tiles); }

    // Authoring operations.
    void Resize(int32_t width, int32_t height);
    void RemoveExcessTiles(int32_t width, int32_t height);
    void SetTile(int32_t column, int32_t row);
    void RemoveTile(int32_t column, int32_t row);
    void RemoveTile(Staff::CoordsInt coords) { RemoveTile(coords.x, coords.y); }
    // Placement test: true when a tile anchored at (column - 1, row - 1) fits, i.e. its four
    // cells exist and are empty.
    bool CheckTileForFree(int32_t column, int32_t row) const;
    void Clear();

    // The anchors of the layer's tiles, by row then column; columns scanned: the first row's.
    std::vector<Staff::CoordsInt> GetGridTileCoords() const;
    // Every element of allCoords other than coords lying exactly two cells away on both axes.
    static void GetBlockingCoords(Staff::CoordsInt coords,
                                  const std::vector<Staff::CoordsInt>& allCoords,
                                  std::vector<Staff::CoordsInt>& result);
    // True when allCoords holds another element and the tile at coords has an occupied cell
    // directly to its left and directly to its right.
    bool CheckCoordsForBlocking(Staff::CoordsInt coords,
                                const std::vector<Staff::CoordsInt>& allCoords) const;
};

// The authored level: board size, layers (index 0 = bottom), the faces it uses with their tile
// counts, the time limit and the daily-challenge flag. Loaded once from the content and shared;
// the game changes only the layers' baked tiles.
class LevelLayout {
public:
    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<Layer> _layers;
    int32_t _actualTiles = 0;
    int32_t _totalTiles = 0;
    bool _allowlAllCards = false;
    std::vector<AllowedCard> _allowedCards;
    float _timeLimit = 0.0f;
    bool _daily = false;

    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    int32_t LayersNumber() const { return static_cast<int32_t>(_layers.size()); }
    int32_t TotalTiles() const { return _totalTiles; }
    void SetTotalTiles(int32_t total) { _totalTiles = total; }
    int32_t RemainTiles() const { return _totalTiles - _actualTiles; }
    float TimeLimit() const { return _timeLimit; }
    bool Full() const { return _actualTiles == _totalTiles; }
    bool AllowAllCards() const { return _allowlAllCards; }
    void SetAllowAllCards(bool allow) { _allowlAllCards = allow; }
    std::vector<AllowedCard>& AllowedCards() { return _allowedCards; }
    const std::vector<AllowedCard>& AllowedCards() const { return _allowedCards; }
    bool Daily() const { return _daily; }
    void SetDaily(bool daily) { _daily = daily; }
    // Layer `index`; std::out_of_range outside.
    Layer& operator[](int32_t index) { return _layers.at(static_cast<size_t>(index)); }
    const Layer& operator[](int32_t index) const { return _layers.at(static_cast<size_t>(index)); }

    // Authoring operations.
    void Init();
    void Resize(int32_t width, int32_t height);
    void AddLayer();
    void RemoveLevel(int32_t index);
    void RecalculateTileNumber();
    void Clear();
    void AddAllowedCard(const Data::Cards::CardDescription& card, int32_t number);
    // std::logic_error unless exactly one entry has this face.
    void RemoveAllowedCard(const Data::Cards::CardDescription& card);
    int32_t GetAllowedCardIndex(const Data::Cards::CardDescription& card) const;
    bool CheckAllowedCard(const Data::Cards::CardDescription& card) const {
        return GetAllowedCardIndex(card) >= 0;
    }
    // std::out_of_range when the face has no entry.
    int32_t GetAllowedCardCount(const Data::Cards::CardDescription& card) const;
    void SetAllowedCardCount(const Data::Cards::CardDescription& card, int32_t number);
    // Rebuilds the allowed faces at random: TotalTiles / 2 times a uniformly drawn face of
    // `cards` gets two more tiles. An odd total logs "Total number wrong" and leaves the list
    // empty.
    void FillAllAllowedCards(const std::vector<Data::Cards::CardDescription>& cards);
    void SetTimeLimit(float seconds) { _timeLimit = seconds; }

    // Number of tiles in all layers, counted from the grids.
    int32_t CountGridTiles() const;
};

}  // namespace Data::Level
