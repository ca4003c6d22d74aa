// The seven languages walked through the game's screens, as a first-time player meets them:
// at every screen and dialog, every text shown fits its rectangle, its panel and the window at
// no less than half its size (the script driver's expect-texts-fit, app/TextFit.hpp). One
// session per language and display, started in that system language.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Session.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/ui/Graphic.hpp"
#include "screens/game/RewardedVideo.hpp"

namespace {

using SessionTest::Session;

struct Walk {
    const char* locale;
    const char* language;  // the code the game settles on
    const char* device;
    const char* orientation;
};

// Each stop: how to get there from the one before, then the check.
struct Stop {
    const char* name;
    const char* script;
};

// Through the consent dialog, the menu and its dialogs, the settings with a chooser and the
// rules, the tutorial, the first levels with the pause, the restart question, the wins and the
// rate prompt, the lists, the statistics and the calendar, a daily challenge and the continue
// question.
const Stop Stops[] = {
    {"the consent dialog", "expect-scene Splash\nwait 1.5\n"},
    {"the menu", "press HandleAgreeClicked\nwait-scene Menu\nwait 1.5\n"},
    {"the exit question", "press HandleQuit\nwait-screen UIExitScreen\n"},
    {"the settings",
     "press HandleCrossButtonClicked\nwait-screen UIMenuScreen\npress HandleSettingsClicked\n"
     "wait-screen UISettingsScreen\n"},
    {"the language chooser",
     "scroll-to HandleLanguageClicked\npress HandleLanguageClicked\nwait-screen "
     "UISelectionScreen\n"},
    {"the consent dialog from the settings",
     "press HandleCrossButtonClicked\nwait-screen UISettingsScreen\n"
     "scroll-to HandleConsentButtonClicked\npress HandleConsentButtonClicked\nwait 1.5\n"},
    {"the rules",
     "press HandleAgreeClicked\nwait 1\nscroll-to HandleTutorialClicked\npress "
     "HandleTutorialClicked\nwait-screen "
     "UIHowToPlayScreen\n"},
    {"the scoring page",
     "press HandleCrossButtonClicked\nwait-screen UISettingsScreen\nscroll-to "
     "HandleScoringClicked\n"
     "press HandleScoringClicked\n"
     "wait-screen UIScoringScreen\n"},
    {"the tutorial offer",
     "press HandleCrossButtonClicked\nwait-screen UISettingsScreen\npress HandleBackButtonClicked\n"
     "wait-screen UIMenuScreen\npress HandleArcadeButtonClicked\n"
     "wait-screen UITutorialPromptScreen\n"},
    {"a tutorial step",
     "press HandleYesButtonClicked\nwait-scene Tutorial\nwait-playing\nwait 1.5\n"},
    {"the tutorial's pause", "press HandlePauseClicked\nwait-screen UIPauseScreen\n"},
    {"the tutorial's end",
     "press HandleResumeButtonClicked\nwait 0.5\nautoplay\nwait-screen UITutorialCompleteScreen\n"},
    {"the first level", "press HandleNextButtonClicked\nwait-scene Game\nwait-playing\nwait 1.5\n"},
    {"the pause", "press HandlePauseClicked\nwait-screen UIPauseScreen\n"},
    {"the restart question", "press HandleReplayButtonClicked\nwait-screen UIDecisionScreen\n"},
    {"the rules in a game",
     "press HandleCrossButtonClicked\nwait-screen UIPauseScreen\npress "
     "HandleTutorialButtonClicked\n"
     "wait-screen UIHowToPlayScreen\n"},
    {"the scoring page after the first win",
     "press HandleCrossButtonClicked\nwait-screen UIPauseScreen\npress HandleResumeButtonClicked\n"
     "wait 0.5\nautoplay\nwait-screen UIScoringScreen\n"},
    {"the win", "press HandleCrossButtonClicked\nwait-screen UIWinScreen\nwait 2.5\n"},
    {"the rate prompt at the third win",
     "press HandleNextButtonClicked\nwait-scene Game\nwait-playing\nautoplay\n"
     "wait-screen UIWinScreen\npress HandleNextButtonClicked\nwait-scene Game\nwait-playing\n"
     "autoplay\nwait-screen UIRateScreen\nwait 1\n"},
    {"a chapter's levels",
     "press HandleLaterButtonClicked\nwait-screen UIWinScreen\npress HandleMenuButtonClicked\n"
     "wait-scene Menu\nwait-screen UILevelsScreen\nwait 0.5\n"},
    {"the unlock offer", "press HandleItemClicked_4\nwait-screen UIUnlockLevelScreen\n"},
    {"the chapters",
     "press HandleCrossButtonClicked\nwait-screen UILevelsScreen\nkey Escape\n"
     "wait-screen UIChaptersScreen\nwait 0.5\n"},
    {"the statistics",
     "key Escape\nwait-screen UIMenuScreen\npress HandleStatisticsClicked\n"
     "wait-screen UIStatisticsScreen\nwait 0.5\n"},
    {"the calendar",
     "key Escape\nwait-screen UIMenuScreen\npress HandleDailyClicked\nwait-screen UIDailyScreen\n"
     "wait 0.5\n"},
    {"a daily challenge",
     "press HandlePlayButtonClicked\nwait-scene Game\nwait-playing\nwait 1.5\n"},
    {"the continue question",
     "key Escape\nwait-screen UIPauseScreen\npress HandleMenuButtonClicked\nwait-scene Menu\n"
     "wait-screen UIDailyScreen\npress HandlePlayButtonClicked\nwait-screen UIDecisionScreen\n"},
    {"the classic collection",
     "press HandleCrossButtonClicked\nwait-screen UIDailyScreen\nkey Escape\n"
     "wait-screen UIMenuScreen\npress HandleClassicButtonClicked\nwait-screen UIDecisionScreen\n"
     "press HandleLeftButtonClicked\nwait-screen UILevelsScreen\nwait 0.5\n"},
};

// The captions of the buttons under the object of that name are drawn at one size.
void ExpectOneSize(const std::string& holder) {
    std::vector<float> sizes;
    for (const auto* label : Platform::FindObjectsOfType<Platform::UI::Label>(false)) {
        const Platform::Transform* button = label->GetTransform().Parent();
        const Platform::Transform* row = button != nullptr ? button->Parent() : nullptr;
        if (row != nullptr && row->GetGameObject().Name() == holder &&
            label->GetGameObject().Name() == "Caption" && !label->GetText().empty()) {
            sizes.push_back(label->DrawnFontSize());
        }
    }
    ASSERT_GT(sizes.size(), 1u) << holder;
    for (const float size : sizes) {
        EXPECT_FLOAT_EQ(size, sizes.front()) << "the buttons of " << holder;
    }
}

class TextFitWalk : public Session, public ::testing::WithParamInterface<Walk> {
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

