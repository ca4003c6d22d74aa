// The game's words played as a player meets them: the language of the consent dialog, texts
// that follow a change of language at once, and what the game says on screen when something
// the player asked for cannot happen. Through the game's start-up and scripted taps.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Session.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/ui/Graphic.hpp"
#include "progress/Player.hpp"
#include "screens/menu/UIDecisionScreen.hpp"
#include "services/ConsentDialog.hpp"
#include "ui/UINotice.hpp"

namespace {

using Platform::Localization::LocalizationManager;
using SessionTest::Session;
namespace fs = std::filesystem;

// Languages() lists English first, then the others by code.
constexpr int Russian = 6;

std::string ModelTitle(const char* language) {
    std::ifstream file(fs::path(TS_SOURCE_CONTENT_DIR) / "Models" /
                       (std::string(language) + ".json"));
    return nlohmann::json::parse(file).at("Title").get<std::string>();
}

// Where a label is in the scene: its object's names from the root, each with its place among
// its siblings, so that the same label is found again in another start of the game.
std::string PathOf(const Platform::GameObject& object) {
    std::string path;
    for (const Platform::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        size_t place = 0;
        if (const Platform::Transform* parent = at->Parent()) {
            const auto& siblings = parent->Children();
            place = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), at) -
                                        siblings.begin());
        }
        path = at->GetGameObject().Name() + "#" + std::to_string(place) + "/" + path;
    }
    return path;
}

// Every label of the loaded scenes and the overlays, by where it is.
std::map<std::string, std::string> Texts() {
    std::map<std::string, std::string> texts;
    for (const Platform::UI::Label* label : Platform::FindObjectsOfType<Platform::UI::Label>()) {
        texts[PathOf(label->GetGameObject())] = label->GetText();
    }
    return texts;
}

class WordsSession : public Session {
protected:
    void TearDown() override {
        for (const auto& [name, value] : _environment) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        Session::TearDown();
    }

    // Sets an environment variable for this test only.
    void SetEnvironment(const char* name, const std::string& value) {
        if (_environment.find(name) == _environment.end()) {
            const char* old = std::getenv(name);
            _environment[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name, value.c_str(), 1);
    }

    // The system's language as the game reads it, from the environment.
    void SetSystemLocale(const std::string& locale) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            SetEnvironment(name, locale);
        }
    }

    // Runs the game until the notice shows. What a process of the system answers comes on the
    // real clock and may take a while on a loaded machine: a minute stands for never.
    std::string NextNotice() {
        const auto start = std::chrono::steady_clock::now();
        auto& notice = Tessaro::UI::UINotice::Instance();
        while (!notice.IsShowing()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds{60} ||
                !Run("wait 0.1\n")) {
                return "";
            }
        }
        return notice.Text();
    }

    // A start with options of the test's own, past the tutorial's offer (which the first start
    // of a data folder makes).
    template <class Adjust>
    void StartPastTheTutorial(Adjust adjust) {
        StartWith("desktop", "Splash", "", adjust);
        ASSERT_TRUE(
            Run("wait-scene Menu\npress HandleSettingsClicked\nwait-screen UISettingsScreen\n"))
            << Errors();
        StartWith("desktop", "Splash", "", adjust);
        ASSERT_TRUE(Run("wait-scene Menu\nwait-screen UIMenuScreen\n")) << Errors();
    }

    void StartAsking() {
        StartWith("desktop", "Splash", "",
                  [](App::ProgramOptions& options) { options.consentRequired = true; });
    }

private:
    std::map<std::string, std::optional<std::string>> _environment;
};

