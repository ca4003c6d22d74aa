// SPDX-License-Identifier: MIT
// The guided tutorial played from the menu's offer: its own board with its marks, one
// instruction per guided pair, the completion screen and the way on to the first real level,
// and the skip.

#include <string>
#include <vector>

#include "Session.hpp"
#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Runtime.hpp"
#include "play/TutorialLevelController.hpp"
#include "progress/ResourcesManager.hpp"
#include "screens/game/UIHudScreen.hpp"
#include "screens/game/UITutorialScreens.hpp"
#include "ui/UIManager.hpp"
#include "visual/BaseVisualizationController.hpp"
#include "visual/TileView.hpp"

namespace {

using Core::TutorialLevelController;
using SessionTest::Session;
using Tessaro::AnalyticsController;
using Visualization::TileView;

class TutorialSession : public Session {
protected:
    // From the first start's offer into the tutorial, with the play button of that name.
    void EnterTutorial(const char* playButton) {
        Start();
        ASSERT_TRUE(Run(std::string(R"(
            wait-scene Menu
            press )") + playButton +
                        R"(
            wait-screen UITutorialPromptScreen
            press HandleYesButtonClicked
            wait-scene Tutorial
            wait-screen UITutorialStepScreen
        )")) << Errors();
        // Taps reach the board once it is being played.
        for (int frame = 0; frame < 600 && !Playing(); ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(Playing());
        Frames(2);
    }

    static bool Playing() {
        const auto* game = Platform::FindObjectOfType<Core::GameController>();
        return game != nullptr && game->State() == Core::GameController::PlayingState;
    }

    static TutorialLevelController* Level() {
        return Platform::FindObjectOfType<TutorialLevelController>();
    }
    static Tessaro::UI::UITutorialStepScreen* Steps() {
        return Platform::FindObjectOfType<Tessaro::UI::UITutorialStepScreen>();
    }
    static bool StepsOpen() {
        const auto* steps = Steps();
        return steps != nullptr && Tessaro::UI::UIManager::Instance().IsScreenOpen(steps);
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Platform::Runtime::StepFrame();
        }
    }

    // A finger on the tile, as the player's.
    static void TapTile(TileView& tile) {
        auto* visual = Core::Visualization::BaseVisualizationController::Instance();
        const Platform::Vector3 point =
            visual->Camera()->WorldToScreenPoint(tile.Transform().Position());
        Platform::Input::InjectPointerDown({point.x, point.y});
        Frames(1);
        Platform::Input::InjectPointerUp({point.x, point.y});
        Frames(2);
    }

    // The faces of the board's tiles, in the tutorial's list order.
    static std::vector<int32_t> Faces() {
        std::vector<int32_t> faces;
        for (const TileView* view : Level()->Tiles()) {
            faces.push_back(view->TileDescription.CardDescriptionId);
        }
        return faces;
    }
};

std::string StepText(int step) {
    return Platform::Localization::LocalizationManager::GetTranslation(
        Platform::Localization::Format(Tessaro::Constants::Player::TutorialStep, step));
}

TEST_F(TutorialSession, TheMarkedPairsLeadThroughFourStepsToTheCompletionAndTheFirstLevel) {
    EnterTutorial("HandleClassicButtonClicked");
    TutorialLevelController* level = Level();
    ASSERT_NE(level, nullptr);
    // The tutorial's own board with its authored faces, whatever level the menu chose.
    const std::vector<int32_t> faces = Faces();
    ASSERT_EQ(faces.size(), 20u);
    std::vector<std::string> shown{Steps()->Instruction()};
    // The top bar names the tutorial and shows no level entry without a level under it.
    const auto* hud = Platform::FindObjectOfType<Tessaro::UI::UIHudScreen>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->TopBar()->GoalValue(), "Tutorial");
    EXPECT_EQ(hud->TopBar()->LevelCaption(), "");
    EXPECT_EQ(hud->TopBar()->LevelTitle(), "");

    for (int pair = 0; pair < 4; ++pair) {
        SCOPED_TRACE("guided pair " + std::to_string(pair));
        const std::vector<TileView*> marked = level->MarkedTiles();
        ASSERT_EQ(marked.size(), 2u);
        for (TileView* view : marked) {
            EXPECT_TRUE(view->HintShown()) << "the next pair is marked";
        }
        const size_t before = level->Tiles().size();
        TapTile(*marked[0]);
        TapTile(*marked[1]);
        ASSERT_EQ(level->Tiles().size(), before - 2) << "the marked pair was taken";
        for (TileView* view : marked) {
            EXPECT_FALSE(view->HintShown()) << "its marks went with it";
        }
        Frames(60);  // the next instruction follows the pair's flight
        if (StepsOpen()) {
            shown.push_back(Steps()->Instruction());
        }
    }
    // Four texts, one per step, and no fifth: the step screen closed itself.
    EXPECT_EQ(shown,
              (std::vector<std::string>{StepText(0), StepText(1), StepText(2), StepText(3)}));
    Frames(30);
    EXPECT_FALSE(StepsOpen());
    EXPECT_TRUE(level->MarkedTiles().empty()) << "the marks are used up";

    ASSERT_TRUE(Run(R"(
        autoplay
        wait-screen UITutorialCompleteScreen
    )")) << Errors();
    EXPECT_EQ(AnalyticsController::RecordedNamed("Tutorial_Completed").size(), 1u);
    // Going away for a while writes no level save.
    Platform::Engine::SendApplicationPause(true);
    EXPECT_FALSE(Core::LevelController::IsLevelSaved());

    ASSERT_TRUE(Run(R"(
        press HandleNextButtonClicked
        wait-scene Game
        wait-playing
    )")) << Errors();
    // Level 0 of the classic collection, as a standard game.
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Standard);
    const auto starts = AnalyticsController::RecordedNamed("Game_Start");
    ASSERT_EQ(starts.size(), 1u) << "the tutorial logs no start of its own";
    EXPECT_EQ(starts[0].Parameter("Level"), "-1_0");
}

TEST_F(TutorialSession, TwoRunsShowTheSameBoard) {
    EnterTutorial("HandleArcadeButtonClicked");
    const std::vector<int32_t> first = Faces();
    // A fresh installation offers it again.
    std::filesystem::remove_all(DataDirectory());
    std::filesystem::create_directories(DataDirectory());
    EnterTutorial("HandleClassicButtonClicked");
    EXPECT_EQ(Faces(), first);
}

TEST_F(TutorialSession, SkipStartsLevelZeroOfTheSelectedChapterAsAStandardGame) {
    EnterTutorial("HandleArcadeButtonClicked");
    // Whatever level is selected meanwhile, the skip starts the chapter's first.
    Tessaro::ResourcesManager::Instance().SetLevelIndex(5);
    ASSERT_TRUE(Run(R"(
        press HandleSkipButtonClicked
        wait-scene Game
        wait-playing
    )")) << Errors();
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Standard);
    const auto starts = AnalyticsController::RecordedNamed("Game_Start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Parameter("Level"), "0_0");
    EXPECT_EQ(AnalyticsController::RecordedNamed("Tutorial_Skipped").size(), 1u);
    EXPECT_TRUE(AnalyticsController::RecordedNamed("Tutorial_Completed").empty());
}

}  // namespace
