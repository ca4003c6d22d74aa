// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>

#include "board/CustomRandom.hpp"
#include "board/LevelTileBaker.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "support/Fixtures.hpp"
#include "support/ReferenceBaker.hpp"

using Core::LevelTileBaker;
using Data::Level::LevelLayout;
using Data::Level::TileDescription;
using Staff::CoordsInt;
using TestSupport::MakeLayout;

namespace {

// Checks that the baker deals faces onto a layout's positions so that the board can be cleared in
// pairs, and that it reports when it cannot. Some tests call single steps, such as finding free
// pairs or shuffling; others run a whole bake, directly or as a task. The baker is used through
// static members, so the pairs found are read back from the class after the call, not from a
// return value. Dealing draws on a shared random generator, which is seeded before a bake whose
// result depends on the draw.
std::vector<TileDescription> AllTiles(const LevelLayout& level) {
    std::vector<TileDescription> all;
    for (int32_t l = 0; l < level.LayersNumber(); ++l) {
        all.insert(all.end(), level[l].BakedTiles().begin(), level[l].BakedTiles().end());
    }
    return all;
}

// A missing face starts at zero through operator[], so faces 5, 5, 7 give {5: 2, 7: 1}. Two deals
// with equal maps hold the same faces, wherever they lie.
std::map<int32_t, int32_t> FaceCounts(const std::vector<TileDescription>& tiles) {
    std::map<int32_t, int32_t> counts;
    for (const auto& tile : tiles) {
        ++counts[tile.CardDescriptionId];
    }
    return counts;
}

}  // namespace

TEST(LevelTileBaker, DailyLayoutKeepsItsAuthoredTiles) {
    LevelLayout level = MakeLayout(8, 2, {{{0, 0}, {2, 0}, {4, 0}, {6, 0}}}, {1, 2, 2, 1});
    level.SetDaily(true);
    // A copy, since auto drops any reference; the comparison after the bake needs the old list.
    const auto before = level[0].BakedTiles();
    Core::CustomRandom::InitWithSeed(3);
    const auto result = LevelTileBaker::BakeLayout(level);
    EXPECT_EQ(result.attempts, 0);
    EXPECT_EQ(level[0].BakedTiles(), before);
}

TEST(LevelTileBaker, SideBySidePairIsRemovedInOneSweep) {
    auto level = TestSupport::LoadLayout("pair_side_by_side");
    Core::CustomRandom::InitWithSeed(11);
    const auto result = LevelTileBaker::BakeLayout(*level);
    // One attempt means the first deal worked; a daily layout, which is not dealt at all, reports
    // 0.
    EXPECT_EQ(result.attempts, 1);
    EXPECT_TRUE(result.solved);
    EXPECT_EQ((*level)[0].BakedTiles(),
              (std::vector<TileDescription>{{{0, 0}, 0, 0}, {{2, 0}, 0, 0}}));
}

TEST(LevelTileBaker, StackedPairFailsEveryAttemptAndKeepsTheLastFaces) {
    auto level = TestSupport::LoadLayout("stacked_pair");
    Core::CustomRandom::InitWithSeed(5);
    const auto result = LevelTileBaker::BakeLayout(*level);
    // The failing bake stops at a fixed number of attempts, so a change to the retry limit or to
    // how attempts are counted shows up here.
    EXPECT_EQ(result.attempts, LevelTileBaker::MaxDepth + 2);
    EXPECT_FALSE(result.solved);
    ASSERT_EQ((*level)[0].BakedTiles().size(), 1u);
    ASSERT_EQ((*level)[1].BakedTiles().size(), 1u);
    EXPECT_EQ((*level)[1].BakedTiles()[0].Coords, (CoordsInt{0, 0}));
}

TEST(LevelTileBaker, ThreeFreeTilesOfOneFaceYieldOnePair) {
    // Four far-apart tiles, three of face 0 and one of face 1: the sweep removes two tiles of
    // face 0, then two free tiles of different faces remain and re-deals cannot help.
    const std::vector<TileDescription> tiles = {
        {{0, 0}, 0, 0}, {{4, 0}, 0, 0}, {{8, 0}, 0, 0}, {{12, 0}, 1, 0}};
    std::vector<TileDescription> free;
    LevelTileBaker::FindPairs(tiles, free);
    // The free list still holds the tiles that were paired: all four are in it, although two of
    // them also appear in Pairs().
    EXPECT_EQ(free.size(), 4u);
    // Pairs() is a flat list in which neighbours belong together. The first tile takes the first
    // match after it, so tiles[2] is left without a partner.
    EXPECT_EQ(LevelTileBaker::Pairs(), (std::vector<TileDescription>{tiles[0], tiles[1]}));

    auto level = TestSupport::LoadLayout("three_same");
    Core::CustomRandom::InitWithSeed(9);
    EXPECT_FALSE(LevelTileBaker::BakeLayout(*level).solved);
}

