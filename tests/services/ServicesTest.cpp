// SPDX-License-Identifier: MIT
// The app services on their own: the support mail's escaping, the consent store, texts and
// links, the ads controller against an SDK that answers when told, and the rate prompt's
// conditions on a clock the test moves.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsController.hpp"
#include "common/Constants.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/Links.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/testing/Headless.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "services/Consent.hpp"
#include "services/ConsentDialog.hpp"
#include "services/RateController.hpp"
#include "services/SocialController.hpp"

namespace {

namespace fs = std::filesystem;
using Tessaro::ProjectProfile;
using Tessaro::Consent::ConsentBehaviour;
using Tessaro::Consent::PersonalizedAdsStatus;
using Tessaro::MobileExtensions::AdRequest;
using Tessaro::MobileExtensions::AdsController;
using Tessaro::MobileExtensions::IAdsSdk;
using Tessaro::MobileExtensions::IRewardedAd;
using Tessaro::MobileExtensions::RateController;
using Tessaro::MobileExtensions::RewardedAdHandlers;
using Tessaro::MobileExtensions::SocialController;

// ---- Support mail ----

TEST(SupportMailTest, TheSubjectAndBodyAreEscapedWithSpacesAsPercentTwentyAndPlusEncoded) {
    Platform::Testing::HeadlessRunner runner;
    // A profile made here fixes the address and the version, so the expected links do not change
    // with the shipped profile.
    ProjectProfile profile;
    profile._supportEmail = "help@twinstack.example.org";
    profile._version = "2.1";
    SocialController& social = SocialController::Instance();
    social.Init(profile);
    struct Case {
        const char* title;
        const char* subject;
    };
    // Each byte of the UTF-8 text is escaped by itself, so "ö" becomes %C3%B6 and "ß" becomes
    // %C3%9F. A raw &, = or # could cut the subject short or start another field, and a raw + may
    // be read as a space, which is why it turns into %2B.
    const Case cases[] = {
        {"Twinstack Support", "Twinstack%20Support"},
        {"Tiles + more", "Tiles%20%2B%20more"},
        {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
        {"Größe", "Gr%C3%B6%C3%9Fe"},
        {"line\nbreak", "line%0Abreak"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string link = social.SupportMailLink(c.title);
        const std::string expected =
            std::string("mailto:help@twinstack.example.org?subject=") + c.subject + "&body=";
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(link.rfind(expected, 0), 0u) << c.title << " -> " << link;
        const std::string body = link.substr(expected.size());
        // The body opens with the platform and the profile's version, "Android, 2.1, " once
        // unescaped. The rest depends on the device, so it is checked only for characters that
        // should have been escaped.
        EXPECT_EQ(body.rfind("Android%2C%202.1%2C%20", 0), 0u) << body;
        EXPECT_EQ(body.find_first_of(" +&?\n"), std::string::npos) << body;
        // Nothing left for the link opener to change.
        EXPECT_EQ(Platform::Device::ValidateUrl(link), link);
    }
    std::vector<std::string> opened;
    Platform::Device::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    EXPECT_TRUE(social.CustomerSupport("Twinstack Support"));
    // The launcher refers to the local list, so it is taken out before that list goes away.
    Platform::Device::SetLauncher({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], social.SupportMailLink("Twinstack Support"));
    // The controller is a singleton and would carry the invented address into later tests, so it
    // is given the real profile again.
    social.Init(ProjectProfile::Load());
}

// ---- Consent ----

TEST(ConsentTest, AStatusChangeIsFlaggedOnlyWhenTheValueChanges) {
    Platform::Testing::HeadlessRunner runner;
    ConsentBehaviour::SetHasUpdatedConsentAds(false);
    EXPECT_EQ(ConsentBehaviour::AdsStatus(), PersonalizedAdsStatus::Unknown);
    ConsentBehaviour::SetAdsStatus(PersonalizedAdsStatus::Accepted);
    EXPECT_TRUE(ConsentBehaviour::HasUpdatedConsentAds());
    // The flag is lowered by hand so that the second, equal answer would be noticed if it raised
    // it again.
    ConsentBehaviour::SetHasUpdatedConsentAds(false);
    ConsentBehaviour::SetAdsStatus(PersonalizedAdsStatus::Accepted);
    EXPECT_FALSE(ConsentBehaviour::HasUpdatedConsentAds()) << "the same answer again";
    // The status is saved as its number, with -1 here meaning that nothing was saved. The numbers
    // are therefore part of the saved data: renumbering the statuses would change the meaning of
    // answers already given.
    EXPECT_EQ(Platform::Storage::Preferences::GetInt("AdsStatus", -1), 1);

    Platform::Log::Capture log;
    // Writing straight to the preferences gets a value past the setter that it could not be given
    // as a named status. Reading it must log the number and fall back to Unknown.
    Platform::Storage::Preferences::SetInt("AdsStatus", 9);
    EXPECT_EQ(ConsentBehaviour::AdsStatus(), PersonalizedAdsStatus::Unknown);
    EXPECT_TRUE(log.Contains("AdsStatus 9 names no consent status"));
}

TEST(ConsentTest, TheModelFollowsTheSystemLanguageAndFallsBackToEnglish) {
    Platform::Testing::HeadlessRunner runner;
    // The content folder is built inside the runner's data directory and holds three models, so
    // that German is really absent while English and Russian are the shipped ones.
    const fs::path root = fs::path(runner.DataDirectory()) / "content";
    fs::create_directories(root / "Models");
    fs::copy(fs::path(TS_SOURCE_CONTENT_DIR) / "Models" / "English.json",
             root / "Models" / "English.json");
    fs::copy(fs::path(TS_SOURCE_CONTENT_DIR) / "Models" / "Russian.json",
             root / "Models" / "Russian.json");
    // The closing brace is left out on purpose, which makes the file present but unreadable as
    // JSON, a different failure from the missing German one.
    std::ofstream(root / "Models" / "French.json") << R"({"Title": "Sans la fin")";
    Platform::Resources::SetContentRoot(root.string());
    using Platform::Localization::LocalizationManager;
    struct Case {
        const char* locale;
        const char* title;
        const char* logged;
    };
    // An empty last column means that the log is not checked for that row, not that the log must
    // be empty.
    const Case cases[] = {
        {"ru_RU.UTF-8", "Ваша конфиденциальность", ""},
        {"en_GB.UTF-8", "Your privacy", ""},
        {"de_DE.UTF-8", "Your privacy", "Models/German.json: missing"},
        {"fr_FR.UTF-8", "Your privacy", "Models/French.json: malformed JSON"},
        {"ja_JP.UTF-8", "Your privacy", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        LocalizationManager::SetSystemLocaleSource([&] { return std::string(c.locale); });
        // A new capture in each round keeps the message of one locale from satisfying the check of
        // the next.
        Platform::Log::Capture log;
        const auto model = Tessaro::Consent::LoadConsentModel();
        // The model's title has to begin with this text and may go on after it; the check on Agree
        // shows that more than the title was filled in.
        EXPECT_EQ(model.Title.rfind(c.title, 0), 0u) << model.Title;
        EXPECT_FALSE(model.Agree.empty());
        if (*c.logged != '\0') {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
    // The locale source refers to the table of this test, so it has to be removed before the test
    // returns.
    LocalizationManager::SetSystemLocaleSource({});
    Platform::Resources::SetContentRoot({});
}

TEST(ConsentTest, LinksInTheDetailsAreShownAsWordsAndKeptInOrder) {
    using Tessaro::Consent::OpenHyperlinks;
    struct Case {
        const char* marked;
        const char* plain;
        std::vector<std::string> urls;
    };
    // A link mark gives way to its words while its address goes to the list, in the order of
    // appearance. A mark that is never closed stays in the text as it is and adds no address.
    const Case cases[] = {
        {"No links.", "No links.", {}},
        {R"(Read the <link="https://a.example.org/p">policy</link>.)",
         "Read the policy.",
         {"https://a.example.org/p"}},
        {R"(<link="https://a.example.org/1">one</link> and <link="mailto:x@example.org">two</link>)",
         "one and two",
         {"https://a.example.org/1", "mailto:x@example.org"}},
        {R"(An <link="https://a.example.org/">open tag)",
         R"(An <link="https://a.example.org/">open tag)",
         {}},
    };
    for (const Case& c : cases) {
        // The list is filled by the call, so it starts empty for each row.
        std::vector<OpenHyperlinks::Link> links;
        EXPECT_EQ(OpenHyperlinks::StripLinks(c.marked, links), c.plain);
        std::vector<std::string> urls;
        for (const auto& link : links) {
            urls.push_back(link.url);
        }
        EXPECT_EQ(urls, c.urls) << c.marked;
    }
}

// ---- Ads controller ----

// An ad whose load, show and events the test drives; it calls its handlers at once.
class FakeAd final : public IRewardedAd {
public:
    void SetHandlers(RewardedAdHandlers h) override { handlers = std::move(h); }
    // Loading only notes the request. The ad stays unloaded until the test calls Load, which
    // leaves time to act while a request is pending.
    void LoadAd(const AdRequest& r) override { request = r; }
    bool IsLoaded() const override { return loaded; }
    // The flag notes that a loaded ad was asked to show, even when the call then returns false
    // because showable was switched off.
    bool Show() override {
        shown = loaded;
        return loaded && showable;
    }
    void Load() {
        // The ad is marked as loaded before the handler runs, so a handler that asks IsLoaded gets
        // the right answer.
        loaded = true;
        handlers.loaded(this);
    }
    RewardedAdHandlers handlers;
    AdRequest request;
    bool loaded = false;
    bool shown = false;
    bool showable = true;
};

// Stands in for the ads SDK and notes what the controller asks of it. Each new ad is also kept in
// a list, so a test can reach it by index and fire its events, and an ad the controller has let go
// of stays alive for late ones. Initialize reports completion before it returns.
class FakeSdk final : public IAdsSdk {
public:
    void Initialize(std::function<void()> done) override {
        ++initialized;
        if (done) {
            done();
        }
    }
    void InitializePartner() override { ++partners; }
    void SetTestDeviceIds(std::vector<std::string> ids) override { testDevices = std::move(ids); }
    void SetPartnerConsent(bool c) override { consent = c; }
    std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& unit) override {
        unitIds.push_back(unit);
        ads.push_back(std::make_shared<FakeAd>());
        return ads.back();
    }
    int initialized = 0;
    int partners = 0;
    std::vector<std::string> testDevices;
    // Empty until the controller passes a choice on, so a comparison with false also proves that
    // the call was made.
    std::optional<bool> consent;
    std::vector<std::string> unitIds;
    std::vector<std::shared_ptr<FakeAd>> ads;
};

class AdsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tessaro::RegisterAudioManagerTemplate();
        // The controller is a singleton shared by the tests, so it is cleared first and then given
        // this fixture's SDK and callbacks.
        ads.Reset();
        ads.SetSdk(&sdk);
        ads.OnRewardVideoLoaded = [this] {
            ++loads;
        };
        ads.OnRewardVideoFailedToLoad = [this] {
            ++failures;
        };
        ads.SetRewardVideoCallbacks(
            [this](int amount) { events.push_back("reward " + std::to_string(amount)); },
            [this] { events.push_back("closed"); });
    }
    void TearDown() override {
        // The controller outlives the fixture, while the SDK is a member of it and the callbacks
        // capture it. Both must be let go here, or the next use would reach destroyed objects.
        ads.Reset();
        ads.SetSdk(nullptr);
    }
    // Ad events reach the callbacks through the main thread queue, so tests call this after firing
    // them and before looking at the counters.
    static void Deliver() { Platform::Tasks::MainThreadQueue::RunPending(); }

    // Members are built in the order they are declared, so the runner is already there when the
    // controller is first fetched.
    Platform::Testing::HeadlessRunner runner;
    FakeSdk sdk;
    AdsController& ads = AdsController::Instance();
    int loads = 0;
    int failures = 0;
    std::vector<std::string> events;
};

TEST_F(AdsControllerTest, InitSetsUpTheSdkTestDevicesConsentAndTheUnitId) {
    ProjectProfile profile;
    profile._useTestDevice = true;
    profile._testDevices.Set(Tessaro::MobilePlatform::Android, {"dev-1", "dev-2"});
    profile.adsProfile.Set(Tessaro::MobilePlatform::Android, {"unit-android"});
    profile.adsProfile.Set(Tessaro::MobilePlatform::iOS, {"unit-ios"});
    // The answer is stored before Init, which reads it to set the partner's consent; nothing else
    // in this test passes it on.
    ConsentBehaviour::SetAdsStatus(PersonalizedAdsStatus::Declined);
    ads.Init(profile);
    EXPECT_EQ(sdk.initialized, 1);
    EXPECT_EQ(sdk.partners, 1);
    EXPECT_EQ(sdk.testDevices, (std::vector<std::string>{"dev-1", "dev-2"}));
    EXPECT_EQ(sdk.consent, false);
    ads.RequestRewardBasedVideo();
    EXPECT_EQ(sdk.unitIds, std::vector<std::string>{"unit-android"});
    // A refusal travels with the request as the extra "npa" set to "1".
    EXPECT_EQ(sdk.ads.back()->request.Extra("npa"), "1");
}

TEST_F(AdsControllerTest, PartnersAndRequestsFollowTheConsentStatus) {
    struct Case {
        PersonalizedAdsStatus status;
        bool consents;
        const char* npa;
    };
    // Only Declined withholds consent. A player who has not answered yet is treated like one who
    // accepted, and the extra then reads as an empty string because it is not sent.
    const Case cases[] = {{PersonalizedAdsStatus::Unknown, true, ""},
                          {PersonalizedAdsStatus::Accepted, true, ""},
                          {PersonalizedAdsStatus::Declined, false, "1"},
                          {PersonalizedAdsStatus::NotRequired, true, ""}};
    for (const Case& c : cases) {
        ConsentBehaviour::SetAdsStatus(c.status);
        ads.UpdateConsentAds();
        EXPECT_EQ(sdk.consent, c.consents) << Tessaro::Consent::ToString(c.status);
        EXPECT_EQ(ads.BuildRequest().Extra("npa"), c.npa) << Tessaro::Consent::ToString(c.status);
    }
}

TEST_F(AdsControllerTest, EventsOfAReplacedAdAreIgnored) {
    ads.RequestRewardBasedVideo();
    // A second request while the first still loads makes a new current ad.
    ads.RequestRewardBasedVideo();
    ASSERT_EQ(sdk.ads.size(), 2u);
    FakeAd& old = *sdk.ads[0];
    FakeAd& current = *sdk.ads[1];
    // The replaced ad reports a load and then a failure. Neither may reach the counters, nor make
    // a video count as available while the current ad is still loading.
    old.Load();
    old.handlers.failedToLoad(&old, "late");
    Deliver();
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    current.Load();
    Deliver();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    // A loaded ad is kept: no new request.
    ads.RequestRewardBasedVideo();
    EXPECT_EQ(sdk.ads.size(), 2u);
    // The old one's close and reward change nothing.
    old.handlers.userEarnedReward(&old, 1);
    old.handlers.closed(&old);
    Deliver();
    EXPECT_TRUE(events.empty());
}

TEST_F(AdsControllerTest, ARewardBeforeTheCloseIsHandledFirstAndTheNextVideoIsRequested) {
    ads.RequestRewardBasedVideo();
    FakeAd& ad = *sdk.ads[0];
    ad.Load();
    Deliver();
    ads.SetIsRewardedVideoInProgress(true);
    ads.ShowRewardedVideo();
    ASSERT_TRUE(ad.shown);
    // The three events are fired before the queue runs once, so they wait there together and must
    // come out in this order. The reward of 1.4 reaches the callback as the whole number 1.
    ad.handlers.opening(&ad);
    ad.handlers.userEarnedReward(&ad, 1.4);
    ad.handlers.closed(&ad);
    Deliver();
    EXPECT_EQ(events, (std::vector<std::string>{"reward 1", "closed"}));
    // One ad was requested by the test, so the second comes from the controller itself after the
    // close.
    EXPECT_EQ(sdk.ads.size(), 2u) << "asked for the next video";
    EXPECT_TRUE(ads.IsResumingFromVideo());
}

TEST_F(AdsControllerTest, AShowThatCannotPlayStillReportsAClose) {
    ads.ShowRewardedVideo();  // nothing loaded
    ads.RequestRewardBasedVideo();
    FakeAd& ad = *sdk.ads[0];
    ad.Load();
    // The ad still reports itself as loaded but its Show now returns false, a failure that shows
    // up only when the video is started.
    ad.showable = false;
    Deliver();
    ads.SetIsRewardedVideoInProgress(true);
    ads.ShowRewardedVideo();  // loaded, but the SDK cannot show it
    // Checked before the queue runs: the flag drops within the failed show call, while the close
    // callback is still waiting. The caller gets one "closed" for each of the two failed shows, so
    // it is never left waiting for a video.
    EXPECT_FALSE(ads.IsRewardedVideoInProgress());
    Deliver();
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "closed"}));
}