    void SetSystemLocale(const std::string& locale) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            _environment.emplace_back(
                name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, locale.c_str(), 1);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _environment;
};

TEST_P(TextFitWalk, EveryTextFitsOnEveryScreen) {
    const Walk& walk = GetParam();
    SetSystemLocale(walk.locale);
    StartWith(walk.device, "Splash", "", [&walk](App::ProgramOptions& options) {
        options.orientation = walk.orientation;
        options.consentRequired = true;
        // Coarser frames: the walk plays three levels and the tutorial.
        options.fixedTimeStep = 1.0f / 10.0f;
    });
    for (const Stop& stop : Stops) {
        SCOPED_TRACE(stop.name);
        if (std::string(stop.name) == "the unlock offer") {
            // The local video loads on a worker: the offer is made once one is there.
            const auto start = std::chrono::steady_clock::now();
            while (!Tessaro::UI::RewardedVideo::IsRewardedVideoAvailable() &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds{10}) {
                ASSERT_TRUE(Run("wait 0.1\n")) << Errors();
            }
        }
        ASSERT_TRUE(Run(stop.script)) << Errors();
        EXPECT_TRUE(Run("expect-texts-fit\n")) << Errors();
        // Rows of buttons share one text size, however long each translation is.
        if (std::string(stop.name) == "the settings") {
            ExpectOneSize("Pages");
        }
        if (std::string(stop.name) == "the restart question") {
            ExpectOneSize("Panel");
        }
        if (std::string(stop.name) == "the consent dialog") {
            ASSERT_EQ(Platform::Localization::LocalizationManager::CurrentLanguage(),
                      walk.language);
        }
    }
}

std::vector<Walk> Walks() {
    const std::pair<const char*, const char*> languages[] = {
        {"en_GB.UTF-8", "en"}, {"de_DE.UTF-8", "de"}, {"fr_FR.UTF-8", "fr"},
        {"es_ES.UTF-8", "es"}, {"it_IT.UTF-8", "it"}, {"pt_BR.UTF-8", "pt-br"},
        {"ru_RU.UTF-8", "ru"},
    };
    std::vector<Walk> walks;
    for (const auto& [locale, code] : languages) {
        walks.push_back({locale, code, "phone", "portrait"});
        walks.push_back({locale, code, "phone", "landscape"});
    }
    // The wide tablet in the longest languages.
    walks.push_back({"de_DE.UTF-8", "de", "tablet", "landscape"});
    walks.push_back({"ru_RU.UTF-8", "ru", "tablet", "landscape"});
    return walks;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitWalk, ::testing::ValuesIn(Walks()),
                         [](const ::testing::TestParamInfo<Walk>& walk) {
                             std::string name = std::string(walk.param.language) + "_" +
                                                walk.param.device + "_" + walk.param.orientation;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
