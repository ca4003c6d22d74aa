// SPDX-License-Identifier: MIT
// The front door played through scripts, as a player would: the first start's tutorial
// offer, the continue question over a saved level, and the way back to the list a level was
// started from.

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Session.hpp"
#include "TwinstackVersion.hpp"
#include "common/Constants.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/ui/Graphic.hpp"
#include "play/LevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "screens/menu/UICreditsScreen.hpp"
#include "screens/menu/UIExitScreen.hpp"
#include "services/AnalyticsController.hpp"
#include "ui/SceneFade.hpp"

namespace {

using SessionTest::Session;
using Tessaro::AnalyticsController;

// Collects one parameter from each recorded event of the given name, one entry per event.
// Comparing the result with a whole vector therefore checks how often the event was recorded as
// well as its values.
std::vector<std::string> Parameters(const char* event, const char* key) {
    std::vector<std::string> values;
    for (const auto& recorded : AnalyticsController::RecordedNamed(event)) {
        values.push_back(recorded.Parameter(key));
    }
    return values;
}

using MenuSession = Session;

// Two starts in a row: what the first one leaves behind, a used-up offer and a saved level, is
// what the second is checked against.
TEST_F(MenuSession, TheFirstStartOffersTheTutorialOnceAndDecliningPlaysTheFirstChapterLevel) {
    Start();
    ASSERT_TRUE(Run(R"(
        expect-scene Splash
        wait-scene Menu
        expect-screen UIMenuScreen
        press HandleArcadeButtonClicked
        wait-screen UITutorialPromptScreen
    )")) << Errors();
    // The prompt opens with the first level of chapter 0 selected.
    EXPECT_EQ(Tessaro::ResourcesManager::Instance().ChapterIndex(), 0);
    EXPECT_EQ(Tessaro::ResourcesManager::Instance().LevelIndex(), 0);
    // The flag is already down while the prompt is still open, so the offer counts as made before
    // the player has answered it.
    EXPECT_FALSE(Tessaro::Settings::IsFirstLoad());

    ASSERT_TRUE(Run(R"(
        press HandleNoButtonClicked
        wait-scene Game
        wait-playing
    )")) << Errors();
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Standard);
    // Chapter index 0 and level index 0, as selected above, give "0_0". The one-element vector
    // also demands that the level start was recorded exactly once.
    EXPECT_EQ(Parameters("Game_Start", "Level"), std::vector<std::string>{"0_0"});
    const auto names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Tutorial_Skipped"), 1);

    // Back to the menu through the pause screen: the levels lie above the chapters.
    ASSERT_TRUE(Run(R"(
        press HandlePauseClicked
        press HandleMenuButtonClicked
        wait-scene Menu
        wait-screen UILevelsScreen
        key Escape
        wait-screen UIChaptersScreen
        key Escape
        wait-screen UIMenuScreen
    )")) << Errors();
    // Leaving through the pause screen keeps the level, and stepping back through both lists does
    // not drop it. The question in the second start depends on this.
    EXPECT_TRUE(Core::LevelController::IsLevelSaved());

    // A later start offers no tutorial: the saved level is asked about instead.
    Start();
    // The same button that led to the tutorial prompt in the first start now has to lead to the
    // question.
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleArcadeButtonClicked
        wait-screen UIDecisionScreen
    )")) << Errors();
    // The first start recorded one such event, so this holds only if the records begin afresh with
    // each start.
    EXPECT_TRUE(AnalyticsController::RecordedNamed("Tutorial_Skipped").empty());
}

TEST_F(MenuSession, ASavedDailyIsAskedAboutKeptOnCrossAndBackAndResumedByContinue) {
    // A first start that only opens the menu uses up the tutorial offer.
    Start();
    // Settings is opened instead of a play button, so no prompt is answered and no level is saved
    // before the second start.
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
    )")) << Errors();

    Start();
    // Asks the question twice and leaves it once by the cross and once by the back key. Both have
    // to land on the menu with the save intact, because the script after this one resumes it.
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleDailyClicked
        wait-screen UIDailyScreen
        press HandlePlayButtonClicked
        wait-scene Game
        wait-playing
        press HandlePauseClicked
        press HandleMenuButtonClicked
        wait-scene Menu
        # Back from a daily challenge, the daily screen opens.
        wait-screen UIDailyScreen
        key Escape
        wait-screen UIMenuScreen
        press HandleClassicButtonClicked
        wait-screen UIDecisionScreen
        press HandleCrossButtonClicked
        wait-screen UIMenuScreen
        press HandleClassicButtonClicked
        wait-screen UIDecisionScreen
        key Escape
        wait-screen UIMenuScreen
    )")) << Errors();
    // Neither the cross nor the back key touched the save.
    EXPECT_TRUE(Core::LevelController::IsLevelSaved());
    // Kept from before the resume, to compare the dates afterwards. The size is asserted, not just
    // expected, because started[0] is read below.
    const auto started = Parameters("Daily_Start", "Date");
    ASSERT_EQ(started.size(), 1u);