TEST(LevelTileBaker, FlowersPairWithinTheirGroup) {
    // Free tiles showing flowers 34, 35, 36 and season 38, 39: two flowers pair, the third
    // stays, the seasons pair.
    const std::vector<TileDescription> tiles = {
        {{0, 0}, 34, 0}, {{4, 0}, 38, 0}, {{8, 0}, 35, 0}, {{12, 0}, 36, 0}, {{16, 0}, 39, 0}};
    std::vector<TileDescription> free;
    LevelTileBaker::FindPairs(tiles, free);
    // 34 pairs with 35, the first flower after it, and 38 with 39; 36 finds no partner. Equal ids
    // are not required within a group, but a flower does not pair with a season.
    EXPECT_EQ(LevelTileBaker::Pairs(),
              (std::vector<TileDescription>{tiles[0], tiles[2], tiles[1], tiles[4]}));
}

TEST(LevelTileBaker, StuckBoardIsReDealtUntilAFreePairMatches) {
    // Two rows of four; only the row ends are free. Faces chosen so that no free pair matches
    // at first: the pass has to re-deal, and still clears the board.
    LevelLayout level =
        MakeLayout(8, 4, {{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {0, 2}, {2, 2}, {4, 2}, {6, 2}}},
                   {0, 2, 3, 1, 2, 1, 0, 3});
    // The first row holds 0, 2, 3, 1 and the second 2, 1, 0, 3, so the free ends show 0, 1, 2 and
    // 3: four free tiles and no pair.
    std::vector<TileDescription> free;
    LevelTileBaker::FindPairs(AllTiles(level), free);
    ASSERT_EQ(free.size(), 4u);
    ASSERT_TRUE(LevelTileBaker::Pairs().empty());
    Core::CustomRandom::InitWithSeed(17);
    EXPECT_TRUE(LevelTileBaker::FixLevel(level));
    EXPECT_TRUE(TestSupport::CanClearInListOrder(level));
    // Re-dealing may move faces but not swap them for others: each of the four is still there
    // twice.
    EXPECT_EQ(FaceCounts(AllTiles(level)),
              (std::map<int32_t, int32_t>{{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
}

TEST(LevelTileBaker, ShuffleMovesPositionsAndKeepsFaces) {
    std::vector<TileDescription> tiles = {
        {{0, 0}, 5, 0}, {{2, 0}, 6, 0}, {{4, 0}, 7, 1}, {{6, 0}, 8, 2}};
    const auto before = tiles;
    Core::CustomRandom::InitWithSeed(2);
    LevelTileBaker::ShuffleTiles(tiles);
    // The list keeps its faces index by index; what the shuffle exchanges is the coordinates and
    // layer of each entry.
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].CardDescriptionId, before[i].CardDescriptionId);
    }
    // Sorting both lists compares them without regard to order, so the test does not depend on the
    // draw. Leaving out y loses nothing, as it is 0 for every tile here.
    std::vector<std::pair<int32_t, int32_t>> positions, original;
    for (size_t i = 0; i < tiles.size(); ++i) {
        positions.push_back({tiles[i].Coords.x, tiles[i].LayerIndex});
        original.push_back({before[i].Coords.x, before[i].LayerIndex});
    }
    std::sort(positions.begin(), positions.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(positions, original);

    std::vector<TileDescription> one = {{{0, 0}, 5, 0}};
    LevelTileBaker::ShuffleTiles(one);  // nothing to draw, nothing to move
    EXPECT_EQ(one.front().Coords, (CoordsInt{0, 0}));
}

TEST(LevelTileBaker, LayerWithoutTilesAfterThePassGetsAnEmptyList) {
    auto level = TestSupport::LoadLayout("covered_two_up");
    (*level)[1]._bakedTiles.push_back({{9, 9}, 0, 1});  // stale entry to be overwritten
    // The only tile names layer 0, so layers 1 and 2 receive nothing and must still have their
    // lists replaced.
    LevelTileBaker::SetLevelLayoutBakedTiles(*level, {{{4, 2}, 0, 0}});
    EXPECT_EQ((*level)[0].BakedTiles().size(), 1u);
    EXPECT_TRUE((*level)[1].BakedTiles().empty());
    EXPECT_TRUE((*level)[2].BakedTiles().empty());
}

TEST(LevelTileBaker, LayoutBakeRunsAsAnUnstartedTask) {
    auto level = TestSupport::LoadLayout("turtle");
    Core::CustomRandom::InitWithSeed(123);
    // Set beforehand so that the check below proves Bake itself clears the flag, even before the
    // task starts.
    LevelTileBaker::Finished = true;
    Platform::Tasks::Task task = LevelTileBaker::Bake(level);
    EXPECT_FALSE(LevelTileBaker::Finished);
    EXPECT_FALSE(task.IsStarted());
    bool built = false;
    // Attached before Start. It only queues the change to built, so the flag stays false until the
    // queue is run by hand below.
    Platform::Tasks::Task continuation = task.ContinueWith([&built](const Platform::Tasks::Task&) {
        Platform::Tasks::MainThreadQueue::Post([&built] { built = true; });
    });
    task.Start();
    // Waiting for the continuation covers the bake too, and guarantees that the post is already
    // queued when RunPending is called.
    continuation.Wait();
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(built);
    Platform::Tasks::MainThreadQueue::RunPending();
    EXPECT_TRUE(built);
    EXPECT_TRUE(TestSupport::CanClearInListOrder(*level));
}

// A reshuffle deals the faces still on the live board through a copy of the board record; the
// new lists land in the live board, faces are only moved, and the rest can be cleared.
TEST(LevelTileBaker, BoardBakeReDealsTheRemainingTilesOfTheLiveBoard) {
    auto level = TestSupport::LoadLayout("turtle");
    Core::CustomRandom::InitWithSeed(77);
    ASSERT_TRUE(LevelTileBaker::BakeLayout(*level).solved);
    Visualization::Level::VisualLevelLayout live(*level);
    // The solved faces are handed to the live board layer by layer, so that it and the list of
    // remaining tiles begin with the same deal.
    for (int32_t l = 0; l < level->LayersNumber(); ++l) {
        live[l].SetBakedTiles((*level)[l].BakedTiles());
    }
    // Play ten pairs: each time the first two free tiles that match.
    std::vector<TileDescription> remaining = AllTiles(*level);
    for (int pair = 0; pair < 10; ++pair) {
        bool played = false;
        for (size_t i = 0; i < remaining.size() && !played; ++i) {
            for (size_t j = i + 1; j < remaining.size() && !played; ++j) {
                // Copies, because erasing from the list below would leave references into it
                // pointing at the wrong tiles.
                const TileDescription a = remaining[i];
                const TileDescription b = remaining[j];
                // EqualCard decides the match, not the bare id, so different flowers can be played
                // as a pair. Freedom is asked of the live board, where earlier removals have
                // already opened up tiles.
                if (a.CardDescription().EqualCard(b.CardDescription()) &&
                    live.CheckTileViewForFree(a) && live.CheckTileViewForFree(b)) {
                    live.ClearTileView(a);
                    live.ClearTileView(b);
                    std::erase(remaining, a);
                    std::erase(remaining, b);
                    played = true;
                }
            }
        }
        ASSERT_TRUE(played);
    }
    // These point into remaining, which must therefore not change size until the task is done.
    std::vector<const TileDescription*> views;
    for (const auto& tile : remaining) {
        views.push_back(&tile);
    }
    Platform::Tasks::Task task = LevelTileBaker::Bake(live, views);
    // Unlike the bake of a layout, this one comes back already started; calling Start here would
    // be one call too many.
    EXPECT_TRUE(task.IsStarted());
    task.Wait();
    ASSERT_FALSE(task.IsFaulted());

    std::vector<TileDescription> dealt;
    for (int32_t l = 0; l < live.LayersNumber(); ++l) {
        dealt.insert(dealt.end(), live[l].BakedTiles().begin(), live[l].BakedTiles().end());
    }
    EXPECT_EQ(dealt.size(), remaining.size());
    EXPECT_EQ(FaceCounts(dealt), FaceCounts(remaining));
    EXPECT_EQ(LevelTileBaker::AllowedCards().size(), FaceCounts(remaining).size());
    // The clearing check takes a plain layout, so the live board is copied into one. Cells are
    // copied along with the lists, because the original layout did not take part in the ten pairs
    // played.
    LevelLayout check = *level;
    for (int32_t l = 0; l < check.LayersNumber(); ++l) {
        check[l]._bakedTiles = live[l].BakedTiles();
        for (int32_t y = 0; y < check[l].RowsNumber(); ++y) {
            for (int32_t x = 0; x < check[l][y].Count(); ++x) {
                check[l].SetCell(x, y, live[l].Cell(x, y));
            }
        }
    }
    EXPECT_TRUE(TestSupport::CanClearInListOrder(check));
}

TEST(LevelTileBaker, GeneratorShortOfFacesFaultsTheTask) {
    auto level = std::make_shared<LevelLayout>(MakeLayout(8, 2, {{{0, 0}, {2, 0}, {4, 0}}}));
    level->_allowedCards = {{0, 2}};  // three positions, two faces
    Platform::Tasks::Task task = LevelTileBaker::Bake(level);
    task.Start();
    // Wait returns normally even though the bake failed; the failure is read from the task
    // afterwards.
    task.Wait();
    EXPECT_TRUE(task.IsFaulted());
}
