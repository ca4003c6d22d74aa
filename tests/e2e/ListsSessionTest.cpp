// SPDX-License-Identifier: MIT
// Choosing what to play, played through the real start-up and scripts: the chapter list, a
// chapter's level pages, the classic collection, the unlock offer of a locked level and the
// daily calendar.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Session.hpp"
#include "ads/AdsController.hpp"
#include "ads/LocalAdsSdk.hpp"
#include "board/LayoutFile.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/device/Device.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/ListView.hpp"
#include "platform/ui/Pager.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/RewardedVideo.hpp"
#include "screens/game/UIUnlockLevelScreen.hpp"
#include "screens/menu/UIChaptersScreen.hpp"
#include "screens/menu/UIDailyScreen.hpp"
#include "screens/menu/UILevelsScreen.hpp"
#include "services/AdsController.hpp"
#include "services/AnalyticsController.hpp"
#include "services/AppController.hpp"
#include "ui/UIManager.hpp"
#include "ui/UINotice.hpp"

namespace {

using namespace std::chrono;
using SessionTest::Session;
using Tessaro::AnalyticsController;
using Tessaro::Player;
using Tessaro::ResourcesManager;
using Tessaro::UI::UIManager;
namespace fs = std::filesystem;

template <class T>
T* Screen() {
    return UIManager::Instance().GetScreen<T>();
}

std::vector<std::string> OpenScreens() {
    std::vector<std::string> names;
    for (const auto* screen : UIManager::Instance().ActiveScreens()) {
        names.push_back(screen->GetGameObject().Name());
    }
    return names;
}

bool Locked(const Tessaro::UI::UILevelView& view) {
    return view.GetParts().locked->ActiveSelf();
}

class ListsSession : public Session {
protected:
    // A first start that only opens the settings uses up the tutorial offer; then a second.
    void StartPastTheTutorial(const std::string& device = "desktop") {
        Start(device);
        ASSERT_TRUE(
            Run("wait-scene Menu\npress HandleSettingsClicked\nwait-screen UISettingsScreen"))
            << Errors();
        Start(device);
        ASSERT_TRUE(Run("wait-scene Menu\nwait-screen UIMenuScreen")) << Errors();
    }
};

TEST_F(ListsSession, AChapterLevelStartsFromItsPageAndItsWinLeadsBackToThePageAboveTheChapters) {
    StartPastTheTutorial();
    ASSERT_TRUE(Run(R"(
        press HandleArcadeButtonClicked
        wait-screen UIChaptersScreen
        press HandleItemClicked_2
        wait-screen UILevelsScreen
        press HandleItemClicked_0
        wait-scene Game
        wait-playing
        autoplay
        wait-screen UIWinScreen
        press HandleMenuButtonClicked
        wait-scene Menu
        wait-screen UILevelsScreen
    )")) << Errors();
    EXPECT_EQ(AnalyticsController::RecordedNamed("Game_Start").at(0).Parameter("Level"), "2_0");
    EXPECT_EQ(OpenScreens(),
              (std::vector<std::string>{"MenuScreen", "ChaptersScreen", "LevelsScreen"}));
    EXPECT_EQ(ResourcesManager::Instance().ChapterIndex(), 2);
    auto* levels = Screen<Tessaro::UI::UILevelsScreen>();
    ASSERT_EQ(levels->Pages().size(), 4u);
    // The won level shows its stars and time; the next one is open, the one after locked.
    const auto* won = levels->LevelView(0);
    EXPECT_TRUE(won->GetParts().starsView->GetGameObject().ActiveSelf());
    EXPECT_TRUE(won->GetParts().time->ActiveSelf());
    EXPECT_FALSE(Locked(*levels->LevelView(1)));
    EXPECT_FALSE(levels->LevelView(1)->GetParts().time->ActiveSelf());
    EXPECT_TRUE(Locked(*levels->LevelView(2)));
    // Every cell has its picture.
    for (int32_t level = 0; level < 24; ++level) {
        EXPECT_TRUE(levels->LevelView(level)->GetParts().preview->GetGameObject().ActiveSelf())
            << level;
    }
    // Back on the chapter list, the chapter's percentage counts the win: 1 of 24 is 5%.
    ASSERT_TRUE(Run("key Escape\nwait-screen UIChaptersScreen")) << Errors();
    auto* list = Screen<Tessaro::UI::UIChaptersScreen>()->GetParts().scroller;
    auto* cell = static_cast<Tessaro::UI::UIChapterView*>(list->VisibleCell(2));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetParts().progressText->GetText(), "5%");
}

TEST_F(ListsSession, TheChapterListPositionAndTheClassicPageSurviveARestart) {
    StartPastTheTutorial();
    ASSERT_TRUE(Run("press HandleArcadeButtonClicked\nwait-screen UIChaptersScreen")) << Errors();
    auto* list = Screen<Tessaro::UI::UIChaptersScreen>()->GetParts().scroller;
    list->SetNormalizedPosition(0.0f);
    ASSERT_TRUE(Run(R"(
        press HandleItemClicked_9
        wait-screen UILevelsScreen
        key Escape
        key Escape
        wait-screen UIMenuScreen
        press HandleClassicButtonClicked
        wait-screen UILevelsScreen
        press HandleNextButtonClicked
        wait 0.5
        press HandleNextButtonClicked
        wait 0.5
    )")) << Errors();
    EXPECT_FLOAT_EQ(Tessaro::Settings::ChaptersPosition(), 0.0f);
    EXPECT_EQ(Tessaro::Settings::ClassicSelectedPage(), 2);

    Start();
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleArcadeButtonClicked
        wait-screen UIChaptersScreen
        wait 0.5
    )")) << Errors();
    list = Screen<Tessaro::UI::UIChaptersScreen>()->GetParts().scroller;
    EXPECT_NEAR(list->NormalizedPosition(), 0.0f, 0.01f);
    // Each row's faded icon stands clear of its difficulty badge and of its title.
    const auto overlap = [](const Platform::UI::Rect& a, const Platform::UI::Rect& b) {
        return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
    };
    size_t rows = 0;
    for (const auto* row : Platform::FindObjectsOfType<Tessaro::UI::UIChapterView>(false)) {
        const auto& parts = row->GetParts();
        const Platform::UI::Rect icon = parts.rightIcon->Rect()->CanvasRect();
        EXPECT_FALSE(overlap(
            icon, Platform::UI::AsRect(parts.difficultyView->GetTransform())->CanvasRect()));
        EXPECT_FALSE(overlap(icon, parts.title->Label()->Rect()->CanvasRect()));
        ++rows;
    }
    EXPECT_GT(rows, 3u);
    EXPECT_NE(list->VisibleCell(9), nullptr);
    ASSERT_TRUE(Run(R"(
        key Escape
        wait-screen UIMenuScreen
        press HandleClassicButtonClicked
        wait-screen UILevelsScreen
        wait 0.5
    )")) << Errors();
    auto* levels = Screen<Tessaro::UI::UILevelsScreen>();
    EXPECT_EQ(levels->GetParts().scrollSnap->CurrentPage(), 2);
    // Every classic level can be played, whatever its stored flag.
    for (int32_t level = 0; level < 24; ++level) {
        EXPECT_FALSE(Locked(*levels->LevelView(level))) << level;
    }
    EXPECT_EQ(levels->GetParts().title->Label()->GetText(), "Classic");
}

// An ads service with a video that is loaded or not.
class FakeAds final : public Tessaro::MobileExtensions::IAdsController {
public:
    void Init(const Tessaro::ProjectProfile&) override {}
    void RequestRewardBasedVideo() override {}
    void UpdateConsentAds() override {}
    bool IsRewardedVideoAvailable() const override { return available; }
    bool available = false;
};

TEST_F(ListsSession, ALockedLevelIsOfferedForAVideoOnlyOnlineWithOneLoaded) {
    FakeAds ads;
    struct Restore {
        ~Restore() {
            Platform::Device::SetReachabilityOverride(std::nullopt);
            Tessaro::MobileExtensions::AppController::SetAdsController(nullptr);
        }
    } restore;
    StartPastTheTutorial();
    // In place of the one the program's start-up connects.
    Tessaro::MobileExtensions::AppController::SetAdsController(&ads);
    ASSERT_TRUE(Run(R"(
        press HandleArcadeButtonClicked
        wait-screen UIChaptersScreen
        press HandleItemClicked_0
        wait-screen UILevelsScreen
    )")) << Errors();
    auto* levels = Screen<Tessaro::UI::UILevelsScreen>();
    auto* unlock = Screen<Tessaro::UI::UIUnlockLevelScreen>();
    ASSERT_NE(unlock, nullptr);
    struct Case {
        Platform::Device::NetworkReachability network;
        bool loaded;
        bool offered;
    };
    using Net = Platform::Device::NetworkReachability;
    for (const Case c :
         {Case{Net::NotReachable, true, false}, Case{Net::ViaLocalArea, false, false},
          Case{Net::ViaCarrierData, true, true}}) {
        Platform::Device::SetReachabilityOverride(c.network);
        ads.available = c.loaded;
        levels->HandleItemClicked(8);
        EXPECT_EQ(unlock->IsOpened(), c.offered) << static_cast<int>(c.network) << c.loaded;
    }
    // The player watches; meanwhile the list turns to another page and no tap is handled.
    unlock->HandleWatchAdClicked();
    EXPECT_TRUE(ads.IsRewardedVideoInProgress);
    levels->GetParts().scrollSnap->GoToPage(3, false);
    AnalyticsController::ClearRecorded();
    levels->HandleItemClicked(0);
    EXPECT_EQ(levels->SelectedLevel(), 8);
    ASSERT_TRUE(ads.OnRewardVideoRewarded);
    ads.OnRewardVideoRewarded(1);
    EXPECT_TRUE(Locked(*levels->LevelView(8))) << "the video still covers the list";
    ads.OnRewardVideoClosed();
    EXPECT_FALSE(ads.IsRewardedVideoInProgress);
    EXPECT_TRUE(Player::Instance().IsLevelUnlocked(0, 8));
    // The lock goes from level 9's own cell (page 1, place 2), not from the page shown: the
    // list turns back to it and the player sees it open.
    EXPECT_TRUE(levels->LevelView(8)->IsPlayingUnlock());
    EXPECT_EQ(Tessaro::UI::UINotice::Instance().Text(), "Level 9 unlocked");
    ASSERT_TRUE(Run("wait 1\n")) << Errors();
    EXPECT_EQ(levels->GetParts().scrollSnap->CurrentPage(), 1);
    EXPECT_FALSE(levels->LevelView(8)->IsPlayingUnlock());
    EXPECT_FALSE(Locked(*levels->LevelView(8)));
    EXPECT_TRUE(Locked(*levels->LevelView(20)));
    std::vector<std::string> names;
    for (const auto& event : AnalyticsController::Recorded()) {
        names.push_back(event.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Level_Unlocked", "Level_Unlocked_Rewarded"}));
    EXPECT_EQ(
        AnalyticsController::RecordedNamed("Level_Unlocked_Rewarded").at(0).Parameter("Level"),
        "0_8");

    // A new offer, then the menu scene goes: the long-lived service keeps no callback into it.
    levels->HandleItemClicked(9);
    ASSERT_TRUE(ads.OnRewardVideoRewarded);
    ASSERT_TRUE(
        Run("key Escape\nkey Escape\nkey Escape\npress HandleDailyClicked\npress "
            "HandlePlayButtonClicked\n"
            "wait-scene Game"))
        << Errors();
    EXPECT_FALSE(ads.OnRewardVideoRewarded);
}

TEST_F(ListsSession, ShortChaptersHideTheSurplusCellsAndBadPicturesOrRecordsStayInTheirOwnCells) {
    const fs::path content = CopyOfContent();
    // Chapter 1 has 7 levels here; its progress record below still has 24 entries.
    {
        std::ifstream in(content / "Infos/Chapter_01.json");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        text.replace(text.find("\"LevelsCount\": 24"), 17, "\"LevelsCount\": 7");
        std::ofstream(content / "Infos/Chapter_01.json") << text;
    }
    // An unreadable picture for chapter 0's fourth level.
    fs::create_directories(content / "Levels/Chapter_00/Previews");
    std::ofstream(content / "Levels/Chapter_00/Previews/03.png") << "not a picture";
    Start("desktop", "Splash", content.string());
    ASSERT_TRUE(Run("wait-scene Menu\npress HandleSettingsClicked\nwait-screen UISettingsScreen"))
        << Errors();
    Player::Instance().UpdateProgress(1, 5, 80.0f, 2);
    Start("desktop", "Splash", content.string());
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleArcadeButtonClicked
        wait-screen UIChaptersScreen
        press HandleItemClicked_0
        wait-screen UILevelsScreen
    )")) << Errors();
    auto* levels = Screen<Tessaro::UI::UILevelsScreen>();
    ASSERT_EQ(levels->Pages().size(), 4u);
    for (int32_t level = 0; level < 24; ++level) {
        EXPECT_EQ(levels->LevelView(level)->GetParts().preview->GetGameObject().ActiveSelf(),
                  level != 3)
            << level;
    }
    ASSERT_TRUE(Run(R"(
        key Escape
        wait-screen UIChaptersScreen
        press HandleItemClicked_1
        wait-screen UILevelsScreen
    )")) << Errors();
    // 7 levels: two pages, the second (a page that showed six levels before) with one cell.
    ASSERT_EQ(levels->Pages().size(), 2u);
    int shown = 0;
    for (int32_t cell = 0; cell < levels->Pages()[1]->LevelViewCount(); ++cell) {
        shown += levels->Pages()[1]->GetLevelView(cell)->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(levels->LevelView(6)->GetParts().title->GetText(), "7");
    // The stars stay on level 6 (index 5).
    EXPECT_TRUE(levels->LevelView(5)->GetParts().starsView->GetGameObject().ActiveSelf());
    EXPECT_FALSE(levels->LevelView(4)->GetParts().starsView->GetGameObject().ActiveSelf());
}

// ---- The calendar ----

class CalendarSession : public ListsSession {
protected:
    void TearDown() override {
        Platform::Clock::UseSystem();
        ListsSession::TearDown();
    }
    // Today is Thursday 15 January 2026; the dailies start on 1 January 2025.
    static void FixToday() {
        Platform::Clock::SetFixed(sys_days{year{2026} / January / day{15}} + hours{12});
    }
    Tessaro::UI::UICalendarView& OpenCalendar() {
        EXPECT_TRUE(Run("press HandleDailyClicked\nwait-screen UIDailyScreen")) << Errors();
        return *Screen<Tessaro::UI::UIDailyScreen>()->GetParts().calendarView;
    }
};

TEST_F(CalendarSession, TheMonthsRunFromTheFirstDailiesToThisMonthWithTodaySelected) {
    FixToday();
    StartPastTheTutorial();
    Player::Instance().UpdateDailyProgress(year{2026} / January / day{10}, 95.0f, 1);
    Start();
    ASSERT_TRUE(Run("wait-scene Menu")) << Errors();
    auto& calendar = OpenCalendar();
    const auto& pages = calendar.Pages();
    ASSERT_EQ(pages.size(), 13u);
    EXPECT_EQ(pages.front()->Date(), year{2025} / January / day{1});
    EXPECT_EQ(pages.back()->Date(), year{2026} / January / day{1});
    EXPECT_EQ(calendar.CurrentPage(), 12);
    EXPECT_EQ(calendar.Id(), year{2026} / January / day{15});
    const auto& parts = calendar.GetParts();
    EXPECT_TRUE(parts.previousButton->ActiveSelf());
    EXPECT_FALSE(parts.nextButton->ActiveSelf());
    EXPECT_EQ(parts.header->Label()->GetText(), "January");
    // January 2026 begins on a Thursday: day 1 is cell 4, day 31 cell 34.
    EXPECT_EQ(pages.back()->DaysOffset(), 4);
    EXPECT_EQ(pages.back()->Days()[34]->DateTime(), year{2026} / January / day{31});
    EXPECT_FALSE(pages.back()->Days()[3]->Button()->GetGameObject().ActiveSelf());
    // Today can be chosen, tomorrow not; the won day shows its mark.
    auto* tomorrow = calendar.ItemOf(year{2026} / January / day{16});
    EXPECT_TRUE(calendar.ItemOf(year{2026} / January / day{15})->IsEnabled());
    EXPECT_FALSE(tomorrow->IsEnabled());
    EXPECT_FALSE(tomorrow->Button()->IsInteractable());
    pages.back()->HandleItemClicked(4 + 16 - 1);
    EXPECT_EQ(calendar.Id(), year{2026} / January / day{15});
    EXPECT_TRUE(calendar.ItemOf(year{2026} / January / day{10})->IsPassed());
    EXPECT_FALSE(calendar.ItemOf(year{2026} / January / day{11})->IsPassed());
    // The month's progress: one won day of 31.
    const auto& progress = parts.calendarProgress->GetParts();
    EXPECT_EQ(progress.progressText->GetText(), "1/31");
    EXPECT_NEAR(progress.progressBar->FillAmount(), 1.0f / 31.0f, 1e-6f);
    EXPECT_EQ(progress.monthDayText->GetText(), "January 15");
    EXPECT_EQ(progress.yearText->GetText(), "2026");

    // The first page: January 2025 begins on a Wednesday; no previous month.
    ASSERT_TRUE(Run("press HandlePreviousMonthClicked\nwait 0.5")) << Errors();
    EXPECT_EQ(calendar.CurrentPage(), 11);
    parts.scrollSnap->GoToPage(0, false);
    EXPECT_FALSE(parts.previousButton->ActiveSelf());
    EXPECT_TRUE(parts.nextButton->ActiveSelf());
    EXPECT_EQ(pages.front()->DaysOffset(), 3);
    pages.front()->HandleItemClicked(3 + 20 - 1);
    EXPECT_EQ(calendar.Id(), year{2025} / January / day{20});
    // One selection across the calendar.
    EXPECT_FALSE(calendar.ItemOf(year{2026} / January / day{15})->IsSelected());
    EXPECT_TRUE(calendar.ItemOf(year{2025} / January / day{20})->IsSelected());

    // That day is played as a daily game.
    ASSERT_TRUE(Run("press HandlePlayButtonClicked\nwait-scene Game\nwait-playing")) << Errors();
    EXPECT_EQ(Tessaro::Settings::GameType(), Tessaro::GameType::Daily);
    EXPECT_EQ(AnalyticsController::RecordedNamed("Daily_Start").at(0).Parameter("Date"),
              "2025-01-20");
}

TEST_F(CalendarSession, AStoredDayOutsideTheCalendarSelectsTodayAndASavedLevelIsAskedAbout) {
    FixToday();
    StartPastTheTutorial();
    struct Case {
        year_month_day stored;
        year_month_day selected;
        int page;
    };
    for (const Case c : {Case{year{2024} / June / day{3}, year{2026} / January / day{15}, 12},
                         Case{year{2026} / March / day{1}, year{2026} / January / day{15}, 12},
                         Case{year{2025} / May / day{31}, year{2025} / May / day{31}, 4}}) {
        Player::Instance().SetSelectedDaily(Platform::Clock::LocalTime(local_days(c.stored)));
        Start();
        ASSERT_TRUE(Run("wait-scene Menu")) << Errors();
        auto& calendar = OpenCalendar();
        EXPECT_EQ(calendar.Id(), c.selected);
        EXPECT_EQ(calendar.CurrentPage(), c.page);
    }
    // A saved level: Play asks first; new game discards it and plays the selected day.
    ASSERT_TRUE(Run(R"(
        press HandlePlayButtonClicked
        wait-scene Game
        wait-playing
        press HandlePauseClicked
        press HandleMenuButtonClicked
        wait-scene Menu
        wait-screen UIDailyScreen
        press HandlePlayButtonClicked
        wait-screen UIDecisionScreen
        press HandleLeftButtonClicked
        wait-scene Game
        wait-playing
    )")) << Errors();
    EXPECT_EQ(AnalyticsController::RecordedNamed("Daily_Start").size(), 2u);
    EXPECT_EQ(AnalyticsController::RecordedNamed("Daily_Start").back().Parameter("Date"),
              "2025-05-31");
}

TEST_F(CalendarSession, ADayWithoutAPlayableChallengeCannotBeChosenAndABrokenOneIsDisabledOnPlay) {
    FixToday();
    StartPastTheTutorial();
    // Dailies for the first half of January and the 16th, without the 5th and today (the
    // 15th), and the 10th broken. (A day after the last shipped one would be made instead.)
    const fs::path dailies = DataDirectory() / "dailies";
    fs::create_directories(dailies / "Daily");
    const fs::path made = fs::path(TS_GENERATED_CONTENT_DIR) / "Daily";
    for (int d = 1; d <= 16; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "2026_01_%02d.json", d);
        if (d == 10) {
            std::ofstream(dailies / "Daily" / name) << "{ broken";
        } else if (d != 5 && d != 15) {
            fs::copy_file(made / name, dailies / "Daily" / name);
        }
    }
    struct Roots {
        std::vector<std::string> saved = Platform::Resources::ExtraRoots();
        ~Roots() { Platform::Resources::SetExtraRoots(saved); }
    } roots;
    Platform::Resources::SetExtraRoots({dailies.string()});
    auto& calendar = OpenCalendar();
    ASSERT_EQ(calendar.Pages().size(), 1u);
    EXPECT_TRUE(calendar.ItemOf(year{2026} / January / day{4})->IsEnabled());
    EXPECT_FALSE(calendar.ItemOf(year{2026} / January / day{5})->IsEnabled());
    // Today has no challenge here: nothing is selected and Play starts nothing.
    EXPECT_FALSE(calendar.ItemOf(year{2026} / January / day{15})->IsEnabled());
    EXPECT_FALSE(calendar.Id().ok());
    ASSERT_TRUE(Run("press HandlePlayButtonClicked\nwait 0.5\nexpect-scene Menu")) << Errors();

    auto* broken = calendar.ItemOf(year{2026} / January / day{10});
    ASSERT_TRUE(broken->IsEnabled());
    calendar.Pages()[0]->HandleItemClicked(calendar.Pages()[0]->DaysOffset() + 10 - 1);
    ASSERT_EQ(calendar.Id(), year{2026} / January / day{10});
    ASSERT_TRUE(Run("press HandlePlayButtonClicked\nwait 0.5\nexpect-scene Menu")) << Errors();
    EXPECT_FALSE(broken->IsEnabled());
    std::ifstream log(DataDirectory() / "twinstack.log");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("Daily/2026_01_10"), std::string::npos);
}

TEST_F(CalendarSession, DaysPastTheLastShippedChallengeAreMadeAndPlayed) {
    // The shipped challenges end on 31 December 2031; today is 20 January 2032.
    Platform::Clock::SetFixed(sys_days{year{2032} / January / day{20}} + hours{12});
    StartPastTheTutorial();
    ASSERT_EQ(Tessaro::ResourcesManager::LastShippedDaily(), year{2031} / December / day{31});
    auto& calendar = OpenCalendar();
    EXPECT_EQ(calendar.Pages().back()->Date(), year{2032} / January / day{1});
    EXPECT_TRUE(calendar.ItemOf(year{2032} / January / day{5})->IsEnabled());
    EXPECT_TRUE(calendar.ItemOf(year{2032} / January / day{20})->IsEnabled());
    EXPECT_EQ(calendar.Id(), year{2032} / January / day{20});
    const auto page = calendar.Pages().back();
    page->HandleItemClicked(page->DaysOffset() + 5 - 1);
    ASSERT_EQ(calendar.Id(), year{2032} / January / day{5});
    ASSERT_TRUE(Run("press HandlePlayButtonClicked\nwait-scene Game\nwait-playing")) << Errors();
    EXPECT_EQ(AnalyticsController::RecordedNamed("Daily_Start").back().Parameter("Date"),
              "2032-01-05");
    // The board is the one the build would have shipped for that day.
    const auto expected =
        Tessaro::ResourcesManager::MakeDailyChallenge(year{2032} / January / day{5});
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(Core::LevelController::CurrentLevel, nullptr);
    EXPECT_EQ(Data::Level::WriteLevelLayout(*Core::LevelController::CurrentLevel, -1),
              Data::Level::WriteLevelLayout(*expected, -1));
}

}  // namespace

// The whole way with the program's own services: a locked level's offer, the local video
// watched to its end, the level open; a video closed early opens nothing.
TEST_F(ListsSession, ALockedLevelOpensAfterTheVideoIsWatchedToItsEndAndNotWhenClosedEarly) {
    // The local video loads on a worker, which a session lets finish before each frame: at
    // most ten seconds of game time.
    const auto until = [this](const std::function<bool()>& condition) {
        for (int step = 0; !condition(); ++step) {
            if (step == 100 || !Run("wait 0.1\n")) {
                return false;
            }
        }
        return true;
    };
    StartPastTheTutorial();
    ASSERT_TRUE(Run(R"(
        press HandleArcadeButtonClicked
        wait-screen UIChaptersScreen
        press HandleItemClicked_0
        wait-screen UILevelsScreen
    )")) << Errors();
    ASSERT_TRUE(until([] { return Tessaro::UI::RewardedVideo::IsRewardedVideoAvailable(); }));
    ASSERT_FALSE(Player::Instance().IsLevelUnlocked(0, 4));
    // Closed after a second: no reward, the lock stays, and a new video is asked for.
    ASSERT_TRUE(Run(R"(
        press HandleItemClicked_4
        wait-screen UIUnlockLevelScreen
        press HandleWatchAdClicked
        wait 1
        press HandleCloseClicked
        wait-screen UILevelsScreen
    )")) << Errors();
    // The close is answered through the main-thread dispatcher.
    EXPECT_TRUE(until([] { return !Tessaro::UI::RewardedVideo::IsRewardedVideoInProgress(); }));
    EXPECT_FALSE(Player::Instance().IsLevelUnlocked(0, 4));
    ASSERT_TRUE(until([] { return Tessaro::UI::RewardedVideo::IsRewardedVideoAvailable(); }));

    AnalyticsController::ClearRecorded();
    ASSERT_TRUE(Run(R"(
        press HandleItemClicked_4
        wait-screen UIUnlockLevelScreen
        press HandleWatchAdClicked
    )")) << Errors();
    auto* levels = Screen<Tessaro::UI::UILevelsScreen>();
    ASSERT_NE(levels, nullptr);
    // The video's bar runs with its countdown.
    using Tessaro::MobileExtensions::RewardedVideoView;
    const auto video = [] {
        return Platform::FindObjectOfType<RewardedVideoView>();
    };
    ASSERT_TRUE(until([&video] { return video() != nullptr && video()->Remaining() < 3.0f; }));
    EXPECT_NEAR(video()->GetParts().progress->FillAmount(), 1.0f - video()->Remaining() / 5.0f,
                0.02f);
    ASSERT_TRUE(until([] { return !Tessaro::UI::RewardedVideo::IsRewardedVideoInProgress(); }));
    EXPECT_TRUE(Player::Instance().IsLevelUnlocked(0, 4));
    // Once the video has gone the level is shown opening, and the note says so.
    EXPECT_TRUE(levels->LevelView(4)->IsPlayingUnlock());
    EXPECT_EQ(Tessaro::UI::UINotice::Instance().Text(), "Level 5 unlocked");
    ASSERT_TRUE(until([levels] { return !levels->LevelView(4)->IsPlayingUnlock(); }));
    EXPECT_FALSE(Locked(*levels->LevelView(4)));
    EXPECT_EQ(AnalyticsController::RecordedNamed("Level_Unlocked_Rewarded").size(), 1u);
    // Both events name the level that opened (the player is still on the chapter's first).
    ASSERT_EQ(AnalyticsController::RecordedNamed("Level_Unlocked").size(), 1u);
    EXPECT_EQ(AnalyticsController::RecordedNamed("Level_Unlocked")[0].Parameter("Level"), "0_4");
    EXPECT_EQ(AnalyticsController::RecordedNamed("Level_Unlocked_Rewarded")[0].Parameter("Level"),
              "0_4");
    // The note taken when the video opened goes when the program is back in the foreground.
    auto& ads = Tessaro::MobileExtensions::AdsController::Instance();
    EXPECT_TRUE(ads.IsResumingFromVideo());
    Platform::Engine::SendApplicationPause(true);
    EXPECT_TRUE(ads.IsResumingFromVideo());
    Platform::Engine::SendApplicationPause(false);
    EXPECT_FALSE(ads.IsResumingFromVideo());
}

// A control's rectangle in screen pixels, origin top left, as a script's coordinates are.
Platform::Render::RectF PixelsOf(const std::string& handler) {
    Platform::Render::RectF found{};
    Platform::ForEachObjectOfType<Platform::UI::Selectable>(
        [&](Platform::UI::Selectable& control) {
            const auto* rect = Platform::UI::AsRect(control.GetGameObject().GetTransform());
            const auto* canvas = Platform::UI::Canvas::Of(control.GetGameObject());
            if (control.HandlerName() == handler && rect != nullptr && canvas != nullptr &&
                control.GetGameObject().ActiveInHierarchy() && found.w == 0.0f) {
                found = canvas->CanvasToPixels(rect->CanvasRect());
            }
        },
        false);
    return found;
}

std::string At(float x, float y) {
    return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

// Drags scroll a list and turn pages from anywhere in their area, between the cards too; the
// mouse wheel scrolls the list and turns the pages; a swipe across a card, however quick,
// does not open it.
TEST_F(ListsSession, DragsAndTheWheelMoveListsFromAnywhereAndASwipeOpensNoCard) {
    ASSERT_NO_FATAL_FAILURE(StartPastTheTutorial());
    ASSERT_TRUE(Run("press HandleClassicButtonClicked\nwait-screen UILevelsScreen\nwait 0.5"))
        << Errors();
    const Platform::UI::Pager& pager =
        *Screen<Tessaro::UI::UILevelsScreen>()->GetParts().scrollSnap;
    ASSERT_EQ(pager.CurrentPage(), 0);
    // Between the first two cards of the page, leftwards: the next page.
    const Platform::Render::RectF first = PixelsOf("HandleItemClicked_0");
    const Platform::Render::RectF second = PixelsOf("HandleItemClicked_1");
    ASSERT_GT(second.x, first.x + first.w) << "two cards side by side";
    const float gap = (first.x + first.w + second.x) * 0.5f;
    const float row = first.y + first.h * 0.5f;
    ASSERT_TRUE(Run("drag " + At(gap, row) + " " + At(gap - first.w * 1.5f, row) + "\nwait 0.5"))
        << Errors();
    EXPECT_EQ(pager.CurrentPage(), 1) << "a drag between the cards turns the page";
    ASSERT_TRUE(Run("wheel " + At(gap, row) + " 1\nwait 0.5")) << Errors();
    EXPECT_EQ(pager.CurrentPage(), 0) << "the wheel rolled up turns back";
    ASSERT_TRUE(Run("wheel " + At(gap, row) + " -2\nwait 0.5")) << Errors();
    EXPECT_EQ(pager.CurrentPage(), 2) << "two notches down: two pages on";
    ASSERT_TRUE(Run("wheel " + At(gap, row) + " 2\nwait 0.5")) << Errors();
    ASSERT_EQ(pager.CurrentPage(), 0);
    // A flick down across the first card, read in one frame, and a slow one: no level opens
    // (the scene change a tap starts would be over by the end of the wait).
    const float middle = first.x + first.w * 0.5f;
    for (const char* frames : {"0", "8"}) {
        ASSERT_TRUE(Run("drag " + At(middle, first.y + 4) + " " +
                        At(middle, first.y + first.h - 4) + " " + frames +
                        "\nwait 3\nexpect-scene Menu\nexpect-screen UILevelsScreen"))
            << Errors() << frames << " frames";
    }

    // The chapter list, dragged up from between two cards, then rolled back to the top.
    ASSERT_TRUE(
        Run("key Escape\nwait-screen UIMenuScreen\npress HandleArcadeButtonClicked\n"
            "wait-screen UIChaptersScreen\nwait 0.5"))
        << Errors();
    const Platform::UI::ListView& list =
        *Screen<Tessaro::UI::UIChaptersScreen>()->GetParts().scroller;
    const float before = list.ScrollPosition();
    const Platform::Render::RectF top = PixelsOf("HandleItemClicked_0");
    const Platform::Render::RectF next = PixelsOf("HandleItemClicked_1");
    ASSERT_GT(next.y, top.y + top.h) << "one card above the other";
    const float between = (top.y + top.h + next.y) * 0.5f;
    const float across = top.x + top.w * 0.5f;
    ASSERT_TRUE(
        Run("drag " + At(across, between + top.h * 2) + " " + At(across, between) + "\nwait 0.5"))
        << Errors();
    EXPECT_GT(list.ScrollPosition(), before) << "a drag between the cards scrolls";
    ASSERT_TRUE(Run("wheel " + At(across, between) + " 20\nwait 0.2")) << Errors();
    EXPECT_EQ(list.ScrollPosition(), 0.0f) << "the wheel rolled up scrolls to the top";
    ASSERT_TRUE(Run("wheel " + At(across, between) + " -1\nwait 0.2")) << Errors();
    EXPECT_GT(list.ScrollPosition(), 0.0f) << "a notch down scrolls down";
    EXPECT_EQ(OpenScreens().back(), "ChaptersScreen") << "no chapter opened";
}
