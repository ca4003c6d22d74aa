// SPDX-License-Identifier: MIT
#include "board/VisualLevelLayout.hpp"

#include "board/Anchors.hpp"

namespace Visualization::Level {

// Turns a level layout into live cells and answers the board's questions from them. A tile covers
// two by two cells, with its coordinates at the lowest x and y, so the checks look at the cells
// inside and around that square. Removing or restoring a tile rewrites only these cells, never the
// tile lists, so the free and shadow checks give current answers only after that write. Cell
// writes go through shared rows and reach every copy of the board, whereas replacing a tile list
// or the layer array changes just the record it is called on.
VisualLayer::VisualLayer()
    : _grid(std::make_shared<std::vector<VisualRow>>()),
      _bakedTiles(std::make_shared<std::vector<Data::Level::TileDescription>>()) {}

VisualLayer::VisualLayer(int32_t width, int32_t height) : VisualLayer() {
    _width = width;
    _height = height;
    for (int32_t y = 0; y < height; ++y) {
        _grid->emplace_back(width);
    }
}

VisualLayer::VisualLayer(const Data::Level::Layer& layer, int32_t width, int32_t height)
    : VisualLayer() {
    _width = width;
    _height = height;
    // Each row gets its own copy of the cells, so play does not alter the layout. The baked-tile
    // list starts empty here.
    for (const Data::Level::Raw& row : layer._grid) {
        _grid->emplace_back(row);
    }
}

void VisualLayer::SetBakedTiles(std::vector<Data::Level::TileDescription> tiles) {
    _bakedTiles = std::make_shared<std::vector<Data::Level::TileDescription>>(std::move(tiles));
}

std::vector<Staff::CoordsInt> VisualLayer::GetGridTileCoords() const {
    if (_grid->empty()) {
        return {};
    }
    return Data::Level::DeriveAnchors(RowsNumber(), _grid->front().Lenght(), [this](int32_t y) {
        return std::span<const uint8_t>(*(*_grid)[static_cast<size_t>(y)]._row);
    });
}

bool VisualLayer::CheckCoordsForEmptyPlace(Staff::CoordsInt coords) const {
    const int32_t x = coords.x;
    const int32_t y = coords.y;
    // The range test is needed because IsSet reports cells outside the grid as unset. With width
    // 10 the last anchor is x = 8, covering columns 8 and 9.
    if (x < 0 || x >= _width - 1 || y < 0 || y >= _height - 1) {
        return false;
    }
    return !IsSet(x, y) && !IsSet(x + 1, y) && !IsSet(x, y + 1) && !IsSet(x + 1, y + 1);
}

bool VisualLayer::CheckCoordsForBlocking(Staff::CoordsInt coords,
                                         const std::vector<Staff::CoordsInt>& allCoords) const {
    // The row length is taken from the first row.
    const int32_t rowLength = _grid->empty() ? 0 : _grid->front().Lenght();
    return Data::Level::BlockedOnBothSides(coords, allCoords, rowLength,
                                           [this](int32_t x, int32_t y) { return IsSet(x, y); });
}

VisualLevelLayout::VisualLevelLayout() : _layers(std::make_shared<std::vector<VisualLayer>>()) {}

VisualLevelLayout::VisualLevelLayout(const Data::Level::LevelLayout& level) : VisualLevelLayout() {
    _width = level.Width();
    _height = level.Height();
    for (const Data::Level::Layer& layer : level._layers) {
        _layers->emplace_back(layer, _width, _height);
    }
    _totalTiles = level.TotalTiles();
}

bool VisualLevelLayout::CheckTileViewForFree(const Data::Level::TileDescription& tile) const {
    const int32_t x = tile.Coords.x;
    const int32_t y = tile.Coords.y;
    const int32_t layerIndex = tile.LayerIndex;
    const VisualLayer& layer = (*this)[layerIndex];
    // One set cell is enough to block a side, since a neighbour may sit one row higher or lower. A
    // tile at (4, 2) looks at column 3 and column 6, rows 2 and 3.
    const bool left = x > 0 && (layer.IsSet(x - 1, y) || layer.IsSet(x - 1, y + 1));
    const bool right = x < _width - 2 && (layer.IsSet(x + 2, y) || layer.IsSet(x + 2, y + 1));
    if (left && right) {
        return false;
    }
    for (int32_t above = layerIndex + 1; above < LayersNumber(); ++above) {
        const VisualLayer& upper = (*this)[above];
        if (upper.IsSet(x, y) || upper.IsSet(x + 1, y) || upper.IsSet(x, y + 1) ||
            upper.IsSet(x + 1, y + 1)) {
            return false;
        }
    }
    return true;
}

// SetCell throws outside the grid, and cells written before the throw keep their new value.
void VisualLevelLayout::SetFootprint(const Data::Level::TileDescription& tile, bool value) {
    VisualLayer& layer = (*this)[tile.LayerIndex];
    const int32_t x = tile.Coords.x;
    const int32_t y = tile.Coords.y;
    layer.SetCell(x, y, value);
    layer.SetCell(x + 1, y, value);
    layer.SetCell(x, y + 1, value);
    layer.SetCell(x + 1, y + 1, value);
}

void VisualLevelLayout::RestoreTileView(const Data::Level::TileDescription& tile) {
    SetFootprint(tile, true);
}

void VisualLevelLayout::ClearTileView(const Data::Level::TileDescription& tile) {
    SetFootprint(tile, false);
}

bool VisualLevelLayout::CheckTileViewShadowForVisibility(
    const Data::Level::TileDescription& tile) const {
    const int32_t x = tile.Coords.x;
    const int32_t y = tile.Coords.y;
    if (x == 0 || x == _width - 2 || y == 0 || y == _height - 2) {
        return true;
    }
    const VisualLayer& layer = (*this)[tile.LayerIndex];
    // The four diagonal corner cells are not consulted.
    const bool surrounded = layer.IsSet(x, y - 1) && layer.IsSet(x + 1, y - 1) &&
                            layer.IsSet(x + 2, y) && layer.IsSet(x + 2, y + 1) &&
                            layer.IsSet(x, y + 2) && layer.IsSet(x + 1, y + 2) &&
                            layer.IsSet(x - 1, y) && layer.IsSet(x - 1, y + 1);
    return !surrounded;
}

void VisualLevelLayout::AddLayer() {
    // The copied layers still share their rows with the old array, but the added layer is seen
    // only through this record and copies made from it later.
    auto layers = std::make_shared<std::vector<VisualLayer>>(*_layers);
    layers->emplace_back(_width, _height);
    _layers = std::move(layers);
}

}  // namespace Visualization::Level
