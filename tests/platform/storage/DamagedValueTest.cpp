// SPDX-License-Identifier: MIT
// A file that is sound but for some of its values: what can be kept is kept, what the game does
// not use is left out, and the last good copy is never overwritten by the damaged file.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/storage/StorageFixture.hpp"

using Platform::Log::Capture;
using Platform::Log::Severity;
using Platform::Storage::SaveFile;

namespace StorageTests {
namespace {

std::string Deep(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

bool Known(std::string_view key) {
    return key == "WinCount" || key == "Record" || key == "Other";
}

class DamagedValueTest : public StorageTest {
protected:
    // On disk: WinCount 2 and Record "two"; in the backup: WinCount 1 and Record "one".
    void WriteTwoGenerations() {
        SaveFile file("PlayerData");
        file.Save("WinCount", 1);
        file.Save("Record", std::string("one"));
        ASSERT_TRUE(file.Sync());
        file.Save("WinCount", 2);
        file.Save("Record", std::string("two"));
        ASSERT_TRUE(file.Sync());
    }
    std::string Main() const { return PathIn("PlayerData.json"); }
    std::string Backup() const { return PathIn("PlayerData.json.bak"); }
};

TEST_F(DamagedValueTest, AValueNestedTooDeepIsTakenFromTheLastGoodCopyAndNotWrittenAgain) {
    WriteTwoGenerations();
    const std::string backupBefore = Read(Backup());
    const std::string damaged =
        R"({"WinCount": 2, "Record": )" + Deep(100000) + R"(, "Other": )" + Deep(5000) + "}";
    Write(Main(), damaged);

    Capture log;
    SaveFile file("PlayerData", Known);
    EXPECT_EQ(log.Count(Severity::Error), 1u);
    EXPECT_TRUE(log.Contains("PlayerData.json: the value of \"Record\", \"Other\" nests deeper"));
    EXPECT_TRUE(log.Contains("\"Record\" restored from the last good copy"));
    EXPECT_TRUE(log.Contains("\"Other\" not in the last good copy"));
    EXPECT_EQ(file.Load("WinCount", 0), 2) << "the sound values stay";
    EXPECT_EQ(file.Load("Record", "none"), "one");
    EXPECT_FALSE(file.KeyExists("Other"));

    // The damaged file is kept as it was; the repair is written without it becoming the backup.
    const auto aside = FilesStartingWith("PlayerData.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(PathIn(aside.front())), damaged);
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(Read(Backup()), backupBefore);
    EXPECT_LT(Read(Main()).size(), 100u);
    EXPECT_EQ(ReadJson(Main()), nlohmann::json::parse(R"({"WinCount": 2, "Record": "one"})"));

    // From then on the file is sound, and writes keep their backups again.
    Capture next;
    SaveFile again("PlayerData", Known);
    EXPECT_EQ(next.Count(Severity::Error) + next.Count(Severity::Warning), 0u);
    again.Save("WinCount", 3);
    ASSERT_TRUE(again.Sync());
    EXPECT_EQ(ReadJson(Backup())["WinCount"], 2);
}

TEST_F(DamagedValueTest, KeysTheFileDoesNotKeepAreLeftOut) {
    Write(Main(), R"({"WinCount": 4, "Junk": {"a": [1, 2]}, "Other": 1, "x\ny": 2})");
    Capture log;
    SaveFile file("PlayerData", Known);
    EXPECT_EQ(log.Count(Severity::Warning), 1u);
    EXPECT_TRUE(log.Contains("left out 2 keys the game does not use: \"Junk\", \"x\\ny\""));
    EXPECT_EQ(file.Keys(), (std::vector<std::string>{"Other", "WinCount"}));
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(ReadJson(Main()), nlohmann::json::parse(R"({"WinCount": 4, "Other": 1})"));

    // Without a filter a file keeps every key.
    Write(Main(), R"({"Junk": 1})");
    EXPECT_TRUE(SaveFile("PlayerData").KeyExists("Junk"));
}

TEST_F(DamagedValueTest, ReportedDamageKeepsTheFileAndSparesTheBackup) {
    WriteTwoGenerations();
    const std::string damagedOnDisk = Read(Main());
    const std::string backupBefore = Read(Backup());
    SaveFile file("PlayerData", Known);
    // What the owner falls back on: the backup as it was when the file was opened.
    EXPECT_EQ(file.TryLoadBackup<std::string>("Record"), "one");
    EXPECT_EQ(file.TryLoadBackup<int32_t>("Record"), std::nullopt);
    EXPECT_EQ(file.TryLoadBackup<int32_t>("Missing"), std::nullopt);

    Capture log;
    file.ReportDamage("record \"Record\" is no record");
    file.ReportDamage("\"WinCount\" is no count");
    EXPECT_EQ(log.Count(Severity::Error), 2u);
    EXPECT_TRUE(
        log.Contains("PlayerData.json: record \"Record\" is no record; the damaged file "
                     "is kept as PlayerData.json.corrupt-"));
    const auto aside = FilesStartingWith("PlayerData.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << "one copy per opening";
    EXPECT_EQ(Read(PathIn(aside.front())), damagedOnDisk);

    file.Save("Record", std::string("mended"));
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(Read(Backup()), backupBefore) << "the damaged file did not become the backup";
    EXPECT_EQ(file.TryLoadBackup<std::string>("Record"), "one");
    file.Save("WinCount", 5);
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(ReadJson(Backup())["Record"], "mended") << "the mended file is a good backup";
}

}  // namespace
}  // namespace StorageTests
