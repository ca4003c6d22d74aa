// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/LayoutFile.hpp"
#include "platform/core/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "progress/ProgressFixture.hpp"

namespace {

using namespace std::chrono;
using Data::Level::LevelLayout;
using Platform::Log::Capture;
using Platform::Log::Severity;
using ProgressTests::ProgressTest;
using Tessaro::ChapterInfo;
using Tessaro::Player;
using Tessaro::ResourcesManager;

using ResourcesManagerTest = ProgressTest;

// Checks the catalogue against the real content after Start(): chapters 0 to 9 in order, then the
// classic collection under index -1 at the end of the list.
TEST_F(ResourcesManagerTest, ListsTheChaptersOfTheContent) {
    Start();
    ResourcesManager& catalogue = Catalogue();
    // The count leaves the classic collection out: it is 10 while the index list below holds 11
    // entries, so a loop up to the count does not reach -1.
    EXPECT_EQ(catalogue.ChaptersCount(), 10);
    EXPECT_EQ(catalogue.GetAllIndexes(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}));
    EXPECT_EQ(catalogue.GetChapter(-1).Path, "Levels/Classic");
    EXPECT_EQ(catalogue.GetChapter(7).Path, "Levels/Chapter_07");
    EXPECT_EQ(catalogue.GetChapter(7).LevelsCount, 24);
    EXPECT_EQ(catalogue.GetChapter(1).RequiredStars, 48);
    // 10 and -2 are the nearest indexes outside the list on either side. GetChapter throws for
    // them, whereas SetChapterIndex(10) wraps to chapter 0.
    EXPECT_THROW(catalogue.GetChapter(10), std::out_of_range);
    EXPECT_THROW(catalogue.GetChapter(-2), std::out_of_range);
}

// The path builders are static and work from their arguments alone, so this test needs neither
// Start() nor a loaded catalogue.
TEST_F(ResourcesManagerTest, NamesLevelAndDailyResources) {
    ChapterInfo chapter;
    chapter.Path = "P";
    // Level numbers are padded to two digits but not cut to them: 7 becomes 07, while 123 keeps
    // all three digits.
    EXPECT_EQ(ResourcesManager::LevelPath(chapter, 0), "P/Levels/00");
    EXPECT_EQ(ResourcesManager::LevelPath(chapter, 7), "P/Levels/07");
    EXPECT_EQ(ResourcesManager::LevelPath(chapter, 12), "P/Levels/12");
    EXPECT_EQ(ResourcesManager::LevelPath(chapter, 123), "P/Levels/123");
    // Month and day are padded to two digits as well, so 5 March gives 03_05.
    EXPECT_EQ(ResourcesManager::DailyPath(2027y / March / 5), "Daily/2027_03_05");
    EXPECT_EQ(ResourcesManager::DailyPath(2026y / December / 23), "Daily/2026_12_23");
}

TEST_F(ResourcesManagerTest, LoadsTheSelectedLevel) {
    Start();
    ResourcesManager& catalogue = Catalogue();
    // The pairs take in an ordinary level, the very first one, the last level of the last chapter
    // and one from the classic collection under -1.
    for (const auto& [chapter, level] :
         std::vector<std::pair<int32_t, int32_t>>{{4, 7}, {0, 0}, {9, 23}, {-1, 12}}) {
        // The chapter goes first because switching to another chapter sets the level back to 0,
        // which would undo a level chosen before it.
        catalogue.SetChapterIndex(chapter);
        catalogue.SetLevelIndex(level);
        const auto layout = catalogue.GetLevel();
        ASSERT_TRUE(layout) << chapter << "/" << level;
        // These compare pointers, not contents: GetLevel, LoadedLevel and a direct load by path
        // must all hand out the same layout object.
        EXPECT_EQ(layout, catalogue.LoadedLevel());
        EXPECT_EQ(layout, Platform::Resources::Load<LevelLayout>(
                              ResourcesManager::LevelPath(catalogue.GetChapter(chapter), level)));
        EXPECT_FALSE(layout->Daily());
        EXPECT_GT(layout->TotalTiles(), 0);
    }
}

