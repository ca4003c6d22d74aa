// SPDX-License-Identifier: MIT
// Layouts that cannot be read or can never be won, given to the content check and to the game:
// both refuse them with the same words, and neither aborts.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/Fixtures.hpp"

namespace {

namespace fs = std::filesystem;

// <build>/tests/<test> -> <build>/<relative>.
fs::path Built(const fs::path& relative) {
    // The running test's own path is the anchor: for <build>/tests/x the first parent is
    // <build>/tests and the second <build>, to which the relative path is joined. If the link
    // can't be read the result is an empty path, which doesn't exist, so SetUp stops the test
    // there.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path().parent_path() / relative;
}

// The status stays -1 unless the command ended with an exit code of its own, so -1 never equals a
// code the tests expect.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arguments are one string that the shell splits, so a caller can append further options to
// it. Both output files are overwritten by the next call, which is why their text is read into the
// result before returning.
Outcome Execute(const fs::path& program, const std::string& arguments, const fs::path& scratch) {
    const fs::path out = scratch / "out.txt";
    const fs::path err = scratch / "err.txt";
    // A program that hangs is stopped after 120 seconds and timeout then exits with 124, so the
    // test fails on the status instead of blocking the suite.
    const std::string command = "timeout 120 " + program.string() + " " + arguments + " >" +
                                out.string() + " 2>" + err.string();
    Outcome run;
    const int status = std::system(command.c_str());
    // A crash can't pass for a refusal: a program ended by a signal shows up here as -1 or as a
    // code above 128, never as 1 or 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The newline is dropped from each line, and an empty text gives no lines at all, which the
    // caller checks before looping over them.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class UnplayableLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test tries to start a
        // program that isn't there.
        ASSERT_TRUE(fs::exists(Game())) << Game() << " is not built";
        ASSERT_TRUE(fs::exists(Tool())) << Tool() << " is not built";
        // Process id and test name together keep tests that run side by side out of each other's
        // files.
        _scratch = fs::temp_directory_path() /
                   ("twinstack-unplayable-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_scratch);
        fs::create_directories(_scratch / "data");
    }
    void TearDown() override {
        // With an error code the removal reports failure instead of throwing, so a leftover
        // directory doesn't fail the test.
        std::error_code ignored;
        fs::remove_all(_scratch, ignored);
    }
    static fs::path Game() { return Built("src/app/twinstack"); }
    static fs::path Tool() { return Built("tools/twinstack-tool"); }

    // A fixture layout with one piece of its text replaced.
    fs::path Write(const std::string& name, const std::string& fixture, const std::string& from,
                   const std::string& to) {
        // An empty `from` copies the fixture unchanged. Otherwise `from` must occur in the fixture
        // exactly as written there, and only its first occurrence is replaced.
        std::string text = TestSupport::ReadText(TestSupport::FixturePath("layouts/" + fixture));
        if (!from.empty()) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << fixture << ": " << from;
            text.replace(at, from.size(), to);
        }
        const fs::path path = _scratch / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a program is given its path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A tower of `layers` tiles, each on the one below.
    fs::path Tower(const std::string& name, int layers) {
        nlohmann::json layout = nlohmann::json::parse(
            TestSupport::ReadText(TestSupport::FixturePath("layouts/stacked_pair.json")));
        // A copy, not a reference: the array it comes from is emptied two lines further down, and
        // the copy is then the pattern for every layer.
        nlohmann::json layer = layout["_layers"][0];
        layer["_bakedTiles"] = nlohmann::json::array();
        layout["_layers"] = nlohmann::json::array();
        for (int l = 0; l < layers; ++l) {
            layout["_layers"].push_back(layer);
        }
        // The counts follow the number of layers, 20000 for a tower of 20000, so that they don't
        // contradict the tiles the layers hold.
        layout["_actualTiles"] = layers;
        layout["_totalTiles"] = layers;
        layout["_allowedCards"][0]["Count"] = layers;
        const fs::path path = _scratch / name;
        std::ofstream(path, std::ios::binary) << layout.dump();
        return path;
    }

    fs::path _scratch;
};

TEST_F(UnplayableLayoutTest, TheContentCheckAndTheGameRefuseItWithTheSameWords) {
    struct Case {
        const char* name;
        fs::path file;
        const char* says;
    };
    // Every file is written while this list is built, before either program runs. Each expected
    // text is only a part of the message, searched for in the check's output.
    const std::vector<Case> cases = {
        {"a number beyond a double",
         Write("huge.json", "half_offset.json", "\"_timeLimit\": 120.0", "\"_timeLimit\": 1e400"),
         "malformed JSON: the number 1e400"},
        {"nesting far too deep",
         Write("deep.json", "half_offset.json", "\"_daily\": false",
               "\"_daily\": false, \"_notes\": " + std::string(100000, '[') +
                   std::string(100000, ']')),
         "nests deeper than 64 levels"},
        {"no tiles", Write("empty.json", "empty.json", "", ""),
         "cannot be cleared: it has no tiles"},
        {"a face with an odd count", Write("odd.json", "three_same.json", "", ""),
         "cannot be cleared: face 0, which pairs only with itself, shows 3 tiles"},
        {"a pair stacked on one spot", Write("stacked.json", "stacked_pair.json", "", ""),
         "cannot be cleared: its tiles are stacked so that no deal can be played to the end"},
        // Refused at once, before a deal is tried (thousands of deals would take a minute).
        {"twenty thousand layers", Tower("tower.json", 20000),
         "the board has 20000 layers, more than 64"},
    };
    // The leading space lets this be appended directly to an argument string.
    const std::string data = " --data-dir " + (_scratch / "data").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome check = Execute(Tool(), "validate " + c.file.string(), _scratch);
        EXPECT_EQ(check.status, 1);
        const std::vector<std::string> problems = Lines(check.out);
        ASSERT_FALSE(problems.empty()) << check.err;
        // The check prints its problems on standard output, each starting with the path it was
        // given. The game must repeat these whole lines on its error output, path included, so
        // both programs have to be given the same path.
        for (const std::string& problem : problems) {
            EXPECT_TRUE(problem.starts_with(c.file.string() + ": ")) << problem;
        }
        EXPECT_NE(check.out.find(c.says), std::string::npos) << check.out;

        const Outcome game =
            Execute(Game(), "--headless --layout " + c.file.string() + data, _scratch);
        EXPECT_EQ(game.status, 2) << "refused, not aborted";
        for (const std::string& problem : problems) {
            EXPECT_NE(game.err.find(problem), std::string::npos)
                << "the game says what the check says:\n  " << problem << "\n  " << game.err;
        }
    }

