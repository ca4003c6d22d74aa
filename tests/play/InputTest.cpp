// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/testing/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "play/PlayScene.hpp"
#include "visual/TileViewTemplate.hpp"

namespace {

using PlayTest::Authored;
using PlayTest::Scene;
using Visualization::TileView;

// A playing scene on a 540 x 960 headless screen, the camera framed on the board.
struct Played {
    explicit Played(std::shared_ptr<Data::Level::LevelLayout> layout)
        : scene(std::move(layout)), screen(*scene.runner, 540, 960) {
        Platform::Input::Reset();
        Platform::UI::EventSystem::Reset();
        scene.StartAndPlay();
        scene.Step(2);
    }
    ~Played() {
        Platform::Input::Reset();
        Platform::UI::EventSystem::Reset();
    }
    void Tap(const TileView* view) {
        Platform::Vector3 at = view->OriginPosition();
        screen.TapWorld(at);
    }
    Scene scene;
    Platform::Testing::HeadlessScreen screen;
};

// Faces 0 1 0 1 in a row, the middle pair walled in by a tile each side: (2,0) and (4,0) are
// blocked.
std::shared_ptr<Data::Level::LevelLayout> Board() {
    return Authored(12, 2, {{{0, 0}, {2, 0}, {4, 0}, {6, 0}}}, {0, 1, 1, 0});
}

TEST(InputTest, TapsSelectFreeTilesAndMatchPairs) {
    Played p(Board());
    Scene& s = p.scene;
    TileView* left = s.At(0, 0);
    TileView* right = s.At(6, 0);
    p.Tap(left);
    EXPECT_EQ(s.level->SelectedTileView(), left);
    p.Tap(right);
    EXPECT_EQ(s.game->MovesCounter(), 1);
    EXPECT_EQ(s.level->Tiles().size(), 2u);
}

TEST(InputTest, TapOnEmptySpaceDropsTheSelection) {
    Played p(Board());
    Scene& s = p.scene;
    p.Tap(s.At(0, 0));
    ASSERT_NE(s.level->SelectedTileView(), nullptr);
    p.screen.Tap({10.0f, 10.0f});
    EXPECT_EQ(s.level->SelectedTileView(), nullptr);
}

TEST(InputTest, TapOnABlockedTileShowsItsBlockersAndKeepsTheSelection) {
    Played p(Board());
    Scene& s = p.scene;
    TileView* selected = s.At(0, 0);
    p.Tap(selected);
    p.Tap(s.At(2, 0));
    EXPECT_EQ(s.level->SelectedTileView(), selected);
    EXPECT_EQ(s.EffectsPlayed("Wrong"), 1u);
    EXPECT_EQ(s.visual->Count("ShowBlockingTileView"), 2u);
}

TEST(InputTest, TapOnTheInterfaceNeverReachesTheBoard) {
    Played p(Board());
    Scene& s = p.scene;
    TileView* selected = s.At(0, 0);
    p.Tap(selected);

    // A full-screen interface element now lies over the board.
    Platform::GameObject* root = Platform::GameObject::Create("Hud");
    root->UseTransform<Platform::UI::RectTransform>();
    root->AddComponent<Platform::UI::Canvas>();
    Platform::UI::RectTransform& rect = Platform::UI::CreateRect("Button", root);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.GetGameObject().AddComponent<Platform::UI::Image>()->SetColor({0, 0, 0, 0});
    s.Step();

    p.Tap(s.At(6, 0));
    EXPECT_EQ(s.level->SelectedTileView(), selected) << "neither selected nor dropped";
    EXPECT_EQ(s.game->MovesCounter(), 0);
    p.screen.Tap({10.0f, 10.0f});
    EXPECT_EQ(s.level->SelectedTileView(), selected);
}

TEST(InputTest, HoldingThePointerDownIsOneTap) {
    Played p(Board());
    Scene& s = p.scene;
    const Platform::Vector3 world = s.At(0, 0)->OriginPosition();
    const Platform::Vector3 point = s.camera->WorldToScreenPoint(world);
    Platform::Input::InjectPointerDown({point.x, point.y});
    s.Step(10);
    Platform::Input::InjectPointerUp({point.x, point.y});
    s.Step();
    EXPECT_EQ(s.level->SelectedTileView(), s.At(0, 0)) << "selected once, not toggled back";
    EXPECT_EQ(s.EffectsPlayed("Tile"), 1u);
}

TEST(InputTest, TapsOutsideThePlayingStateAreIgnored) {
    Played p(Board());
    Scene& s = p.scene;
    s.game->Reshuffle();
    ASSERT_NE(s.game->State(), Core::GameController::PlayingState);
    // The hide put the views away; bring one back so that a tap would hit it.
    s.At(0, 0)->Restore();
    s.Step();
    p.Tap(s.At(0, 0));
    EXPECT_EQ(s.level->SelectedTileView(), nullptr);
    EXPECT_EQ(s.EffectsPlayed("Tile"), 0u);
}

// The game's own tile template: a tap on the top tile of a stack must reach that tile, not
// the covered one below it (the hit box follows the tile's depth, so boxes of a stack never
// tie).
TEST(InputTest, TopTileOfAStackIsPickedWithTheGameTemplate) {
    Scene s(Authored(12, 4, {{{0, 0}, {6, 0}}, {{0, 0}, {6, 0}}}, {0, 1, 1, 0}));
    Visualization::RegisterTileViewTemplate();
    s.pool->SetTemplate(Visualization::TileViewTemplatePath);
    Platform::Testing::HeadlessScreen screen(*s.runner, 540, 960);
    Platform::Input::Reset();
    Platform::UI::EventSystem::Reset();
    s.StartAndPlay();
    s.Step(2);
    TileView* top = s.At(0, 0, 1);
    screen.TapWorld(top->OriginPosition());
    EXPECT_EQ(s.level->SelectedTileView(), top);
    EXPECT_EQ(s.EffectsPlayed("Wrong"), 0u);
    Platform::Input::Reset();
    Platform::UI::EventSystem::Reset();
}

}  // namespace