// Follows layouts through weak pointers, which see whether an object is alive without keeping it
// so. The steps build on each other: level 0, level 1, then two daily challenges, each load
// expected to release the one before.
TEST_F(ResourcesManagerTest, KeepsNoLayoutInTheCacheOnceAnotherIsLoaded) {
    Start();
    ResourcesManager& catalogue = Catalogue();
    catalogue.SetChapterIndex(0);
    catalogue.SetLevelIndex(0);
    // The shared pointer returned here dies at the end of the statement, so a weak pointer that
    // has not expired shows that the layout is held elsewhere.
    std::weak_ptr<LevelLayout> first = catalogue.GetLevel();
    ASSERT_FALSE(first.expired());
    // Loading the same level again serves the same layout.
    EXPECT_EQ(catalogue.GetLevel(), first.lock());

    // Held by a player of it, the layout stays alive after the next one is loaded; once let go
    // it is gone, however many others are loaded after it.
    std::shared_ptr<LevelLayout> held = first.lock();
    // From here the catalogue has moved on to level 1, and the shared pointer above is what keeps
    // level 0 alive.
    catalogue.SetLevelIndex(1);
    ASSERT_TRUE(catalogue.GetLevel());
    EXPECT_FALSE(first.expired());
    // This drops the last owner. If the cache or the catalogue still held level 0, the weak
    // pointer would not expire.
    held.reset();
    EXPECT_TRUE(first.expired());

    // Taken before the daily is requested, because that request replaces the loaded level and
    // LoadedLevel() would then return the daily.
    std::weak_ptr<LevelLayout> level = catalogue.LoadedLevel();
    std::weak_ptr<LevelLayout> daily = catalogue.GetDailyChallenge(2026y / December / 23);
    EXPECT_TRUE(level.expired()) << "a daily after a level";
    ASSERT_TRUE(catalogue.GetDailyChallenge(2026y / December / 24));
    EXPECT_TRUE(daily.expired()) << "a daily after a daily";
}

// Requesting a daily challenge does two things: it returns the layout and it records the date in
// the player. The date is recorded even when no layout can be found.
TEST_F(ResourcesManagerTest, LoadsTheDailyChallengeOfADateAndSelectsTheDate) {
    Player& player = Start();
    // The dates include the first and last day of a year and a leap day, where a wrongly built
    // path or stored date would show.
    for (const year_month_day date : {2026y / December / 23, 2025y / January / 1,
                                      2028y / February / 29, 2031y / December / 31}) {
        const auto layout = Catalogue().GetDailyChallenge(date);
        ASSERT_TRUE(layout) << ResourcesManager::DailyPath(date);
        EXPECT_TRUE(layout->Daily());
        EXPECT_EQ(layout, Catalogue().LoadedLevel());
        EXPECT_EQ(player.SelectedDailyDate(), date);
    }
    // The date from the last pass of the loop is read back after a restart, so the selection has
    // to come from storage and not from memory.
    EXPECT_EQ(Restart().SelectedDailyDate(), 2031y / December / 31);

    // A day past the last shipped one is made; a day before the first has no layout, and the
    // date is still the one chosen.
    const auto made = Catalogue().GetDailyChallenge(2040y / January / 1);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->Daily());
    EXPECT_EQ(made, Catalogue().LoadedLevel());
    // Opened just before the request for the missing day, so the path found in the log belongs to
    // that request.
    Capture log;
    EXPECT_EQ(Catalogue().GetDailyChallenge(2024y / June / 1), nullptr);
    // A failed load also clears the loaded level. Without that, the layout made for 2040 would
    // still be served under the newly chosen date.
    EXPECT_EQ(Catalogue().LoadedLevel(), nullptr);
    EXPECT_TRUE(log.Contains("Daily/2024_06_01"));
    EXPECT_EQ(Player::Instance().SelectedDailyDate(), 2024y / June / 1);
}

