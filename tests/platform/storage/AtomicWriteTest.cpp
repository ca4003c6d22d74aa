// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

using AtomicWriteTest = StorageTest;

TEST_F(AtomicWriteTest, EachWriteKeepsThePreviousFileAsBackup) {
    SaveFile file("PlayerData");
    for (int wins = 1; wins <= 3; ++wins) {
        file.Save("WinCount", wins);
        ASSERT_TRUE(file.Sync());
    }
    EXPECT_EQ(ReadJson(file.Path())["WinCount"], 3);
    EXPECT_EQ(ReadJson(file.Path() + ".bak")["WinCount"], 2);
    EXPECT_FALSE(Exists(file.Path() + ".tmp"));
    EXPECT_FALSE(Exists(file.Path() + ".bak.tmp"));

    // A Sync with nothing changed writes nothing, so the backup stays one step behind.
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(ReadJson(file.Path() + ".bak")["WinCount"], 2);
}

TEST_F(AtomicWriteTest, ABadFileOnDiskNeverBecomesTheBackup) {
    SaveFile file("PlayerData");
    file.Save("WinCount", 1);
    ASSERT_TRUE(file.Sync());
    file.Save("WinCount", 2);
    ASSERT_TRUE(file.Sync());
    // Something damages the file while the game runs.
    Write(file.Path(), "{\"WinCount\": 2, \"Lev");
    file.Save("WinCount", 3);
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(ReadJson(file.Path())["WinCount"], 3);
    EXPECT_EQ(ReadJson(file.Path() + ".bak")["WinCount"], 1);
}

enum class Interruption { Exit, Kill };

void PrintTo(Interruption interruption, std::ostream* out) {
    *out << (interruption == Interruption::Exit ? "exit" : "kill");
}

void ExitNow() {
    ::_exit(0);
}
void KillSelf() {
    ::raise(SIGKILL);
}

class InterruptedWriteTest : public StorageTest,
                             public ::testing::WithParamInterface<Interruption> {};

// A child process writes new content and dies after the temporary file is on disk but before
// the rename; the file must still hold the old content, whole.
TEST_P(InterruptedWriteTest, LeavesTheOldContentIntact) {
    {
        SaveFile file("PlayerData");
        file.Save("WinCount", 5);
        file.Save("LevelIndex", 2);
        ASSERT_TRUE(file.Sync());
    }
    const std::string path = PathIn("PlayerData.json");
    const std::string before = Read(path);

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Platform::Storage::Testing::SetBeforeRenameHook(
            GetParam() == Interruption::Exit ? ExitNow : KillSelf);
        SaveFile file("PlayerData");
        file.Save("WinCount", 6);
        file.Save("ChapterIndex", 4);
        file.DeleteKey("LevelIndex");
        file.Sync();
        ::_exit(3);  // the hook should have ended the process already
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (GetParam() == Interruption::Exit) {
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
    }

    // The child got as far as a complete temporary file, and no further.
    ASSERT_TRUE(Exists(path + ".tmp"));
    EXPECT_EQ(ReadJson(path + ".tmp")["WinCount"], 6);
    EXPECT_EQ(Read(path), before);

    Capture capture;
    const SaveFile reopened("PlayerData");
    EXPECT_EQ(reopened.Load("WinCount", 0), 5);
    EXPECT_EQ(reopened.Load("LevelIndex", 0), 2);
    EXPECT_FALSE(reopened.KeyExists("ChapterIndex"));
    EXPECT_FALSE(Exists(path + ".tmp")) << "the unfinished write is discarded";
    EXPECT_EQ(capture.Count(Severity::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(ChildProcess, InterruptedWriteTest,
                         ::testing::Values(Interruption::Exit, Interruption::Kill),
                         [](const auto& testInfo) {
                             return testInfo.param == Interruption::Exit ? "Exits" : "IsKilled";
                         });

TEST_F(AtomicWriteTest, AnUnwritableDirectoryFailsTheSyncAndKeepsTheValues) {
    // A plain file where the directory should be: fails even for root.
    const std::string blocker = PathIn("blocker");
    Write(blocker, "not a directory");
    Platform::Storage::SetDataDirectory(blocker + "/data");
    Capture capture;
    SaveFile file("PlayerData");
    EXPECT_EQ(capture.Lines().size(), 0u) << "nothing to read is a new file";
    file.Save("WinCount", 7);

    EXPECT_FALSE(file.Sync());
    ASSERT_EQ(capture.Count(Severity::Error), 1u);
    const std::string message = capture.Lines().front().message;
    EXPECT_NE(message.find("PlayerData.json"), std::string::npos) << message;
    EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
    EXPECT_EQ(file.Load("WinCount", 0), 7);

    // Once the directory can be made, the next Sync writes what was kept.
    ASSERT_EQ(::unlink(blocker.c_str()), 0);
    EXPECT_TRUE(file.Sync());
    EXPECT_EQ(ReadJson(blocker + "/data/PlayerData.json")["WinCount"], 7);
}

TEST_F(AtomicWriteTest, AFullDiskFailsTheSyncAndLeavesTheFileAlone) {
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    SaveFile file("PlayerData");
    file.Save("WinCount", 1);
    ASSERT_TRUE(file.Sync());
    const std::string before = Read(file.Path());

    // The temporary file leads to a device that is always full.
    const std::string temporary = file.Path() + ".tmp";
    ASSERT_EQ(::symlink("/dev/full", temporary.c_str()), 0);
    file.Save("WinCount", 2);
    Capture capture;
    EXPECT_FALSE(file.Sync());
    ASSERT_EQ(capture.Count(Severity::Error), 1u);
    const std::string message = capture.Lines().front().message;
    EXPECT_NE(message.find("PlayerData.json"), std::string::npos) << message;
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    EXPECT_EQ(Read(file.Path()), before);
    EXPECT_FALSE(Exists(temporary));
    EXPECT_EQ(file.Load("WinCount", 0), 2);

    EXPECT_TRUE(file.Sync());
    EXPECT_EQ(ReadJson(file.Path())["WinCount"], 2);
}

}  // namespace
}  // namespace StorageTests
