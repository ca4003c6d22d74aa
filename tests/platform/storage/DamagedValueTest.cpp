// SPDX-License-Identifier: MIT
// A file that is sound but for some of its values: what can be kept is kept, what the game does
// not use is left out, and the last good copy is never overwritten by the damaged file.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/storage/StorageFixture.hpp"

using Platform::Log::Capture;
using Platform::Log::Severity;
using Platform::Storage::SaveFile;

namespace StorageTests {
namespace {

// Damages single values or key names inside a save file and checks that SaveFile mends just those,
// from the backup where it can. The tests write two generations, alter the text on disk, open the
// file with a filter of known keys and compare values, log, set-aside copy and backup. A normal
// Sync turns the file on disk into the backup; after damage that step must be skipped once, or the
// bad file would replace the last good copy. Deep builds the nested values: Deep(2) is "[[]]".
std::string Deep(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// The filter handed to SaveFile. "Other" is known but not saved by WriteTwoGenerations, which
// gives the tests a key that the backup cannot supply.
bool Known(std::string_view key) {
    return key == "WinCount" || key == "Record" || key == "Other";
}

class DamagedValueTest : public StorageTest {
protected:
    // On disk: WinCount 2 and Record "two"; in the backup: WinCount 1 and Record "one".
    void WriteTwoGenerations() {
        // Opened without a filter, so these writes do not depend on Known.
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
    // The object around the values is sound and just Record and Other are too deep, so WinCount
    // must survive with its newer value 2.
    const std::string damaged =
        R"({"WinCount": 2, "Record": )" + Deep(100000) + R"(, "Other": )" + Deep(5000) + "}";
    Write(Main(), damaged);

    Capture log;
    SaveFile file("PlayerData", Known);
    // Two bad values still make one error, which names both keys and tells what became of each.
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
    // An ordinary Sync would have made the damaged file the backup. It must still hold WinCount 1
    // and Record "one".
    EXPECT_EQ(Read(Backup()), backupBefore);
    // The damaged text had over 200000 brackets, so a size below 100 shows that none of them were
    // written back.
    EXPECT_LT(Read(Main()).size(), 100u);
    EXPECT_EQ(ReadJson(Main()), nlohmann::json::parse(R"({"WinCount": 2, "Record": "one"})"));

    // From then on the file is sound, and writes keep their backups again.
    Capture next;
    SaveFile again("PlayerData", Known);
    EXPECT_EQ(next.Count(Severity::Error) + next.Count(Severity::Warning), 0u);
    again.Save("WinCount", 3);
    ASSERT_TRUE(again.Sync());
    // 2 is the WinCount of the mended file, so the ordinary backup step is working again.
    EXPECT_EQ(ReadJson(Backup())["WinCount"], 2);
}

TEST_F(DamagedValueTest, KeysTheFileDoesNotKeepAreLeftOut) {
    // The raw string keeps \n as two characters, which JSON reads as a line break inside the key
    // name. The log has to show it escaped, so that a key cannot split the message over two lines.
    Write(Main(), R"({"WinCount": 4, "Junk": {"a": [1, 2]}, "Other": 1, "x\ny": 2})");
    Capture log;
    SaveFile file("PlayerData", Known);
    EXPECT_EQ(log.Count(Severity::Warning), 1u);
    EXPECT_TRUE(log.Contains("left out 2 keys the game does not use: \"Junk\", \"x\\ny\""));
    // The keys come back sorted, not in the order of the file, where WinCount stands first.
    EXPECT_EQ(file.Keys(), (std::vector<std::string>{"Other", "WinCount"}));
    ASSERT_TRUE(file.Sync());
    // The unused keys are gone from disk after a Sync, though no Save was called.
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
    // Record is a string, so asking for a number gives nullopt instead of a converted value or an
    // exception; a key the backup lacks gives the same.
    EXPECT_EQ(file.TryLoadBackup<int32_t>("Record"), std::nullopt);
    EXPECT_EQ(file.TryLoadBackup<int32_t>("Missing"), std::nullopt);

    Capture log;
    // The file is valid JSON, so SaveFile cannot see this damage itself. Its owner reports a value
    // that makes no sense to it, and each of the two reports logs an error, but just the first
    // sets a copy aside.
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
    // The first Sync after a report replaces the file without a backup step. That clears the
    // state, so the second Sync below backs up as usual and the backup goes from "one" to
    // "mended".
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(Read(Backup()), backupBefore) << "the damaged file did not become the backup";
    EXPECT_EQ(file.TryLoadBackup<std::string>("Record"), "one");
    file.Save("WinCount", 5);
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(ReadJson(Backup())["Record"], "mended") << "the mended file is a good backup";
}

// Covers exactly the keys that WriteRecords saves, so a key that is absent from the file but
// present in the backup can be noticed as lost.
bool Records(std::string_view key) {
    return key == "A_Record" || key == "B_Record" || key == "WinCount";
}

// One way to damage the file and the result expected. The damage works on text, not on a parsed
// document, because a key that appears twice or a number like 1e400 would not survive in a parsed
// one.
struct ValueDamage {
    const char* name;
    // From the text on disk to the damaged text.
    std::function<std::string(std::string)> damage;
    const char* document;  // what the file then holds
    const char* logged;    // in the one error line
};

void PrintTo(const ValueDamage& damage, std::ostream* out) {
    *out << damage.name;
}

// Replaces the first occurrence. The searched text must be there: otherwise find returns npos and
// replace throws std::out_of_range, so a change in the written format ends the test instead of
// passing with undamaged data.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// On disk A_Record "a2", B_Record "b", WinCount 2; in the last good copy A_Record "a1",
// B_Record "b", WinCount 1.
const ValueDamage kValueDamages[] = {
    {"KeyNameWithAChangedByte",
     [](std::string t) { return Replaced(t, "\"WinCount\"", "\"WinCounu\""); },
     R"({"A_Record": "a2", "B_Record": "b", "WinCount": 2})",
     "\"WinCounu\" is \"WinCount\" with one byte changed, read as \"WinCount\""},
    {"KeyNameChangedIntoAnotherKey",
     [](std::string t) { return Replaced(t, "\"A_Record\"", "\"B_Record\""); },
     R"({"A_Record": "a2", "B_Record": "b", "WinCount": 2})",
     "\"B_Record\" appears more than once"},
    {"KeyNameChangedIntoAnotherKeyBothChanged",
     [](std::string t) {
         // The file now has B_Record twice, with "a2" and "c". Neither equals the backup's "b", so
         // nothing tells which one belongs to B_Record, and both records come from the backup. In
         // the case before, "b" does match, so "a2" can be given back to the missing A_Record.
         return Replaced(Replaced(t, "\"A_Record\"", "\"B_Record\""), "\"b\"", "\"c\"");
     },
     R"({"A_Record": "a1", "B_Record": "b", "WinCount": 2})",
     "\"A_Record\", \"B_Record\" restored from the last good copy"},
    {"KeyLost", [](std::string t) { return Replaced(t, "\"A_Record\": \"a2\",", ""); },
     R"({"A_Record": "a1", "B_Record": "b", "WinCount": 2})",
     "it lacks \"A_Record\", which the last good copy holds; \"A_Record\" restored"},
    {"NoKnownKey", [](std::string) { return std::string(R"({"Junk": 1})"); },
     R"({"A_Record": "a1", "B_Record": "b", "WinCount": 1})",
     "it lacks \"A_Record\", \"B_Record\", \"WinCount\", which the last good copy holds"},
    {"NumberBeyondDouble", [](std::string t) { return Replaced(t, ": 2", ": 1e400"); },
     R"({"A_Record": "a2", "B_Record": "b", "WinCount": 1})",
     "the value of \"WinCount\" holds a number beyond the range of a double; \"WinCount\" "
     "restored from the last good copy PlayerData.json.bak"},
    {"NegativeNumberBeyondDoubleInsideAValue",
     [](std::string t) { return Replaced(t, "\"a2\"", "[\"a2\", -1e400, 1e-400]"); },
     R"({"A_Record": ["a2", null, 0.0], "B_Record": "b", "WinCount": 2})",
     "holds a number beyond the range of a double (read as null in \"A_Record\")"},
    {"NumberBeyondDoubleUnderAnUnusedKey",
     [](std::string t) { return Replaced(t, "{", "{\"x\": 1e400, \"y\": \"1e400\","); },
     R"({"A_Record": "a2", "B_Record": "b", "WinCount": 2})",
     "the value of \"x\" holds a number beyond the range of a double"},
    {"KeyTwiceWithNeitherValueKnown",
     [](std::string t) {
         // Neither 5 nor 7 equals the backup's 1 and no other key is missing, so both are dropped
         // and WinCount becomes 1.
         return Replaced(t, "\"WinCount\": 2", "\"WinCount\": 5, \"WinCount\": 7");
     },
     R"({"A_Record": "a2", "B_Record": "b", "WinCount": 1})",
     "\"WinCount\" appears more than once; \"WinCount\" restored"},
};

class LostValueTest : public DamagedValueTest, public ::testing::WithParamInterface<ValueDamage> {
protected:
    void WriteRecords() {
        SaveFile file("PlayerData", Records);
        file.Save("A_Record", std::string("a1"));
        // Not saved again below, so "b" stands in both the file and the backup. The cases with a
        // doubled key rely on that match.
        file.Save("B_Record", std::string("b"));
        file.Save("WinCount", 1);
        ASSERT_TRUE(file.Sync());
        file.Save("A_Record", std::string("a2"));
        file.Save("WinCount", 2);
        ASSERT_TRUE(file.Sync());
    }
};

TEST_P(LostValueTest, CostsOnlyThatValueAndNeverReachesTheBackup) {
    WriteRecords();
    // One line per key, as the save files are written.
    ASSERT_NE(Read(Main()).find("\"A_Record\": \"a2\",\n"), std::string::npos);
    const std::string backupBefore = Read(Backup());
    const std::string damaged = GetParam().damage(Read(Main()));
    Write(Main(), damaged);

    Capture log;
    // Held in an optional so that the same variable can be opened again at the end; emplace
    // destroys the old object before it reads the file anew.
    std::optional<SaveFile> file;
    file.emplace("PlayerData", Records);
    EXPECT_EQ(log.Count(Severity::Error), 1u);
    EXPECT_TRUE(log.Contains(GetParam().logged)) << GetParam().logged;
    nlohmann::json document = nlohmann::json::object();
    for (const std::string& key : file->Keys()) {
        // The null fallback makes a key that is listed but cannot be loaded show up as a
        // difference in the comparison.
        document[key] = file->Load<nlohmann::json>(key, nullptr);
    }
    // Compared as parsed JSON, so key order does not matter. A number too large at the top of a
    // value costs the whole value: WinCount 1e400 becomes the backup's 1. Inside a value it costs
    // just itself: ["a2", -1e400, 1e-400] is kept as ["a2", null, 0.0], where the tiny number
    // simply rounds to zero.
    EXPECT_EQ(document, nlohmann::json::parse(GetParam().document));
    const auto aside = FilesStartingWith("PlayerData.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(PathIn(aside.front())), damaged) << "the damaged file is kept as it was";

    // The damage never becomes the backup: the mended file is written in its place, and it is
    // the mended file that the next write keeps as the backup.
    const nlohmann::json mended = nlohmann::json::parse(GetParam().document);
    EXPECT_EQ(Read(Backup()), backupBefore);
    // No Sync has been called on this object yet: the opening itself wrote the mended file and
    // left the backup untouched.
    EXPECT_EQ(ReadJson(Main()), mended);
    file->Save("B_Record", std::string("b2"));
    ASSERT_TRUE(file->Sync());
    EXPECT_EQ(ReadJson(Backup()), mended);
    Capture next;
    file.emplace("PlayerData", Records);
    EXPECT_EQ(next.Count(Severity::Error), 0u) << "nothing is damaged any more";
    EXPECT_EQ(file->Load("B_Record", "none"), "b2");
}

INSTANTIATE_TEST_SUITE_P(Damages, LostValueTest, ::testing::ValuesIn(kValueDamages),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DamagedValueTest, AFileOfKnownKeysWithNoneOfThemIsKeptAside) {
    Write(Main(), R"({"Junk": 1, "More": [2]})");
    Capture log;
    const SaveFile file("PlayerData", Records);
    // No backup exists here, so nothing can be restored. One known key would have been enough for
    // the file to stay in use, with the others merely left out.
    EXPECT_TRUE(log.Contains("PlayerData.json: holds no key the game uses"));
    EXPECT_TRUE(file.Keys().empty());
    EXPECT_EQ(FilesStartingWith("PlayerData.json.corrupt-").size(), 1u);
}

// A key that is in the backup but not in the file counts as lost and is restored. Deleting a key
// therefore has to remove it from the backup too, or it would return at the next opening.
TEST_F(DamagedValueTest, ADeletedKeyIsNotTakenForALostOne) {
    struct Case {
        const char* name;
        std::function<void(SaveFile&)> remove;
    };
    const std::vector<Case> cases = {
        {"one key",
         [](SaveFile& f) {
             f.DeleteKey("A_Record");
         }},
        {"every key",
         [](SaveFile& f) {
             f.DeleteAll();
         }},
        {"after damage was reported",
         [](SaveFile& f) {
             // Reported damage makes the next Sync leave the backup as it is, and that backup
             // still holds A_Record. The deletion must reach it all the same.
             f.ReportDamage("a value that is no value");
             f.DeleteKey("A_Record");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture's own steps by hand, so that a case does not start with the files of
        // the one before.
        TearDown();
        SetUp();
        {
            SaveFile file("PlayerData", Records);
            file.Save("A_Record", std::string("a1"));
            file.Save("WinCount", 1);
            ASSERT_TRUE(file.Sync());
            file.Save("WinCount", 2);
            // Now both generations hold A_Record. An ordinary backup step after the removal would
            // carry it into the .bak file.
            ASSERT_TRUE(file.Sync());
            c.remove(file);
            ASSERT_TRUE(file.Sync());
        }
        Capture log;
        const SaveFile file("PlayerData", Records);
        // With every key deleted, the file holds no known key at all, and even that must not be
        // reported as damage.
        EXPECT_EQ(log.Count(Severity::Error), 0u);
        EXPECT_FALSE(file.KeyExists("A_Record"));
        EXPECT_FALSE(ReadJson(Backup()).contains("A_Record"));
    }
}

}  // namespace
}  // namespace StorageTests
