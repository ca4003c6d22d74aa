// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "play/PlayScene.hpp"
#include "screens/game/UIAutoReshuffleScreen.hpp"
#include "screens/game/UIFailedScreen.hpp"

namespace {

using PlayTest::Authored;
using PlayTest::Scene;
using Visualization::TileView;

// Four free tiles in two touching pairs: faces 0 1 . 0 1.
std::shared_ptr<Data::Level::LevelLayout> Row() {
    // A tile is two cells wide, so 0 and 2 touch, as do 6 and 8, and the gap between the pairs
    // leaves every tile one open side. The tiles at 0 and 6 match, and so do those at 2 and 8.
    return Authored(12, 2, {{{0, 0}, {2, 0}, {6, 0}, {8, 0}}}, {0, 1, 0, 1});
}

// A scene whose board is baked and ready to select on when the constructor returns. It does not
// start play, so tests that need the playing state use Scene and StartAndPlay instead.
struct Built {
    explicit Built(std::shared_ptr<Data::Level::LevelLayout> layout) : scene(std::move(layout)) {
        scene.level->GenerateCurrentLevel();
        scene.WaitForBoard();
    }
    Scene scene;
};

// White is the colour of a free tile that is not selected, so this also shows that a selection
// tint has been taken off.
bool IsWhite(const TileView* view) {
    return view->TileColor() == Platform::Render::Colors::White();
}

// The names of all screens asked for so far. Tests compare the whole list, so an extra request
// fails as well as a missing one.
std::vector<std::string> Requests() {
    return Core::GameScreens::Requests();
}

TEST(MovesTest, SelectingUnselectingAndMovingTheSelection) {
    Built built(Row());
    Scene& s = built.scene;
    TileView* a0 = s.At(0, 0);
    TileView* b0 = s.At(2, 0);
    const auto selectColor = s.game->TileSelectColor();

    s.level->SelectTileView(*a0);
    EXPECT_EQ(s.level->SelectedTileView(), a0);
    EXPECT_EQ(a0->TileColor(), Platform::Render::Color(selectColor));
    s.level->SelectTileView(*a0);
    EXPECT_EQ(s.level->SelectedTileView(), nullptr) << "a second tap unselects";
    EXPECT_TRUE(IsWhite(a0));

    s.level->SelectTileView(*a0);
    s.level->SelectTileView(*b0);
    EXPECT_EQ(s.level->SelectedTileView(), b0) << "another face moves the selection";
    EXPECT_TRUE(IsWhite(a0));
    EXPECT_EQ(s.level->Tiles().size(), 4u);
    EXPECT_EQ(s.game->MovesCounter(), 0);
    // One sound for each of the four SelectTileView calls, the one that unselects included.
    EXPECT_EQ(s.EffectsPlayed("Tile"), 4u);
}

TEST(MovesTest, MatchingPairGoesToTheStashInPickOrder) {
    Built built(Row());
    Scene& s = built.scene;
    TileView* first = s.At(6, 0);
    TileView* second = s.At(0, 0);
    // The right tile is picked first, so that pick order and board order differ and the stash
    // shows which one it follows.
    s.level->SelectTileView(*first);
    s.level->SelectTileView(*second);

    EXPECT_EQ(s.game->MovesCounter(), 1);
    EXPECT_EQ(s.level->SelectedTileView(), nullptr);
    EXPECT_EQ(s.level->Tiles().size(), 2u);
    EXPECT_EQ(s.level->UndoStack(), (std::vector<TileView*>{first, second}));
    const auto board = s.level->VisualLevelLayout();
    EXPECT_FALSE(board[0].Cell(0, 0));
    // A tile fills 2 x 2 cells. The one at (6, 0) also covers (7, 1), so its far corner must be
    // cleared too.
    EXPECT_FALSE(board[0].Cell(7, 1));
    const auto removes = s.visual->Named("RemoveTileViews");
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0]->a, first);
    EXPECT_EQ(removes[0]->b, second);
    EXPECT_EQ(s.hud.Count("ShowStash"), 1u);
    EXPECT_EQ(s.hud.tileCounts.back(), 2);
}

