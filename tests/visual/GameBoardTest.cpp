// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "board/LayoutFile.hpp"
#include "board/LevelLayout.hpp"
#include "board/LevelTileBaker.hpp"
#include "common/StaffPool.hpp"
#include "flow/GameController.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Templates.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/WorkerPool.hpp"
#include "play/InputController.hpp"
#include "play/LevelController.hpp"
#include "progress/Settings.hpp"
#include "services/AudioManager.hpp"
#include "visual/VisualFixture.hpp"

namespace VisualTest {
namespace {

// A game scene with the real pieces: the game and level controllers, the pool of tile views
// built from the tile template, the skin controller and the drawing visualization, playing
// the first level of the first chapter. Set TWINSTACK_GAME_SHOT to keep a picture of the board.
class GameBoardTest : public BoardFixture {
protected:
    // Global state is reset and templates are registered before the scene's objects are built, as
    // the controllers start working from them. The level is loaded before the root goes active.
    void SetUp() override {
        BoardFixture::SetUp();
        Tessaro::Settings::SetIsHighlightFreeTilesOn(true);
        Tessaro::Settings::SetTileset(Tessaro::Tileset::Default);
        Tessaro::RegisterAudioManagerTemplate();
        // Sounds recorded by earlier tests would otherwise count in EffectsPlayed.
        Platform::Audio::ClearPlayed();
        Visualization::RegisterTileViewTemplate();
        // This flag is static and outlives a test; left over from an earlier bake it would report
        // this one as done.
        Core::LevelTileBaker::Finished = false;
        Core::LevelController::CurrentLevel =
            Platform::Resources::Load<Data::Level::LevelLayout>("Levels/Chapter_00/Levels/00");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the controllers never
        // run without a level.
        ASSERT_NE(Core::LevelController::CurrentLevel, nullptr);

        GameObject* root = GameObject::Create("Game");
        // The root stays inactive while its parts are added, so the level controller has its pool
        // before anything is activated.
        root->SetActive(false);
        game = root->AddComponent<Core::GameController>();
        level = root->AddComponent<Core::LevelController>();
        auto* pool = root->AddComponent<Staff::Pool::Pool>(Visualization::TileViewTemplatePath);
        level->_pool = pool;
        root->AddComponent<Core::SkinController>();
        root->AddComponent<Core::InputController>();
        root->SetActive(true);
        Core::GameController::Instance();
        Core::LevelController::Instance();
        Tessaro::AudioManager::Instance();
    }

    void TearDown() override {
        // CurrentLevel is static, so the layout would stay loaded beyond the test if it were not
        // released here.
        Core::LevelController::CurrentLevel.reset();
        BoardFixture::TearDown();
        // Cleared last, so tasks still queued after tear-down do not run in the next test.
        Platform::Tasks::MainThreadQueue::Clear();
    }

    // Frames until the condition holds; between frames the bake's worker is let finish.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 10000) {
        // The condition is tested before the first frame, so one that already holds costs none.
        for (int frame = 0; frame < maxFrames && !condition(); ++frame) {
            runner.Step();
            // Waiting for the workers ties the result to the frame count and not to the speed of
            // the machine.
            Platform::Tasks::WorkerPool::Shared().WaitIdle();
        }
        // The condition is evaluated once more here, so it should have no side effects.
        return condition();
    }

    size_t EffectsPlayed(const std::string& name) const {
        size_t n = 0;
        for (const auto& record : Platform::Audio::Played()) {
            n += record.kind == Platform::Audio::PlayKind::Effect && record.name == name ? 1 : 0;
        }
        return n;
    }

    Core::GameController* game = nullptr;
    Core::LevelController* level = nullptr;
};

TEST_F(GameBoardTest, ALevelIsDrawnFittedAndAPairFliesToTheStashAndBack) {
    game->Initialize();
    ASSERT_TRUE(RunUntil([this] { return game->State() == Core::GameController::PlayingState; }));
    // Let the entry animation finish.
    StepSeconds(0.25f * static_cast<float>(level->LayerNumber() + 1));
    // With no tiles the loop below would pass without checking anything.
    ASSERT_FALSE(level->Tiles().empty());
    EXPECT_EQ(camera->GetGameObject().GetTransform().Position().z, -20.0f);
    EXPECT_GE(camera->OrthographicSize(), 4.0f);
    for (TileView* view : level->Tiles()) {
        ASSERT_NE(view->GetParts().face->GetSprite(), nullptr);
        ExpectNear(view->Transform().Position(), view->OriginPosition());
    }
    if (const char* path = std::getenv("TWINSTACK_GAME_SHOT")) {
        EXPECT_TRUE(screen.Screenshot(path));
    }

    TileView* first = nullptr;
    TileView* second = nullptr;
    // FindPair fills both pointers, which are used only after this check has passed.
    ASSERT_TRUE(level->FindPair(first, second));
    const Vector3 home0 = first->OriginPosition();
    const Vector3 home1 = second->OriginPosition();
    level->SelectTileView(*first);
    level->SelectTileView(*second);
    // One matched pair accounts for two entries: the count is of tiles, not of pairs.
    ASSERT_EQ(level->UndoStackCount(), 2);
    StepSeconds(2 * 0.3f + 0.25f, 2);
    EXPECT_TRUE(first->InStash());
    EXPECT_TRUE(second->InStash());
    EXPECT_EQ(EffectsPlayed("Match"), 1u);
    const float k = visual->StashScale();
    // The slots lie half a scaled tile to each side of the middle, so the centres are k apart. The
    // absolute value is needed because the level decides which tile is on the left.
    EXPECT_NEAR(std::abs(first->Transform().Position().x - second->Transform().Position().x), k,
                1e-3f);
    EXPECT_NEAR(first->Transform().Position().y, -3.0f, 1e-3f);

    // Here the undo goes through the level controller, which has to find the pair and raise its
    // undo flags, steps the animation tests do by hand.
    level->Undo();
    StepSeconds(0.25f + 0.35f, 2);
    EXPECT_FALSE(first->InStash());
    EXPECT_FALSE(first->InUndo());
    ExpectNear(first->Transform().Position(), home0);
    ExpectNear(second->Transform().Position(), home1);
    ExpectNear(second->Transform().LocalScale(), {1, 1, 1});
    EXPECT_TRUE(first->GetParts().collider->Enabled());
}

}  // namespace
}  // namespace VisualTest
