// SPDX-License-Identifier: MIT
// The log file: every line with its time and severity, kept under its size with one older
// copy, and written only as itself, whatever was put in its place or its copy's.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/AppendFile.hpp"
#include "platform/core/Log.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Platform::Log;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> LinesOf(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(Read(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() /
                ("twinstack-logfile-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root / "data");
        // The lines go to the file; the console keeps quiet.
        SetConsoleThreshold(Severity::Error);
    }
    void TearDown() override {
        SetFile("");
        SetConsoleThreshold(Severity::Log);
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    fs::path Data(const std::string& name) const { return _root / "data" / name; }
    fs::path Outside(const std::string& name) const { return _root / name; }

    // Writes `count` numbered lines of about 100 bytes each.
    static void Fill(int count, int from = 0) {
        const std::string padding(80, '.');
        for (int i = from; i < from + count; ++i) {
            Write(Severity::Log, "line " + std::to_string(i) + " " + padding);
        }
    }

    fs::path _root;
};

TEST_F(LogFile, EachLineCarriesItsTimeAndSeverity) {
    ASSERT_TRUE(SetFile(Data("twinstack.log").string()));
    Write(Severity::Log, "plain");
    Write(Severity::Warning, "careful");
    Write(Severity::Error, "broken");
    SetFile("");
    const std::vector<std::string> lines = LinesOf(Data("twinstack.log"));
    ASSERT_EQ(lines.size(), 3u);
    // "2027-01-03T09:30:00.125Z [log] plain": '#' stands for a digit.
    const std::string stamp = "####-##-##T##:##:##.###Z [";
    for (const std::string& line : lines) {
        bool fits = line.size() > stamp.size();
        for (size_t i = 0; fits && i < stamp.size(); ++i) {
            fits = stamp[i] == '#' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0
                                   : line[i] == stamp[i];
        }
        EXPECT_TRUE(fits) << line;
    }
    EXPECT_NE(lines[0].find(" [log] plain"), std::string::npos);
    EXPECT_NE(lines[1].find(" [warning] careful"), std::string::npos);
    EXPECT_NE(lines[2].find(" [error] broken"), std::string::npos);
}

TEST_F(LogFile, AFullLogBecomesTheOneOlderCopyAndNoLineIsLostBetweenThem) {
    ASSERT_TRUE(SetFile(Data("twinstack.log").string()));
    // Some 2.5 MiB: the file fills twice, so the first older copy is dropped for the second.
    constexpr int Count = 25000;
    Fill(Count);
    SetFile("");
    const fs::path current = Data("twinstack.log");
    const fs::path older = Data("twinstack.1.log");
    ASSERT_TRUE(fs::exists(older));
    EXPECT_FALSE(fs::exists(Data("twinstack.2.log")));
    EXPECT_LE(fs::file_size(current), MaxFileBytes);
    EXPECT_LE(fs::file_size(older), MaxFileBytes);
    EXPECT_GT(fs::file_size(older), MaxFileBytes - 200);
    // The two files hold the latest lines in order, one after the other.
    std::vector<std::string> lines = LinesOf(older);
    const std::vector<std::string> newer = LinesOf(current);
    lines.insert(lines.end(), newer.begin(), newer.end());
    ASSERT_FALSE(lines.empty());
    const int first = Count - static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); i += 997) {
        EXPECT_NE(lines[i].find(" line " + std::to_string(first + static_cast<int>(i)) + " "),
                  std::string::npos)
            << lines[i];
    }
    EXPECT_NE(lines.back().find(" line " + std::to_string(Count - 1) + " "), std::string::npos);
    // A later run appends to the file it finds.
    ASSERT_TRUE(SetFile(current.string()));
    Write(Severity::Log, "next run");
    SetFile("");
    EXPECT_NE(LinesOf(current).back().find("next run"), std::string::npos);
}

// What may be put where the log or its older copy go: a link to a file outside the data
// folder, a link to a place outside that does not exist yet, a second name of a file outside,
// a FIFO, a folder. None is written through, each is replaced by the log's own file.
TEST_F(LogFile, NothingInTheLogsPlaceOrItsCopysIsWrittenThrough) {
    enum class Intruder { Link, DanglingLink, HardLink, Fifo, Folder };
    struct Case {
        const char* place;
        Intruder intruder;
        const char* what;
    };
    const Case cases[] = {
        {"twinstack.log", Intruder::Link, "a link to a file outside"},
        {"twinstack.log", Intruder::DanglingLink, "a link to nothing yet"},
        {"twinstack.log", Intruder::HardLink, "a second name of a file outside"},
        {"twinstack.log", Intruder::Fifo, "a FIFO"},
        {"twinstack.log", Intruder::Folder, "an empty folder"},
        {"twinstack.1.log", Intruder::Link, "a link to a file outside"},
        {"twinstack.1.log", Intruder::DanglingLink, "a link to nothing yet"},
        {"twinstack.1.log", Intruder::Fifo, "a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " is " + c.what);
        fs::remove_all(_root / "data");
        fs::create_directories(_root / "data");
        const fs::path victim = Outside("passwd");
        std::ofstream(victim) << "root:x:0:0\n";
        fs::remove(Outside("made-through-link"));
        const fs::path place = Data(c.place);
        switch (c.intruder) {
            case Intruder::Link:
                fs::create_symlink(victim, place);
                break;
            case Intruder::DanglingLink:
                fs::create_symlink(Outside("made-through-link"), place);
                break;
            case Intruder::HardLink:
                fs::create_hard_link(victim, place);
                break;
            case Intruder::Fifo:
                ASSERT_EQ(mkfifo(place.c_str(), 0644), 0);
                break;
            case Intruder::Folder:
                fs::create_directory(place);
                break;
        }
        ASSERT_TRUE(SetFile(Data("twinstack.log").string()));
        // Enough to move the log to its older copy's place once.
        Fill(12000);
        SetFile("");
        EXPECT_EQ(Read(victim), "root:x:0:0\n");
        EXPECT_FALSE(fs::exists(Outside("made-through-link")));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(place)));
        EXPECT_EQ(fs::hard_link_count(place), 1u);
        EXPECT_NE(Read(Data("twinstack.log")).find(" line 11999 "), std::string::npos);
    }
}

TEST_F(LogFile, AFolderFullOfFilesInItsPlaceIsLeftAndTheLogGoesToTheConsole) {
    fs::create_directories(Data("twinstack.log"));
    std::ofstream(Data("twinstack.log") / "keep.txt") << "mine";
    std::string problem;
    EXPECT_FALSE(SetFile(Data("twinstack.log").string(), &problem));
    EXPECT_NE(problem.find("is not a plain file and cannot be replaced"), std::string::npos)
        << problem;
    EXPECT_EQ(Read(Data("twinstack.log") / "keep.txt"), "mine");
}

TEST(AppendFileName, TheOlderCopyKeepsTheExtension) {
    EXPECT_EQ(Platform::AppendFile::RotatedName("/d/twinstack.log"), "/d/twinstack.1.log");
    EXPECT_EQ(Platform::AppendFile::RotatedName("/d/analytics.jsonl"), "/d/analytics.1.jsonl");
}

}  // namespace