TEST(MovesTest, UndoRestoresTheLastPairAndCountsOnlyWhenThereIsOne) {
    Built built(Row());
    Scene& s = built.scene;
    // With nothing to undo, the call must leave no trace: no count, no sound and no effect.
    s.level->Undo();
    EXPECT_EQ(s.game->UndoCounter(), 0);
    EXPECT_EQ(s.EffectsPlayed("Undo"), 0u);
    EXPECT_EQ(s.visual->Count("UndoTiles"), 0u);

    TileView* a = s.At(0, 0);
    TileView* b = s.At(6, 0);
    s.level->SelectTileView(*a);
    s.level->SelectTileView(*b);
    s.level->SelectTileView(*s.At(2, 0));  // a selection that the undo drops
    s.level->Undo();

    EXPECT_EQ(s.game->UndoCounter(), 1);
    EXPECT_EQ(s.EffectsPlayed("Undo"), 1u);
    EXPECT_EQ(s.level->SelectedTileView(), nullptr);
    EXPECT_EQ(s.level->UndoStackCount(), 0);
    ASSERT_EQ(s.level->Tiles().size(), 4u);
    // The two tiles left on the board keep places 0 and 1. The stash is emptied from its end, so
    // the tile picked second is added at 2 and the first at 3.
    EXPECT_EQ(s.level->Tiles()[2], b) << "the second-picked tile comes back first";
    EXPECT_EQ(s.level->Tiles()[3], a);
    for (TileView* view : {a, b}) {
        EXPECT_TRUE(s.level->CheckTileViewForFree(*view));
        EXPECT_FALSE(view->InStash());
        EXPECT_FALSE(view->InUndo());
        // The collider has to be on again, or the returned tile could not be tapped.
        EXPECT_TRUE(view->GetParts().collider->Enabled());
        EXPECT_EQ(view->OriginPosition().x, view->GetTransform().Position().x);
    }
    EXPECT_EQ(s.visual->Count("DisableEffects"), 1u);
    // And the pair can be taken again.
    s.level->SelectTileView(*a);
    s.level->SelectTileView(*b);
    // An undo does not take back the move it reverses: the first match and this one make 2.
    EXPECT_EQ(s.game->MovesCounter(), 2);
}

TEST(MovesTest, StashShadowsShowOnlyTheTopPair) {
    Built built(Authored(20, 2, {{{0, 0}, {4, 0}, {8, 0}, {12, 0}}}, {0, 0, 1, 1}));
    Scene& s = built.scene;
    s.level->SelectTileView(*s.At(0, 0));
    s.level->SelectTileView(*s.At(4, 0));
    s.level->SelectTileView(*s.At(8, 0));
    s.level->SelectTileView(*s.At(12, 0));
    const auto& stash = s.level->UndoStack();
    ASSERT_EQ(stash.size(), 4u);
    // Every shadow is switched on first, so that those missing below must have been hidden by the
    // call under test.
    for (TileView* view : stash)
        view->ShowShadow();
    s.level->HideShadowInStash();
    EXPECT_FALSE(stash[0]->ShadowShown());
    EXPECT_FALSE(stash[1]->ShadowShown());
    EXPECT_TRUE(stash[2]->ShadowShown());
    EXPECT_TRUE(stash[3]->ShadowShown());
}

