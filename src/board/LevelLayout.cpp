// SPDX-License-Identifier: MIT
#include "board/LevelLayout.hpp"

#include <cstdlib>
#include <stdexcept>

#include "board/Anchors.hpp"
#include "board/CardsDatabase.hpp"
#include "common/TsDebug.hpp"
#include "platform/core/Random.hpp"

namespace Data::Level {

// Edits a board made of layers of cells, where a tile is a 2 x 2 block of set cells, and keeps the
// list of allowed faces with their counts. Tile positions are not stored: GetGridTileCoords
// derives them from the cells each time, and resizing, counting and the blocking test build on
// that. Resize and RemoveLevel refresh _actualTiles through RecalculateTileNumber; after setting
// or clearing cells directly, a caller does so itself. _totalTiles is only read here, as the
// number of tiles the allowed faces must fill.
const Data::Cards::CardDescription& TileDescription::CardDescription() const {
    return Core::CardsDatabase::GetCardDescriptionById(CardDescriptionId);
}

const Data::Cards::CardDescription& AllowedCard::CardDescription() const {
    return Core::CardsDatabase::GetCardDescriptionById(CardDescriptionId);
}

// ---- Layer ----

void Layer::Resize(int32_t width, int32_t height) {
    // Must run while the grid still has its old size. Cutting first would leave half of a tile on
    // the new edge, and those cells would no longer form a 2 x 2 block.
    RemoveExcessTiles(width, height);
    // A negative height counts as 0; cast directly to size_t it would become a huge row count.
    const size_t rows = static_cast<size_t>(height < 0 ? 0 : height);
    if (_grid.size() > rows) {
        _grid.resize(rows);
    }
    while (_grid.size() < rows) {
        Raw row;
        row.Init();
        _grid.push_back(std::move(row));
    }
    for (Raw& row : _grid) {
        row.SetCount(width);
    }
}

void Layer::RemoveExcessTiles(int32_t width, int32_t height) {
    // The coordinates are a separate list, so clearing cells inside the loop does not disturb the
    // iteration.
    for (const Staff::CoordsInt& anchor : GetGridTileCoords()) {
        // A tile also needs the next column and row, so the last anchor that fits is width - 2.
        // For width 8 a tile at x = 6 covers 6 and 7 and stays, while one at x = 7 is removed.
        if (anchor.x >= width - 1 || anchor.y >= height - 1) {
            RemoveTile(anchor);
        }
    }
}

// (column, row) is the cell with the lowest x and y of the block. Nothing here tests whether the
// cells are already taken.
void Layer::SetTile(int32_t column, int32_t row) {
    SetCell(column, row, true);
    SetCell(column + 1, row, true);
    SetCell(column, row + 1, true);
    SetCell(column + 1, row + 1, true);
}

void Layer::RemoveTile(int32_t column, int32_t row) {
    SetCell(column, row, false);
    SetCell(column + 1, row, false);
    SetCell(column, row + 1, false);
    SetCell(column + 1, row + 1, false);
}

// Here (column, row) is the cell with the highest x and y of the block, unlike in SetTile. For (4,
// 3) it tests (3, 2), (3, 3), (4, 2) and (4, 3), the cells that SetTile(3, 2) would fill.
bool Layer::CheckTileForFree(int32_t column, int32_t row) const {
    // Cells outside the grid cannot take a tile.
    auto empty = [this](int32_t x, int32_t y) {
        return y >= 0 && y < RowsNumber() && x >= 0 && x < _grid[static_cast<size_t>(y)].Count() &&
               !_grid[static_cast<size_t>(y)][x];
    };
    return empty(column - 1, row - 1) && empty(column - 1, row) && empty(column, row - 1) &&
           empty(column, row);
}

// Unsets the cells but keeps the number of rows and their lengths.
void Layer::Clear() {
    for (Raw& row : _grid) {
        for (int32_t x = 0; x < row.Count(); ++x) {
            row.Set(x, false);
        }
    }
}

std::vector<Staff::CoordsInt> Layer::GetGridTileCoords() const {
    // front() below is undefined on an empty vector, so a grid without rows returns early.
    if (_grid.empty()) {
        return {};
    }
    // The first row's length is passed as the width. The lambda hands out views of the stored
    // rows, not copies.
    return DeriveAnchors(RowsNumber(), _grid.front().Count(), [this](int32_t y) {
        return std::span<const uint8_t>(_grid[static_cast<size_t>(y)]._raw);
    });
}

// Keeps the tiles exactly two cells away on both axes. For (4, 4) these are (2, 2), (6, 2), (2, 6)
// and (6, 6); (6, 4) is not among them. `result` is emptied first, so it must not be the same
// vector as allCoords.
void Layer::GetBlockingCoords(Staff::CoordsInt coords,
                              const std::vector<Staff::CoordsInt>& allCoords,
                              std::vector<Staff::CoordsInt>& result) {
    result.clear();
    for (const Staff::CoordsInt& other : allCoords) {
        if (other == coords) {
            continue;
        }
        if (std::abs(other.x - coords.x) == 2 && std::abs(other.y - coords.y) == 2) {
            result.push_back(other);
        }
    }
}

bool Layer::CheckCoordsForBlocking(Staff::CoordsInt coords,
                                   const std::vector<Staff::CoordsInt>& allCoords) const {
    // The row length is that of the tile's own row.
    const int32_t y = coords.y;
    const int32_t rowLength = (y >= 0 && y < RowsNumber()) ? (*this)[y].Count() : 0;
    return BlockedOnBothSides(coords, allCoords, rowLength,
                              [this](int32_t cx, int32_t cy) { return IsSet(cx, cy); });
}

// ---- LevelLayout ----

void LevelLayout::Init() {
    _layers.clear();
    _allowedCards.clear();
}

void LevelLayout::Resize(int32_t width, int32_t height) {
    // With unchanged dimensions the layers are not touched and the tiles are not recounted.
    if (width == _width && height == _height) {
        return;
    }
    _width = width;
    _height = height;
    for (Layer& layer : _layers) {
        layer.Resize(width, height);
    }
    RecalculateTileNumber();
}

// The new layer takes its size from _width and _height, so these must be set beforehand.
void LevelLayout::AddLayer() {
    Layer layer;
    layer.Init();
    layer.Resize(_width, _height);
    _layers.push_back(std::move(layer));
}

void LevelLayout::RemoveLevel(int32_t index) {
    if (index < 0 || index >= LayersNumber()) {
        throw std::out_of_range("LevelLayout::RemoveLevel: no layer " + std::to_string(index));
    }
    // Layers after `index` move down by one, so indices a caller holds for them change.
    _layers.erase(_layers.begin() + index);
    RecalculateTileNumber();
}

int32_t LevelLayout::CountGridTiles() const {
    int32_t total = 0;
    for (const Layer& layer : _layers) {
        total += static_cast<int32_t>(layer.GetGridTileCoords().size());
    }
    return total;
}

void LevelLayout::RecalculateTileNumber() {
    _actualTiles = CountGridTiles();
}

void LevelLayout::Clear() {
    for (Layer& layer : _layers) {
        layer.Clear();
    }
}

void LevelLayout::AddAllowedCard(const Data::Cards::CardDescription& card, int32_t number) {
    _allowedCards.push_back(AllowedCard{card.Id, number});
}

void LevelLayout::RemoveAllowedCard(const Data::Cards::CardDescription& card) {
    int32_t matches = 0;
    for (const AllowedCard& entry : _allowedCards) {
        matches += entry.CardDescriptionId == card.Id ? 1 : 0;
    }
    // Requires exactly one entry and throws before anything is changed, so the list is intact
    // after a failure.
    if (matches != 1) {
        throw std::logic_error("LevelLayout::RemoveAllowedCard: face " + std::to_string(card.Id) +
                               " has " + std::to_string(matches) + " entries, expected one");
    }
    std::erase_if(_allowedCards,
                  [&](const AllowedCard& entry) { return entry.CardDescriptionId == card.Id; });
}

// Gives the first matching entry, or -1 when the face is not listed. The count accessors below
// turn that -1 into an exception.
int32_t LevelLayout::GetAllowedCardIndex(const Data::Cards::CardDescription& card) const {
    for (size_t i = 0; i < _allowedCards.size(); ++i) {
        if (_allowedCards[i].CardDescriptionId == card.Id) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t LevelLayout::GetAllowedCardCount(const Data::Cards::CardDescription& card) const {
    const int32_t index = GetAllowedCardIndex(card);
    if (index < 0) {
        throw std::out_of_range("LevelLayout: face " + std::to_string(card.Id) + " is not allowed");
    }
    return _allowedCards[static_cast<size_t>(index)].Count;
}

void LevelLayout::SetAllowedCardCount(const Data::Cards::CardDescription& card, int32_t number) {
    const int32_t index = GetAllowedCardIndex(card);
    if (index < 0) {
        throw std::out_of_range("LevelLayout: face " + std::to_string(card.Id) + " is not allowed");
    }
    _allowedCards[static_cast<size_t>(index)].Count = number;
}

void LevelLayout::FillAllAllowedCards(const std::vector<Data::Cards::CardDescription>& cards) {
    // The old list is dropped before the parity test, so an odd total leaves no allowed faces.
    _allowedCards.clear();
    if (_totalTiles % 2 != 0) {
        Tessaro::TsDebug::LogError("Total number wrong");
        return;
    }
    // Each draw adds a pair, so the counts stay even and add up to _totalTiles. For 6 tiles there
    // are three draws; drawing faces A, B, A gives A a count of 4 and B a count of 2.
    for (int32_t i = 0; i < _totalTiles / 2; ++i) {
        // at() throws when the index is outside `cards`, and an empty `cards` has no valid index.
        const auto& card = cards.at(
            static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(cards.size()))));
        const int32_t index = GetAllowedCardIndex(card);
        if (index < 0) {
            AddAllowedCard(card, 2);
        } else {
            _allowedCards[static_cast<size_t>(index)].Count += 2;
        }
    }
}

}  // namespace Data::Level