    ASSERT_TRUE(Run(R"(
        press HandleClassicButtonClicked
        wait-screen UIDecisionScreen
        press HandleRightButtonClicked
        wait-scene Game
        wait-playing
    )")) << Errors();
    // The classic button resumed the daily challenge, not a classic level.
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Daily);
    // Resuming records a second Daily_Start with the date of the first. One entry would mean the
    // resume went unrecorded, and a different second date that another challenge was opened.
    EXPECT_EQ(Parameters("Daily_Start", "Date"),
              (std::vector<std::string>{started[0], started[0]}));
    // Neither the daily challenge nor its resume may count as an ordinary level start.
    EXPECT_TRUE(AnalyticsController::RecordedNamed("Game_Start").empty());
}

TEST_F(MenuSession, NewGameOnTheQuestionDiscardsTheSaveAndOpensTheList) {
    Start("desktop", "Menu");
    // The level is started from the arcade button and the question is raised by the classic one,
    // so the save asked about belongs to the other mode. The two back keys close the levels and
    // then the chapters.
    ASSERT_TRUE(Run(R"(
        wait-screen UIMenuScreen
        press HandleArcadeButtonClicked
        press HandleNoButtonClicked
        wait-scene Game
        wait-playing
        press HandlePauseClicked
        press HandleMenuButtonClicked
        wait-scene Menu
        wait-screen UILevelsScreen
        key Escape
        key Escape
        wait-screen UIMenuScreen
        press HandleClassicButtonClicked
        wait-screen UIDecisionScreen
        press HandleLeftButtonClicked
        wait-screen UILevelsScreen
    )")) << Errors();
    // The save is gone once the list is open, before another level has been chosen.
    EXPECT_FALSE(Core::LevelController::IsLevelSaved());
    // Classic lists the classic collection.
    EXPECT_TRUE(Tessaro::Player::Instance().ClassicSelected());
}

// The back key pressed again and again while the menu is still coming in from a level (the
// scene still loading, its fade still covering it) quits nothing and closes nothing: the list
// the level was started from opens, and the back key then works as always.
TEST_F(MenuSession, BackKeysWhileTheMenuComesInFromALevelQuitNothing) {
    // The script ends on the press that leaves the level and does not wait for the scene, so the
    // loop below begins while the change is still under way.
    Start("desktop", "Menu");
    ASSERT_TRUE(Run(R"(
        wait-screen UIMenuScreen
        press HandleArcadeButtonClicked
        press HandleNoButtonClicked
        wait-scene Game
        wait-playing
        press HandlePauseClicked
        press HandleMenuButtonClicked
    )")) << Errors();
    // True while either the scene load or the fade is unfinished. Instantiated() is asked first,
    // so Instance() is called only when there is a fade.
    const auto changing = [] {
        return Platform::SceneManager::IsLoadPending() ||
               (Tessaro::SceneFade::Instantiated() && Tessaro::SceneFade::Instance().IsLoading());
    };
    int pressed = 0;
    // One back key for each frame of the change. The limit of 1200 frames keeps a change that
    // never ends from hanging the test; the check of changing() after the loop then fails instead.
    for (int frame = 0; frame < 1200 && changing(); ++frame) {
        Platform::Input::InjectBack();
        Platform::Runtime::StepFrame();
        ++pressed;
        ASSERT_FALSE(Platform::Engine::QuitRequested()) << "after " << pressed << " back keys";
    }
    // Without this the test could pass with nothing tried: had the change been over at once, the
    // loop would have pressed no key.
    EXPECT_GE(pressed, 10) << "the change took frames to happen in";
    EXPECT_FALSE(changing());
    // One back key per screen again. A press left over from the change would have closed the
    // levels list before it could be waited for.
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        wait-screen UILevelsScreen
        key Escape
        wait-screen UIChaptersScreen
        key Escape
        wait-screen UIMenuScreen
    )")) << Errors();
    EXPECT_FALSE(Platform::Engine::QuitRequested());
}

namespace fs = std::filesystem;

// The ordered type keeps the members in file order, so a file that is read, changed and written
// back differs only in the change and its formatting. Parsing throws if the file is missing or
// malformed.
nlohmann::ordered_json ReadJson(const fs::path& path) {
    std::ifstream file(path);
    return nlohmann::ordered_json::parse(file);
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the content is complete before anything reads it again.
void WriteJson(const fs::path& path, const nlohmann::ordered_json& json) {
    std::ofstream(path) << json.dump(2);
}

// Removes a term from every language.
void RemoveTerm(const fs::path& content, const std::string& term) {
    // Each entry of the directory has to be a JSON file with a "terms" object. A term that a
    // language lacks is passed over, since erasing an absent key does nothing.
    for (const auto& entry : fs::directory_iterator(content / "Localization")) {
        nlohmann::ordered_json language = ReadJson(entry.path());
        language["terms"].erase(term);
        WriteJson(entry.path(), language);
    }
}

// Runs one table of broken contents through the same steps: each has to be logged, and the arcade
// button has to open the chapters instead of the prompt.
TEST_F(MenuSession, ABrokenTutorialIsNotOfferedAndTheMenuGoesOn) {
    // breakIt receives the root of the copied content and damages it in one way; logged is a part
    // of the line expected for that damage, not necessarily the whole line.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        const char* logged;
    };
    // Relative to the content root. The lambdas below hold it by reference, so it has to outlive
    // the table.
    const fs::path board = fs::path("Tutorial") / "Tutorial.json";
    const Case cases[] = {
        {"no board", [&](const fs::path& c) { fs::remove(c / board); },
         "Tutorial/Tutorial.json: missing"},
        {"a board that is not JSON", [&](const fs::path& c) { std::ofstream(c / board) << "{"; },
         "Tutorial/Tutorial.json"},
        {"a mark beyond the tiles left",
         [&](const fs::path& c) {
             auto json = ReadJson(c / board);
             // Pairs count from 0. Pairs 0 to 2 take six of the 20 tiles, which leaves 14 at
             // positions 0 to 13, so 16 in pair 3 is out of range.
             json["_tutorialTileIndexes"] = {18, 19, 6, 11, 6, 9, 0, 16};
             WriteJson(c / board, json);
         },
         "Tutorial/Tutorial.json: _tutorialTileIndexes pair 3 marks position 16, but 14 tiles "
         "are left then"},
        {"an odd count of marks",
         [&](const fs::path& c) {
             auto json = ReadJson(c / board);
             // The third mark has no partner.
             json["_tutorialTileIndexes"] = {18, 19, 6};
             WriteJson(c / board, json);
         },
         "_tutorialTileIndexes needs pairs of positions"},
        {"a tile without its face",
         [&](const fs::path& c) {
             auto json = ReadJson(c / board);
             // Drops the first entry of the first layer, leaving 19 faces for 20 tiles.
             json["_layers"][0]["_bakedTiles"].erase(0);
             WriteJson(c / board, json);
         },
         "Tutorial/Tutorial.json: the tutorial is played with its own faces, but 19 of its 20 "
         "tiles have one"},
        {"no text for the first step", [&](const fs::path& c) { RemoveTerm(c, "TUTORIAL_STEP_0"); },
         "has no text for TUTORIAL_STEP_0"},
    };
    for (const Case& c : cases) {
        // All cases fail on the same lines, so the trace is what tells which one it was.
        SCOPED_TRACE(c.what);
        // Empties the saved data so that each case is a first start again. Otherwise the first
        // case would have used up the offer, and a missing prompt would prove nothing in the later
        // ones.
        fs::remove_all(DataDirectory());
        fs::create_directories(DataDirectory());
        const fs::path content = CopyOfContent();
        c.breakIt(content);
        // Has to exist before Start, to catch what is logged during the start. It ends with the
        // round, so one case cannot match a line of another.
        Platform::Log::Capture log;
        Start("desktop", "Menu", content.string());
        // The first press would have offered the tutorial; it opens the chapters.
        EXPECT_TRUE(Run(R"(
            wait-screen UIMenuScreen
            press HandleArcadeButtonClicked
            wait-screen UIChaptersScreen
            press HandleItemClicked_0
            wait-screen UILevelsScreen
        )")) << Errors();
        // Expected rather than asserted, like the script above, so one failing case does not keep
        // the rest from running.
        EXPECT_TRUE(log.Contains(c.logged)) << "expected a log line with: " << c.logged;
    }
}

TEST_F(MenuSession, ARuleWithoutTextIsLoggedAndLeftOffTheRulesPage) {
    const fs::path content = CopyOfContent();
    RemoveTerm(content, "RULES_FREE");
    Platform::Log::Capture log;
    Start("desktop", "Menu", content.string());
    ASSERT_TRUE(Run(R"(
        wait-screen UIMenuScreen
        press HandleSettingsClicked
        press HandleTutorialClicked
        wait-screen UIHowToPlayScreen
    )")) << Errors();
    EXPECT_TRUE(log.Contains("rules page: Localization/en.json has no text for RULES_FREE"));
    // Asserted non-null below because the loop goes through its rules.
    const auto* rules = Platform::FindObjectOfType<Tessaro::UI::UIHowToPlayScreen>();
    ASSERT_NE(rules, nullptr);
    int shown = 0;
    for (const auto& rule : rules->Rules()) {
        // A rule without text stays in the list, but its paragraph is inactive; each of the others
        // has to be active.
        EXPECT_EQ(rule.paragraph->ActiveSelf(), rule.term != "RULES_FREE") << rule.term;
        shown += rule.paragraph->ActiveSelf() ? 1 : 0;
    }
    // The loop alone would pass on an empty list; the count makes sure the other four rules are
    // really there.
    EXPECT_EQ(shown, 4);
}

TEST_F(MenuSession, TheCreditsPageNamesTheVersionAndEveryLicenceAndTheBackKeyClosesIt) {
    Start("desktop", "Menu");
    ASSERT_TRUE(Run(R"(
        wait-screen UIMenuScreen
        press HandleSettingsClicked
        wait-screen UISettingsScreen
        press HandleCreditsClicked
        wait-screen UICreditsScreen
    )")) << Errors();
    std::string shown;
    // The search covers labels of other screens too, so only those under the credits screen are
    // kept. Otherwise a text elsewhere could satisfy the check.
    for (const auto* label : Platform::FindObjectsOfType<Platform::UI::Label>(false)) {
        if (label->GetGameObject().GetComponentInParent<Tessaro::UI::UICreditsScreen>() !=
            nullptr) {
            // The line break keeps the end of one label and the start of the next from forming a
            // match together.
            shown += label->GetText() + "\n";
        }
    }
    // The version comes from the release constant, so the check follows a version change. The
    // elements are all std::string because the loop's braced list needs a single type.
    for (const std::string& wanted :
         {std::string("Twinstack ") + Tessaro::Release::Version, std::string("MIT"),
          std::string("SIL Open Font License 1.1"), std::string("Apache License 2.0"),
          std::string("LICENSES.md")}) {
        EXPECT_NE(shown.find(wanted), std::string::npos) << wanted << " in:\n" << shown;
    }
    // The back key closes one screen only: it returns to the settings, from which the credits were
    // opened, and not to the menu.
    ASSERT_TRUE(Run(R"(
        key Escape
        wait-screen UISettingsScreen
    )")) << Errors();
}

}  // namespace
