// SPDX-License-Identifier: MIT
// Analytics: the parameter conversions, the local event log (format, size cap, rotation, an
// unwritable file), turning it off, and the bounded in-memory record.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/Constants.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/testing/Headless.hpp"
#include "progress/Settings.hpp"
#include "services/AnalyticsController.hpp"
#include "services/AppController.hpp"

namespace {

namespace fs = std::filesystem;
using Tessaro::AnalyticsController;
using Tessaro::AnalyticsParameter;
using Tessaro::ParameterType;
using Tessaro::MobileExtensions::AppController;

std::vector<nlohmann::json> LogLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsController::ClearRecorded();
        AnalyticsController::SetDisabledForRun(false);
    }
    void TearDown() override { AnalyticsController::SetDisabledForRun(false); }

    fs::path LogPath() const {
        return fs::path(runner.DataDirectory()) / AnalyticsController::LogFileName;
    }
    AnalyticsController& Analytics() { return AppController::AnalyticsController(); }

    Platform::Testing::HeadlessRunner runner;
};

TEST(AnalyticsParameterTest, ConvertsNumbersAndFlagsAsTheEventsNeedThem) {
    struct Case {
        double value;
        ParameterType type;
        std::string text;
        bool integer;
    };
    const Case cases[] = {
        // A daily win's time is rounded to the nearest second, halves to even.
        {62.5, ParameterType::Integer, "62", true},
        {63.5, ParameterType::Integer, "64", true},
        {62.7, ParameterType::Integer, "63", true},
        {0.5, ParameterType::Integer, "0", true},
        {-2.5, ParameterType::Integer, "-2", true},
        {1e12, ParameterType::Integer, "2147483647", true},
        {62.5, ParameterType::Text, "62.5", false},
        {4.0, ParameterType::Text, "4", false},
    };
    for (const Case& c : cases) {
        const AnalyticsParameter parameter("Time", c.value, c.type);
        EXPECT_EQ(parameter.Text(), c.text) << c.value;
        EXPECT_EQ(parameter.IsInteger(), c.integer) << c.value;
    }
    EXPECT_EQ(AnalyticsParameter("State", false).Text(), "False");
    EXPECT_EQ(AnalyticsParameter("State", true).Text(), "True");
    EXPECT_EQ(AnalyticsParameter("Hints", 3).Text(), "3");
}

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithUtcTimeNameAndTypedParameters) {
    using namespace std::chrono;
    Platform::Clock::SetFixed(sys_days{year{2026} / March / day{4}} + hours{9} + minutes{30});
    Analytics().LogEvent(Tessaro::Constants::Analytics::GameWin,
                         {{"Level", "-1_4"}, {"Time", 62}, {"Stars", 3}});
    Analytics().LogEvent(Tessaro::Constants::Analytics::Win);
    Analytics().UpdateUserStarsProperty(12);

    const auto lines = LogLines(LogPath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["time"], "2026-03-04T09:30:00Z");
    EXPECT_EQ(lines[0]["event"], "Game_Win");
    // The level stays text, the counters are numbers, in the order given.
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"Level":"-1_4","Stars":3,"Time":62})");
    EXPECT_EQ(lines[0]["parameters"]["Time"], 62);
    EXPECT_EQ(lines[1]["event"], "Win");
    EXPECT_TRUE(lines[1]["parameters"].is_object());
    EXPECT_TRUE(lines[1]["parameters"].empty());
    EXPECT_EQ(lines[2]["property"], "stars");
    EXPECT_EQ(lines[2]["value"], "12");
    // The file keeps the order the parameters were given in (the parsed object sorts them).
    std::ifstream file(LogPath());
    std::string first;
    std::getline(file, first);
    EXPECT_NE(first.find(R"("parameters":{"Level":"-1_4","Time":62,"Stars":3})"), std::string::npos)
        << first;

    const auto recorded = AnalyticsController::RecordedNamed("Game_Win");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].Parameter("Time"), "62");
    EXPECT_EQ(AnalyticsController::UserStarsProperty(), "12");
    Platform::Clock::UseSystem();
}

TEST_F(AnalyticsTest, AFullLogIsMovedAsideOnceAndTheNewOneStartsEmpty) {
    // Each event is about 1 KiB, so a little over a thousand fill the log.
    const std::string filler(1000, 'x');
    for (int i = 0; i < 1100; ++i) {
        Analytics().LogEvent("Filler", {{"Index", i}, {"Text", filler}});
    }
    const fs::path rotated =
        fs::path(runner.DataDirectory()) / AnalyticsController::RotatedLogFileName;
    ASSERT_TRUE(fs::exists(rotated));
    EXPECT_LE(fs::file_size(LogPath()), AnalyticsController::MaxLogBytes);
    EXPECT_LE(fs::file_size(rotated), AnalyticsController::MaxLogBytes);
    EXPECT_GT(fs::file_size(rotated), AnalyticsController::MaxLogBytes - 2048);
    // No event is lost between the two files, and none is written twice.
    const auto older = LogLines(rotated);
    const auto newer = LogLines(LogPath());
    EXPECT_EQ(older.size() + newer.size(), 1100u);
    EXPECT_EQ(older.front()["parameters"]["Index"], 0);
    EXPECT_EQ(newer.front()["parameters"]["Index"], static_cast<int>(older.size()));
    EXPECT_EQ(newer.back()["parameters"]["Index"], 1099);

    // A second rotation replaces the older copy with the log it moves aside: there are never
    // more than two files.
    for (int i = 0; i < 1100; ++i) {
        Analytics().LogEvent("Filler", {{"Index", 2000 + i}, {"Text", filler}});
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(runner.DataDirectory())) {
        files += entry.path().filename().string().starts_with("analytics") ? 1 : 0;
    }
    EXPECT_EQ(files, 2);
    EXPECT_EQ(LogLines(rotated).front()["parameters"]["Index"], static_cast<int>(older.size()));
}