TEST_F(WordsSession, TheConsentDialogSpeaksTheSystemLanguageFirstAndTheChosenOneAfter) {
    SetSystemLocale("de_DE.UTF-8");
    StartAsking();
    ASSERT_TRUE(Run("wait 1.5\n")) << Errors();
    auto& dialog = Tessaro::Consent::ConsentDialog::Instance();
    ASSERT_TRUE(dialog.IsShowing());
    EXPECT_EQ(dialog.View()->GetParts().title->GetText(), ModelTitle("German"));
    // The player picks Russian in the settings: "Ad preferences" asks in Russian.
    ASSERT_TRUE(Run(R"(
        press HandleAgreeClicked
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
        press HandleLanguageClicked
        wait-screen UISelectionScreen
        press HandleItemClicked )" +
                    std::to_string(Russian) + R"(
        wait-screen UISettingsScreen
        press HandleConsentButtonClicked
        wait 1
    )")) << Errors();
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "ru");
    ASSERT_TRUE(dialog.IsShowing());
    EXPECT_EQ(dialog.View()->GetParts().title->GetText(), ModelTitle("Russian"));
    // A link's underline is as long as its words.
    size_t links = 0;
    for (const auto* image : Platform::FindObjectsOfType<Platform::UI::Image>(false)) {
        if (image->GetGameObject().Name() != "Underline") {
            continue;
        }
        const auto* words = image->GetTransform()
                                .Parent()
                                ->GetGameObject()
                                .GetComponentInChildren<Platform::UI::Label>();
        ASSERT_NE(words, nullptr);
        EXPECT_NEAR(image->Rect()->RectSize().x, words->DrawnSize().x, 1.0f);
        ++links;
    }
    EXPECT_GT(links, 0u);
    // And so it does at the next start, whatever the system says.
    ASSERT_TRUE(Run("press HandleAgreeClicked\nwait 1\n")) << Errors();
    StartAsking();
    ASSERT_TRUE(
        Run("wait-scene Menu\npress HandleSettingsClicked\nwait-screen UISettingsScreen\n"
            "press HandleConsentButtonClicked\nwait 1\n"))
        << Errors();
    EXPECT_EQ(Tessaro::Consent::ConsentDialog::Instance().View()->GetParts().title->GetText(),
              ModelTitle("Russian"));
}

// A language chosen in the settings reaches every text at once: the menu scene then reads as
// it does when the game starts in that language.
TEST_F(WordsSession, EveryTextFollowsALanguageChangeAtOnce) {
    SetSystemLocale("en_US.UTF-8");
    // The calendar is built at its first opening; the settings are left open.
    const std::string visit = R"(
        wait-scene Menu
        press HandleDailyClicked
        wait-screen UIDailyScreen
        key Escape
        wait-screen UIMenuScreen
        press HandleSettingsClicked
        wait-screen UISettingsScreen
    )";
    Start();
    ASSERT_TRUE(Run(visit + R"(
        press HandleAnalyticsLogClicked
        press HandleLanguageClicked
        wait-screen UISelectionScreen
        press HandleItemClicked )" +
                    std::to_string(Russian) + R"(
        wait-screen UISettingsScreen
    )")) << Errors();
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "ru");
    const std::map<std::string, std::string> changed = Texts();

    Start();
    ASSERT_TRUE(Run(visit)) << Errors();
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "ru");
    const std::map<std::string, std::string> started = Texts();
    size_t compared = 0;
    for (const auto& [path, text] : started) {
        // A screen never opened in this start (a chooser's title) has nothing to compare.
        const auto found = changed.find(path);
        if (found == changed.end() || text.empty()) {
            continue;
        }
        ++compared;
        EXPECT_EQ(found->second, text) << path;
    }
    EXPECT_GT(compared, 100u);
}