    // A sound layout passes both.
    const fs::path sound = Write("sound.json", "half_offset.json", "", "");
    // This is the unchanged fixture that the number and nesting cases were made from, so those two
    // are refused for the replaced text alone.
    EXPECT_EQ(Execute(Tool(), "validate " + sound.string(), _scratch).status, 0);
    EXPECT_EQ(
        Execute(Game(), "--headless --frames 2 --layout " + sound.string() + data, _scratch).status,
        0);
}

TEST_F(UnplayableLayoutTest, AFileWithoutEndIsRefusedAtTheSizeOfItsKind) {
    const std::string data = " --data-dir " + (_scratch / "data").string();
    // The device never reaches an end, so a reader that wanted the whole file first would run into
    // the timeout. The message shows that reading stopped at the limit.
    const Outcome layout = Execute(Game(), "--headless --layout /dev/urandom" + data, _scratch);
    EXPECT_EQ(layout.status, 2);
    EXPECT_NE(layout.err.find("the layout file /dev/urandom is larger than 4 MiB"),
              std::string::npos)
        << layout.err;
    const Outcome script = Execute(Game(), "--headless --script /dev/zero" + data, _scratch);
    EXPECT_EQ(script.status, 1);
    EXPECT_NE((script.out + script.err).find("script: /dev/zero is larger than 1 MiB"),
              std::string::npos)
        << script.out << script.err;
    // A timeout would also give a nonzero status, so it is the message that proves the refusal.
    const Outcome check = Execute(Tool(), "validate /dev/zero", _scratch);
    EXPECT_NE(check.status, 0);
    EXPECT_NE((check.out + check.err).find("/dev/zero is larger than"), std::string::npos)
        << check.out << check.err;
}

TEST_F(UnplayableLayoutTest, ALevelOfTheContentThatNoOneCanWinIsNotPlayed) {
    // The shipped content, with the first level of chapter 0 replaced by a stacked pair.
    const fs::path content = _scratch / "content";
    const fs::path source = TS_SOURCE_CONTENT_DIR;
    fs::create_directories(content / "Levels");
    for (const auto& entry : fs::directory_iterator(source)) {
        // Levels has to be a real directory, since a link would lead changes made below it into
        // the source content. The same holds for Chapter_00 in the next loop.
        if (entry.path().filename() != "Levels") {
            fs::create_directory_symlink(entry.path(), content / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(source / "Levels")) {
        if (entry.path().filename() != "Chapter_00") {
            fs::create_directory_symlink(entry.path(),
                                         content / "Levels" / entry.path().filename());
        }
    }
    const fs::path levels = content / "Levels" / "Chapter_00" / "Levels";
    fs::create_directories(levels);
    for (const auto& entry : fs::directory_iterator(source / "Levels" / "Chapter_00" / "Levels")) {
        fs::create_symlink(entry.path(), levels / entry.path().filename());
    }
    // Removing deletes only the link and leaves the shipped level as it is. It must come first,
    // because copy_file fails when the destination already exists.
    fs::remove(levels / "00.json");
    fs::copy_file(TestSupport::FixturePath("layouts/stacked_pair.json"), levels / "00.json");

    const Outcome check = Execute(
        Tool(), "--content " + content.string() + " validate " + (levels / "00.json").string(),
        _scratch);
    EXPECT_EQ(check.status, 1);
    const std::string says = "cannot be cleared: its tiles are stacked";
    EXPECT_NE(check.out.find(says), std::string::npos) << check.out;

    const std::string game = "--headless --autoplay --content " + content.string() +
                             " --data-dir " + (_scratch / "data").string();
    // Level 0:0 is the replaced 00.json. The game must find the fault while loading from the
    // content, without the file being named on the command line.
    const Outcome refused = Execute(Game(), game + " --level 0:0", _scratch);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out.find("won"), std::string::npos);
    // The chapter's other levels are played as ever.
    const Outcome next = Execute(Game(), game + " --level 0:1 --seed 5", _scratch);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.out.find("won 0:1"), std::string::npos);
}

}  // namespace
