// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/storage/StorageFixture.hpp"

using Platform::Log::Capture;
using Platform::Log::Severity;
using Platform::Storage::SaveFile;

namespace StorageTests {
namespace {

// Damages a whole save file on disk, opens it through SaveFile and checks what is recovered, what
// is logged and where the bad bytes go. The parameterized tests run once per row of kBadContents:
// they write the row's bytes over the file and expect its problem text in a single error. They
// differ in the backup: a good one is restored, with none the file starts empty, and a bad one is
// set aside as well. The plain tests at the end cover a missing file and repeated damage.
struct BadContent {
    const char* name;
    std::string bytes;
    const char* problem;  // what the error line says
};

// GoogleTest finds this by argument-dependent lookup. Printing just the name keeps contents of up
// to 16 MiB out of the test output.
void PrintTo(const BadContent& content, std::ostream* out) {
    *out << content.name;
}

// Garbage is built with an explicit length because its first byte is zero, where a plain C string
// would end. The last two rows are well-formed JSON, so a limit has to refuse them: 16 << 20
// spaces are 16 MiB by themselves and the object around them tips the size over, and 100000
// brackets go far beyond 64 levels. The names become test names, so they must be unique and made
// of letters and digits.
const BadContent kBadContents[] = {
    {"Garbage", std::string("\x00\xff\x13garbage\x7f", 12), "not valid JSON"},
    {"Truncated", "{\"WinCount\": 9, \"1_Chapter\": {\"Levels\": [{\"Sta", "truncated"},
    {"Array", "[1, 2, 3]", "array"},
    {"Number", "42", "number"},
    {"Empty", "", "empty"},
    {"LargerThanAnySaveFile", "{\"WinCount\": 1" + std::string(16 << 20, ' ') + "}",
     "is larger than 16 MiB"},
    {"NestedTooDeepAtTheTop", std::string(100000, '[') + std::string(100000, ']'),
     "nests deeper than 64 levels"},
};

class CorruptFileTest : public StorageTest, public ::testing::WithParamInterface<BadContent> {
protected:
    // A file written twice: WinCount 2 on disk, WinCount 1 in the backup.
    void WriteTwoGenerations() {
        SaveFile file("PlayerData");
        file.Save("WinCount", 1);
        ASSERT_TRUE(file.Sync());
        file.Save("WinCount", 2);
        ASSERT_TRUE(file.Sync());
    }

    // Opens the file, expecting exactly one error line that names the file and the problem.
    std::optional<SaveFile> OpenExpectingOneError(const std::string& problem) {
        // Created before the file is opened, so the count covers what the opening logs.
        Capture capture;
        // An optional lets the constructor run inside EXPECT_NO_THROW and still hand the object to
        // the caller. It stays empty if the constructor throws, which is why callers assert on it
        // first.
        std::optional<SaveFile> file;
        EXPECT_NO_THROW(file.emplace("PlayerData"));
        EXPECT_EQ(capture.Count(Severity::Error), 1u);
        EXPECT_TRUE(capture.Contains("PlayerData.json")) << Describe(capture);
        EXPECT_TRUE(capture.Contains(problem)) << Describe(capture);
        return file;
    }