TEST(MovesTest, HintWalksThroughTheFreePairsFromTheTopLayerDown) {
    // Pair C on layer 0, B on layer 1, A on layer 2, all free and apart.
    Built built(Authored(24, 2, {{{0, 0}, {4, 0}}, {{8, 0}, {12, 0}}, {{16, 0}, {20, 0}}},
                         {0, 0, 1, 1, 2, 2}));
    Scene& s = built.scene;
    std::vector<int32_t> shown;
    // Three pairs and four presses: the walk gives layers 2, 1 and 0, and the fourth press starts
    // over at layer 2.
    for (int press = 0; press < 4; ++press) {
        ASSERT_TRUE(s.level->Hint());
        // Calls are recorded in order, so the last one belongs to this press.
        const auto* call = s.visual->Named("ShowHint").back();
        EXPECT_EQ(call->a->TileDescription.CardDescriptionId,
                  call->b->TileDescription.CardDescriptionId);
        shown.push_back(call->a->TileDescription.LayerIndex);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 1, 0, 2}));
    EXPECT_EQ(s.game->HintCounter(), 4);
    EXPECT_EQ(s.EffectsPlayed("Hint"), 4u);

    // A move starts the walk again from the top.
    s.level->SelectTileView(*s.At(0, 0, 0));
    s.level->SelectTileView(*s.At(4, 0, 0));
    ASSERT_TRUE(s.level->Hint());
    // The last hint before the move was on layer 2, so a walk that simply went on would show layer
    // 1. Layer 2 again proves the restart.
    EXPECT_EQ(s.visual->Named("ShowHint").back()->a->TileDescription.LayerIndex, 2);
}

TEST(MovesTest, HintWithoutAFreePairCountsThePressAndShowsNothing) {
    Built built(Row());
    Scene& s = built.scene;
    s.level->SelectTileView(*s.At(0, 0));
    s.level->SelectTileView(*s.At(6, 0));
    s.level->SelectTileView(*s.At(2, 0));
    s.level->SelectTileView(*s.At(8, 0));
    // Both pairs are gone, so the hint has nothing to search, yet the press is still counted and
    // heard.
    ASSERT_TRUE(s.level->Win());
    EXPECT_FALSE(s.level->Hint());
    EXPECT_EQ(s.game->HintCounter(), 1);
    EXPECT_EQ(s.EffectsPlayed("Hint"), 1u);
    EXPECT_EQ(s.visual->Count("ShowHint"), 0u);
}

TEST(MovesTest, ThreeFreeTilesOfOneFaceGiveThreeHintCombinations) {
    Built built(Authored(20, 2, {{{0, 0}, {4, 0}, {8, 0}, {12, 0}}}, {3, 3, 3, 5}));
    Scene& s = built.scene;
    // Three tiles of one face form three pairs: first with second, first with third and second
    // with third. Three presses must show three different ones, so the set has to reach size 3.
    std::set<std::pair<const TileView*, const TileView*>> combos;
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(s.level->Hint());
        const auto* call = s.visual->Named("ShowHint").back();
        combos.insert({call->a, call->b});
    }
    EXPECT_EQ(combos.size(), 3u);
}