// ---- Rate prompt ----

class RateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a fixed clock, time passes only when a test advances it, so the hours below are
        // exact.
        Platform::Clock::SetFixed(std::chrono::sys_days{std::chrono::year{2026} / 3 / 1});
        rate.Reset();
        profile._rateConditions._minLaunches = 2;
        profile._rateConditions._minEvents = 3;
        profile._rateConditions._hoursSinceInstall = 1;
        profile._rateConditions._postponeHours = 24;
    }
    void TearDown() override {
        rate.Reset();
        Platform::Clock::UseSystem();
        // An empty override gives the reachability back to the device layer, which would otherwise
        // stay offline or online for later tests.
        Platform::Device::SetReachabilityOverride(std::nullopt);
    }
    void Wins(int count) {
        for (int i = 0; i < count; ++i) {
            rate.LogEvent();
        }
    }

    Platform::Testing::HeadlessRunner runner;
    RateController& rate = RateController::Instance();
    ProjectProfile profile;
};

TEST_F(RateTest, EveryConditionMustHoldAndARatingOrRefusalEndsIt) {
    rate.Init(profile);
    // Three wins meet the event condition from here on, and they still count after the next Init,
    // as the later prompt shows.
    Wins(3);
    EXPECT_FALSE(rate.ShouldPrompt()) << "one launch of two";
    // Each Init counts as one launch, so calling it again is how these tests start the app a
    // second time.
    rate.Init(profile);
    EXPECT_EQ(rate.LaunchCount(), 2);
    EXPECT_FALSE(rate.ShouldPrompt()) << "installed less than an hour ago";
    // One minute past the single hour asked for, which leaves the time since installation as the
    // condition that changed.
    Platform::Clock::Advance(std::chrono::minutes{61});
    EXPECT_TRUE(rate.ShouldPrompt());
    profile._rateConditions._requireInternet = true;
    // The changed profile is handed over by another Init. This adds a third launch, which does no
    // harm as two are the minimum.
    rate.Init(profile);
    Platform::Device::SetReachabilityOverride(Platform::Device::NetworkReachability::NotReachable);
    EXPECT_FALSE(rate.ShouldPrompt()) << "offline";
    Platform::Device::SetReachabilityOverride(Platform::Device::NetworkReachability::ViaLocalArea);
    EXPECT_TRUE(rate.ShouldPrompt());
    rate.HandleUserDeclinedToRate();
    EXPECT_FALSE(rate.ShouldPrompt());
    // A year is far beyond the 24 hours of a postponement, so a refusal handled like "later" would
    // prompt again here.
    Platform::Clock::Advance(std::chrono::hours{24 * 365});
    EXPECT_FALSE(rate.ShouldPrompt()) << "a refusal is for good";
}

TEST_F(RateTest, LaterWaitsOutThePostponeHours) {
    rate.Init(profile);
    rate.Init(profile);
    Wins(3);
    // Two launches, three wins and two hours since installation meet all the conditions, so what
    // follows depends on the postponement alone.
    Platform::Clock::Advance(std::chrono::hours{2});
    ASSERT_TRUE(rate.ShouldPrompt());
    rate.HandleUserWantReminderToRate();
    EXPECT_FALSE(rate.ShouldPrompt());
    // After 23 hours the wait of 24 is not over; two more make 25 and the prompt is due again,
    // without any new launch or win.
    Platform::Clock::Advance(std::chrono::hours{23});
    EXPECT_FALSE(rate.ShouldPrompt());
    Platform::Clock::Advance(std::chrono::hours{2});
    EXPECT_TRUE(rate.ShouldPrompt());
}

}  // namespace