// With no video to watch, a tap on a locked level says how the level opens.
TEST_F(WordsSession, ALockedLevelWithoutAVideoSaysHowItOpens) {
    struct Case {
        const char* name;
        const char* ads;
        bool offline;
    };
    for (const Case& c : {Case{"no fill", "none", false}, Case{"offline", "", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(DataDirectory());
        fs::create_directories(DataDirectory());
        StartPastTheTutorial([&c](App::ProgramOptions& options) {
            options.ads = c.ads;
            options.offline = c.offline;
        });
        ASSERT_TRUE(Run(R"(
            press HandleArcadeButtonClicked
            wait-screen UIChaptersScreen
            press HandleItemClicked_0
            wait-screen UILevelsScreen
            press HandleItemClicked_4
            wait 0.5
            expect-screen UILevelsScreen
        )")) << Errors();
        EXPECT_EQ(Tessaro::UI::UINotice::Instance().Text(), "Win level 4 to open this one");
    }
}

// A link that no program could open says so on screen, as a share does. The system's opener
// is there but finds no browser or mail program (it exits with status 3, as xdg-open does).
TEST_F(WordsSession, ALinkNothingCouldOpenIsSaidOnScreen) {
    const fs::path bin = DataDirectory() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    SetEnvironment("PATH", bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    Start();
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
        press HandlePrivacyPolicyButtonClicked
    )")) << Errors();
    EXPECT_EQ(NextNotice(), "No browser could open the page");
    ASSERT_TRUE(Run("wait 3\npress HandleSupportButtonClicked\n")) << Errors();
    EXPECT_EQ(NextNotice(), "No mail program could open the message");
}

// The continue-or-new question names the level it would continue: the chapter and the level,
// or the daily challenge's day.
TEST_F(WordsSession, TheContinueQuestionNamesTheSavedLevel) {
    const auto body = [] {
        auto* decision = Platform::FindObjectOfType<Tessaro::UI::UIDecisionScreen>();
        return decision != nullptr ? decision->BodyLabel()->GetText() : std::string();
    };
    const std::string rest = ". Continue it, or start a new game? A new game discards it.";
    StartPastTheTutorial([](App::ProgramOptions&) {});
    ASSERT_TRUE(Run(R"(
        press HandleArcadeButtonClicked
        wait-screen UIChaptersScreen
        press HandleItemClicked_1
        wait-screen UILevelsScreen
        press HandleItemClicked_0
        wait-scene Game
        wait-playing
        key Escape
        press HandleMenuButtonClicked
        wait-scene Menu
        wait-screen UILevelsScreen
        press HandleItemClicked_0
        wait-screen UIDecisionScreen
    )")) << Errors();
    EXPECT_EQ(body(), "You have an unfinished game: Chapter 2, level 1" + rest);
    // The classic collection's list asks the same about the chapter's level.
    ASSERT_TRUE(Run(R"(
        press HandleCrossButtonClicked
        wait-screen UILevelsScreen
        key Escape
        wait-screen UIChaptersScreen
        key Escape
        wait-screen UIMenuScreen
        press HandleClassicButtonClicked
        wait-screen UIDecisionScreen
    )")) << Errors();
    EXPECT_EQ(body(), "You have an unfinished game: Chapter 2, level 1" + rest);
    // A daily challenge left unfinished is named by its day.
    ASSERT_TRUE(Run(R"(
        press HandleCrossButtonClicked
        wait-screen UIMenuScreen
        press HandleDailyClicked
        wait-screen UIDailyScreen
        press HandlePlayButtonClicked
        wait-screen UIDecisionScreen
        press HandleLeftButtonClicked
        wait-scene Game
        wait-playing
        key Escape
        press HandleMenuButtonClicked
        wait-scene Menu
        wait-screen UIDailyScreen
        press HandlePlayButtonClicked
        wait-screen UIDecisionScreen
    )")) << Errors();
    const std::chrono::year_month_day day = Tessaro::Player::Instance().SelectedDailyDate();
    const std::string month = LocalizationManager::GetTranslation(
        "DD_MONTH_" + std::to_string(static_cast<unsigned>(day.month())));
    EXPECT_EQ(body(), "You have an unfinished game: the daily challenge of " + month + " " +
                          std::to_string(static_cast<unsigned>(day.day())) + ", " +
                          std::to_string(static_cast<int>(day.year())) + rest);
}

}  // namespace
