// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "platform/resources/Resources.hpp"
#include "play/PlayScene.hpp"
#include "services/AnalyticsController.hpp"

namespace {

using PlayTest::Authored;
using PlayTest::Scene;
using Visualization::TileView;

// Checks how a level layout becomes a board of tile views, and how that board is shown, hidden,
// restarted and fitted to the camera. GenerateCurrentLevel starts a bake on a worker, and
// WaitForBoard must follow it before the views are read. What the board asked of its surroundings
// is then read from the calls kept by scene.visual and scene.hud and from the recorded sounds and
// analytics events. Faces reduces the views to sorted layer, position and face entries, so that
// two boards compare equal whatever order their views are in.
std::multiset<std::tuple<int32_t, int32_t, int32_t, int32_t>> Faces(
    const std::vector<TileView*>& views) {
    std::multiset<std::tuple<int32_t, int32_t, int32_t, int32_t>> out;
    for (const TileView* view : views) {
        const auto& d = view->TileDescription;
        out.insert({d.LayerIndex, d.Coords.x, d.Coords.y, d.CardDescriptionId});
    }
    return out;
}

// Layer 0 reaches x + y = 10, layer 1 x + y = 7.
std::shared_ptr<Data::Level::LevelLayout> TwoLayers() {
    // The faces are dealt in the order of the places, layer by layer, so layer 0 gets the pair of
    // 0 and layer 1 the pair of 1.
    return Authored(10, 6, {{{0, 0}, {6, 4}}, {{0, 0}, {4, 3}}}, {0, 0, 1, 1});
}

TEST(LevelConstructionTest, BakedBoardGetsOrdersPlacesAndNamesLayerByLayer) {
    Scene scene(TwoLayers());
    scene.level->GenerateCurrentLevel();
    EXPECT_FALSE(Core::LevelTileBaker::Finished);
    EXPECT_TRUE(scene.level->Tiles().empty()) << "no views before the bake has been posted back";
    scene.WaitForBoard();

    ASSERT_EQ(scene.level->Tiles().size(), 4u);
    EXPECT_EQ(scene.At(0, 0, 0)->SortingOrder(), 0);
    EXPECT_EQ(scene.At(6, 4, 0)->SortingOrder(), 10);
    // A tile's order is x + y plus its layer's base, and a layer's base is the highest order of
    // the layer below. Layer 1 starts at 10, so (4, 3) gets 10 + 4 + 3 = 17, and the top sorting
    // order is one above that.
    EXPECT_EQ(scene.At(0, 0, 1)->SortingOrder(), 10);
    EXPECT_EQ(scene.At(4, 3, 1)->SortingOrder(), 17);
    EXPECT_EQ(scene.visual->TopSortingOrder(), 18);
    EXPECT_EQ(scene.level->LayerNumber(), 2);

    const float tw = scene.game->TileWidth();
    const float th = scene.game->TileHeight();
    const Platform::Vector2 start = scene.level->StartPosition();
    // A cell is half a tile in each direction and the grid is centred on zero. For 10 x 6 cells
    // the first tile's centre is at x = -2.5 tw + 0.5 tw = -2 tw and y = 1.5 th - 0.5 th = th.
    EXPECT_FLOAT_EQ(start.x, 10 * -0.25f * tw + tw * 0.5f);
    EXPECT_FLOAT_EQ(start.y, 6 * 0.25f * th - th * 0.5f);
    const Platform::Vector3 bottom = scene.At(0, 0, 0)->OriginPosition();
    EXPECT_FLOAT_EQ(bottom.x, start.x);
    EXPECT_FLOAT_EQ(bottom.y, start.y);
    const Platform::Vector3 above = scene.At(0, 0, 1)->OriginPosition();
    // A tile one layer up is shifted by the border width and height, so stacked tiles at the same
    // cell do not share an origin.
    EXPECT_FLOAT_EQ(above.x, start.x + scene.game->TileBorderWidth());
    EXPECT_FLOAT_EQ(above.y, start.y + scene.game->TileBorderHeight());
    const Platform::Vector3 far = scene.At(6, 4, 0)->OriginPosition();
    EXPECT_FLOAT_EQ(far.x, start.x + tw * 0.5f * 6);
    // Rows grow downward while y grows upward, hence the minus sign: row 4 is two tile heights
    // below row 0.
    EXPECT_FLOAT_EQ(far.y, start.y - th * 0.5f * 4);

    TileView* view = scene.At(4, 3, 1);
    EXPECT_EQ(view->GetGameObject().Name(), "Card 1:1");
    ASSERT_NE(view->GetTransform().Parent(), nullptr);
    EXPECT_EQ(view->GetTransform().Parent()->GetGameObject().Name(), "1");

    // The board's lists are the baked lists; the fit borders are the extreme origins.
    const auto board = scene.level->VisualLevelLayout();
    EXPECT_EQ(board[1].BakedTiles().size(), 2u);
    EXPECT_FLOAT_EQ(board.FitLeft, start.x);
    EXPECT_FLOAT_EQ(board.FitRight, far.x);
    // The top border comes from layer 1, whose tile at (0, 0) is lifted by the border height above
    // the one on layer 0. The other three borders come from layer 0.
    EXPECT_FLOAT_EQ(board.FitTop, above.y);
    EXPECT_FLOAT_EQ(board.FitBottom, far.y);
    EXPECT_FLOAT_EQ(scene.camera->GetTransform().Position().z, -20.0f);

    // Shown, counted on the HUD one by one, preloader hidden.
    EXPECT_EQ(scene.visual->Count("ShowTile"), 4u);
    // The HUD gets one update per tile with a running count, not one update with the total.
    EXPECT_EQ(scene.hud.tileCounts, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(scene.hud.Count("HidePreloader"), 1u);
    EXPECT_EQ(scene.hud.Count("UpdateLevelTitle"), 1u);
    EXPECT_EQ(scene.level->HintIndex(), 0);
}

TEST(LevelConstructionTest, ShowSplitsEvenLayersByRowAndOddLayersByColumn) {
    // Layer 0 rows 0 and 4 (mid 2); layer 1 columns 0 and 4 (mid 2).
    Scene scene(Authored(10, 6, {{{0, 0}, {6, 4}}, {{0, 0}, {4, 3}}}, {0, 0, 1, 1}));
    scene.level->GenerateCurrentLevel();
    scene.WaitForBoard();
    // Maps each view to the side it was given: -1 for the low side of its layer's middle and 1 for
    // the high side.
    std::map<const TileView*, int32_t> deltas;
    for (const auto* call : scene.visual->Named("ShowTile"))
        deltas[call->a] = call->delta;
    EXPECT_EQ(deltas[scene.At(0, 0, 0)], -1);
    EXPECT_EQ(deltas[scene.At(6, 4, 0)], 1);
    EXPECT_EQ(deltas[scene.At(0, 0, 1)], -1);
    EXPECT_EQ(deltas[scene.At(4, 3, 1)], 1);
}

TEST(LevelConstructionTest, LayerSoundsPlayOncePerLayerAtTheLayerStep) {
    Scene scene(TwoLayers());
    scene.level->GenerateCurrentLevel();
    scene.WaitForBoard();
    EXPECT_EQ(scene.EffectsPlayed("Layer"), 1u) << "the first sound plays with the show";
    const float step = scene.game->LayerShowDuration();
    // Turns the layer step from seconds into frames of a sixtieth of a second. The two extra
    // frames make up for the fraction lost in the cast.
    scene.Step(static_cast<int>(step * 60.0f) + 2);
    EXPECT_EQ(scene.EffectsPlayed("Layer"), 2u);
    // Waits four more layer steps, long enough for a third sound to show up if one were scheduled.
    scene.Step(static_cast<int>(step * 60.0f) * 4);
    EXPECT_EQ(scene.EffectsPlayed("Layer"), 2u) << "two layers, two sounds";
}

TEST(LevelConstructionTest, EmptyBoardHasOneLayerPlaysNothingAndKeepsTheCamera) {
    Scene scene(TestSupport::LoadLayout("empty"));
    // The camera is put off centre on purpose, so that any fit to the empty board would show as a
    // change of x or y.
    scene.camera->GetTransform().SetPosition({3.0f, 4.0f, -20.0f});
    scene.level->GenerateCurrentLevel();
    scene.WaitForBoard();
    scene.Step(30);
    // A board without tiles counts as won.
    EXPECT_TRUE(scene.level->Win());
    EXPECT_EQ(scene.level->LayerNumber(), 1);
    EXPECT_EQ(scene.EffectsPlayed("Layer"), 0u);
    scene.level->FitCamera(false, true, true);
    EXPECT_FLOAT_EQ(scene.camera->GetTransform().Position().x, 3.0f);
    EXPECT_FLOAT_EQ(scene.camera->GetTransform().Position().y, 4.0f);
}

TEST(LevelConstructionTest, TurtleBakesOnAWorkerIntoOneViewPerTileWithItsFaces) {
    auto turtle = Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Classic/Levels/00");
    ASSERT_TRUE(turtle);
    Scene scene(turtle);
    scene.level->GenerateCurrentLevel();
    scene.WaitForBoard();

    ASSERT_EQ(scene.level->Tiles().size(), 144u);
    std::map<int32_t, int32_t> counts;
    for (const TileView* view : scene.level->Tiles()) {
        // Counts the views for each face. A face without a view reads as 0 from the map below, so
        // it fails the comparison with the layout's count.
        ++counts[view->TileDescription.CardDescriptionId];
    }
    for (const auto& card : turtle->AllowedCards()) {
        EXPECT_EQ(counts[card.CardDescriptionId], card.Count) << "face " << card.CardDescriptionId;
    }
    EXPECT_EQ(scene.level->LayerNumber(), 5);
    // Every view stands where the bake put its tile, and blocked tiles are faded.
    const auto board = scene.level->VisualLevelLayout();
    int32_t free = 0;
    for (const TileView* view : scene.level->Tiles()) {
        const bool isFree = board.CheckTileViewForFree(view->TileDescription);
        free += isFree ? 1 : 0;
        const auto white = Platform::Render::Colors::White();
        // Colour and freedom must agree both ways: a free tile is white, and a blocked one is not.
        EXPECT_EQ(view->TileColor() == white, isFree);
    }
    // A pair needs two free tiles, so one would not be enough for a playable start.
    EXPECT_GT(free, 1);
    EXPECT_TRUE(scene.level->CheckForPair());

    const auto starts = Tessaro::AnalyticsController::RecordedNamed("Game_Start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Parameter("Level"), "0_0");
}

TEST(LevelConstructionTest, StartEventNamesTheLevelOrTheDailyDate) {
    {
        Scene scene(TwoLayers());
        // Replaces where the player's place is read from. The source is shared and not part of the
        // scene, so it stays set until it is replaced.
        Core::PlayerPlace::SetSource([] {
            Core::PlayerPlace place;
            place.ChapterIndex = 3;
            place.LevelIndex = 11;
            return place;
        });
        scene.level->GenerateCurrentLevel();
        // The event is read before the board is waited for: it is sent when generation starts, not
        // when the bake is done.
        const auto events = Tessaro::AnalyticsController::Recorded();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Name, "Game_Start");
        EXPECT_EQ(events[0].Parameter("Level"), "3_11");
        // Lets the running bake finish while its scene still exists.
        scene.WaitForBoard();
    }
    {
        Scene scene(TwoLayers(), Tessaro::GameType::Daily);
        Core::PlayerPlace::SetSource([] {
            Core::PlayerPlace place;
            place.DailyDate = std::chrono::year{2026} / 3 / 7;
            return place;
        });
        scene.level->GenerateCurrentLevel();
        const auto events = Tessaro::AnalyticsController::Recorded();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Name, "Daily_Start");
        // Month and day are padded to two digits: 2026 / 3 / 7 becomes 2026-03-07.
        EXPECT_EQ(events[0].Parameter("Date"), "2026-03-07");
        scene.WaitForBoard();
        // Clears the shared source, so that later tests do not read this date.
        Core::PlayerPlace::SetSource({});
    }
}

TEST(LevelConstructionTest, RestartAfterMovesRebuildsTheStartingFacesAndKeepsTheFit) {
    auto turtle = Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Classic/Levels/00");
    ASSERT_TRUE(turtle);
    Scene scene(turtle);
    scene.level->GenerateCurrentLevel();
    scene.WaitForBoard();
    const auto before = Faces(scene.level->Tiles());
    const auto fit = scene.level->VisualLevelLayout();
    // Counts every view in existence, pooled or on the board, as the baseline for the check that a
    // restart creates none.
    const size_t made = Platform::FindObjectsOfType<TileView>().size();

    for (int move = 0; move < 3; ++move) {
        TileView* a = nullptr;
        TileView* b = nullptr;
        ASSERT_TRUE(scene.level->FindPair(a, b));
        scene.level->SelectTileView(*a);
        scene.level->SelectTileView(*b);
    }
    // Three moves take six of the 144 views off the board, and all six wait on the undo stack.
    ASSERT_EQ(scene.level->Tiles().size(), 138u);
    ASSERT_EQ(scene.level->UndoStackCount(), 6);

    scene.level->RestartLevel();
    // Checked right after the call, without waiting: unlike the first generation, a restart has
    // its board ready when it returns.
    EXPECT_TRUE(Core::LevelTileBaker::Finished);
    EXPECT_EQ(Faces(scene.level->Tiles()), before);
    EXPECT_EQ(scene.level->UndoStackCount(), 0);
    const auto after = scene.level->VisualLevelLayout();
    EXPECT_FLOAT_EQ(after.FitLeft, fit.FitLeft);
    EXPECT_FLOAT_EQ(after.FitRight, fit.FitRight);
    EXPECT_FLOAT_EQ(after.FitTop, fit.FitTop);
    EXPECT_FLOAT_EQ(after.FitBottom, fit.FitBottom);
    for (const TileView* view : scene.level->Tiles()) {
        // Every view's cell must be filled again, including the cells that the matched pairs had
        // emptied.
        EXPECT_TRUE(after[view->TileDescription.LayerIndex].Cell(view->TileDescription.Coords.x,
                                                                 view->TileDescription.Coords.y));
    }
    // The pool got every view back, the matched ones included, and made no new ones.
    EXPECT_EQ(Platform::FindObjectsOfType<TileView>().size(), made);
    // 144 views stand on the board, so the rest of those ever made must be available in the pool.
    EXPECT_EQ(scene.pool->AvailableCount(), made - 144u);
}

TEST(LevelConstructionTest, BoardWithAClearedMiddleLayerHidesAndShowsAgain) {
    // Layer 1 holds one pair (faces 1), layer 2 a pair elsewhere (faces 2), layer 0 a pair of 0.
    Scene scene(Authored(20, 4, {{{0, 0}, {4, 0}}, {{8, 0}, {12, 0}}, {{16, 0}, {16, 2}}},
                         {0, 0, 1, 1, 2, 2}));
    scene.level->GenerateCurrentLevel();
    scene.WaitForBoard();
    scene.level->SelectTileView(*scene.At(8, 0, 1));
    scene.level->SelectTileView(*scene.At(12, 0, 1));
    ASSERT_EQ(scene.level->Tiles().size(), 4u);
    // Emptying the middle layer does not lower the layer count, so layer 2 keeps its index.
    EXPECT_EQ(scene.level->LayerNumber(), 3);

    // Drops the calls from building the board and from the move, so that the counts below cover
    // only the hide and the show.
    scene.visual->calls.clear();
    scene.level->HideTileViews();
    const auto hides = scene.visual->Named("HideTile");
    ASSERT_EQ(hides.size(), 4u);
    // Each hide is told of 3 layers, although only layers 0 and 2 still hold tiles.
    for (const auto* call : hides)
        EXPECT_EQ(call->layers, 3);
    std::map<const TileView*, int32_t> deltas;
    for (const auto* call : hides)
        deltas[call->a] = call->delta;
    // Both tiles are in column 16, so only their rows, 0 and 2, can tell them apart.
    EXPECT_EQ(deltas[scene.At(16, 0, 2)], -1);
    EXPECT_EQ(deltas[scene.At(16, 2, 2)], 1) << "layer 2 splits by row";
    scene.level->ShowTileViews();
    EXPECT_EQ(scene.visual->Count("ShowTile"), 4u);
}

TEST(LevelConstructionTest, FitBordersSkipTilesFlyingBackAndOriginFitCentresOnWhatIsLeft) {
    // Faces 0 1 . 1 0 in a row, far apart.
    Scene scene(Authored(24, 2, {{{0, 0}, {6, 0}, {12, 0}, {18, 0}}}, {0, 1, 1, 0}));
    scene.level->GenerateCurrentLevel();
    scene.WaitForBoard();
    const float x0 = scene.At(0, 0)->OriginPosition().x;
    const float x6 = scene.At(6, 0)->OriginPosition().x;
    const float x12 = scene.At(12, 0)->OriginPosition().x;
    const float x18 = scene.At(18, 0)->OriginPosition().x;
    EXPECT_FLOAT_EQ(scene.level->VisualLevelLayout().FitRight, x18);

    // A view on its way back from the stash does not count, unless it is the first one.
    scene.At(18, 0)->SetInUndo(true);
    scene.At(0, 0)->SetInUndo(true);
    // Both outer tiles are flagged here. The one at 18 is skipped, which moves the right border to
    // 12, while the one at 0 is the first view and still sets the left border.
    scene.level->SetOriginFit();
    EXPECT_FLOAT_EQ(scene.level->VisualLevelLayout().FitLeft, x0);
    EXPECT_FLOAT_EQ(scene.level->VisualLevelLayout().FitRight, x12);
    // The flags are cleared so that the next origin fit counts all four tiles again.
    scene.At(18, 0)->SetInUndo(false);
    scene.At(0, 0)->SetInUndo(false);

    // Take the outer pair away: the origin fit keeps the stored borders' zoom and centres on
    // the two tiles left.
    scene.level->SetOriginFit();
    scene.level->SelectTileView(*scene.At(0, 0));
    scene.level->SelectTileView(*scene.At(18, 0));
    // The outer pair has face 0 on both tiles, so selecting them one after the other removes them.
    ASSERT_EQ(scene.level->Tiles().size(), 2u);
    scene.level->FitCameraToOrigin(false);
    // The tiles left are at 6 and 12, so the camera stands halfway between their origins.
    EXPECT_NEAR(scene.camera->GetTransform().Position().x, (x6 + x12) / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(scene.level->VisualLevelLayout().FitLeft, x0) << "the stored fit stays";
}

}  // namespace
