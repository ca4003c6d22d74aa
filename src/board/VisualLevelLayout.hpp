// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/CoordsInt.hpp"
#include "board/LevelLayout.hpp"
#include "board/TileDescription.hpp"

// The board during play. These are value records whose lists are shared: copying a record copies
// its numbers and the references to its lists, so every copy of a board shares the layer array
// and every copy of a layer shares its rows and its tile list. The reshuffle relies on this: the
// baker writes new tile lists through a copy of the live board and they land in the live board.
namespace Visualization::Level {

// One row of live cells, true where a tile is still on the board.
class VisualRow {
public:
    VisualRow() : _row(std::make_shared<std::vector<uint8_t>>()) {}
    explicit VisualRow(int32_t width)
        : _row(std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(width < 0 ? 0 : width))) {
    }
    explicit VisualRow(const Data::Level::Raw& raw)
        : _row(std::make_shared<std::vector<uint8_t>>(raw._raw)) {}

    // std::out_of_range outside the row.
    bool operator[](int32_t index) const { return _row->at(static_cast<size_t>(index)) != 0; }
    void Set(int32_t index, bool value) { _row->at(static_cast<size_t>(index)) = value ? 1 : 0; }
    bool IsSet(int32_t index) const {
        return index >= 0 && index < Lenght() && (*_row)[static_cast<size_t>(index)] != 0;
    }
    int32_t Lenght() const { return static_cast<int32_t>(_row->size()); }

    std::shared_ptr<std::vector<uint8_t>> _row;
};

// One live layer: its rows (top first) and its tiles with faces. After a removal the tile list
// still holds the removed tiles; after a reshuffle only the tiles that were on the board.
class VisualLayer {
public:
    VisualLayer();
    VisualLayer(int32_t width, int32_t height);
    VisualLayer(const Data::Level::Layer& layer, int32_t width, int32_t height);

    const std::vector<Data::Level::TileDescription>& BakedTiles() const { return *_bakedTiles; }
    // Replaces the list reference (copies made earlier keep the old list).
    void SetBakedTiles(std::vector<Data::Level::TileDescription> tiles);
    // Empties the shared list in place.
    void ClearBakedTiles() { _bakedTiles->clear(); }

    int32_t RowsNumber() const { return static_cast<int32_t>(_grid->size()); }
    // Cell x of row y; std::out_of_range outside the grid.
    bool Cell(int32_t x, int32_t y) const { return _grid->at(static_cast<size_t>(y))[x]; }
    void SetCell(int32_t x, int32_t y, bool value) {
        _grid->at(static_cast<size_t>(y)).Set(x, value);
    }
    // False outside the grid.
    bool IsSet(int32_t x, int32_t y) const {
        return y >= 0 && y < RowsNumber() && (*_grid)[static_cast<size_t>(y)].IsSet(x);
    }

    std::vector<Staff::CoordsInt> GetGridTileCoords() const;
    bool CheckCoordsForEmptyPlace(Staff::CoordsInt coords) const;
    bool CheckCoordsForBlocking(Staff::CoordsInt coords,
                                const std::vector<Staff::CoordsInt>& allCoords) const;

    std::shared_ptr<std::vector<VisualRow>> _grid;
    std::shared_ptr<std::vector<Data::Level::TileDescription>> _bakedTiles;
    int32_t _width = 0;
    int32_t _height = 0;
};

// The live board: per layer the cells still covered and the tile list, plus the camera-fit
// borders remembered for the level (0 until play first fits the camera).
class VisualLevelLayout {
public:
    VisualLevelLayout();
    explicit VisualLevelLayout(const Data::Level::LevelLayout& level);

    int32_t LayersNumber() const { return static_cast<int32_t>(_layers->size()); }
    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    int32_t TotalTiles() const { return _totalTiles; }

    // Layer `index` in the shared array (std::out_of_range outside). Assigning to it stores a
    // layer back, as storing a copied-out layer does.
    VisualLayer& operator[](int32_t index) { return _layers->at(static_cast<size_t>(index)); }
    const VisualLayer& operator[](int32_t index) const {
        return _layers->at(static_cast<size_t>(index));
    }

    // The free-tile rule on the live cells: not walled in on both sides in its layer, and no
    // cell of its footprint set in any higher layer.
    bool CheckTileViewForFree(const Data::Level::TileDescription& tile) const;
    // Sets / clears the four cells of the tile's footprint in its layer.
    void RestoreTileView(const Data::Level::TileDescription& tile);
    void ClearTileView(const Data::Level::TileDescription& tile);
    // The drop shadow shows on the border of the grid and wherever one of the eight cells around
    // the footprint is empty.
    bool CheckTileViewShadowForVisibility(const Data::Level::TileDescription& tile) const;
    // Appends an empty layer on top; the layer array is replaced by a one-longer copy.
    void AddLayer();

    // The same operations for anything that carries a tile description (the tile views).
    template <class View>
    bool CheckTileViewForFree(const View& view) const {
        return CheckTileViewForFree(DescriptionOf(view));
    }
    template <class View>
    void RestoreTileView(const View& view) {
        RestoreTileView(DescriptionOf(view));
    }
    template <class View>
    void ClearTileView(const View& view) {
        ClearTileView(DescriptionOf(view));
    }
    template <class View>
    bool CheckTileViewShadowForVisibility(const View& view) const {
        return CheckTileViewShadowForVisibility(DescriptionOf(view));
    }

    int32_t _width = 0;
    int32_t _height = 0;
    std::shared_ptr<std::vector<VisualLayer>> _layers;
    int32_t _totalTiles = 0;
    float FitLeft = 0.0f;
    float FitRight = 0.0f;
    float FitTop = 0.0f;
    float FitBottom = 0.0f;

private:
    void SetFootprint(const Data::Level::TileDescription& tile, bool value);
};

}  // namespace Visualization::Level

namespace Core::Level {

// The saved form of one entry of the undo stack: the removed tile and its side in its pair in
// the stash (-1 left, +1 right).
struct UndoCardDescription {
    Data::Level::TileDescription TileDescription;
    int32_t Delta = 0;

    friend bool operator==(const UndoCardDescription&, const UndoCardDescription&) = default;
};

}  // namespace Core::Level