// Each case sets a starting chapter and level, applies one selection and compares the outcome in
// the catalogue and in the player.
TEST_F(ResourcesManagerTest, SelectionWrapsAcrossChapters) {
    struct Case {
        const char* what;
        int32_t chapter, level;
        std::function<void(ResourcesManager&)> select;
        int32_t expectChapter, expectLevel;
    };
    // With 24 levels the last index is 23, so level 24 in chapter 2 gives chapter 3, level 0; from
    // chapter 9 it gives chapter 0, and from the classic collection -1 + 1 = 0. Chapters past the
    // end go to 0 and are not taken modulo the count: 99 gives 0, not 9. Selecting the current
    // chapter again keeps its level.
    const std::vector<Case> cases = {
        {"next level", 2, 4, [](ResourcesManager& c) { c.SetLevelIndex(5); }, 2, 5},
        {"last level", 2, 4, [](ResourcesManager& c) { c.SetLevelIndex(23); }, 2, 23},
        {"past a chapter", 2, 23, [](ResourcesManager& c) { c.SetLevelIndex(24); }, 3, 0},
        {"past the last chapter", 9, 23, [](ResourcesManager& c) { c.SetLevelIndex(24); }, 0, 0},
        {"past the classic collection", -1, 23, [](ResourcesManager& c) { c.SetLevelIndex(24); }, 0,
         0},
        {"another chapter", 3, 5, [](ResourcesManager& c) { c.SetChapterIndex(6); }, 6, 0},
        {"the same chapter", 3, 5, [](ResourcesManager& c) { c.SetChapterIndex(3); }, 3, 5},
        {"the classic collection", 3, 5, [](ResourcesManager& c) { c.SetChapterIndex(-1); }, -1, 0},
        {"one past the last chapter", 5, 3, [](ResourcesManager& c) { c.SetChapterIndex(10); }, 0,
         0},
        {"far past the last chapter", 0, 3, [](ResourcesManager& c) { c.SetChapterIndex(99); }, 0,
         0},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResourcesManager& catalogue = Catalogue();
        catalogue.SetChapterIndex(c.chapter);
        catalogue.SetLevelIndex(c.level);
        // These are fatal checks, because a wrong starting point would make the expectations after
        // the selection meaningless.
        ASSERT_EQ(catalogue.ChapterIndex(), c.chapter);
        ASSERT_EQ(catalogue.LevelIndex(), c.level);
        c.select(catalogue);
        EXPECT_EQ(catalogue.ChapterIndex(), c.expectChapter);
        EXPECT_EQ(catalogue.LevelIndex(), c.expectLevel);
        // The player must hold the same selection as the catalogue, as it is the player's values
        // that start-up reads back.
        EXPECT_EQ(Player::Instance().ChapterIndex(), c.expectChapter);
        EXPECT_EQ(Player::Instance().LevelIndex(), c.expectLevel);
    }
}