TEST(MovesTest, BlockingDisplayTable) {
    struct Case {
        const char* name;
        std::shared_ptr<Data::Level::LevelLayout> layout;
        Staff::CoordsInt tapped;
        int32_t layer;
        std::set<std::tuple<int32_t, int32_t, int32_t>> flashed;  // x, y, layer
    };
    // In the first case the tile at 8 touches nothing and must not flash. In the second, the tile
    // at (3, 3) covers one corner cell of the tapped tile, and the tile on layer 2 lies over the
    // same spot but is two layers up.
    const std::vector<Case> cases = {
        {"walled in on both sides",
         Authored(12, 2, {{{0, 0}, {2, 0}, {4, 0}, {8, 0}}}, {0, 1, 0, 1}),
         {2, 0},
         0,
         {{0, 0, 0}, {4, 0, 0}}},
        {"covered from one and two layers up: only the next layer flashes",
         Authored(8, 8, {{{2, 2}, {6, 6}}, {{3, 3}}, {{2, 2}}}, {0, 1, 1, 0}),
         {2, 2},
         0,
         {{3, 3, 1}}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to the message of any failure in this pass of the loop.
        SCOPED_TRACE(c.name);
        Built built(c.layout);
        Scene& s = built.scene;
        TileView* tapped = s.At(c.tapped.x, c.tapped.y, c.layer);
        ASSERT_NE(tapped, nullptr);
        // Guards the table itself: the tapped tile has to be blocked, or there would be no
        // blockers to show.
        ASSERT_FALSE(s.level->CheckTileViewForFree(*tapped));
        s.level->ShowBlockingTiles(*tapped);
        // A set, because the order in which the blockers flash does not matter.
        std::set<std::tuple<int32_t, int32_t, int32_t>> flashed;
        for (const auto* call : s.visual->Named("ShowBlockingTileView")) {
            const auto& d = call->a->TileDescription;
            flashed.insert({d.Coords.x, d.Coords.y, d.LayerIndex});
        }
        EXPECT_EQ(flashed, c.flashed);
        EXPECT_EQ(s.EffectsPlayed("Wrong"), 1u);
    }
}

TEST(MovesTest, OnlyOneFreeCountsFreeTilesNotPairs) {
    struct Case {
        const char* name;
        std::shared_ptr<Data::Level::LevelLayout> layout;
        bool onlyOne;
    };
    // The empty board counts as true, so the check means at most one free tile. Two free tiles
    // give false even when they do not match, which is a different kind of stuck board.
    const std::vector<Case> cases = {
        {"empty board", TestSupport::LoadLayout("empty"), true},
        {"one tile on another", Authored(4, 2, {{{0, 0}}, {{0, 0}}}, {0, 0}), true},
        {"two free tiles of different faces", Authored(12, 2, {{{0, 0}, {6, 0}}}, {0, 1}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built built(c.layout);
        EXPECT_EQ(built.scene.level->OnlyOneFree(), c.onlyOne);
    }
}

// Only-one-free fix: faces 3 1 3 1 2 2 become a tower (1 1) (2 2) (3 3) from the bottom.
TEST(MovesTest, OnlyOneFreeFixBuildsATowerOfPairsSmallestFacesAtTheBottom) {
    Built built(
        Authored(16, 8, {{{0, 0}, {4, 0}, {8, 0}, {0, 4}, {4, 4}, {8, 4}}}, {3, 1, 3, 1, 2, 2}));
    Scene& s = built.scene;
    // Leaves a tile selected, so that the fix has a selection to drop.
    s.level->SelectTileView(*s.At(8, 4));
    s.level->FixOnlyOneFree();

    EXPECT_TRUE(Core::LevelTileBaker::Finished);
    EXPECT_EQ(s.level->UndoStackCount(), 0);
    ASSERT_EQ(s.level->Tiles().size(), 6u);
    const auto board = s.level->VisualLevelLayout();
    ASSERT_GE(board.LayersNumber(), 3);
    // On the 16 x 8 grid this gives columns 7 and 9 in row 4: two tiles of two cells each, side by
    // side around the middle.
    const int32_t left = 16 / 2 - 1, right = 16 / 2 + 1, row = 8 / 2;
    for (int32_t k = 0; k < 3; ++k) {
        const auto& list = board[k].BakedTiles();
        ASSERT_EQ(list.size(), 2u) << "layer " << k;
        EXPECT_EQ(list[0].Coords, (Staff::CoordsInt{left, row}));
        EXPECT_EQ(list[1].Coords, (Staff::CoordsInt{right, row}));
        // The faces are stacked in rising order, so layer 0 holds face 1, layer 1 face 2 and layer
        // 2 face 3.
        EXPECT_EQ(list[0].CardDescriptionId, k + 1);
        EXPECT_EQ(list[1].CardDescriptionId, k + 1);
    }
    int32_t free = 0;
    for (const TileView* view : s.level->Tiles()) {
        const bool isFree = s.level->CheckTileViewForFree(*view);
        free += isFree ? 1 : 0;
        // Only the top pair is free. Each of its tiles has one open side, while those below are
        // covered.
        EXPECT_EQ(isFree, view->TileDescription.LayerIndex == 2);
        EXPECT_FALSE(view->GetGameObject().ActiveSelf()) << "rebuilt hidden, the show reveals";
    }
    EXPECT_EQ(free, 2);
    EXPECT_EQ(s.level->SelectedTileView(), nullptr);
    // The old cells are gone.
    EXPECT_FALSE(board[0].Cell(0, 0));
    // The tower can be cleared from the top down.
    for (int32_t k = 2; k >= 0; --k) {
        TileView* a = s.At(left, row, k);
        TileView* b = s.At(right, row, k);
        // Stops the test before the dereferences below if a tile of the tower is missing.
        ASSERT_TRUE(a && b);
        s.level->SelectTileView(*a);
        s.level->SelectTileView(*b);
    }
    EXPECT_TRUE(s.level->Win());
}

TEST(MovesTest, OnlyOneFreeFixStaysInsideASmallGrid) {
    // Two tiles on a 4 x 2 grid: the middle rule would put the right tile outside the grid.
    Built built(TestSupport::LoadLayout("pair_side_by_side"));
    // For 4 x 2 cells the middle rule gives columns 1 and 3. A tile at column 3 would cover
    // columns 3 and 4, but the last column is 3.
    Scene& s = built.scene;
    ASSERT_EQ(s.level->Tiles().size(), 2u);
    ASSERT_NO_THROW(s.level->FixOnlyOneFree());
    ASSERT_EQ(s.level->Tiles().size(), 2u);
    for (const TileView* view : s.level->Tiles()) {
        // Both tiles must be free afterwards, or the fix would leave a board that is still stuck.
        EXPECT_TRUE(s.level->CheckTileViewForFree(*view));
    }
    EXPECT_TRUE(Core::LevelTileBaker::Finished);
}

TEST(MovesTest, ReshuffleRedealsTheRemainingFacesOverTheRemainingPlaces) {
    auto turtle = Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Classic/Levels/00");
    ASSERT_TRUE(turtle);
    Built built(turtle);
    Scene& s = built.scene;
    for (int move = 0; move < 4; ++move) {
        TileView* a = nullptr;
        TileView* b = nullptr;
        ASSERT_TRUE(s.level->FindPair(a, b));
        s.level->SelectTileView(*a);
        s.level->SelectTileView(*b);
    }
    // Faces repeat, so they need a multiset to keep their counts, while each place is held by one
    // tile and fits a plain set. Comparing the two apart lets a face move to another place but not
    // be lost or added.
    std::multiset<int32_t> faces;
    std::set<std::tuple<int32_t, int32_t, int32_t>> places;
    for (const TileView* view : s.level->Tiles()) {
        faces.insert(view->TileDescription.CardDescriptionId);
        places.insert({view->TileDescription.Coords.x, view->TileDescription.Coords.y,
                       view->TileDescription.LayerIndex});
    }
    s.level->Reshuffle();
    // The reshuffle bakes on a worker like the first generation, so the new board can be read only
    // after WaitForBoard.
    EXPECT_FALSE(Core::LevelTileBaker::Finished);
    EXPECT_EQ(s.level->UndoStackCount(), 0) << "the stash and the undo history are dropped";
    s.WaitForBoard();

    // Four moves took 8 of the 144 tiles, and these stay out of the new deal.
    ASSERT_EQ(s.level->Tiles().size(), 136u);
    std::multiset<int32_t> facesAfter;
    std::set<std::tuple<int32_t, int32_t, int32_t>> placesAfter;
    for (const TileView* view : s.level->Tiles()) {
        facesAfter.insert(view->TileDescription.CardDescriptionId);
        placesAfter.insert({view->TileDescription.Coords.x, view->TileDescription.Coords.y,
                            view->TileDescription.LayerIndex});
        // The new views come back hidden and wait for the show to reveal them.
        EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(facesAfter, faces);
    EXPECT_EQ(placesAfter, places);
    EXPECT_EQ(s.hud.tileCounts.back(), 136);
    EXPECT_EQ(s.level->HintIndex(), 0);
    // The new deal must leave at least one pair that can be taken.
    EXPECT_TRUE(s.level->CheckForPair());
}

// --- Stuck board: needs the playing state ---------------------------------------------------

TEST(StuckBoardTest, MoveLeavingFreeTilesWithoutAPairOpensTheFailedScreenAfterTheDelay) {
    // After the 0-pair goes, the top 2 and 1 are free but do not match; the tiles under them
    // are covered.
    Scene s(Authored(16, 2, {{{0, 0}, {4, 0}, {8, 0}, {12, 0}}, {{8, 0}, {12, 0}}},
                     {0, 0, 1, 2, 2, 1}));
    s.StartAndPlay();
    EXPECT_TRUE(Requests().empty());
    s.level->SelectTileView(*s.At(0, 0));
    s.level->SelectTileView(*s.At(4, 0));
    const float delay = 2.0f * s.game->PairRemovingEffectDuration();
    const int frames = static_cast<int>(delay * 60.0f);
    // Stops two frames short of the delay, and the next step goes two frames past it. This pins
    // the moment of the request without depending on how the fraction of a frame is rounded.
    s.Step(frames - 2);
    EXPECT_TRUE(Requests().empty()) << "not before 2 x the pair's flight";
    s.Step(4);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"UIFailedScreen"}));
}

TEST(StuckBoardTest, BoardStuckWhenPlayBeginsOpensTheFailedScreenAtOnce) {
    Scene s(Authored(12, 2, {{{0, 0}, {6, 0}}}, {0, 1}));
    // Both tiles are free but have different faces, so there is no move even before the first tap.
    s.StartAndPlay();
    s.Step(2);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"UIFailedScreen"}));
}

