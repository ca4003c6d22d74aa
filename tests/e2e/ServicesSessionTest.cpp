// SPDX-License-Identifier: MIT
// The settings, the consent dialog, the rewarded video and the rate prompt played as a player
// would: through the game's start-up, its frame loop and scripted taps. Links never reach the
// system here: a recording launcher takes them.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Session.hpp"
#include "TwinstackVersion.hpp"
#include "ads/AdsController.hpp"
#include "ads/LocalAdsSdk.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Links.hpp"
#include "platform/device/Share.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "screens/game/RewardedVideo.hpp"
#include "screens/menu/UISettingsScreen.hpp"
#include "services/AppController.hpp"
#include "services/Consent.hpp"
#include "services/ConsentDialog.hpp"
#include "services/RateController.hpp"
#include "ui/UINotice.hpp"

namespace {

using SessionTest::Session;
namespace fs = std::filesystem;
using Tessaro::AnalyticsController;
using Tessaro::Settings;
using Tessaro::Consent::ConsentBehaviour;
using Tessaro::Consent::PersonalizedAdsStatus;
using Tessaro::MobileExtensions::AdsController;
using Tessaro::MobileExtensions::LocalAdsSdk;

// Returns one value per recorded event of that name, so comparing the result with a one-element
// list checks both the value and that the event was logged exactly once. An event that was not
// logged gives an empty list.
std::vector<std::string> Parameters(const char* event, const char* key) {
    std::vector<std::string> values;
    for (const auto& recorded : AnalyticsController::RecordedNamed(event)) {
        values.push_back(recorded.Parameter(key));
    }
    return values;
}

// Counts only since the last ClearRecorded, and StartWith clears the record on each start, so
// events of an earlier start in the same test do not add up.
size_t Count(const char* event) {
    return AnalyticsController::RecordedNamed(event).size();
}

// Adds to the plain session what these tests replace process-wide, the link launcher and the
// clock, and puts both back afterwards so that the next test does not inherit them.
class ServicesSession : public Session {
protected:
    // The launcher goes first because it holds a pointer to this fixture and writes into its list.
    // The base is called by hand, since this override hides it and the base stops the program and
    // deletes the data directory.
    void TearDown() override {
        Platform::Device::SetLauncher({});
        Platform::Clock::UseSystem();
        Session::TearDown();
    }

    // Every link the game opens is recorded instead of opened.
    void RecordLinks() {
        opened.clear();
        // The link is taken from the last argument of the command line, so the list must not be
        // empty. Returning true reports the launch as done.
        Platform::Device::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }

    // The lambda runs after StartWith has set its own defaults, so it overrides the
    // consentRequired = false that the other tests rely on. RecordLinks follows the start and
    // empties the list, so each start begins with no opened links.
    void StartAsking(bool consentRequired, const std::string& ads = "") {
        StartWith("desktop", "Splash", "", [&](App::ProgramOptions& options) {
            options.consentRequired = consentRequired;
            options.ads = ads;
        });
        RecordLinks();
    }

    // Runs the game until the condition holds, for at most ten seconds of game time. What a
    // worker thread answers (the menu's release after the start-up check, a video's load)
    // arrives in the frame after it was asked for: a session lets the workers finish before
    // each frame.
    bool WaitFor(const std::function<bool()>& condition) {
        // The condition is tested before any time passes, so one that already holds costs nothing.
        // 100 runs of 0.1 seconds make the ten seconds, and the condition is tested once more
        // after the last of them. A script that fails also gives false and leaves its reason for
        // Errors().
        for (int step = 0; !condition(); ++step) {
            if (step == 100 || !Run("wait 0.1\n")) {
                return false;
            }
        }
        return true;
    }

    static bool VideoLoaded() { return Tessaro::UI::RewardedVideo::IsRewardedVideoAvailable(); }

