// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "board/CardsDatabase.hpp"
#include "board/LevelLayout.hpp"
#include "board/LevelTileBaker.hpp"
#include "board/VisualLevelLayout.hpp"
#include "platform/core/Log.hpp"
#include "support/Fixtures.hpp"

using Data::Level::LevelLayout;
using Data::Level::TileDescription;
using Staff::CoordsInt;
using TestSupport::MakeLayout;

TEST(CoordsInt, TextFormAndEquality) {
    // The sign of a negative coordinate follows the separator dash, hence the two dashes before
    // the 4.
    EXPECT_EQ((CoordsInt{3, -4}).ToString(), "x - 3; y - -4");
    EXPECT_EQ((CoordsInt{1, 2}), (CoordsInt{1, 2}));
    EXPECT_NE((CoordsInt{1, 2}), (CoordsInt{2, 1}));
}

TEST(GridTileCoords, DerivesAnchorsFromRunsOfCells) {
    struct Case {
        const char* name;
        std::vector<CoordsInt> tiles;
        std::vector<CoordsInt> expected;  // in row-then-column order of top-left cells
    };
    // A layer stores only cells, so touching tiles merge and have to be told apart again. With
    // tiles at (0, 0) and (2, 1), row 1 has cells 0 to 3 set: the first two are the lower half of
    // the upper tile, and only cell 2 starts a new one. In the last case (4, 0) comes before (0,
    // 1) because the row counts before the column.
    const std::vector<Case> cases = {
        {"empty layer", {}, {}},
        {"two abutting in a row", {{0, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
        {"half a tile down beside another", {{0, 0}, {2, 1}}, {{0, 0}, {2, 1}}},
        {"stacked in a column", {{0, 0}, {0, 2}, {0, 4}}, {{0, 0}, {0, 2}, {0, 4}}},
        {"staircase", {{0, 0}, {2, 1}, {4, 2}, {6, 3}}, {{0, 0}, {2, 1}, {4, 2}, {6, 3}}},
        {"half a tile across under two", {{0, 0}, {2, 0}, {1, 2}}, {{0, 0}, {2, 0}, {1, 2}}},
        {"gap starts a new run", {{0, 0}, {3, 0}}, {{0, 0}, {3, 0}}},
        {"listed by top-left cell", {{4, 0}, {0, 1}}, {{4, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        LevelLayout level = MakeLayout(10, 8, {c.tiles});
        EXPECT_EQ(level[0].GetGridTileCoords(), c.expected) << c.name;
    }
    Data::Level::Layer noRows;
    EXPECT_TRUE(noRows.GetGridTileCoords().empty());
}

// The free-tile rule, asked of the list form (the baker) and of the live cells (play): both
// must give the same answer for the same board.
TEST(FreeTileRule, ListAndLiveBoardAgree) {
    struct Case {
        const char* name;
        std::vector<std::vector<CoordsInt>> layers;
        TileDescription tile;
        bool free;
    };
    // A tile is free when no tile above shares a cell with it and at least one of its sides is
    // open. In the walled-in case the tile covers rows 2 and 3; the left neighbour touches it only
    // on row 3 and the right one only on row 2, yet that blocks both sides. From above, (5, 3)
    // shares one cell with the tile at (4, 2), while (6, 2) starts just past its last column.
    const std::vector<Case> cases = {
        {"alone", {{{4, 2}}}, {{4, 2}, 0, 0}, true},
        {"left neighbour half a row down only", {{{4, 2}, {2, 3}}}, {{4, 2}, 0, 0}, true},
        {"walled in half-offset on both sides", {{{4, 2}, {2, 3}, {6, 1}}}, {{4, 2}, 0, 0}, false},
        {"tiles above and below in its column do not block",
         {{{4, 2}, {4, 0}, {4, 4}}},
         {{4, 2}, 0, 0},
         true},
        {"neighbours two rows away do not block", {{{4, 2}, {2, 4}, {6, 0}}}, {{4, 2}, 0, 0}, true},
        {"covered half a tile off from above", {{{4, 2}}, {{5, 3}}}, {{4, 2}, 0, 0}, false},
        {"a tile two cells off above does not cover", {{{4, 2}}, {{6, 2}}}, {{4, 2}, 0, 0}, true},
        {"covered two layers up", {{{4, 2}}, {{0, 0}}, {{5, 3}}}, {{4, 2}, 0, 0}, false},
        {"leftmost column cannot be blocked on the left", {{{0, 2}, {2, 2}}}, {{0, 2}, 0, 0}, true},
        {"last column cannot be blocked on the right", {{{6, 2}, {8, 2}}}, {{8, 2}, 0, 0}, true},
        {"middle of three in a row", {{{0, 2}, {2, 2}, {4, 2}}}, {{2, 2}, 0, 0}, false},
        {"top tile with open sides", {{{2, 2}, {0, 2}, {4, 2}}, {{2, 2}}}, {{2, 2}, 0, 1}, true},
    };
    for (const Case& c : cases) {
        LevelLayout level = MakeLayout(10, 8, c.layers);
        // The list form needs the tiles of all layers at once, because covering is decided by the
        // layers above.
        std::vector<TileDescription> all;
        for (int32_t l = 0; l < level.LayersNumber(); ++l) {
            all.insert(all.end(), level[l].BakedTiles().begin(), level[l].BakedTiles().end());
        }
        Visualization::Level::VisualLevelLayout board(level);
        EXPECT_EQ(Core::LevelTileBaker::CheckTileForFree(c.tile, all), c.free) << c.name;
        EXPECT_EQ(board.CheckTileViewForFree(c.tile), c.free) << c.name;
    }
}

TEST(LevelLayout, ResizeRemovesTilesThatNoLongerFitThenCutsRows) {
    LevelLayout level = MakeLayout(8, 6, {{{0, 0}, {6, 0}, {0, 4}, {2, 2}}});
    // Two tiles no longer fit: (6, 0) needs columns 6 and 7, and (0, 4) needs rows 4 and 5. Whole
    // tiles have to go before the rows are cut, or (6, 0) could leave stray cells that form no
    // tile. (2, 2) just fits, ending on row 3.
    level.Resize(6, 4);
    EXPECT_EQ(level[0].RowsNumber(), 4);
    for (int32_t y = 0; y < 4; ++y) {
        EXPECT_EQ(level[0][y].Count(), 6);
    }
    EXPECT_EQ(level[0].GetGridTileCoords(), (std::vector<CoordsInt>{{0, 0}, {2, 2}}));
    // Resize brings the count up to date itself; no RecalculateTileNumber call is needed after it.
    EXPECT_EQ(level._actualTiles, 2);

    // Growing keeps the remaining tiles and adds clear cells. Cell (8, 6) is the new far corner.
    level.Resize(9, 7);
    EXPECT_EQ(level[0].RowsNumber(), 7);
    EXPECT_EQ(level[0][6].Count(), 9);
    EXPECT_FALSE(level[0].Cell(8, 6));
    EXPECT_EQ(level[0].GetGridTileCoords().size(), 2u);
}

TEST(LevelLayout, AuthoringOperations) {
    LevelLayout level;
    level.Init();
    level.Resize(6, 4);
    level.AddLayer();
    level.AddLayer();
    EXPECT_EQ(level.LayersNumber(), 2);
    EXPECT_EQ(level[1].RowsNumber(), 4);

    // Refers to a layer inside the level, so it must not be used once RemoveLevel(0) has dropped
    // that layer.
    Data::Level::Layer& layer = level[0];
    // CheckTileForFree takes the bottom-right cell of the tile to place, whereas SetTile takes the
    // top-left one. (1, 1) therefore asks about a tile at (0, 0), (2, 2) about one at (1, 1), and
    // (3, 1) about one at (2, 0).
    EXPECT_TRUE(layer.CheckTileForFree(1, 1));
    layer.SetTile(0, 0);
    EXPECT_FALSE(layer.CheckTileForFree(1, 1));
    EXPECT_FALSE(layer.CheckTileForFree(2, 2));  // would overlap the tile at (0, 0)
    EXPECT_TRUE(layer.CheckTileForFree(3, 1));
    EXPECT_FALSE(layer.CheckTileForFree(0, 0));  // a tile at (-1, -1) does not fit
    layer.SetTile(2, 0);
    layer.SetTile(4, 0);
    // The tiles were set through the layer, while the count belongs to the level, so it is
    // refreshed before being read.
    level.RecalculateTileNumber();
    EXPECT_EQ(level._actualTiles, 3);
    EXPECT_TRUE(layer.CheckCoordsForBlocking({2, 0}, layer.GetGridTileCoords()));
    EXPECT_FALSE(layer.CheckCoordsForBlocking({0, 0}, layer.GetGridTileCoords()));
    EXPECT_FALSE(layer.CheckCoordsForBlocking({2, 0}, {{2, 0}}));  // nothing else on the board

    std::vector<CoordsInt> blocking;
    // The tile itself and (4, 2), level with it on the right, are left out. The other three lie
    // two cells away both across and down, and they keep the order of the given list.
    Data::Level::Layer::GetBlockingCoords({2, 2}, {{2, 2}, {0, 0}, {4, 4}, {4, 2}, {0, 4}},
                                          blocking);
    EXPECT_EQ(blocking, (std::vector<CoordsInt>{{0, 0}, {4, 4}, {0, 4}}));

    layer.RemoveTile({2, 0});
    level.RecalculateTileNumber();
    EXPECT_EQ(level._actualTiles, 2);
    level.RemoveLevel(0);
    EXPECT_EQ(level.LayersNumber(), 1);
    // The layer with the two remaining tiles is gone and the one left is empty. RemoveLevel has
    // refreshed the count on its own.
    EXPECT_EQ(level._actualTiles, 0);
    EXPECT_THROW(level.RemoveLevel(5), std::out_of_range);
    // With a width of 6 the columns run from 0 to 5, so 6 is the first one outside.
    EXPECT_THROW((void)level[0].Cell(6, 0), std::out_of_range);
    EXPECT_THROW((void)level[3], std::out_of_range);
}

TEST(LevelLayout, AllowedCards) {
    const auto& faces = Core::CardsDatabase::CardDescriptions();
    LevelLayout level;
    level.Init();
    level.AddAllowedCard(faces[3], 4);
    level.AddAllowedCard(faces[5], 2);
    // The index is the position in the list of allowed cards, not the face id. A missing face
    // gives -1 here, but asking for its count throws.
    EXPECT_EQ(level.GetAllowedCardIndex(faces[5]), 1);
    EXPECT_EQ(level.GetAllowedCardIndex(faces[7]), -1);
    EXPECT_TRUE(level.CheckAllowedCard(faces[3]));
    level.SetAllowedCardCount(faces[3], 6);
    EXPECT_EQ(level.GetAllowedCardCount(faces[3]), 6);
    EXPECT_THROW(level.GetAllowedCardCount(faces[7]), std::out_of_range);
    EXPECT_THROW(level.RemoveAllowedCard(faces[7]), std::logic_error);
    // Adding a face that is already listed appends a second entry instead of raising the first
    // count. RemoveAllowedCard insists on exactly one match, so it now refuses face 3 just as it
    // refused the absent face 7.
    level.AddAllowedCard(faces[3], 2);
    EXPECT_THROW(level.RemoveAllowedCard(faces[3]), std::logic_error);  // two entries
    level.RemoveAllowedCard(faces[5]);
    // Both entries left belong to face 3.
    EXPECT_EQ(level.AllowedCards().size(), 2u);
}

TEST(LevelLayout, FillAllAllowedCardsGivesEvenCountsThatAddUp) {
    const auto& faces = Core::CardsDatabase::CardDescriptions();
    LevelLayout level;
    level.Init();
    {
        // Each capture lives in its own block, so messages from one situation cannot satisfy or
        // spoil the checks of another.
        Platform::Log::Capture log;
        level.SetTotalTiles(0);
        level.FillAllAllowedCards(faces);
        EXPECT_TRUE(level.AllowedCards().empty());
        EXPECT_TRUE(log.Lines().empty());
    }
    {
        Platform::Log::Capture log;
        // Puts in an entry beforehand, so the empty list below proves that an odd total clears old
        // entries and does not merely add none.
        level.AddAllowedCard(faces[0], 2);
        level.SetTotalTiles(7);
        level.FillAllAllowedCards(faces);
        EXPECT_TRUE(level.AllowedCards().empty());
        EXPECT_TRUE(log.Contains("Total number wrong"));
    }
    level.SetTotalTiles(144);
    level.FillAllAllowedCards(faces);
    int32_t sum = 0;
    for (const auto& card : level.AllowedCards()) {
        // An odd count would leave one tile of that face without a partner of its own.
        EXPECT_EQ(card.Count % 2, 0);
        // The pointer difference is this entry's position. An earlier entry for the same face
        // would make the lookup return a smaller index.
        EXPECT_EQ(level.GetAllowedCardIndex(card.CardDescription()),
                  &card - level.AllowedCards().data());  // one entry per face
        sum += card.Count;
    }
    EXPECT_EQ(sum, 144);
}
