// SPDX-License-Identifier: MIT
// The real program started with values it cannot use: each is one clear line and an exit
// status that says so, never a run that pretends to have worked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TwinstackVersion.hpp"
#include "support/GameRun.hpp"
#include "support/Program.hpp"

namespace {

namespace fs = std::filesystem;
using TestSupport::GameBinary;
using TestSupport::RunProgram;

// Runs the built game as a child process and judges it from outside, by its exit status, its error
// output and its standard output. Each test works in a scratch folder of its own, which Write
// fills with the files that the arguments name. Status 1 stands for a value that fails when it is
// put to use, 2 for a command line that is refused.
class StartupValues : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing binary gives
        // this one message and not a failure for each case.
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        _scratch = fs::temp_directory_path() /
                   ("twinstack-values-" + std::to_string(::getpid()) + "-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process ids come round again, so a folder left by an earlier run can bear the same name.
        fs::remove_all(_scratch);
        fs::create_directories(_scratch);
    }
    void TearDown() override {
        // With an error code the removal does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(_scratch, ignored);
    }
    fs::path Scratch(const std::string& name) const { return _scratch / name; }
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before a child process is given its path.
        std::ofstream(Scratch(name)) << text;
        return Scratch(name).string();
    }

    fs::path _scratch;
};

// Counts line ends, not pieces of text: "a\nb" gives 1, and a message without its final line end
// gives 0.
size_t Lines(const std::string& text) {
    size_t count = 0;
    for (const char c : text) {
        count += c == '\n' ? 1 : 0;
    }
    return count;
}

TEST_F(StartupValues, ContentAndDataFoldersThatCannotServeAreOneLineAndExitOne) {
    const std::string file = Write("a-file", "not a folder");
    const std::string data = Scratch("data").string();
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // The content cases come with a usable data folder, so only the content can be at fault. /etc
    // exists but holds no game, so existence alone must not be enough. /proc/self is a folder in
    // which even root cannot create files, so that case does not depend on who runs the tests.
    const std::vector<Case> cases{
        {{"--content", "/nonexistent", "--data-dir", data}, "no game content in /nonexistent"},
        {{"--content", "/etc", "--data-dir", data}, "no game content in /etc"},
        {{"--data-dir", file}, "is not a folder"},
        {{"--data-dir", "/dev/null"}, "the data folder /dev/null is not a folder"},
        {{"--data-dir", "/proc/self"}, "the data folder /proc/self cannot be written in"},
        {{"--data-dir", file + "/under"}, "cannot be made"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--level", "0:0", "--autoplay"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunProgram(GameBinary(), args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(file + "/under"));
}

TEST_F(StartupValues, ScriptsAndScreenshotsThatCannotBeDoneFail) {
    const std::string data = Scratch("data").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;
    };
    // 1e30 is a readable number and is refused for its range. /dev/full can be opened but fails
    // each write for lack of space, so those cases reach the writing itself. The last case gives
    // --data-dir a second time, after the usable one, and the empty name must still be refused.
    const std::vector<Case> cases{
        {{"--script", Write("forever.txt", "wait 1e30\n")},
         1,
         "script: line 1: wait needs a number of seconds from 0 to 3600, not \"1e30\""},
        {{"--script", _scratch.string()}, 1, "is not a regular file (a directory)"},
        {{"--script", Write("full.txt", "wait-scene Splash\nscreenshot /dev/full\n")},
         1,
         "script: line 2: the screenshot /dev/full could not be written"},
        {{"--frames", "2", "--screenshot", "/dev/full"},
         1,
         "cannot write the screenshot \"/dev/full\": No space left on device"},
        {{"--data-dir", ""}, 2, "--data-dir needs a folder, not an empty name"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunProgram(GameBinary(), args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // Standard output may hold other text here; only the line that reports success must be
        // missing.
        EXPECT_EQ(run.out.find("script ok"), std::string::npos) << run.out;
    }
}

TEST_F(StartupValues, ABadOptionIsOneLineThatPointsToTheHelp) {
    // The seed is above 4294967295, the most that 32 bits can hold; --headless=1 gives a value to
    // an option that is used without one elsewhere.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--seed", "99999999999"}, {"--frob"}, {"--tileset=Marble"}, {"--headless=1"}}) {
        const auto run = RunProgram(GameBinary(), args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // of the prefix.
        EXPECT_EQ(run.err.rfind("twinstack: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("(try twinstack --help)\n"), std::string::npos) << run.err;
    }
    const auto version = RunProgram(GameBinary(), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("twinstack ") + Tessaro::Release::Version + "\n");
    const auto help = RunProgram(GameBinary(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: twinstack", 0), 0u);
}

// A game whose log and event log have links in their places, pointing out of the data folder,
// plays and keeps its logs in the folder: the files outside are left as they were.
TEST_F(StartupValues, LinksInTheLogsPlacesAreNotFollowedOutOfTheDataFolder) {
    const fs::path data = Scratch("data");
    fs::create_directories(data);
    const std::string victim = Write("victim", "root:x:0:0\n");
    fs::create_symlink(victim, data / "twinstack.log");
    fs::create_symlink(victim, data / "analytics.jsonl");
    // This link points at a file that does not exist. Opening it for writing would create that
    // file outside the data folder, which the check on "made" would show.
    fs::create_symlink(Scratch("made"), data / "twinstack.1.log");
    const auto run = RunProgram(GameBinary(), {"--headless", "--level", "0:0", "--autoplay",
                                               "--seed", "3", "--data-dir", data.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "root:x:0:0\n");
    EXPECT_FALSE(fs::exists(Scratch("made")));
    for (const char* name : {"twinstack.log", "analytics.jsonl"}) {
        // symlink_status looks at the entry itself. A plain status would follow a link left in
        // place to the victim, a regular file, and pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / name))) << name;
    }
    std::ifstream log(data / "twinstack.log");
    std::string first;
    std::getline(log, first);
    // An untouched victim could also mean that nothing was logged; the version in the first line
    // shows that the log was written in the folder.
    EXPECT_NE(first.find(std::string("[log] twinstack ") + Tessaro::Release::Version),
              std::string::npos)
        << first;
}

}  // namespace
