// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/storage/StorageFixture.hpp"

using namespace std::chrono;
using Platform::Log::Capture;
using Platform::Log::Severity;
using Platform::Storage::SaveFile;

namespace StorageTests {

// Records as the game defines them: plain structs with their own to_json/from_json.
struct LevelData {
    // With the largest finite float as its default, even an untouched record tests the edge of the
    // float range.
    float BestTime = std::numeric_limits<float>::max();
    int32_t Stars = 0;
    bool Unlocked = false;
    // Compares member by member, which lets the round-trip checks compare whole records.
    bool operator==(const LevelData&) const = default;
};

// nlohmann::json finds this pair by argument-dependent lookup, so both functions must stay in the
// namespace of LevelData.
void to_json(nlohmann::json& json, const LevelData& value) {
    json = {{"BestTime", value.BestTime}, {"Stars", value.Stars}, {"Unlocked", value.Unlocked}};
}
void from_json(const nlohmann::json& json, LevelData& value) {
    // at() throws when the field is absent. A record holding only Stars therefore fails here, and
    // SaveFile has to turn that into a missing value.
    json.at("BestTime").get_to(value.BestTime);
    json.at("Stars").get_to(value.Stars);
    json.at("Unlocked").get_to(value.Unlocked);
}

struct ChapterData {
    bool IsCompleted = false;
    bool IsUnlocked = false;
    std::vector<LevelData> Levels;
    bool operator==(const ChapterData&) const = default;
};

// The Levels vector is converted element by element through the LevelData overload.
void to_json(nlohmann::json& json, const ChapterData& value) {
    json = {{"IsCompleted", value.IsCompleted},
            {"IsUnlocked", value.IsUnlocked},
            {"Levels", value.Levels}};
}
void from_json(const nlohmann::json& json, ChapterData& value) {
    json.at("IsCompleted").get_to(value.IsCompleted);
    json.at("IsUnlocked").get_to(value.IsUnlocked);
    // One unreadable level throws out of this call, so the whole chapter fails to load rather than
    // coming back with fewer levels.
    json.at("Levels").get_to(value.Levels);
}

// The gap before 5 tells the enumerator's value from its position: Letters must be stored as 5,
// not 2.
enum class Tileset : int32_t { Default = 0, Farm = 1, Letters = 5 };
// Far is 2 to the 40th, too big for 32 bits, so the conversion has to respect the 64-bit
// underlying type. Back covers negative values.
enum class Offset : int64_t { Back = -3, Far = int64_t{1} << 40 };

namespace {

using SaveFileTest = StorageTest;

// Saves the value, syncs, opens the file afresh and reads it back.
template <class T>
T RoundTrip(const T& value) {
    {
        // The inner scope ends this handle before the file is opened again, so the value can come
        // only from disk. Every call uses the same file and key, so a later value replaces an
        // earlier one, often of another type.
        SaveFile file("RoundTrip");
        file.Save("Value", value);
        EXPECT_TRUE(file.Sync());
    }
    SaveFile reopened("RoundTrip");
    std::optional<T> loaded = reopened.TryLoad<T>("Value");
    // A fatal ASSERT needs a function returning void, so this one records the failure and falls
    // back to T{} below.
    EXPECT_TRUE(loaded.has_value());
    return loaded.value_or(T{});
}

TEST_F(SaveFileTest, EveryStoredTypeSurvivesAWriteAndAReopen) {
    // Listens across all the round trips; the last check demands that none of them logged
    // anything.
    Capture capture;
    EXPECT_EQ(RoundTrip<int32_t>(std::numeric_limits<int32_t>::min()),
              std::numeric_limits<int32_t>::min());
    EXPECT_EQ(RoundTrip<int32_t>(std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());
    // The 64-bit limits would lose their low digits if they passed through a double, which is
    // exact only up to 2 to the 53rd. The unsigned maximum does not fit a signed 64-bit integer
    // either.
    EXPECT_EQ(RoundTrip<int64_t>(std::numeric_limits<int64_t>::min()),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(RoundTrip<int64_t>(std::numeric_limits<int64_t>::max()),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(RoundTrip<uint64_t>(std::numeric_limits<uint64_t>::max()),
              std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(RoundTrip<float>(std::numeric_limits<float>::max()),
              std::numeric_limits<float>::max());
    // 0.1 has no exact binary form, so enough digits must be written to read back the identical
    // float.
    EXPECT_EQ(RoundTrip<float>(0.1f), 0.1f);
    EXPECT_EQ(RoundTrip<float>(std::numeric_limits<float>::denorm_min()),
              std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(RoundTrip<double>(0.1), 0.1);
    // JSON has no number for infinity or NaN, and nlohmann::json writes them as null by default.
    // SaveFile needs another form for them, since a null reads as missing in a later test.
    EXPECT_EQ(RoundTrip<double>(-std::numeric_limits<double>::infinity()),
              -std::numeric_limits<double>::infinity());
    // NaN never equals itself, so equality cannot check it.
    EXPECT_TRUE(std::isnan(RoundTrip<float>(std::numeric_limits<float>::quiet_NaN())));
    // -0.0 compares equal to 0.0; only the sign bit shows whether the sign survived.
    EXPECT_TRUE(std::signbit(RoundTrip<double>(-0.0)));
    EXPECT_EQ(RoundTrip<bool>(true), true);
    EXPECT_EQ(RoundTrip<bool>(false), false);
    EXPECT_EQ(RoundTrip<std::string>(""), "");
    EXPECT_EQ(RoundTrip<std::string>("quote \" slash \\ tab \t\nnew line, ünïcode 漢字"),
              "quote \" slash \\ tab \t\nnew line, ünïcode 漢字");
    EXPECT_EQ(RoundTrip(year_month_day{2024y, February, 29d}),
              (year_month_day{2024y, February, 29d}));

    // Compared exactly, so the text must keep the full resolution of the system clock.
    const system_clock::time_point now = system_clock::now();
    EXPECT_EQ(RoundTrip(now), now);
    // Half a second before the epoch, which makes the underlying count negative.
    const system_clock::time_point beforeEpoch =
        sys_days{1969y / December / 31} + 23h + 59min + 59s + 500ms;
    EXPECT_EQ(RoundTrip(beforeEpoch), beforeEpoch);
    const sys_seconds coarse = floor<seconds>(now);
    EXPECT_EQ(RoundTrip(coarse), coarse);

    EXPECT_EQ(RoundTrip(Tileset::Letters), Tileset::Letters);
    EXPECT_EQ(RoundTrip(Offset::Back), Offset::Back);
    EXPECT_EQ(RoundTrip(Offset::Far), Offset::Far);

    EXPECT_EQ(RoundTrip(std::vector<int32_t>{}), std::vector<int32_t>{});
    EXPECT_EQ(RoundTrip(std::vector<int32_t>{3, -1, 7}), (std::vector<int32_t>{3, -1, 7}));
    // vector<bool> hands out proxy objects instead of bool references, so it does not follow the
    // path of other vectors.
    EXPECT_EQ(RoundTrip(std::vector<bool>{true, false, true}),
              (std::vector<bool>{true, false, true}));
    EXPECT_EQ(RoundTrip(std::vector<std::string>{"a", "", "c"}),
              (std::vector<std::string>{"a", "", "c"}));
    // The empty inner vector must keep its place between its neighbours.
    EXPECT_EQ(RoundTrip(std::vector<std::vector<int>>{{1}, {}, {2, 3}}),
              (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
    EXPECT_EQ(RoundTrip(std::vector<Tileset>{Tileset::Farm, Tileset::Default}),
              (std::vector<Tileset>{Tileset::Farm, Tileset::Default}));
    EXPECT_EQ(RoundTrip(std::vector<system_clock::time_point>{now, beforeEpoch}),
              (std::vector<system_clock::time_point>{now, beforeEpoch}));

    const LevelData level{12.5f, 3, true};
    EXPECT_EQ(RoundTrip(level), level);
    const ChapterData chapter{false, true, {level, LevelData{}, LevelData{1.0f, 1, false}}};
    EXPECT_EQ(RoundTrip(chapter), chapter);
    EXPECT_EQ(RoundTrip(std::vector<LevelData>{level, LevelData{}}),
              (std::vector<LevelData>{level, LevelData{}}));

    // The streamed message is evaluated only on failure, when there is at least one line, so
    // front() is never called on an empty list.
    EXPECT_EQ(capture.Lines().size(), 0u) << capture.Lines().front().message;
}

TEST_F(SaveFileTest, ValuesAreStoredInPlainReadableForm) {
    SaveFile file("PlayerData");
    file.Save("ChapterIndex", int32_t{-1});
    file.Save("Tileset", Tileset::Letters);
    file.Save("Day", year_month_day{2026y, December, 23d});
    file.Save("SelectedDaily", sys_days{2026y / December / 23} + 2h + 14min + 48s + 250ms);
    file.Save("Whole", sys_seconds{sys_days{2026y / December / 23} + 2h});
    file.Save("1_Chapter", ChapterData{true, false, {LevelData{7.0f, 2, true}}});
    file.Save("Name", "text literal");
    ASSERT_TRUE(file.Sync());

    // The file is parsed without SaveFile, so a changed format fails here even when saving and
    // loading still agree with each other.
    const nlohmann::json stored = ReadJson(file.Path());
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["ChapterIndex"], -1);
    EXPECT_EQ(stored["Tileset"], 5);
    EXPECT_EQ(stored["Day"], "2026-12-23");
    EXPECT_EQ(stored["SelectedDaily"], "2026-12-23T02:14:48.25Z");
    EXPECT_EQ(stored["Whole"], "2026-12-23T02:00:00Z");
    EXPECT_EQ(stored["Name"], "text literal");
    // Records field by field under their field names.
    EXPECT_EQ(stored["1_Chapter"]["IsCompleted"], true);
    EXPECT_EQ(stored["1_Chapter"]["Levels"][0]["Stars"], 2);
    EXPECT_EQ(stored["1_Chapter"]["Levels"][0]["BestTime"], 7.0);
    EXPECT_EQ(file.Path(), Root() + "/PlayerData.json");
}

// Loads the key as T and expects the default back, with one warning per call.
template <class T>
void ExpectTreatedAsMissing(const SaveFile& file, const std::string& key, const T& fallback) {
    // A capture of its own for each call starts the counts at zero.
    Capture capture;
    T loaded{};
    // Conversion errors must stay inside Load. Where the fallback differs from T{}, the next check
    // also shows that it was really returned.
    EXPECT_NO_THROW(loaded = file.Load<T>(key, fallback)) << key;
    EXPECT_TRUE(loaded == fallback) << key;
    EXPECT_FALSE(file.TryLoad<T>(key).has_value()) << key;
    // One warning comes from Load and one from TryLoad.
    EXPECT_EQ(capture.Count(Severity::Warning), 2u) << key;
    EXPECT_EQ(capture.Count(Severity::Error), 0u) << key;
    EXPECT_TRUE(capture.Contains(key)) << key;
}

TEST_F(SaveFileTest, AValueOfAnotherTypeReadsAsMissing) {
    {
        SaveFile file("Mixed");
        file.Save("Text", std::string("12"));
        // Above the int32_t maximum of 2,147,483,647, yet fine for int64_t, as a later check
        // shows.
        file.Save("Big", int64_t{3'000'000'000});
        file.Save("Negative", int32_t{-1});
        file.Save("Fraction", 3.5);
        file.Save("Flag", true);
        file.Save("Seven", 7);
        // A valid double far beyond the float maximum of about 3.4e38.
        file.Save("Huge", 1e300);
        file.Save("BadDay", std::string("2026-02-30"));
        file.Save("BadTime", std::string("2026-12-23T25:00:00Z"));
        file.Save("FarPast", std::string("1500-01-01T00:00:00Z"));
        // The middle element is text, so reading integers must reject the whole vector instead of
        // skipping one entry.
        file.Save("Numbers", std::vector<nlohmann::json>{1, "two", 3});
        file.Save("PartialRecord", nlohmann::json{{"Stars", 1}});
        // The key exists but holds null, which must warn like any wrong type, unlike an absent
        // key.
        file.Save("Null", nlohmann::json());
        ASSERT_TRUE(file.Sync());
    }
    const SaveFile file("Mixed");
    ExpectTreatedAsMissing<int32_t>(file, "Text", 4);
    ExpectTreatedAsMissing<int32_t>(file, "Big", 4);
    // An unchecked conversion would wrap -1 to 4,294,967,295.
    ExpectTreatedAsMissing<uint32_t>(file, "Negative", 4u);
    // The library's own conversion would cut 3.5 to 3 and turn true into 1; SaveFile has to be
    // stricter than that.
    ExpectTreatedAsMissing<int32_t>(file, "Fraction", 4);
    ExpectTreatedAsMissing<int32_t>(file, "Flag", 4);
    ExpectTreatedAsMissing<bool>(file, "Seven", false);
    ExpectTreatedAsMissing<float>(file, "Huge", 1.5f);
    ExpectTreatedAsMissing<std::string>(file, "Seven", std::string("none"));
    ExpectTreatedAsMissing<Tileset>(file, "Text", Tileset::Farm);
    ExpectTreatedAsMissing(file, "BadDay", year_month_day{2000y, January, 1d});
    ExpectTreatedAsMissing(file, "BadTime", system_clock::time_point{});
    // Beyond what a nanosecond clock can hold.
    ExpectTreatedAsMissing(file, "FarPast", system_clock::time_point{});
    ExpectTreatedAsMissing(file, "Numbers", std::vector<int>{9});
    ExpectTreatedAsMissing(file, "Seven", std::vector<int>{9});
    ExpectTreatedAsMissing(file, "PartialRecord", LevelData{2.0f, 2, true});
    ExpectTreatedAsMissing(file, "Text", ChapterData{});
    ExpectTreatedAsMissing<double>(file, "Null", 2.0);

    // Numbers widen where nothing is lost; the far past fits a clock of whole seconds.
    EXPECT_EQ(file.Load<double>("Seven", 0.0), 7.0);
    EXPECT_EQ(file.Load<float>("Seven", 0.0f), 7.0f);
    EXPECT_EQ(file.Load<int64_t>("Big", 0), 3'000'000'000);
    // The same stored text was refused for the nanosecond clock above, so the range depends on the
    // type requested and not on the text.
    EXPECT_EQ(file.Load<sys_seconds>("FarPast", sys_seconds{}), sys_days{1500y / January / 1});

    // An absent key is no warning.
    Capture capture;
    EXPECT_EQ(file.Load("Absent", 5), 5);
    // A literal as fallback yields a string, so callers need not name the type.
    EXPECT_EQ(file.Load("Absent", "fallback"), "fallback");
    EXPECT_EQ(capture.Lines().size(), 0u);
}

TEST_F(SaveFileTest, KeysCanBeTestedDeletedAndTheFileRemoved) {
    SaveFile file("SaveFile");
    EXPECT_FALSE(file.FileExists());
    file.Save("MovesCounter", 3);
    file.Save("UndoCounter", 1);
    // The key is visible in the handle at once, while the static check below looks at the disk.
    EXPECT_TRUE(file.KeyExists("MovesCounter"));
    // Nothing reaches the disk before Sync, and the directory is made on the first write.
    EXPECT_FALSE(SaveFile::FileExists("SaveFile"));
    ASSERT_TRUE(file.Sync());
    ASSERT_TRUE(file.Sync());  // a second write keeps a previous copy
    EXPECT_TRUE(SaveFile::FileExists("SaveFile"));

    EXPECT_TRUE(file.DeleteKey("MovesCounter"));
    // The result tells whether there was a key to remove, so a repeated deletion returns false.
    EXPECT_FALSE(file.DeleteKey("MovesCounter"));
    EXPECT_FALSE(file.KeyExists("MovesCounter"));
    // A separate handle reads the file, where 3 remains until the next Sync.
    EXPECT_EQ(SaveFile("SaveFile").Load("MovesCounter", 0), 3) << "deleted only in memory";
    ASSERT_TRUE(file.Sync());
    {
        const SaveFile reopened("SaveFile");
        EXPECT_FALSE(reopened.KeyExists("MovesCounter"));
        EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"UndoCounter"});
    }

    file.Save("HintCounter", 2);
    ASSERT_TRUE(file.Sync());
    // Made certain first, because the later check that the backup is gone would otherwise prove
    // nothing.
    ASSERT_TRUE(Exists(file.Path() + ".bak"));
    // Removes the file and its backup and also clears the values held by this handle, including
    // UndoCounter.
    EXPECT_TRUE(file.DeleteFile());
    EXPECT_FALSE(file.FileExists());
    EXPECT_FALSE(SaveFile::FileExists("SaveFile"));
    EXPECT_FALSE(Exists(file.Path() + ".bak"));
    EXPECT_FALSE(file.KeyExists("UndoCounter"));
    EXPECT_TRUE(file.Keys().empty());
    // An unchanged, deleted file is not brought back by a Sync.
    EXPECT_TRUE(file.Sync());
    EXPECT_FALSE(SaveFile::FileExists("SaveFile"));
    EXPECT_TRUE(SaveFile("SaveFile").Keys().empty());

    // The handle stays usable after DeleteFile: a new value gives Sync something to write, and the
    // file returns.
    file.Save("MovesCounter", 8);
    ASSERT_TRUE(file.Sync());
    EXPECT_TRUE(SaveFile::FileExists("SaveFile"));
    EXPECT_TRUE(SaveFile::DeleteFile("SaveFile"));
    EXPECT_FALSE(SaveFile::FileExists("SaveFile"));
}

TEST_F(SaveFileTest, TheDataDirectoryIsChosenAtOpenAndMadeOnTheFirstWrite) {
    const std::string nested = Root() + "/deeper/twinstack";
    Platform::Storage::SetDataDirectory(nested);
    SaveFile file("PlayerData");
    // Opening a handle touches nothing on disk; even the parent directory is still absent.
    EXPECT_FALSE(Exists(Root() + "/deeper"));
    file.Save("WinCount", 4);

    // The handle keeps its directory when the setting changes later.
    Platform::Storage::SetDataDirectory(Root());
    ASSERT_TRUE(file.Sync());
    EXPECT_TRUE(Exists(nested + "/PlayerData.json"));
    // The static check resolves the name in the current directory, Root(), while the handle wrote
    // to nested.
    EXPECT_FALSE(SaveFile::FileExists("PlayerData"));
    EXPECT_FALSE(Exists(Root() + "/PlayerData.json"));
}

TEST_F(SaveFileTest, TheDefaultDirectoryFollowsTheXdgVariables) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv and unsetenv may invalidate the pointers from getenv. Afterwards the
    // pointers serve only to tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/player", 1);
    EXPECT_EQ(Platform::Storage::DefaultDataDirectory(), "/data/player/twinstack");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // The XDG rules accept only absolute paths, so a relative one is treated as unset and HOME
    // decides.
    EXPECT_EQ(Platform::Storage::DefaultDataDirectory(), "/home/player/.local/share/twinstack");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Platform::Storage::DefaultDataDirectory(), "/home/player/.local/share/twinstack");
    EXPECT_EQ(Platform::Storage::DataDirectory(), Root()) << "the override wins";
    Platform::Storage::SetDataDirectory("");
    EXPECT_EQ(Platform::Storage::DataDirectory(), "/home/player/.local/share/twinstack");

    // The environment belongs to the whole process, so later tests would see changes left behind.
    // A variable that was absent is unset again rather than left empty.
    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

TEST_F(SaveFileTest, ANameThatIsNotAPlainFileNameIsRejected) {
    for (const char* name : {"", ".", "..", "../PlayerData", "sub/PlayerData"}) {
        EXPECT_THROW(SaveFile{name}, std::invalid_argument) << name;
        // The static function must check the name itself, since it is called without a constructed
        // SaveFile.
        EXPECT_THROW(SaveFile::FileExists(name), std::invalid_argument) << name;
    }
    EXPECT_FALSE(Exists(Root() + "/../PlayerData.json"));
}

TEST_F(SaveFileTest, TextThatIsNotUtf8IsWrittenWithoutFailingTheFile) {
    SaveFile file("PlayerData");
    // The byte 0xff never occurs in UTF-8, and nlohmann::json throws on it by default when
    // writing. That would take WinCount down with it.
    file.Save("Broken", std::string("ab\xff"));
    file.Save("WinCount", 2);
    ASSERT_TRUE(file.Sync());
    const SaveFile reopened("PlayerData");
    EXPECT_EQ(reopened.Load("WinCount", 0), 2);
    // Only the valid prefix is checked, which leaves open what takes the place of the bad byte.
    EXPECT_EQ(reopened.Load("Broken", "").substr(0, 2), "ab");
}

}  // namespace
}  // namespace StorageTests
