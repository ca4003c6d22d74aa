// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "visual/VisualFixture.hpp"

namespace VisualTest {
namespace {

// Settings of the tuning asset: PairRemovingEffectDuration 0.3, BezierSpace 0.5, BezierStep
// 0.05, HintDuration 2, UndoDuration 0.35, LayerShowDuration 0.25.
constexpr float Flight = 0.3f;
// Time a pair needs to settle in its stash slot after the two flights. Tests add it to them: 2 x
// 0.3 + 0.25 = 0.85 s from match to stash, 51 frames at 60 a second.
constexpr float StashFollow = 0.25f;
constexpr float UndoFlight = 0.35f;
constexpr float LayerDuration = 0.25f;
constexpr float HintDuration = 2.0f;

// The tests share one pattern: call the visualization, step the frame runner by the durations
// above, then compare transforms and flags. Nothing moves between steps, so a check made straight
// after a call sees only what that call did itself.
class AnimationTest : public BoardFixture {
protected:
    // Camera height 10 and a 120 px panel on a 960 px screen.
    float StashScale() const { return 10.0f * (120.0f / 960.0f * 0.5f) / 1.7f; }
};

// 10 x 0.0625 / 1.7 is about 0.368, so a stashed pair's centres lie about 0.184 to each side of
// the panel's middle.
TEST_F(AnimationTest, BezierPathHasOnePointPerStepAndEndsAtTheMeetingPoint) {
    // The caller sizes the buffer: 1 / 0.05 = 20 steps, plus the starting point.
    std::vector<Vector3> line(21);
    // The z of 9 in the last three points must not reach the result: the curve keeps the start's z
    // of 0.5, as the check of the last point shows.
    const size_t n = MockVisualizationController::GenerateBezierLine(
        {-2, 1, 0.5f}, {-2.5f, 1, 9}, {-1, 0, 9}, {-0.5f, 0, 9}, 0.05f, line);
    EXPECT_EQ(n, 21u);
    ExpectNear(line.front(), {-2, 1, 0.5f});
    ExpectNear(line.back(), {-0.5f, 0, 0.5f});
    // The first stretch swings outwards (left of the start) before curving in.
    EXPECT_LT(line[3].x, -2.0f);
    // The visualization's own path buffer follows the same rule, with the asset's BezierStep of
    // 0.05.
    EXPECT_EQ(visual->BezierLine0().size(), 21u);
}

TEST_F(AnimationTest, BezierPathEndsAtTheMeetingPointWhateverTheStep) {
    struct Case {
        float step;
        size_t points;
    };
    // The last two steps do not divide 1. Three steps of 0.3 stop at 0.9 and three of 0.35 run to
    // 1.05, yet both round to three steps, four points, and the last point must still be the
    // meeting point.
    for (const Case& c : {Case{0.25f, 5}, Case{0.1f, 11}, Case{0.3f, 4}, Case{0.35f, 4}}) {
        SCOPED_TRACE(c.step);
        std::vector<Vector3> line(static_cast<size_t>(std::lround(1.0f / c.step)) + 1);
        const size_t n = MockVisualizationController::GenerateBezierLine(
            {3, 0, 0}, {3.5f, 0, 0}, {1.5f, 2, 0}, {1, 2, 0}, c.step, line);
        // Fatal on purpose: n - 1 indexes the buffer below, and a count of zero would wrap around.
        ASSERT_EQ(n, c.points);
        ExpectNear(line[0], {3, 0, 0});
        ExpectNear(line[n - 1], {1, 2, 0}, 1e-5f);
    }
}

TEST_F(AnimationTest, MatchedPairMeetsBurstsAndRestsInTheStash) {
    TileView& a = MakeTile(0, 0, {2, 1, 0}, 3);
    TileView& b = MakeTile(0, 0, {-2, -1, 0}, 5);
    visual->SetTopSortingOrder(10);
    // The call takes the right tile first, so the sides checked below come from the positions and
    // not from the order of the arguments.
    visual->RemoveTileViews(a, b);
    // b is left of a: it takes the left path and the left slot; a newer pair draws higher.
    EXPECT_EQ(b.Delta(), -1);
    EXPECT_EQ(a.Delta(), 1);
    // Flight orders are counted from the top order, 10 + 1 for the left tile and 10 + 2 for the
    // right, whatever the tiles' own 3 and 5 were.
    EXPECT_EQ(b.SortingOrder(), 11);
    EXPECT_EQ(a.SortingOrder(), 12);
    // Both colliders are off before a single frame has run.
    EXPECT_FALSE(a.GetParts().collider->Enabled());
    EXPECT_FALSE(b.GetParts().collider->Enabled());
    // The effect is claimed when the pair takes off but stays stopped until the tiles meet.
    EXPECT_TRUE(effects[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(effects[0]->IsStopped());

    // The tiles meet edge to edge at the pair's midpoint, and the burst starts there.
    StepSeconds(Flight);
    // The midpoint of (2, 1) and (-2, -1) is the origin, and BezierSpace 0.5 puts each centre half
    // a tile from it.
    EXPECT_NEAR(b.Transform().Position().x, -0.5f, 0.01f);
    EXPECT_NEAR(a.Transform().Position().x, 0.5f, 0.01f);
    EXPECT_NEAR(a.Transform().Position().y, 0.0f, 0.01f);
    // The burst is checked one frame after the arrival; the pair is not yet in the stash at that
    // point.
    runner.Step(1);
    EXPECT_TRUE(effects[0]->IsPlaying());
    EXPECT_NEAR(effects[0]->GetGameObject().GetTransform().Position().x, 0.0f, 1e-4f);
    EXPECT_FALSE(a.InStash());

    StepSeconds(Flight + StashFollow, 2);
    const float k = StashScale();
    EXPECT_NEAR(visual->StashScale(), k, 1e-4f);
    EXPECT_TRUE(a.InStash());
    EXPECT_TRUE(b.InStash());
    ExpectNear(b.Transform().Position(), {-0.5f * k, -3.0f, 0.0f});
    ExpectNear(a.Transform().Position(), {0.5f * k, -3.0f, 0.0f});
    ExpectNear(a.Transform().LocalScale(), {k, k, k});

    // Glued: the panel slides away and takes the pair with it.
    hud.actual = {0.0f, -8.0f, 0.0f};
    runner.Step(1);
    EXPECT_NEAR(a.Transform().Position().y, -8.0f, 1e-4f);

    StepSeconds(1.0f);
    EXPECT_FALSE(effects[0]->GetGameObject().ActiveSelf());
}

TEST_F(AnimationTest, EqualXPutsTheSecondTileOnTheLeftPath) {
    TileView& a = MakeTile(0, 0, {1, 2, 0}, 0);
    TileView& b = MakeTile(0, 1, {1, -2, 0}, 1);
    // Both x are 1, so comparing them cannot choose a side; the second argument then gets -1.
    visual->RemoveTileViews(a, b);
    EXPECT_EQ(b.Delta(), -1);
    EXPECT_EQ(a.Delta(), 1);
    StepSeconds(2 * Flight + StashFollow, 2);
    EXPECT_LT(b.Transform().Position().x, a.Transform().Position().x);
}

TEST_F(AnimationTest, APairMatchedWhileEveryEffectIsBusyFliesWithoutOne) {
    TileView& a = MakeTile(0, 0, {-2, 0, 0}, 0);
    TileView& b = MakeTile(0, 0, {2, 0, 0}, 1);
    TileView& c = MakeTile(1, 0, {-2, 2, 0}, 2);
    TileView& d = MakeTile(1, 0, {2, 2, 0}, 3);
    visual->RemoveTileViews(a, b);
    // Two frames in, the first pair is still flying and holds the effect.
    runner.Step(2);
    visual->RemoveTileViews(c, d);
    StepSeconds(Flight, 1);
    // The one effect bursts where the first pair met.
    EXPECT_NEAR(effects[0]->GetGameObject().GetTransform().Position().y, 0.0f, 1e-4f);
    // Landing must not depend on having an effect, or the second pair would never reach the stash.
    StepSeconds(Flight + StashFollow, 2);
    EXPECT_TRUE(c.InStash());
    EXPECT_TRUE(d.InStash());
}

TEST_F(AnimationTest, UndoFliesThePairHomeFromTheStash) {
    TileView& a = MakeTile(0, 0, {-2, 1, 0}, 0);
    TileView& b = MakeTile(0, 0, {2, 1, 0}, 1);
    visual->RemoveTileViews(a, b);
    StepSeconds(2 * Flight + StashFollow, 2);
    ASSERT_TRUE(a.InStash());

    // The caller raises the flag before UndoTiles; the visualization lowers it once the tile is
    // home, as checked at the end.
    a.SetInUndo(true);
    b.SetInUndo(true);
    visual->UndoTiles(a, b);
    visual->DisableEffects();
    // The tile stops counting as stashed at once, though its position and scale are still those of
    // the slot.
    EXPECT_FALSE(a.InStash());
    const float k = StashScale();
    ExpectNear(a.Transform().Position(), {-0.5f * k, -3.0f, 0.0f});
    ExpectNear(b.Transform().LocalScale(), {k, k, k});
    // Keeps to the slot while the panel is still moving.
    hud.actual = {0.0f, -3.5f, 0.0f};
    // Three frames fall well inside the first 0.25 s (15 frames), during which the pair still
    // follows the panel.
    runner.Step(3);
    EXPECT_NEAR(a.Transform().Position().y, -3.5f, 1e-4f);
    EXPECT_TRUE(a.InUndo());

    // Following the slot for 0.25 s and flying home for 0.35 s make 0.6 s in all.
    StepSeconds(StashFollow + UndoFlight, 2);
    ExpectNear(a.Transform().Position(), {-2, 1, 0});
    ExpectNear(b.Transform().Position(), {2, 1, 0});
    ExpectNear(a.Transform().LocalScale(), {1, 1, 1});
    EXPECT_FALSE(a.InUndo());
    EXPECT_TRUE(a.GetParts().collider->Enabled());
    // The orders raised for the flight fall back to the values the tiles were made with.
    EXPECT_EQ(a.SortingOrder(), 0);
    EXPECT_EQ(b.SortingOrder(), 1);
}

TEST_F(AnimationTest, UndoDuringTheFlightPutsThePairBackAtOnce) {
    TileView& a = MakeTile(0, 0, {-2, 1, 0}, 0);
    TileView& b = MakeTile(0, 0, {2, 1, 0}, 1);
    visual->RemoveTileViews(a, b);
    // Five frames are about 0.08 s of the 0.3 s flight, so neither tile has reached the stash.
    runner.Step(5);
    a.SetInUndo(true);
    b.SetInUndo(true);
    visual->UndoTiles(a, b);
    visual->DisableEffects();
    // No frame runs between the undo and these checks: away from the stash there is no flight
    // home, and position, flag and collider are restored within the call.
    ExpectNear(a.Transform().Position(), {-2, 1, 0});
    ExpectNear(b.Transform().Position(), {2, 1, 0});
    EXPECT_FALSE(a.InUndo());
    EXPECT_TRUE(b.GetParts().collider->Enabled());
    // Neither the rest of the flight nor its completion steps (into the stash) happen, and the
    // burst of the interrupted match never comes.
    StepSeconds(2.0f);
    ExpectNear(a.Transform().Position(), {-2, 1, 0});
    EXPECT_FALSE(a.InStash());
    EXPECT_FALSE(effects[0]->IsPlaying());
    EXPECT_FALSE(effects[0]->GetGameObject().ActiveSelf());
}

TEST_F(AnimationTest, HintShowsForItsDurationAndANewHintReplacesIt) {
    TileView& a = MakeTile(0, 0, {-2, 0, 0}, 0);
    TileView& b = MakeTile(0, 0, {2, 0, 0}, 1);
    TileView& c = MakeTile(1, 0, {-2, 2, 0}, 2);
    TileView& d = MakeTile(1, 0, {2, 2, 0}, 3);
    visual->ShowHint(a, b);
    runner.Step(1);
    EXPECT_TRUE(a.HintShown());
    EXPECT_TRUE(b.HintShown());
    // With the frame before it this makes just over 1.9 s, so the hint must still be up; the next
    // step passes 2 s.
    StepSeconds(HintDuration - 0.1f);
    EXPECT_TRUE(a.HintShown());
    StepSeconds(0.1f, 2);
    EXPECT_FALSE(a.HintShown());
    EXPECT_FALSE(b.HintShown());

    visual->ShowHint(a, b);
    StepSeconds(0.5f);
    ASSERT_TRUE(a.HintShown());
    visual->ShowHint(c, d);
    // The old pair's hint goes within the call, while the new pair's is checked after a frame.
    EXPECT_FALSE(a.HintShown());
    EXPECT_FALSE(b.HintShown());
    runner.Step(1);
    EXPECT_TRUE(c.HintShown());
    EXPECT_TRUE(d.HintShown());
}

TEST_F(AnimationTest, BlockedTileShakesAndSettlesBack) {
    TileView& a = MakeTile(0, 0, {0, 0, 0}, 0);
    visual->ShowBlockingTileView(a);
    StepSeconds(0.1f);
    // The tilt is read without its sign, as either direction counts as shaking.
    EXPECT_GT(std::abs(a.Transform().LocalEulerAngles().z), 0.5f);
    StepSeconds(1.0f, 1);
    EXPECT_NEAR(a.Transform().LocalEulerAngles().z, 0.0f, 1e-3f);
    ExpectNear(a.Transform().Position(), {0, 0, 0});
}

TEST_F(AnimationTest, BoardEntersBottomLayerFirstAndLeavesTopLayerFirst) {
    std::vector<TileView*> tiles;
    for (int32_t layer = 0; layer < 3; ++layer) {
        tiles.push_back(&MakeTile(0, layer, {0.5f * static_cast<float>(layer), 0, 0}, layer));
    }
    // Tiles enter from and leave to one full camera width or height away, so both sizes are needed
    // for the expected positions.
    const float width = visual->CameraWidth();
    const float height = visual->CameraHeight();
    for (TileView* tile : tiles) {
        visual->ShowTile(*tile, 1);
    }
    // Even layers come from below, odd ones from the side.
    ExpectNear(tiles[0]->Transform().Position(), {0, -height, 0});
    ExpectNear(tiles[1]->Transform().Position(), {0.5f + width, 0, 0});
    ExpectNear(tiles[2]->Transform().Position(), {1.0f, -height, 0});
    // Layer L arrives LayerDuration x (L + 1) after the start (15 frames per layer).
    const int64_t start = runner.Frame();
    for (int32_t layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        const Vector3 rest{0.5f * static_cast<float>(layer), 0, 0};
        const int64_t arrival = start + 15 * (layer + 1);
        // Each arrival is bracketed. Layer 0 is due at start + 15, so it is checked at start + 13,
        // not yet at rest, and at start + 16, at rest. Layer 1 then needs 28 - 16 = 12 frames to
        // reach its own early check.
        runner.Step(static_cast<int>(arrival - 2 - runner.Frame()));
        // The distances in x and y are added because even layers travel along y and odd ones along
        // x.
        EXPECT_GT(std::abs(tiles[layer]->Transform().Position().x - rest.x) +
                      std::abs(tiles[layer]->Transform().Position().y - rest.y),
                  1e-3f);
        runner.Step(3);
        ExpectNear(tiles[layer]->Transform().Position(), rest);
    }

    for (TileView* tile : tiles) {
        // With -1 the sides are mirrored against ShowTile's 1: even layers leave upwards and odd
        // ones to the left. The 3 equals the number of layers built above.
        visual->HideTile(*tile, -1, 3);
    }
    // Departures are 0.25 s apart. After two frames only layer 2 has moved, a quarter second later
    // layer 1 is moving too, and layer 0 follows last.
    runner.Step(2);
    EXPECT_NE(tiles[2]->Transform().Position().y, 0.0f);
    ExpectNear(tiles[1]->Transform().Position(), {0.5f, 0, 0});
    ExpectNear(tiles[0]->Transform().Position(), {0, 0, 0});
    StepSeconds(LayerDuration);
    EXPECT_NE(tiles[1]->Transform().Position().x, 0.5f);
    ExpectNear(tiles[0]->Transform().Position(), {0, 0, 0});
    StepSeconds(2 * LayerDuration, 1);
    ExpectNear(tiles[0]->Transform().Position(), {0, height, 0});
    ExpectNear(tiles[1]->Transform().Position(), {0.5f - width, 0, 0});
    ExpectNear(tiles[2]->Transform().Position(), {1.0f, height, 0});
}

}  // namespace
}  // namespace VisualTest