    static std::string Describe(const Capture& capture) {
        std::string text;
        for (const auto& line : capture.Lines()) {
            text += line.message + "\n";
        }
        return text;
    }
};

TEST_P(CorruptFileTest, IsSetAsideAndTheLastGoodCopyIsUsed) {
    WriteTwoGenerations();
    const std::string path = PathIn("PlayerData.json");
    // Written past SaveFile, so no backup step takes place and the .bak file still holds WinCount
    // 1.
    Write(path, GetParam().bytes);

    std::optional<SaveFile> file = OpenExpectingOneError(GetParam().problem);
    ASSERT_TRUE(file);
    // 1 can come from the backup alone: the lost file held 2 and the fallback is 0.
    EXPECT_EQ(file->Load("WinCount", 0), 1);

    // Searched by prefix, as the part of the name after "corrupt-" is not fixed.
    const auto aside = FilesStartingWith("PlayerData.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(PathIn(aside.front())), GetParam().bytes) << "kept byte for byte";
    // The good copy is back in place, so the next start reads it without complaint.
    EXPECT_EQ(ReadJson(path)["WinCount"], 1);
    Capture capture;
    EXPECT_EQ(SaveFile("PlayerData").Load("WinCount", 0), 1);
    EXPECT_EQ(capture.Count(Severity::Error), 0u);
}

TEST_P(CorruptFileTest, WithoutABackupStartsEmpty) {
    const std::string path = PathIn("PlayerData.json");
    Write(path, GetParam().bytes);

    std::optional<SaveFile> file = OpenExpectingOneError(GetParam().problem);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Keys().empty());
    EXPECT_EQ(FilesStartingWith("PlayerData.json.corrupt-").size(), 1u);
    // The damaged file was moved away, not copied, and nothing replaces it until the first Sync.
    EXPECT_FALSE(file->FileExists());

    file->Save("WinCount", 1);
    EXPECT_TRUE(file->Sync());
    EXPECT_EQ(SaveFile("PlayerData").Load("WinCount", 0), 1);
}

TEST_P(CorruptFileTest, WithABadBackupTooBothAreSetAside) {
    WriteTwoGenerations();
    const std::string path = PathIn("PlayerData.json");
    Write(path, GetParam().bytes);
    // Cut off after the colon, so the backup does not parse either. The single error expected
    // below has to cover both files.
    Write(path + ".bak", "{\"WinCount\":");

    std::optional<SaveFile> file = OpenExpectingOneError(GetParam().problem);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Keys().empty());
    EXPECT_EQ(FilesStartingWith("PlayerData.json.corrupt-").size(), 1u);
    EXPECT_EQ(FilesStartingWith("PlayerData.json.bak.corrupt-").size(), 1u);
    EXPECT_FALSE(Exists(path + ".bak"));
}

INSTANTIATE_TEST_SUITE_P(Contents, CorruptFileTest, ::testing::ValuesIn(kBadContents),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

using MissingFileTest = StorageTest;

TEST_F(MissingFileTest, AMissingFileWithABackupIsRestoredFromIt) {
    {
        SaveFile file("PlayerData");
        file.Save("WinCount", 1);
        ASSERT_TRUE(file.Sync());
        file.Save("WinCount", 2);
        ASSERT_TRUE(file.Sync());
    }
    const std::string path = PathIn("PlayerData.json");
    // Removes the main file and leaves the .bak from the second Sync in place.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    EXPECT_TRUE(SaveFile::FileExists("PlayerData")) << "the backup still has the data";

    Capture capture;
    const SaveFile file("PlayerData");
    // A missing file counts as an error here because a backup shows that there once was one. With
    // neither file present, as in the next test, nothing is logged.
    EXPECT_EQ(capture.Count(Severity::Error), 1u);
    EXPECT_TRUE(capture.Contains("missing"));
    EXPECT_EQ(file.Load("WinCount", 0), 1);
    // The opening itself puts the file back on disk; no Sync is called.
    EXPECT_EQ(ReadJson(path)["WinCount"], 1);
}

TEST_F(MissingFileTest, ANewFileIsNoError) {
    Capture capture;
    const SaveFile file("PlayerData");
    EXPECT_TRUE(file.Keys().empty());
    EXPECT_EQ(capture.Lines().size(), 0u);
    EXPECT_FALSE(Exists(Root() + "/PlayerData.json"));
}

TEST_F(MissingFileTest, RepeatedDamageKeepsEverySetAsideCopy) {
    const std::string path = PathIn("PlayerData.json");
    Write(path, "first damage");
    { const SaveFile file("PlayerData"); }
    // The first opening moved its file aside, so this writes a new one. The second copy needs a
    // name of its own, or it would replace the first.
    Write(path, "second damage");
    { const SaveFile file("PlayerData"); }
    const auto aside = FilesStartingWith("PlayerData.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Different contents show that both damages were kept, whichever copy is listed first.
    EXPECT_NE(Read(PathIn(aside[0])), Read(PathIn(aside[1])));
}

}  // namespace
}  // namespace StorageTests
