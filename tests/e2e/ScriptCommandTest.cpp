// SPDX-License-Identifier: MIT
// twinstack --script FILE, run as a person would run it from a shell: the exit status and what
// it prints, and the local event log it leaves (or, with --no-analytics, does not).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the built twinstack program through a shell and judges it from outside, by exit status,
// captured text, the event log and the screenshots it writes. The fixture gives a test its own
// temporary directory; RunScript writes the session there and hands the command line to RunGame,
// and LoggedEvents and PngSize read back what the run left on disk. Runs within one test share the
// data directory, so a test that needs a fresh start must clear it itself.
fs::path GameBinary() {
    std::error_code error;
    // The program is located from this test executable, not the working directory:
    // /build/tests/e2e leads to /build/src/app/twinstack. An unreadable link gives an empty path,
    // which SetUp reports as not built.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path().parent_path() / "src" / "app" / "twinstack";
}

struct GameRun {
    // Stays -1 if the pipe cannot be opened, and is also -1 when the command did not exit
    // normally, so neither case can pass for the 0 or 1 the tests expect.
    int status = -1;
    std::string out;  // standard output and error together
};

// The shell splits this command at spaces, so paths put into the arguments must contain none.
GameRun RunGame(const std::string& arguments) {
    GameRun run;
    const std::string command = GameBinary().string() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    // A line longer than 511 characters arrives in several pieces, which the appending joins
    // again. Reading to the end before pclose also keeps the program from blocking on a full pipe.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        run.out += buffer.data();
    }
    // pclose waits for the command to end and returns a wait status, not an exit code, hence the
    // macros on the next line.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ScriptCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so a missing binary gives one clear message.
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        _dir = fs::temp_directory_path() /
               ("twinstack-script-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A directory left by an earlier process with the same id would otherwise bring in old
        // preferences or an old log.
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw when removal fails, so cleanup cannot
        // fail a test.
        fs::remove_all(_dir, ignored);
    }

    GameRun RunScript(const std::string& script, const std::string& options = "") {
        const fs::path file = _dir / "session.txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game reads it.
        std::ofstream(file) << script;
        return RunGame("--headless --script " + file.string() + " --data-dir " +
                       (_dir / "data").string() + " " + options);
    }

    // Gives the event names in log order, each followed by its Level if it has one, as in
    // "Game_Start -1_0". A missing log gives an empty list, and a line that is not JSON throws,
    // which fails the test.
    std::vector<std::string> LoggedEvents() const {
        std::vector<std::string> names;
        std::ifstream log(_dir / "data" / "analytics.jsonl");
        for (std::string line; std::getline(log, line);) {
            const auto entry = nlohmann::json::parse(line);
            if (entry.contains("event")) {
                // Appended piece by piece: GCC 12's optimiser wrongly warns (-Wrestrict) about
                // " " + string.
                std::string name = entry["event"].get<std::string>();
                // The entry is const, so this lookup cannot add a missing key: an entry with an
                // event must also have parameters.
                if (entry["parameters"].contains("Level")) {
                    name += ' ';
                    name += entry["parameters"]["Level"].get<std::string>();
                }
                names.push_back(std::move(name));
            }
        }
        return names;
    }

    fs::path _dir;
};

// SHOT is a placeholder that each test replaces with a path in its own directory. The uneven
// spaces in the print line are deliberate: the output is expected with single ones.
const char* DeclineTheTutorial = R"(# From the splash to the first level.
expect-scene Splash
# A first start asks for advertising consent.
press HandleAgreeClicked
wait-scene Menu
press HandleClassicButtonClicked
wait-screen UITutorialPromptScreen
screenshot SHOT
press HandleNoButtonClicked
wait-scene Game
wait-playing
print   level   being played
)";

TEST_F(ScriptCommand, ASessionThatHoldsPrintsScriptOkAndLeavesItsEventLog) {
    std::string script = DeclineTheTutorial;
    // The search is case-sensitive, so it passes over the command word screenshot. Nothing here
    // creates the shots directory, so the check for the picture also requires the game to make it.
    script.replace(script.find("SHOT"), 4, (_dir / "shots" / "prompt.png").string());
    const GameRun run = RunScript(script);
    EXPECT_EQ(run.status, 0) << run.out;
    // find returns npos, the largest size_t, for missing text, so the less-than check below fails
    // if the printed line is absent as well as if it comes too late.
    EXPECT_NE(run.out.find("script ok\n"), std::string::npos) << run.out;
    // What print says comes on a line of its own, before the end.
    EXPECT_LT(run.out.find("\nlevel being played\n"), run.out.find("script ok\n")) << run.out;
    EXPECT_TRUE(fs::exists(_dir / "shots" / "prompt.png"));
    // The classic collection's first level, in the events of the Part that owns them.
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"Tutorial_Skipped", "Game_Start -1_0"}));
}

TEST_F(ScriptCommand, NoAnalyticsKeepsNoEventLog) {
    std::string script = DeclineTheTutorial;
    script.replace(script.find("SHOT"), 4, (_dir / "prompt.png").string());
    const GameRun run = RunScript(script, "--no-analytics");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(fs::exists(_dir / "data" / "analytics.jsonl"));
    EXPECT_EQ(run.out.find("analytics:"), std::string::npos) << run.out;
}

