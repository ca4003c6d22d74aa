// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "flow/GameController.hpp"
#include "platform/render/Types.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/Tween.hpp"
#include "visual/VisualFixture.hpp"

namespace VisualTest {
namespace {

using Platform::Render::Color;
using Platform::Render::Colors::White;
using Platform::Tweening::Sequence;
using Platform::Tweening::Tweens;

// Tests what a single tile shows and does on the headless board: its tints, hint overlay, depth,
// tween sequences, touch order and place in the stash. The fixture adds a GameController to the
// board, whose settings supply the expected colours and sizes and whose highlighting and contrast
// switches the tests flip. Tiles mostly come from MakeTile. Tint changes are read at once, while
// movement is checked after the runner has stepped frames.
class TileViewTest : public BoardFixture {
protected:
    // The base set-up comes first, because it loads the skin and builds the camera. The state
    // machine is switched off before the first frame is stepped.
    void SetUp() override {
        BoardFixture::SetUp();
        GameObject* gameObject = GameObject::Create("GameController");
        game = gameObject->AddComponent<Core::GameController>();
        game->_useStateMachine = false;
    }

    Core::GameController* game = nullptr;
};

TEST_F(TileViewTest, TintsFollowHighlightingSelectionAndUnselect) {
    const Color fade = game->Settings().TileFadeColor;
    const Color select = game->Settings().TileSelectColor;
    struct Case {
        bool highlight;
        Color afterFade;
    };
    for (const Case& c : {Case{true, fade}, Case{false, White()}}) {
        SCOPED_TRACE(c.highlight ? "highlighting on" : "highlighting off");
        game->SetIsHighLight(c.highlight);
        // A new tile for each case, so no tint is carried over from the case before.
        TileView& tile = MakeTile(0, 0, {0, 0, 0}, 0);
        EXPECT_EQ(tile.TileColor(), White());
        tile.Fade();
        EXPECT_EQ(tile.TileColor(), c.afterFade);
        // The face carries the same tint as the front.
        EXPECT_EQ(tile.GetParts().face->GetColor(), c.afterFade);
        tile.Select();
        EXPECT_EQ(tile.TileColor(), select);
        // The tile fades while it is selected, yet Unselect must leave it white: ending the
        // selection clears the fade as well.
        tile.Fade();
        tile.Unselect();
        EXPECT_EQ(tile.TileColor(), White());
    }
}

TEST_F(TileViewTest, HighContrastDarkensTheWholeBlockedTileWhateverHighlightingSays) {
    const Color dark = game->Settings().TileHighContrastFadeColor;
    const Color select = game->Settings().TileSelectColor;
    // Darker than the fade of highlighting, so that the free tiles stand out more.
    EXPECT_LT(dark.r, game->Settings().TileFadeColor.r);
    game->SetIsHighContrast(true);
    // With high contrast on, both rounds expect the same dark tint, so the contrast setting wins
    // over highlighting.
    for (const bool highlight : {true, false}) {
        SCOPED_TRACE(highlight ? "highlighting on" : "highlighting off");
        game->SetIsHighLight(highlight);
        TileView& tile = MakeTile(0, 0, {0, 0, 0}, 0);
        tile.Fade();
        EXPECT_EQ(tile.TileColor(), dark);
        EXPECT_EQ(tile.GetParts().face->GetColor(), dark);
        EXPECT_EQ(tile.GetParts().side->GetColor(), dark);
        // Freed again (a pair above it taken, an undo), it is wholly bright.
        tile.UnFade();
        EXPECT_EQ(tile.TileColor(), White());
        EXPECT_EQ(tile.GetParts().side->GetColor(), White());
        tile.Select();
        EXPECT_EQ(tile.TileColor(), select);
        // Selection tints the front alone. The side, which high contrast darkened along with the
        // rest, stays white.
        EXPECT_EQ(tile.GetParts().side->GetColor(), White());
    }
}

TEST_F(TileViewTest, PreviewTileIsNeverFadedAndKeepsItsSprites) {
    // Both switches are on, so an ordinary tile would turn dark on Fade.
    game->SetIsHighLight(true);
    game->SetIsHighContrast(true);
    GameObject* object = GameObject::Create("Preview");
    TileView& tile = Visualization::BuildTileView(*object);
    // The parts are changed in a local copy and take effect through SetParts. That happens before
    // Initialize, which then leaves the face of a preview tile without a sprite, although the skin
    // has a face 3.
    auto parts = tile.GetParts();
    parts.previewBone = true;
    tile.SetParts(parts);
    tile.TileDescription.CardDescriptionId = 3;
    tile.Initialize(0, {0, 0, 0});
    EXPECT_EQ(tile.GetParts().face->GetSprite(), nullptr);
    tile.Fade();
    EXPECT_EQ(tile.TileColor(), White());
}

TEST_F(TileViewTest, InitializeTakesFaceFromTheSkinAndDepthFromTheOrder) {
    TileView& tile = MakeTile(7, 1, {1.5f, -2.0f, 0.0f}, 12);
    const auto& skin = Core::SkinController::Skin();
    EXPECT_EQ(tile.GetParts().face->GetSprite(), skin->GetSprite(7));
    EXPECT_EQ(tile.GetParts().shadow->GetSprite(), skin->Shadow);
    EXPECT_EQ(tile.GetParts().hint->GetSprite(), skin->Hint);
    EXPECT_EQ(tile.SortingOrder(), 12);
    ExpectNear(tile.OriginPosition(), {1.5f, -2.0f, 0.0f});
    // Depth is -0.01 per step of order: 12 gives -0.12 and 40 gives -0.4. The camera stands at z =
    // -20, so a higher order lies nearer to it.
    EXPECT_NEAR(tile.GetParts().boneTransform->Position().z, -0.01f * 12, 1e-5f);
    EXPECT_FALSE(tile.InStash());

    tile.SetSortingOrder(40);
    EXPECT_NEAR(tile.GetParts().boneTransform->Position().z, -0.4f, 1e-5f);
    // Order, position, scale and collider are all disturbed. Restore has to bring back what
    // Initialize was given, so order 12 and not the later 40.
    tile.Transform().SetPosition({9, 9, 0});
    tile.Transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    tile.Disable();
    EXPECT_FALSE(tile.GetParts().collider->Enabled());
    tile.Restore();
    EXPECT_EQ(tile.SortingOrder(), 12);
    EXPECT_TRUE(tile.GetParts().collider->Enabled());
    ExpectNear(tile.Transform().Position(), {1.5f, -2.0f, 0.0f});
    ExpectNear(tile.Transform().LocalScale(), {1, 1, 1});
}

TEST_F(TileViewTest, SecondAnimationCompletesTheFirstWithItsCallbacks) {
    TileView& tile = MakeTile(0, 0, {0, 0, 0}, 0);
    int firstDone = 0;
    Sequence first = Tweens::CreateSequence();
    first.Append(Platform::Tweening::Move(tile.GetGameObject(), {4, 0, 0}, 1.0f));
    first.OnComplete([&] { ++firstDone; });
    tile.ActivateSequence(first);
    // Five of about sixty frames, so the first move is still under way when the second arrives.
    runner.Step(5);
    ASSERT_TRUE(tile.IfSequenceNotCompleted());

    int secondDone = 0;
    Sequence second = Tweens::CreateSequence();
    second.Append(Platform::Tweening::Move(tile.GetGameObject(), {0, 4, 0}, 1.0f));
    second.OnComplete([&] { ++secondDone; });
    tile.ActivateSequence(second);
    // Activating the second sequence finishes the first on the spot: the tile jumps to (4, 0, 0)
    // and the callback runs exactly once.
    EXPECT_EQ(firstDone, 1);
    EXPECT_FALSE(first.IsActive());
    ExpectNear(tile.Transform().Position(), {4, 0, 0});

    // One second is 60 frames; the 2 extra give the completion room to be handled.
    StepSeconds(1.0f, 2);
    EXPECT_EQ(secondDone, 1);
    ExpectNear(tile.Transform().Position(), {0, 4, 0});
    // Kept alive after completion so it can still be asked about.
    EXPECT_TRUE(tile.CurrentSequence().IsActive());
    EXPECT_FALSE(tile.IfSequenceNotCompleted());
}

TEST_F(TileViewTest, StopSequenceWithoutCallbackSkipsThemAndIgnoresAFinishedSequence) {
    TileView& tile = MakeTile(0, 0, {0, 0, 0}, 0);
    int done = 0;
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Platform::Tweening::Move(tile.GetGameObject(), {2, 0, 0}, 1.0f));
    sequence.OnComplete([&] { ++done; });
    tile.ActivateSequence(sequence);
    runner.Step(3);
    // Stopping without callbacks still moves the tile to the end of its path, (2, 0, 0).
    tile.StopSequence(false);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(sequence.IsComplete());
    ExpectNear(tile.Transform().Position(), {2, 0, 0});
    // The sequence is finished by now, so even a stop that asks for callbacks must not run the
    // skipped one late.
    tile.StopSequence(true);
    EXPECT_EQ(done, 0);
}

TEST_F(TileViewTest, HintAndTutorialMarkShowAndHideTheOverlay) {
    TileView& tile = MakeTile(0, 0, {0, 0, 0}, 0);
    EXPECT_FALSE(tile.HintShown());
    tile.ShowHint();
    EXPECT_TRUE(tile.HintShown());
    const auto size = game->Settings().HintSize;
    // The overlay is measured as drawn, in world units, and must match the HintSize setting.
    const auto drawn = tile.GetParts().hint->WorldBounds().size;
    EXPECT_NEAR(drawn.x, size.x, 1e-3f);
    EXPECT_NEAR(drawn.y, size.y, 1e-3f);
    tile.HideHint();
    EXPECT_FALSE(tile.HintShown());
    tile.MarkTutorial();
    EXPECT_TRUE(tile.HintShown());
    EXPECT_EQ(tile.GetParts().hint->GetColor(), White());
    tile.UnmarkTutorial();
    EXPECT_FALSE(tile.HintShown());
    // Hiding the mark also leaves the overlay's colour fully transparent.
    EXPECT_EQ(tile.GetParts().hint->GetColor().a, 0.0f);
}

TEST_F(TileViewTest, WhereTilesOverlapTheHigherOrderIsTouched) {
    TileView& lower = MakeTile(0, 0, {0, 0, 0}, 3);
    TileView& upper = MakeTile(1, 1, {0.3f, 0.2f, 0}, 9);
    runner.Step(1);
    // This point lies on both tiles: once the upper one is disabled, a pick at the same place hits
    // the lower.
    const Vector3 point = camera->WorldToScreenPoint({0.1f, 0.1f, 0.0f});
    auto hit = Platform::Input::Pick(*camera, {point.x, point.y});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, upper.GetParts().collider);
    upper.Disable();
    hit = Platform::Input::Pick(*camera, {point.x, point.y});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, lower.GetParts().collider);
}

TEST_F(TileViewTest, StashedTileFollowsThePanel) {
    TileView& tile = MakeTile(0, 0, {0, 0, 0}, 0);
    tile.SetDelta(1);
    tile.MarkInStash();
    runner.Step(1);
    const float k = visual->StashScale();
    ASSERT_GT(k, 0.0f);
    // With delta 1 the tile stands half a scaled tile width right of the panel's centre, at the
    // panel's height.
    ExpectNear(tile.Transform().Position(), {0.5f * k, -3.0f, 0.0f});
    hud.actual = {0.0f, -6.0f, 0.0f};
    runner.Step(1);
    ExpectNear(tile.Transform().Position(), {0.5f * k, -6.0f, 0.0f});
    ExpectNear(tile.Transform().LocalScale(), {k, k, k});
    // Once out of the stash, the tile ignores the panel: it moves on to -9 while the tile stays at
    // -6.
    tile.MarkOutStash();
    hud.actual = {0.0f, -9.0f, 0.0f};
    runner.Step(1);
    EXPECT_NEAR(tile.Transform().Position().y, -6.0f, 1e-4f);
}

}  // namespace
}  // namespace VisualTest