    // Call this only once a script has waited for UISettingsScreen: the result is dereferenced
    // even after a failed check. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    static Tessaro::UI::UISettingsScreen& SettingsScreen() {
        auto* screen = Platform::FindObjectOfType<Tessaro::UI::UISettingsScreen>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    // The opened links, oldest first. Only RecordLinks empties it.
    std::vector<std::string> opened;
};

// ---- Settings ----

TEST_F(ServicesSession, EverySettingChangesAtOnceLogsItsValueAndIsThereAfterARestart) {
    Start();
    RecordLinks();
    // The data directory is fresh, so one press on each switch moves it from its default, on, to
    // off. The numbers are positions: 1 is Portrait, tileset 1 is Farm, background 3 is Blue and
    // language 1 is German. A pick closes the chooser by itself, which is why the script waits for
    // the settings screen without pressing anything else.
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
        press HandleMusicValueChanged
        press HandleSfxValueChanged
        press HandleOrientationValueChanged 1
        press HandleHighlightFreeTilesValueChanged
        press HandleAutoFitValueChanged
        press HandleTilesetClicked
        wait-screen UISelectionScreen
        press HandleItemClicked 1
        wait-screen UISettingsScreen
        press HandleBackgroundClicked
        wait-screen UISelectionScreen
        press HandleItemClicked 3
        wait-screen UISettingsScreen
        press HandleLanguageClicked
        wait-screen UISelectionScreen
        press HandleItemClicked 1
        wait-screen UISettingsScreen
        press HandleAnalyticsLogClicked
    )")) << Errors();
    // Stored, applied and logged with the new value.
    EXPECT_FALSE(Settings::IsMusicOn());
    EXPECT_EQ(Platform::Audio::MusicVolume(), 0.0f) << "the music stops";
    EXPECT_FALSE(Settings::IsSfxOn());
    EXPECT_EQ(Settings::SelectedRotationMode(), Tessaro::RotationMode::Portrait);
    EXPECT_EQ(Platform::Device::RequestedOrientation(), Platform::Device::Orientation::Portrait);
    EXPECT_FALSE(Settings::IsHighlightFreeTilesOn());
    EXPECT_FALSE(Settings::IsAutoFitOn());
    EXPECT_EQ(Settings::Tileset(), Tessaro::Tileset::Farm);
    EXPECT_EQ(Settings::BackgroundStyle(), Tessaro::BackgroundStyle::Blue);
    EXPECT_EQ(Platform::Localization::LocalizationManager::CurrentLanguage(), "de");
    EXPECT_FALSE(Settings::IsAnalyticsLogOn());
    // One expected event: its name, the parameter to read and the text that parameter must hold.
    struct Logged {
        const char* event;
        const char* key;
        const char* value;
    };
    // Switches are logged as the text False, choices by name. The language is logged by its own
    // name, Deutsch, and not by the code de that CurrentLanguage returns.
    const Logged logged[] = {
        {"Set_Music", "State", "False"},         {"Set_Sounds", "State", "False"},
        {"Set_Orientation", "Name", "Portrait"}, {"Set_Highlight", "State", "False"},
        {"Set_Auto_Fit", "State", "False"},      {"Set_Tileset", "Name", "Farm"},
        {"Set_Background", "Name", "Blue"},      {"Set_Language", "Name", "Deutsch"},
    };
    // Comparing with a list of one also fails when a setting logs twice for a single press.
    for (const Logged& l : logged) {
        EXPECT_EQ(Parameters(l.event, l.key), std::vector<std::string>{l.value}) << l.event;
    }
    // The texts follow the language in place.
    const Platform::UI::Label* title = nullptr;
    // The object name alone is not enough to pick the label, so the parent is checked too: only a
    // title below the settings screen counts.
    Platform::ForEachObjectOfType<Platform::UI::Label>([&](const Platform::UI::Label& label) {
        if (label.GetGameObject().Name() == "Title" &&
            label.GetGameObject().GetComponentInParent<Tessaro::UI::UISettingsScreen>() !=
                nullptr) {
            title = &label;
        }
    });
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Einstellungen");

