// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/storage/StorageFixture.hpp"

using Platform::Log::Capture;
using Platform::Log::Severity;
using Platform::Storage::Preferences;

namespace StorageTests {
namespace {

// The explicit numbers are what gets stored: Landscape is expected as 2 in the JSON file below.
enum class RotationMode : int32_t { Auto = 0, Portrait = 1, Landscape = 2 };

using PreferencesTest = StorageTest;

TEST_F(PreferencesTest, AFreshStoreReadsDefaultsAndWritesNothing) {
    EXPECT_EQ(Preferences::GetInt("ClassicSelectedPage"), 0);
    EXPECT_EQ(Preferences::GetInt("ClassicSelectedPage", 4), 4);
    EXPECT_EQ(Preferences::GetFloat("ChaptersPosition", 1.0f), 1.0f);
    EXPECT_EQ(Preferences::GetString("CurrentVersion", "1.0"), "1.0");
    EXPECT_TRUE(Preferences::GetBool("FirstLoad", true));
    EXPECT_EQ(Preferences::Get("RotationMode", RotationMode::Auto), RotationMode::Auto);
    // Reading with a default must not insert the key, and no read may create the file.
    EXPECT_FALSE(Preferences::HasKey("FirstLoad"));
    EXPECT_FALSE(Exists(PathIn("Preferences.json")));
}

TEST_F(PreferencesTest, EveryWriteIsOnDiskAtOnce) {
    EXPECT_TRUE(Preferences::SetInt("ClassicSelectedPage", 3));
    // The file is parsed directly, with no sync call in between, so the setter itself must have
    // written it.
    EXPECT_EQ(ReadJson(PathIn("Preferences.json"))["ClassicSelectedPage"], 3);
    EXPECT_TRUE(Preferences::SetFloat("ChaptersPosition", 0.25f));
    EXPECT_TRUE(Preferences::SetString("CurrentVersion", "1.2"));
    EXPECT_TRUE(Preferences::SetBool("SoundOn", false));
    EXPECT_TRUE(Preferences::Set("RotationMode", RotationMode::Landscape));
    const nlohmann::json stored = ReadJson(PathIn("Preferences.json"));
    // 0.25 is exact in binary, so the stored number compares equal to a double without a
    // tolerance.
    EXPECT_EQ(stored["ChaptersPosition"], 0.25);
    EXPECT_EQ(stored["CurrentVersion"], "1.2");
    EXPECT_EQ(stored["SoundOn"], false);
    EXPECT_EQ(stored["RotationMode"], 2);

    // Without this, the getters below could answer from memory and prove nothing about the file.
    Preferences::Reset();  // as at the next start
    EXPECT_EQ(Preferences::GetInt("ClassicSelectedPage"), 3);
    EXPECT_EQ(Preferences::GetFloat("ChaptersPosition"), 0.25f);
    EXPECT_EQ(Preferences::GetString("CurrentVersion"), "1.2");
    // The default is the opposite of the stored value, so a lost key would read as true and fail.
    EXPECT_FALSE(Preferences::GetBool("SoundOn", true));
    EXPECT_EQ(Preferences::Get("RotationMode", RotationMode::Auto), RotationMode::Landscape);

    EXPECT_TRUE(Preferences::DeleteKey("SoundOn"));
    // Resetting after each removal shows that the deletion reached the disk and was not just made
    // in memory.
    Preferences::Reset();
    EXPECT_FALSE(Preferences::HasKey("SoundOn"));
    EXPECT_TRUE(Preferences::HasKey("CurrentVersion"));
    EXPECT_TRUE(Preferences::DeleteAll());
    Preferences::Reset();
    EXPECT_FALSE(Preferences::HasKey("CurrentVersion"));
    EXPECT_EQ(Preferences::GetInt("ClassicSelectedPage", 9), 9);
}

TEST_F(PreferencesTest, AKeyOfAnotherTypeReadsTheDefault) {
    // Stored before the capture starts, so the counts below cover the reads alone.
    Preferences::SetString("AdsStatus", "granted");
    Capture capture;
    EXPECT_EQ(Preferences::GetInt("AdsStatus", -1), -1);
    EXPECT_EQ(Preferences::GetFloat("AdsStatus", 2.0f), 2.0f);
    // One warning for each of the two mismatched reads. Neither read alters the stored text, as
    // the last check shows.
    EXPECT_EQ(capture.Count(Severity::Warning), 2u);
    EXPECT_EQ(capture.Count(Severity::Error), 0u);
    EXPECT_EQ(Preferences::GetString("AdsStatus"), "granted");
}

TEST_F(PreferencesTest, FollowsTheDataDirectory) {
    Preferences::SetInt("ClassicSelectedPage", 5);
    const std::string other = PathIn("other");
    Platform::Storage::SetDataDirectory(other);
    // The switch takes effect without a Reset: values loaded from the previous directory must no
    // longer be visible.
    EXPECT_FALSE(Preferences::HasKey("ClassicSelectedPage"));
    Preferences::SetInt("ClassicSelectedPage", 6);
    EXPECT_EQ(ReadJson(other + "/Preferences.json")["ClassicSelectedPage"], 6);

    Platform::Storage::SetDataDirectory(Root());
    // 5 and not 6, since a write in one directory leaves the other's file alone.
    EXPECT_EQ(Preferences::GetInt("ClassicSelectedPage"), 5);
}

TEST_F(PreferencesTest, AFailedWriteIsReportedAndTheValueKept) {
    const std::string blocker = PathIn("blocker");
    // A regular file in place of a parent directory makes the write fail.
    Write(blocker, "not a directory");
    Platform::Storage::SetDataDirectory(blocker + "/data");
    Capture capture;
    // The result tells whether the write succeeded, not which value was set.
    EXPECT_FALSE(Preferences::SetBool("MusicOn", false));
    EXPECT_EQ(capture.Count(Severity::Error), 1u);
    // The default is true, so reading false shows that the value is still held in memory after the
    // failed write.
    EXPECT_FALSE(Preferences::GetBool("MusicOn", true));
}

}  // namespace
}  // namespace StorageTests