TEST_F(AnalyticsTest, TurnedOffNothingIsWrittenAnywhere) {
    Platform::Log::Capture log;
    Tessaro::Settings::SetIsAnalyticsLogOn(false);
    Analytics().LogEvent("Win");
    Tessaro::Settings::SetIsAnalyticsLogOn(true);
    AnalyticsController::SetDisabledForRun(true);
    Analytics().LogEvent("Win");
    Analytics().UpdateUserStarsProperty(3);

    EXPECT_FALSE(fs::exists(LogPath()));
    EXPECT_FALSE(log.Contains("analytics:"));
    // Tests still see what was logged.
    EXPECT_EQ(AnalyticsController::RecordedNamed("Win").size(), 2u);

    AnalyticsController::SetDisabledForRun(false);
    Analytics().LogEvent("Win");
    EXPECT_EQ(LogLines(LogPath()).size(), 1u);
    EXPECT_TRUE(log.Contains("analytics: Win"));
}

TEST_F(AnalyticsTest, AnUnwritableLogIsReportedOnceAndTheGameGoesOn) {
    // A folder where the log should be: no one can write it, not even root.
    fs::create_directories(LogPath() / "in-the-way");
    Platform::Log::Capture log;
    for (int i = 0; i < 5; ++i) {
        Analytics().LogEvent("Win");
    }
    fs::remove_all(LogPath());
    size_t reports = 0;
    for (const Platform::Log::Line& line : log.Lines()) {
        if (line.severity == Platform::Log::Severity::Warning &&
            line.message.find(AnalyticsController::LogFileName) != std::string::npos) {
            ++reports;
        }
    }
    EXPECT_EQ(reports, 1u);
    EXPECT_EQ(AnalyticsController::RecordedNamed("Win").size(), 5u);
    // Once it can be written again, events go there again.
    Analytics().LogEvent("Win");
    EXPECT_EQ(LogLines(LogPath()).size(), 1u);
}

// A link in the place of the event log or of its older copy (to a file outside the data
// folder, or to a place outside that does not exist yet) is not written through: the log's
// own file takes its place. So is a FIFO, which would otherwise hold the game.
TEST_F(AnalyticsTest, NothingInTheLogsPlaceOrItsCopysIsWrittenThrough) {
    const fs::path data(runner.DataDirectory());
    const fs::path outside = data.parent_path() / (data.filename().string() + "-outside");
    struct Case {
        const char* place;
        const char* what;  // "link", "dangling" or "fifo"
    };
    for (const Case c : {Case{AnalyticsController::LogFileName, "link"},
                         Case{AnalyticsController::LogFileName, "dangling"},
                         Case{AnalyticsController::LogFileName, "fifo"},
                         Case{AnalyticsController::RotatedLogFileName, "link"},
                         Case{AnalyticsController::RotatedLogFileName, "dangling"}}) {
        SCOPED_TRACE(std::string(c.place) + ": " + c.what);
        for (const char* name :
             {AnalyticsController::LogFileName, AnalyticsController::RotatedLogFileName}) {
            fs::remove(data / name);
        }
        fs::remove_all(outside);
        fs::create_directories(outside);
        std::ofstream(outside / "victim") << "keep\n";
        const fs::path place = data / c.place;
        if (std::string(c.what) == "link") {
            fs::create_symlink(outside / "victim", place);
        } else if (std::string(c.what) == "dangling") {
            fs::create_symlink(outside / "made", place);
        } else {
            ASSERT_EQ(mkfifo(place.c_str(), 0644), 0);
        }
        // About 1.1 MiB of events: the log is moved to its older copy's place once.
        const std::string filler(1000, 'x');
        for (int i = 0; i < 1100; ++i) {
            Analytics().LogEvent("Filler", {{"Index", i}, {"Text", filler}});
        }
        std::ifstream victim(outside / "victim");
        std::string kept((std::istreambuf_iterator<char>(victim)),
                         std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, "keep\n");
        EXPECT_FALSE(fs::exists(outside / "made"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(place)));
        EXPECT_EQ(LogLines(LogPath()).back()["parameters"]["Index"], 1099);
    }
    fs::remove_all(outside);
}

TEST_F(AnalyticsTest, TheRecordKeepsOnlyTheLatestEvents) {
    for (int i = 0; i < 5000; ++i) {
        Analytics().LogEvent("Tick", {{"Index", i}});
    }
    const auto& recorded = AnalyticsController::Recorded();
    EXPECT_LE(recorded.size(), AnalyticsController::RecordCapacity);
    EXPECT_GE(recorded.size(), AnalyticsController::RecordCapacity * 3 / 4);
    EXPECT_EQ(recorded.back().Parameter("Index"), "4999");
}

}  // namespace