    // A new process reads it all back, and the screen shows it.
    Start();
    // Start drops the running program and the in-memory state but leaves the data directory alone,
    // so whatever differs from the defaults below must have come from disk.
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
    )")) << Errors();
    EXPECT_FALSE(Settings::IsMusicOn());
    EXPECT_FALSE(Settings::IsSfxOn());
    EXPECT_EQ(Platform::Device::RequestedOrientation(), Platform::Device::Orientation::Portrait);
    EXPECT_EQ(Settings::Tileset(), Tessaro::Tileset::Farm);
    EXPECT_EQ(Settings::BackgroundStyle(), Tessaro::BackgroundStyle::Blue);
    EXPECT_EQ(Platform::Localization::LocalizationManager::CurrentLanguage(), "de");
    EXPECT_FALSE(Settings::IsAnalyticsLogOn()) << "the usage log's switch is kept too";
    const auto& parts = SettingsScreen().GetParts();
    EXPECT_FALSE(parts.musicSwitch->IsOn());
    EXPECT_FALSE(parts.sfxSwitch->IsOn());
    EXPECT_EQ(parts.orientationSegment->SelectedIndex(), 1);
    EXPECT_FALSE(parts.highlightFreeTilesSwitch->IsOn());
    EXPECT_FALSE(parts.autoFitSwitch->IsOn());
    // The record was emptied by the second start. An event here would mean that setting the
    // switches from stored values runs the same path as a player's tap.
    EXPECT_TRUE(AnalyticsController::RecordedNamed("Set_Music").empty())
        << "showing the stored values logs nothing";
    // The list has not been emptied since RecordLinks at the top, and changing settings must not
    // add to it.
    EXPECT_TRUE(opened.empty());
}

// Opens the chooser three times and leaves it in different ways, by the cross, by the back key and
// finally by a choice, because each way out has to drop the subscription that the opening made.
TEST_F(ServicesSession, TheChooserHasOneSubscriberPerOpeningAndTheMarkedItemDoesNothing) {
    Start();
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
        press HandleLanguageClicked
        wait-screen UISelectionScreen
        press HandleCrossButtonClicked
        wait-screen UISettingsScreen
        press HandleLanguageClicked
        wait-screen UISelectionScreen
        key Escape
        wait-screen UISettingsScreen
        press HandleLanguageClicked
        wait-screen UISelectionScreen
        # English is marked: tapping it changes nothing and the chooser stays.
        press HandleItemClicked 0
        wait 0.5
        expect-screen UISelectionScreen
    )")) << Errors();
    // Two dismissals and a tap on the marked item have happened by now, and none of them may count
    // as a change of language.
    EXPECT_EQ(Count("Set_Language"), 0u);
    auto* selection = Platform::FindObjectOfType<Tessaro::UI::UISelectionScreen>();
    ASSERT_NE(selection, nullptr);
    // This is the third opening. Had the first two left their subscribers behind, the count would
    // be 3 and the next tap would be handled three times.
    EXPECT_EQ(selection->OnItemSelected().Count(), 1u);
    ASSERT_TRUE(Run(R"(
        press HandleItemClicked 4
        wait-screen UISettingsScreen
    )")) << Errors();
    // A single entry shows that the tap was handled once, by the one subscriber counted above.
    EXPECT_EQ(Parameters("Set_Language", "Name"), std::vector<std::string>{"Italiano"});
    // The pointer is still used after the chooser has closed: the test relies on the screen object
    // being kept and reused between openings, not destroyed.
    EXPECT_EQ(selection->OnItemSelected().Count(), 0u);
    EXPECT_EQ(selection->OnDismissed().Count(), 0u);

    // The pictures follow their lists: nine backgrounds, six tilesets, one per language.
    ASSERT_TRUE(Run(R"(
        press HandleBackgroundClicked
        wait-screen UISelectionScreen
    )")) << Errors();
    // Only active items count. The lambda reads the list anew on each call, so after the nine
    // backgrounds, an item left over from them must be inactive for the tilesets to give six.
    const auto shown = [&] {
        return std::count_if(selection->Items().begin(), selection->Items().end(),
                             [](const auto* item) { return item->GetGameObject().ActiveSelf(); });
    };
    EXPECT_EQ(shown(), 9);
    // Nothing was chosen in this fresh directory, so the mark sits on the first background, the
    // default.
    EXPECT_EQ(selection->SelectedIndex(), 0);
    ASSERT_TRUE(
        Run("key Escape\nwait-screen UISettingsScreen\npress HandleTilesetClicked\n"
            "wait-screen UISelectionScreen"))
        << Errors();
    EXPECT_EQ(shown(), 6);
}

TEST_F(ServicesSession, TheLinkRowsOpenTheProfilePagesTheInviteCopiesAndSupportWritesAMail) {
    Start();
    RecordLinks();
    // The shared messages are kept for the whole process, so they are emptied here for the count
    // of one below to mean this test's invite.
    Platform::Device::ClearShared();
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
        press HandleLikeButtonClicked
        press HandleFollowButtonClicked
        press HandlePrivacyPolicyButtonClicked
        press HandleTermsOfUsageButtonClicked
        press HandleSupportButtonClicked
        press HandleInviteButtonClicked
        wait 0.3
    )")) << Errors();
    // Six rows are pressed but only five open a link: the invite goes to the share list instead.
    // This must be an ASSERT, as the lines below index into the list, in the order of the presses.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0], "https://twinstack.example.org/community");
    EXPECT_EQ(opened[1], "https://twinstack.example.org/news");
    EXPECT_EQ(opened[2], "https://twinstack.example.org/privacy");
    EXPECT_EQ(opened[3], "https://twinstack.example.org/terms");
    // rfind with position 0 looks only at the start, so this is a prefix test. The body decodes to
    // "Android, ", the version and another ", "; whatever follows is left unchecked.
    EXPECT_EQ(opened[4].rfind(std::string("mailto:support@twinstack.example.org?subject="
                                          "Twinstack%20Support&body=Android%2C%20") +
                                  Tessaro::Release::Version + "%2C%20",
                              0),
              0u)
        << opened[4];
    ASSERT_EQ(Platform::Device::Shared().size(), 1u);
    EXPECT_EQ(Platform::Device::Shared()[0].subject, "Twinstack");
    EXPECT_EQ(
        Platform::Device::Shared()[0].message,
        "Come and play Twinstack, a calm tile-matching game: https://twinstack.example.org/get");
    EXPECT_EQ(Tessaro::UI::UINotice::Instance().Text(), "Copied to clipboard");
    const auto names = EventNames();
    // Only the last six names are compared, because the start and the way to the settings screen
    // may log events of their own before them.
    const std::vector<std::string> info(names.end() - 6, names.end());
    EXPECT_EQ(info, (std::vector<std::string>{"Info_Facebook", "Info_Twitter", "Info_Privacy",
                                              "Info_Terms", "Info_Support", "Info_Friends"}));
}

