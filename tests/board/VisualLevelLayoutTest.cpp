// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "board/VisualLevelLayout.hpp"
#include "support/Fixtures.hpp"

using Data::Level::TileDescription;
using Staff::CoordsInt;
using TestSupport::MakeLayout;
using Visualization::Level::VisualLayer;
using Visualization::Level::VisualLevelLayout;

TEST(VisualLevelLayout, BuiltFromTheLevel) {
    auto level = MakeLayout(8, 6, {{{0, 0}, {2, 0}}, {{1, 0}}});
    VisualLevelLayout board(level);
    EXPECT_EQ(board.Width(), 8);
    EXPECT_EQ(board.Height(), 6);
    EXPECT_EQ(board.LayersNumber(), 2);
    EXPECT_EQ(board.TotalTiles(), 3);
    EXPECT_EQ(board.FitLeft, 0.0f);
    EXPECT_TRUE(board[1].Cell(1, 0));
    EXPECT_TRUE(board[0].BakedTiles().empty());
    EXPECT_EQ(board[0].GetGridTileCoords(), (std::vector<CoordsInt>{{0, 0}, {2, 0}}));
}

// Copies share the layer array, and a copied layer shares its rows and its tile list: the
// reshuffle writes through a copy and the live board sees it.
TEST(VisualLevelLayout, CopiesShareTheirLists) {
    auto level = MakeLayout(8, 6, {{{0, 0}, {2, 0}}});
    VisualLevelLayout live(level);
    VisualLevelLayout copy = live;

    copy[0].SetBakedTiles({TileDescription{{0, 0}, 4, 0}});
    EXPECT_EQ(live[0].BakedTiles().size(), 1u);

    VisualLayer layer = live[0];  // a copy of the layer shares rows and list
    layer.SetCell(5, 5, true);
    EXPECT_TRUE(live[0].Cell(5, 5));
    layer.ClearBakedTiles();
    EXPECT_TRUE(live[0].BakedTiles().empty());

    layer.SetBakedTiles({TileDescription{{2, 0}, 1, 0}});  // a new list: not stored yet
    EXPECT_TRUE(live[0].BakedTiles().empty());
    live[0] = layer;  // storing the layer back stores the new list
    EXPECT_EQ(copy[0].BakedTiles().front().CardDescriptionId, 1);
}

TEST(VisualLevelLayout, AddLayerReplacesTheArrayWithALongerCopy) {
    auto level = MakeLayout(8, 6, {{{2, 2}, {0, 2}, {4, 2}}});
    VisualLevelLayout board(level);
    VisualLevelLayout before = board;
    const TileDescription middle{{2, 2}, 0, 0};
    const TileDescription left{{0, 2}, 0, 0};
    board.AddLayer();
    EXPECT_EQ(board.LayersNumber(), 2);
    EXPECT_EQ(before.LayersNumber(), 1);  // copies made before keep the old array
    EXPECT_TRUE(board[1].GetGridTileCoords().empty());
    EXPECT_FALSE(board.CheckTileViewForFree(middle));
    EXPECT_TRUE(board.CheckTileViewForFree(left));
    board[1].SetCell(3, 3, true);
    EXPECT_FALSE(board.CheckTileViewForFree(middle));
    EXPECT_EQ(before[0].RowsNumber(), 6);  // the layers themselves are still shared
}

TEST(VisualLevelLayout, ClearAndRestoreReturnEveryAnswer) {
    // A tile in the middle of a 3 x 3 block of tiles, with one tile on top of a corner.
    std::vector<CoordsInt> block;
    for (int32_t y = 1; y <= 5; y += 2) {
        for (int32_t x = 1; x <= 5; x += 2) {
            block.push_back({x, y});
        }
    }
    auto level = MakeLayout(10, 10, {block, {{0, 0}}});
    VisualLevelLayout board(level);
    std::vector<TileDescription> tiles;
    for (const CoordsInt& c : block) {
        tiles.push_back({c, 0, 0});
    }
    tiles.push_back({{0, 0}, 0, 1});
    auto answers = [&] {
        std::vector<std::pair<bool, bool>> result;
        for (const auto& tile : tiles) {
            result.push_back(
                {board.CheckTileViewForFree(tile), board.CheckTileViewShadowForVisibility(tile)});
        }
        return result;
    };
    const auto initial = answers();
    const TileDescription centre{{3, 3}, 0, 0};
    EXPECT_FALSE(board.CheckTileViewShadowForVisibility(centre));  // surrounded on all sides
    EXPECT_FALSE(board.CheckTileViewForFree(centre));
    // Removing a tile that touches the centre one on a side makes its shadow show; diagonal
    // neighbours do not touch it.
    for (const auto& tile : tiles) {
        board.ClearTileView(tile);
        const bool besideCentre =
            tile.LayerIndex == 0 && std::abs(tile.Coords.x - 3) + std::abs(tile.Coords.y - 3) == 2;
        if (besideCentre) {
            EXPECT_TRUE(board.CheckTileViewShadowForVisibility(centre)) << tile.Coords.ToString();
        }
        board.RestoreTileView(tile);
        EXPECT_EQ(answers(), initial) << tile.Coords.ToString();
    }
}

TEST(VisualLevelLayout, ShadowShowsOnTheBorderOfTheGrid) {
    auto level = MakeLayout(
        6, 6, {{{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}, {0, 4}, {2, 4}, {4, 4}}});
    VisualLevelLayout board(level);
    for (const CoordsInt c : std::vector<CoordsInt>{{0, 2}, {4, 2}, {2, 0}, {2, 4}}) {
        EXPECT_TRUE(board.CheckTileViewShadowForVisibility(TileDescription{c, 0, 0}))
            << c.ToString();
    }
    EXPECT_FALSE(board.CheckTileViewShadowForVisibility(TileDescription{{2, 2}, 0, 0}));
}

TEST(VisualLayer, BlockingNeedsNeighboursOnBothSidesAndAnotherTile) {
    auto level = MakeLayout(8, 4, {{{0, 0}, {2, 0}, {4, 0}}});
    VisualLevelLayout board(level);
    const auto all = board[0].GetGridTileCoords();
    EXPECT_TRUE(board[0].CheckCoordsForBlocking({2, 0}, all));
    EXPECT_FALSE(board[0].CheckCoordsForBlocking({0, 0}, all));       // nothing on its left
    EXPECT_FALSE(board[0].CheckCoordsForBlocking({4, 0}, all));       // nothing on its right
    EXPECT_FALSE(board[0].CheckCoordsForBlocking({2, 0}, {{2, 0}}));  // no other tile
}

TEST(VisualLevelLayout, EdgeColumnsAreFreeWhateverLiesBeside) {
    auto level = MakeLayout(8, 4, {{{0, 0}, {2, 0}, {4, 0}, {6, 0}}});
    VisualLevelLayout board(level);
    EXPECT_TRUE(board.CheckTileViewForFree(TileDescription{{0, 0}, 0, 0}));
    EXPECT_TRUE(board.CheckTileViewForFree(TileDescription{{6, 0}, 0, 0}));
    EXPECT_FALSE(board.CheckTileViewForFree(TileDescription{{2, 0}, 0, 0}));
}