// Writes a selection straight into the progress file and starts the game on it. What cannot be
// served has to be replaced by something loadable, with a warning for some kinds of bad value and
// silence for others.
TEST_F(ResourcesManagerTest, StartUpRepairsAStoredSelectionTheCatalogueCannotServe) {
    struct Case {
        const char* what;
        // Held as JSON rather than integers so that a case can also store text.
        nlohmann::json chapter, level;
        int32_t expectChapter, expectLevel;
        bool warns;
    };
    // Values past the end wrap quietly, as they do in play: level 24 of chapter 4 becomes chapter
    // 5, level 0. An unknown negative chapter warns and resets both values, a negative level
    // resets just the level, and a chapter that is text reads as 0 while its level 9 is kept.
    const std::vector<Case> cases = {
        {"sound", 4, 9, 4, 9, false},
        {"classic", -1, 3, -1, 3, false},
        {"past the last chapter", 10, 9, 0, 0, false},
        {"past the chapter's levels", 4, 24, 5, 0, false},
        {"unknown negative chapter", -7, 9, 0, 0, true},
        {"negative level", 4, -3, 4, 0, true},
        {"not a number", "four", 9, 0, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh fixture, so the file and the repairs of the case before cannot
        // influence it.
        TearDown();
        SetUp();
        // The file must be in place before Start(), which reads and repairs the selection.
        Write(DataFile(),
              nlohmann::json{{"ChapterIndex", c.chapter}, {"LevelIndex", c.level}}.dump());
        Capture log;
        Player& player = Start();
        EXPECT_EQ(player.ChapterIndex(), c.expectChapter);
        EXPECT_EQ(player.LevelIndex(), c.expectLevel);
        EXPECT_EQ(log.Count(Severity::Warning) > 0, c.warns);
        EXPECT_EQ(log.Count(Severity::Error), 0u);
        // Whatever the repair chose must be a level that really loads.
        EXPECT_TRUE(Catalogue().GetLevel());
    }
}

TEST_F(ResourcesManagerTest, AChapterWithoutPreviewsShowsEmptyFramesQuietly) {
    // The build renders previews into its own content folder; without it no chapter has any.
    const std::vector<std::string> roots = Platform::Resources::ExtraRoots();
    // The list was saved above because it is shared beyond this test; the last line puts it back
    // for the tests that run later.
    Platform::Resources::SetExtraRoots({});
    Capture log;
    Start();
    for (const int32_t chapter : {0, 5, -1}) {
        Catalogue().SetChapterIndex(chapter);
        EXPECT_TRUE(Catalogue().GetChapter(chapter).Previews.empty());
        // Inside the chapter's 24 levels a missing preview is a null pointer; outside them, at 24
        // and -1, the call throws. Callers can thus tell a picture that is absent from a wrong
        // index.
        for (int32_t level = 0; level < 24; ++level) {
            EXPECT_EQ(Catalogue().GetLevelPreview(level), nullptr);
        }
        EXPECT_THROW(Catalogue().GetLevelPreview(24), std::out_of_range);
        EXPECT_THROW(Catalogue().GetLevelPreview(-1), std::out_of_range);
    }
    EXPECT_EQ(log.Count(Severity::Warning), 0u);
    EXPECT_EQ(log.Count(Severity::Error), 0u);
    Platform::Resources::SetExtraRoots(roots);
}

// Previews of chapter 1 in a content folder of their own, searched after the content root.
class PreviewsTest : public ProgressTest {
protected:
    // The base goes first, as PathIn belongs to its set-up. The present roots are saved before
    // they are replaced, and the folder exists before it is made searchable.
    void SetUp() override {
        ProgressTest::SetUp();
        _savedRoots = Platform::Resources::ExtraRoots();
        _root = PathIn("previews-content");
        _folder = _root + "/Levels/Chapter_01/Previews";
        std::filesystem::create_directories(_folder);
        Platform::Resources::SetExtraRoots({_root});
    }
    // Undoes SetUp in reverse order, so the search list no longer names the test's folder when the
    // base tears down.
    void TearDown() override {
        Platform::Resources::SetExtraRoots(_savedRoots);
        ProgressTest::TearDown();
    }

    // A small picture whose width tells which one it is.
    void WritePicture(const std::string& name, int width) const {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        // A failed ASSERT returns from the function it stands in, so here it ends this helper and
        // not the test that called it.
        ASSERT_NE(surface, nullptr);
        // In this pixel format the top byte is alpha, so 0xff makes the fill opaque.
        SDL_FillRect(surface, nullptr, 0xff336699u);
        ASSERT_EQ(IMG_SavePNG(surface, (_folder + "/" + name + ".png").c_str()), 0);
        SDL_FreeSurface(surface);
    }

    // Protected rather than private because a test also writes a broken file here directly.
    std::string _folder;

private:
    std::vector<std::string> _savedRoots;
    std::string _root;
};

// Files 00 and 02 are pictures 10 and 12 wide, and 01, written last, is plain text. The index must
// follow the file names and not the order of writing, with the broken file still taking up index
// 1.
TEST_F(PreviewsTest, PreviewsFollowTheSelectedChapterInFileNameOrder) {
    WritePicture("00", 10);
    WritePicture("02", 12);
    Write(_folder + "/01.png", "not a picture");
    Start();

    // Opened before chapter 1 is selected, so that the complaint about the broken picture is
    // caught.
    Capture log;
    ResourcesManager& catalogue = Catalogue();
    catalogue.SetChapterIndex(1);
    const ChapterInfo& chapter = catalogue.GetChapter(1);
    ASSERT_EQ(chapter.Previews.size(), 3u);
    ASSERT_TRUE(catalogue.GetLevelPreview(0));
    EXPECT_EQ(catalogue.GetLevelPreview(0)->rect.w, 10);
    // The unreadable picture is logged and keeps its place.
    EXPECT_EQ(catalogue.GetLevelPreview(1), nullptr);
    EXPECT_TRUE(log.Contains("Levels/Chapter_01/Previews/01"));
    ASSERT_TRUE(catalogue.GetLevelPreview(2));
    EXPECT_EQ(catalogue.GetLevelPreview(2)->rect.w, 12);
    // Index 3 is a valid level with no picture file, so the result is null and nothing is thrown.
    EXPECT_EQ(catalogue.GetLevelPreview(3), nullptr);

    // Another chapter releases them; coming back loads them again.
    const auto first = catalogue.GetLevelPreview(0);
    catalogue.SetChapterIndex(2);
    EXPECT_TRUE(catalogue.GetChapter(1).Previews.empty());
    // Index 0 now refers to chapter 2, which has no pictures in this folder.
    EXPECT_EQ(catalogue.GetLevelPreview(0), nullptr);
    catalogue.SetChapterIndex(1);
    ASSERT_TRUE(catalogue.GetLevelPreview(0));
    // The first picture is still held at this point, so its address cannot have been reused, and a
    // different pointer does mean a new object.
    EXPECT_NE(catalogue.GetLevelPreview(0), first);  // read again, not kept in the cache
}

}  // namespace