TEST_F(ServicesSession, AProfileLinkOfAnotherSchemeIsRefusedAndLoggedNeverOpened) {
    // The profile is changed in a copy, so the real content stays as it is for the other tests.
    // TearDown deletes the copy.
    const fs::path content = CopyOfContent();
    const fs::path profile = content / "Settings" / "ProjectProfile.json";
    nlohmann::json json = nlohmann::json::parse(std::ifstream(profile));
    json["_fbPageLink"] = "javascript:alert(1)";
    json["_termsOfUsageLink"] = "file:///etc/passwd";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before Start reads it.
    std::ofstream(profile) << json.dump(2);
    Platform::Log::Capture log;
    Start("desktop", "Splash", content.string());
    RecordLinks();
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
        press HandleLikeButtonClicked
        press HandleTermsOfUsageButtonClicked
        press HandlePrivacyPolicyButtonClicked
    )")) << Errors();
    // The valid link is pressed last: its entry shows that the recorder works and that the two
    // refusals did not stop later links.
    EXPECT_EQ(opened, std::vector<std::string>{"https://twinstack.example.org/privacy"});
    EXPECT_TRUE(log.Contains("OpenUrl refused \"javascript:alert(1)\""));
    EXPECT_TRUE(log.Contains("OpenUrl refused \"file:///etc/passwd\""));
}

// ---- Consent ----