TEST_F(ScriptCommand, ABadLineOrAFailedExpectationEndsTheRunWithItsLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Script lines count from 1, and each message names the line that fails. The last one stops at
    // "found" because only the start of the message is compared.
    const Case cases[] = {
        {"wait 0.1\nfly away\n", "script: line 2: unknown command \"fly\""},
        {"wait-scene Menu\nexpect-screen UIExitScreen\n",
         "script: line 2: expected the screen UIExitScreen on top, found UIMenuScreen"},
        {"wait-scene Game 0.5\n", "script: line 1: expected the scene Game within 0.5 s, found"},
    };
    for (const Case& c : cases) {
        // No consent dialog between the splash and the menu here.
        const GameRun run = RunScript(c.script, "--consent not-required");
        EXPECT_EQ(run.status, 1) << c.script;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("script ok"), std::string::npos) << run.out;
    }
    // Calls RunGame directly, since RunScript would create the script file.
    const GameRun missing = RunGame("--headless --script " + (_dir / "none.txt").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("none.txt cannot be read"), std::string::npos) << missing.out;
}

// The width and height a PNG file's header gives, or 0 x 0.
std::pair<int, int> PngSize(const fs::path& file) {
    // A PNG starts with an 8-byte signature and the 8-byte length and type of its header chunk, so
    // width is at byte 16 and height at 20. A missing or shorter file gives 0 x 0.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return {0, 0};
    }
    // Joins four bytes, highest first: 00 00 05 78 gives 5 * 256 + 120 = 1400. The bytes must be
    // unsigned, or one of 0x80 and above would spread its sign over the higher ones.
    const auto word = [&header](int at) {
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) |
                                (header[at + 2] << 8) | header[at + 3]);
    };
    return {word(16), word(20)};
}

TEST_F(ScriptCommand, TheWindowOpensAtTheSizeAskedForAndResizes) {
    const fs::path first = _dir / "first.png";
    const fs::path second = _dir / "second.png";
    const GameRun run = RunScript("wait-scene Menu\nscreenshot " + first.string() +
                                      "\nresize 400 300\nscreenshot " + second.string() + "\n",
                                  "--consent not-required --device phone --window 1400x400");
    // Fatal, because the sizes mean nothing after a failed run. The same holds for the second run,
    // which reuses first.png and could otherwise be judged by the old picture.
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(PngSize(first), (std::pair{1400, 400})) << "the phone's profile keeps its own size";
    EXPECT_EQ(PngSize(second), (std::pair{400, 300}));
    // Turned to the orientation asked for.
    const GameRun turned = RunScript("wait-scene Menu\nscreenshot " + first.string() + "\n",
                                     "--consent not-required --window 800x450 "
                                     "--orientation portrait");
    ASSERT_EQ(turned.status, 0) << turned.out;
    EXPECT_EQ(PngSize(first), (std::pair{450, 800}));
}

TEST_F(ScriptCommand, ExpectOnscreenFindsAControlWholeAndUncoveredOrSaysWhatIsWrong) {
    const std::string menu = "wait-scene Menu\nwait-screen UIMenuScreen\nwait 1.5\n";
    struct Case {
        std::string script;
        const char* message;  // nullptr: the session holds
    };
    // Each failing case reaches a different reason: transparent, covered by the exit screen, not
    // shown, bound to no control, or outside the window.
    const Case cases[] = {
        {menu + "expect-onscreen HandleSettingsClicked\nexpect-onscreen HandleQuit\n", nullptr},
        {"wait-scene Menu\nwait-screen UIMenuScreen\nexpect-onscreen HandleQuit\n",
         "script: line 3: expected HandleQuit 0 whole on screen, but it is transparent"},
        {menu +
             "press HandleQuit\nwait-screen UIExitScreen\nexpect-onscreen HandleExitButtonClicked\n"
             "expect-onscreen HandleSettingsClicked\n",
         "script: line 7: expected HandleSettingsClicked 0 whole on screen, but a tap at"},
        {menu + "expect-onscreen HandleExitButtonClicked\n",
         "script: line 4: expected HandleExitButtonClicked 0 whole on screen, but it is not shown"},
        {menu + "expect-onscreen HandleNoSuchThing\n",
         "script: line 4: expected HandleNoSuchThing 0 on screen, but no control is bound to "
         "HandleNoSuchThing"},
        // The level page after the first lies beside the window, not in it.
        {menu + "press HandleClassicButtonClicked\nwait-screen UILevelsScreen\n"
                "expect-onscreen HandleItemClicked_1\nexpect-onscreen HandleItemClicked_8\n",
         "script: line 7: expected HandleItemClicked_8 0 whole on screen, but its rectangle"},
    };
    for (const Case& c : cases) {
        // The tutorial is offered on a first start only: this is not one.
        fs::remove_all(_dir / "data");
        fs::create_directories(_dir / "data");
        std::ofstream(_dir / "data" / "Preferences.json") << R"({"FirstLoad": false})";
        const GameRun run = RunScript(c.script, "--consent not-required --window 800x450");
        if (c.message == nullptr) {
            EXPECT_EQ(run.status, 0) << c.script << run.out;
        } else {
            EXPECT_EQ(run.status, 1) << c.script;
            EXPECT_NE(run.out.find(c.message), std::string::npos) << c.script << run.out;
        }
    }
}

}  // namespace