TEST(StuckBoardTest, MoveLeavingOneFreeTileOpensAutoReshuffleUnlessPaused) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "not paused");
        // Faces 1 on two stacked tiles; after the free 0-pair only the top 1 is free.
        Scene s(Authored(12, 2, {{{0, 0}, {6, 0}, {8, 0}}, {{0, 0}}}, {1, 0, 0, 1}));
        s.StartAndPlay();
        s.level->SelectTileView(*s.At(6, 0));
        s.level->SelectTileView(*s.At(8, 0));
        ASSERT_TRUE(s.level->OnlyOneFree());
        // The pause is set after the move but before the delay has run out, so the request is held
        // back by the state at the end of the delay, not at the move.
        s.game->SetIsPaused(paused);
        // Three frames more than the delay, to cover the fraction lost in the cast.
        s.Step(static_cast<int>(2.0f * s.game->PairRemovingEffectDuration() * 60.0f) + 3);
        if (paused) {
            EXPECT_TRUE(Requests().empty());
        } else {
            EXPECT_EQ(Requests(), (std::vector<std::string>{"UIAutoReshuffleScreen"}));
        }
    }
}

TEST(StuckBoardTest, RemovingTheLastPairWinsAndOpensNoDialogOfAStuckBoard) {
    Scene s(Authored(12, 2, {{{0, 0}, {6, 0}}}, {4, 4}));
    s.StartAndPlay();
    s.level->SelectTileView(*s.At(0, 0));
    s.level->SelectTileView(*s.At(6, 0));
    EXPECT_TRUE(s.level->Win());
    // Runs two seconds of frames, so that a late dialog would show. An empty board also counts as
    // having at most one free tile, so the win has to keep the auto reshuffle screen from opening.
    s.Step(120);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"UIWinScreen"}));
}

}  // namespace