TEST_F(ServicesSession, TheFirstStartAsksForConsentOnceAndTheAnswerReachesEveryone) {
    // One answer and where it must show up: the stored status, the analytics user property, the
    // npa extra of an ad request and the consent passed to the ad partners.
    struct Case {
        const char* name;
        bool flip;
        PersonalizedAdsStatus stored;
        const char* property;
        const char* npa;
        bool partnersConsent;
    };
    // Leaving the switch off gives Declined, npa "1" and no partner consent. Turning it on gives
    // Accepted, an empty npa and partner consent.
    const Case cases[] = {
        {"switch left off", false, PersonalizedAdsStatus::Declined, "Declined", "1", false},
        {"switch turned on", true, PersonalizedAdsStatus::Accepted, "Accepted", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is kept in this directory. Without emptying it, the second case would find
        // the first one's answer and the dialog would not show.
        fs::remove_all(DataDirectory());
        fs::create_directories(DataDirectory());
        StartAsking(true);
        // The start-up must hold on the splash scene until the player answers, so a second later
        // the scene is still the same.
        ASSERT_TRUE(Run(R"(
            expect-scene Splash
            wait 1
            expect-scene Splash
        )")) << Errors();
        auto& dialog = Tessaro::Consent::ConsentDialog::Instance();
        EXPECT_TRUE(dialog.IsShowing());
        EXPECT_FALSE(dialog.Toggle()->IsOn()) << "off for a first-time user";
        // The switch starts off, so a single press turns it on. The menu may load only after the
        // agree button.
        ASSERT_TRUE(Run(std::string(c.flip ? "press HandleAdsClicked\n" : "") +
                        "press HandleAgreeClicked\nwait-scene Menu\n"))
            << Errors();
        // The menu's release asks for the first video.
        ASSERT_TRUE(WaitFor([] { return !LocalAdsSdk::Instance().Requests().empty(); }));
        EXPECT_EQ(ConsentBehaviour::AdsStatus(), c.stored);
        EXPECT_FALSE(ConsentBehaviour::HasUpdatedConsentAds()) << "forwarded by the start-up";
        EXPECT_EQ(AnalyticsController::UserConsentAdsProperty(), c.property);
        EXPECT_EQ(LocalAdsSdk::Instance().Requests().back().Extra("npa"), c.npa);
        EXPECT_EQ(LocalAdsSdk::Instance().PartnerConsent(), c.partnersConsent);

        // Asked once: the next start goes straight to the menu.
        StartAsking(true);
        // The directory is kept this time. Nothing presses the agree button, so if the dialog came
        // back the menu would not load and the wait would fail.
        ASSERT_TRUE(Run("wait-scene Menu\n")) << Errors();
        EXPECT_EQ(ConsentBehaviour::AdsStatus(), c.stored);
    }
}

TEST_F(ServicesSession, WhereNoConsentIsRequiredNothingIsAskedAndTheRowIsHidden) {
    StartAsking(false);
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
    )")) << Errors();
    EXPECT_EQ(ConsentBehaviour::AdsStatus(), PersonalizedAdsStatus::NotRequired);
    // With nothing to consent to, the row that reopens the dialog must not be offered.
    EXPECT_FALSE(SettingsScreen().GetParts().consentRow->ActiveSelf());
    ASSERT_TRUE(WaitFor([] { return !LocalAdsSdk::Instance().Requests().empty(); }));
    EXPECT_EQ(LocalAdsSdk::Instance().Requests().back().Extra("npa"), "")
        << "not required counts as consent";
}

TEST_F(ServicesSession, ADoubleAgreeLoadsTheMenuOnce) {
    StartAsking(true);
    ASSERT_TRUE(Run("wait 1.5\n")) << Errors();
    int menus = 0;
    // The callback counts menu loads into a local variable by reference, so it is removed by its
    // token below, before that variable goes out of scope.
    const auto token = Platform::SceneManager::SceneLoaded().Add(
        [&](const std::string& scene) { menus += scene == "Menu" ? 1 : 0; });
    auto& dialog = Tessaro::Consent::ConsentDialog::Instance();
    // The handler is called directly and not through a scripted tap, so the second call reaches
    // the dialog even if a closing dialog no longer takes input.
    dialog.HandleAgreeClicked();
    ASSERT_TRUE(Run("wait 0.3\n")) << Errors();
    // Pressed again while the dialog shrinks away.
    EXPECT_TRUE(dialog.IsShowing());
    dialog.HandleAgreeClicked();
    // The extra 1.5 seconds after the menu has loaded give a second load time to show up in the
    // count.
    ASSERT_TRUE(Run("wait-scene Menu\nwait 1.5\n")) << Errors();
    Platform::SceneManager::SceneLoaded().Remove(token);
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(dialog.IsShowing());
}

TEST_F(ServicesSession, TheSettingsConsentRowReopensTheDialogAndForwardsOnlyARealChange) {
    StartAsking(true);
    // The first two presses answer the start-up dialog with the switch turned on, so the settings
    // row later reopens it with an accepted answer stored.
    ASSERT_TRUE(Run(R"(
        press HandleAdsClicked
        press HandleAgreeClicked
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
        press HandleConsentButtonClicked
        wait 1
        # The back key does nothing while the dialog shows.
        key Escape
        wait 0.5
        expect-screen UISettingsScreen
    )")) << Errors();
    auto& dialog = Tessaro::Consent::ConsentDialog::Instance();
    EXPECT_TRUE(dialog.IsShowing());
    EXPECT_TRUE(dialog.Toggle()->IsOn()) << "the stored answer";
    AnalyticsController::ClearRecorded();
    // Agreeing without a change forwards nothing.
    ASSERT_TRUE(Run("press HandleAgreeClicked\nwait 1\n")) << Errors();
    EXPECT_EQ(ConsentBehaviour::AdsStatus(), PersonalizedAdsStatus::Accepted);
    // The partner consent is optional. value_or(false) makes this fail both when the partners were
    // told no and when they were told nothing.
    EXPECT_TRUE(LocalAdsSdk::Instance().PartnerConsent().value_or(false));
    // Turning it off is forwarded at once: the property, the partners, the next request.
    ASSERT_TRUE(Run(R"(
        press HandleConsentButtonClicked
        press HandleAdsClicked
        press HandleAgreeClicked
        wait 1
        expect-screen UISettingsScreen
    )")) << Errors();
    EXPECT_EQ(ConsentBehaviour::AdsStatus(), PersonalizedAdsStatus::Declined);
    EXPECT_FALSE(ConsentBehaviour::HasUpdatedConsentAds());
    EXPECT_EQ(AnalyticsController::UserConsentAdsProperty(), "Declined");
    // An empty optional is not equal to false, so this holds only if the partners were really told
    // no.
    EXPECT_EQ(LocalAdsSdk::Instance().PartnerConsent(), false);
    // The request is built here on demand, so the check does not depend on a new video being asked
    // for after the change.
    EXPECT_EQ(AdsController::Instance().BuildRequest().Extra("npa"), "1");
    // The details' link opens outside the game and the dialog stays.
    ASSERT_TRUE(Run("press HandleConsentButtonClicked\npress HandleLinkClicked\n")) << Errors();
    EXPECT_EQ(opened, std::vector<std::string>{"https://twinstack.example.org/privacy"});
    EXPECT_TRUE(dialog.IsShowing());
}

// ---- Rewarded video ----

class Watch {
public:
    // Plays the part of the screen that offers the video. Both callbacks hold a pointer to this
    // object, so it must stay alive and in place until the video has closed. Clearing the
    // in-progress flag is the offering side's task, done when the close arrives.
    Watch() {
        Tessaro::UI::RewardedVideo::SetRewardVideoCallbacks(
            [this](int amount) { rewards.push_back(amount); },
            [this] {
                ++closes;
                Tessaro::UI::RewardedVideo::SetIsRewardedVideoInProgress(false);
            });
    }
    // The flag is set before the show. If the close came during the call, setting the flag
    // afterwards would leave it on for good.
    void Start() {
        Tessaro::UI::RewardedVideo::SetIsRewardedVideoInProgress(true);
        Tessaro::UI::RewardedVideo::ShowRewardedVideo();
    }
    // The amounts in the order they came, so the size also tells how often a reward was given.
    std::vector<int> rewards;
    int closes = 0;
};

TEST_F(ServicesSession, AVideoWatchedToTheEndRewardsOnceAndRestoresSoundAndOrientation) {
    Start();
    // Music off and Portrait both differ from the defaults, so a return to default values after
    // the video would not pass for a restore of the settings.
    Settings::SetIsMusicOn(false);
    Settings::SetSelectedRotationMode(Tessaro::RotationMode::Portrait);
    ASSERT_TRUE(Run("wait-scene Menu\n")) << Errors();
    ASSERT_TRUE(WaitFor(VideoLoaded));
    // Taken after a video has loaded and before it is shown, as the base for the one further
    // request expected at the end.
    const size_t requests = LocalAdsSdk::Instance().Requests().size();
    Watch watch;
    watch.Start();
    ASSERT_TRUE(Run("wait 2\n")) << Errors();
    EXPECT_TRUE(Tessaro::UI::RewardedVideo::IsRewardedVideoInProgress());
    EXPECT_EQ(Platform::Device::RequestedOrientation(), Platform::Device::Orientation::Auto)
        << "free to rotate while the video shows";
    // The effects setting is still on, so a volume of 0 can only come from the video muting the
    // game. Music would prove nothing, being off already.
    EXPECT_EQ(Platform::Audio::EffectsVolume(), 0.0f);
    auto* view = Platform::FindObjectOfType<Tessaro::MobileExtensions::RewardedVideoView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParts().countdown->GetText(), "3");
    // The back key does not end it early.
    ASSERT_TRUE(Run("key Escape\nwait 3.5\n")) << Errors();
    ASSERT_TRUE(WaitFor([&] { return watch.closes > 0; }));
    EXPECT_EQ(watch.rewards, std::vector<int>{1});
    EXPECT_EQ(watch.closes, 1);
    EXPECT_FALSE(Tessaro::UI::RewardedVideo::IsRewardedVideoInProgress());
    EXPECT_EQ(Platform::Device::RequestedOrientation(), Platform::Device::Orientation::Portrait);
    // Music stays silent because its setting is off, while the effects return to full volume
    // because theirs is on.
    EXPECT_EQ(Platform::Audio::MusicVolume(), 0.0f) << "the settings, not the old volumes";
    EXPECT_EQ(Platform::Audio::EffectsVolume(), 1.0f);
    EXPECT_EQ(Platform::FindObjectOfType<Tessaro::MobileExtensions::RewardedVideoView>(), nullptr);
    EXPECT_EQ(LocalAdsSdk::Instance().Requests().size(), requests + 1)
        << "the next one is asked for";
    EXPECT_TRUE(WaitFor(VideoLoaded));
}

TEST_F(ServicesSession, ClosingTheVideoEarlyGivesNoReward) {
    Start();
    ASSERT_TRUE(Run("wait-scene Menu\n")) << Errors();
    ASSERT_TRUE(WaitFor(VideoLoaded));
    Watch watch;
    watch.Start();
    // One second in, the countdown is still running, so closing now ends the video before the
    // reward is earned.
    ASSERT_TRUE(Run("wait 1\npress HandleCloseClicked\nwait 0.5\n")) << Errors();
    ASSERT_TRUE(WaitFor([&] { return watch.closes > 0; }));
    // The close is still reported, once, so the offering side can go on, but without a reward
    // before it.
    EXPECT_TRUE(watch.rewards.empty());
    EXPECT_EQ(watch.closes, 1);
    EXPECT_FALSE(Tessaro::UI::RewardedVideo::IsRewardedVideoInProgress());
    EXPECT_EQ(Platform::FindObjectOfType<Tessaro::MobileExtensions::RewardedVideoView>(), nullptr);
}

TEST_F(ServicesSession, NoFillAFailedLoadOrNoNetworkLeaveNothingWaiting) {
    struct Case {
        const char* ads;
        bool offline;
    };
    // The ads option selects how the local SDK answers: "none" has no video to give and "fail"
    // fails the load. The third case keeps the default ads and takes the network away.
    for (const Case c : {Case{"none", false}, Case{"fail", false}, Case{"", true}}) {
        SCOPED_TRACE(std::string(c.ads) + (c.offline ? " offline" : ""));
        StartWith("desktop", "Splash", "", [&](App::ProgramOptions& options) {
            options.ads = c.ads;
            options.offline = c.offline;
        });
        ASSERT_TRUE(Run("wait-scene Menu\n")) << Errors();
        // The first request has been answered (or, offline, made).
        ASSERT_TRUE(WaitFor([] { return !LocalAdsSdk::Instance().Requests().empty(); }));
        ASSERT_TRUE(Run("wait 0.5\n")) << Errors();
        EXPECT_EQ(Tessaro::MobileExtensions::AppController::HasInternetConnection(), !c.offline);
        // The offline case ends here: it checks only that a request was made and that the game
        // knows it has no connection.
        if (!c.offline) {
            EXPECT_FALSE(Tessaro::UI::RewardedVideo::IsRewardedVideoAvailable());
            // A show that cannot play still closes, so the offering screen stops waiting.
            Watch watch;
            // A new Watch for each case, so its counts start at zero. No video is loaded, yet the
            // close must arrive within 0.2 seconds.
            watch.Start();
            ASSERT_TRUE(Run("wait 0.2\n")) << Errors();
            EXPECT_EQ(watch.closes, 1);
            EXPECT_TRUE(watch.rewards.empty());
            EXPECT_FALSE(Tessaro::UI::RewardedVideo::IsRewardedVideoInProgress());
        }
    }
}

// ---- Rate prompt ----

TEST_F(ServicesSession, TheRatePromptShowsAtTheThirdWinAndLaterWaitsOutItsCoolDown) {
    // The clock stands still at noon, so the cool-down cannot run out through time spent playing;
    // only Advance below moves it. It is set before the start so that the start-up sees the same
    // time.
    Platform::Clock::SetFixed(std::chrono::sys_days{std::chrono::year{2026} / 12 / 1} +
                              std::chrono::hours{12});
    Start();
    RecordLinks();
    // The first win leads through the scoring screen, the second must still rest on the win screen
    // after two seconds, and the third brings the prompt.
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleClassicButtonClicked
        wait-screen UITutorialPromptScreen
        press HandleNoButtonClicked
        wait-scene Game
        wait-playing
        autoplay
        # The first win explains the stars.
        wait-screen UIScoringScreen
        press HandleCrossButtonClicked
        wait-screen UIWinScreen
        press HandleNextButtonClicked
        wait-playing
        autoplay
        wait-screen UIWinScreen
        wait 2
        expect-screen UIWinScreen
        press HandleNextButtonClicked
        wait-playing
        autoplay
        wait-screen UIRateScreen
    )")) << Errors();
    EXPECT_EQ(Tessaro::MobileExtensions::RateController::Instance().EventCount(), 3);
    // The fourth win falls within the cool-down, as the clock has not moved since Later was
    // pressed, so the win screen must stay.
    ASSERT_TRUE(Run(R"(
        press HandleLaterButtonClicked
        wait-screen UIWinScreen
        press HandleNextButtonClicked
        wait-playing
        autoplay
        wait-screen UIWinScreen
        wait 2
        expect-screen UIWinScreen
    )")) << Errors();
    EXPECT_EQ(Parameters("Rate", "Result"), std::vector<std::string>{"Remind"});
    // A day later the cool-down is over.
    Platform::Clock::Advance(std::chrono::hours{25});
    ASSERT_TRUE(Run(R"(
        press HandleNextButtonClicked
        wait-playing
        autoplay
        wait-screen UIRateScreen
        press HandleRateButtonClicked
        wait-screen UIWinScreen
    )")) << Errors();
    EXPECT_EQ(Parameters("Rate", "Result"), (std::vector<std::string>{"Remind", "OK"}));
    // Rating opens one link, the same address that the invite message carries.
    EXPECT_EQ(opened, std::vector<std::string>{"https://twinstack.example.org/get"});
    EXPECT_FALSE(Tessaro::MobileExtensions::RateController::Instance().ShouldPrompt())
        << "never again after a rating";
}

}  // namespace

namespace {

TEST_F(ServicesSession, StoredChoicesTheGameDoesNotKnowFallBackToTheDefaultsWithALogLine) {
    // Written before Start, because the stored choices are read during it. The numbers leave the
    // range on both sides: 42 is above the six tilesets and -3 is below zero.
    std::ofstream(DataDirectory() / "Preferences.json")
        << R"({"Language": "xx", "Tileset": 42, "BackgroundStyle": -3, "RotationMode": 7,
              "FirstLoad": false})";
    // The capture begins before the start, so the warnings logged while the stored choices are
    // read are caught.
    Platform::Log::Capture log;
    Start();
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleSettingsClicked
        wait-screen UISettingsScreen
    )")) << Errors();
    EXPECT_EQ(Platform::Localization::LocalizationManager::CurrentLanguage(), "en");
    EXPECT_EQ(Settings::Tileset(), Tessaro::Tileset::Default);
    EXPECT_EQ(Settings::BackgroundStyle(), Tessaro::BackgroundStyle::Red);
    EXPECT_EQ(Settings::SelectedRotationMode(), Tessaro::RotationMode::Auto);
    // Position 0 is Auto, so the screen shows the value in use and not the stored 7.
    EXPECT_EQ(SettingsScreen().GetParts().orientationSegment->SelectedIndex(), 0);
    EXPECT_TRUE(log.Contains("\"xx\" is not available"));
    for (const char* key : {"Tileset", "BackgroundStyle", "RotationMode"}) {
        bool named = false;
        for (const auto& line : log.Lines()) {
            // The key and the Warning severity must meet in the same line; a mention at another
            // severity does not count.
            named = named || (line.message.find(key) != std::string::npos &&
                              line.severity == Platform::Log::Severity::Warning);
        }
        EXPECT_TRUE(named) << key;
    }
}

}  // namespace
