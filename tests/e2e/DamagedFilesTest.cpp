// SPDX-License-Identifier: MIT
// The game binary started on a data directory whose files were damaged after real play: it
// never aborts or hangs, says in its log which file was damaged and how, keeps what the player
// earned, and does not write the damage back.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "support/WinLine.hpp"

namespace {

namespace fs = std::filesystem;

// <build>/tests/<test> -> <build>/src/app/twinstack.
fs::path GameBinary() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path().parent_path() / "src" / "app" / "twinstack";
}

struct GameRun {
    int status = -1;
    std::string out;
};

// Runs the game; a run that has not ended after two minutes is stopped and reads as status 124.
GameRun RunGame(const std::string& arguments) {
    GameRun run;
    const std::string command =
        "timeout 120 " + GameBinary().string() + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        run.out += buffer.data();
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Deep(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// Puts the JSON text `raw` under `key` of the file's object.
void PutRaw(const fs::path& file, const std::string& key, const std::string& raw) {
    nlohmann::json document = nlohmann::json::parse(ReadText(file));
    document[key] = "@raw@";
    std::string text = document.dump(2);
    text.replace(text.find("\"@raw@\""), 7, raw);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct Damage {
    const char* name;
    const char* file;  // in the data directory
    std::function<void(const fs::path&)> apply;
    const char* logged;  // what the log line about the file says
    // The game is started on the level save instead of a chosen level.
    bool resume = false;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

const Damage kDamages[] = {
    {"ProgressNumberBeyondDouble", "PlayerData.json",
     [](const fs::path& f) { PutRaw(f, "WinCount", "1e400"); },
     "PlayerData.json: the value of \"WinCount\" holds a number beyond the range of a double; "
     "\"WinCount\" restored from the last good copy"},
    {"ProgressDeepUnderAnUnknownKey", "PlayerData.json",
     [](const fs::path& f) { PutRaw(f, "Notes", Deep(100000)); },
     "\"Notes\" nests deeper than 64 levels"},
    {"ProgressChapterRecordIsText", "PlayerData.json",
     [](const fs::path& f) { PutRaw(f, "0_Chapter", "\"x\""); },
     "record \"0_Chapter\" holds a JSON string instead of a record; recovered from the last good "
     "copy"},
    {"ProgressNegativeWinCount", "PlayerData.json",
     [](const fs::path& f) { PutRaw(f, "WinCount", "-3"); },
     "\"WinCount\" holds -3, which is no count of wins; repaired to 1"},
    {"PreferencesNumberBeyondDouble", "Preferences.json",
     [](const fs::path& f) { PutRaw(f, "MusicOn", "-1e400"); },
     "Preferences.json: the value of \"MusicOn\" holds a number beyond the range of a double"},
    {"PreferencesDeepUnderAnUnknownKey", "Preferences.json",
     [](const fs::path& f) {
         PutRaw(f, "Unused", "1");
         PutRaw(f, "Theme", "{\"a\": " + Deep(50000) + "}");
     },
     "\"Theme\" nests deeper than 64 levels"},
    {"LevelSaveNumberBeyondDouble", "SaveFile.json",
     [](const fs::path& f) {
         std::ofstream(f) << R"({"Level": {"_width": 1e400}, "LoadLevel": true})";
     },
     "SaveFile.json: the value of \"Level\" holds a number beyond the range of a double", true},
};

class DamagedFilesTest : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
        _data = fs::temp_directory_path() / ("twinstack-damaged-" + std::string(GetParam().name) +
                                             "-" + std::to_string(::getpid()));
        fs::remove_all(_data);
        fs::create_directories(_data);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_data, ignored);
    }
    std::string DataDir() const { return " --data-dir " + _data.string(); }
    nlohmann::json Progress() const {
        return nlohmann::json::parse(ReadText(_data / "PlayerData.json"), nullptr, false);
    }

    fs::path _data;
};

TEST_P(DamagedFilesTest, TheGameStartsLogsTheDamageAndKeepsWhatWasEarned) {
    const Damage& damage = GetParam();
    // A win, then a start that only selects the next level: the last good copy of the progress
    // file holds the win too.
    ASSERT_EQ(RunGame("--headless --level 0:0 --autoplay --seed 7" + DataDir()).status, 0);
    ASSERT_EQ(RunGame("--headless --level 0:1 --frames 2" + DataDir()).status, 0);
    ASSERT_EQ(Progress()["0_Chapter"]["Levels"][0]["Stars"], 3);
    fs::remove(_data / "twinstack.log");
    if (damage.resume && !fs::exists(_data / damage.file)) {
        std::ofstream(_data / damage.file) << "{}";
    }
    damage.apply(_data / damage.file);

    const GameRun run = RunGame(std::string("--headless --autoplay --seed 3 ") +
                                (damage.resume ? "--scene Game" : "--level 0:1") + DataDir());
    EXPECT_EQ(run.status, 0) << "neither an abort nor a hang";
    TestSupport::WinLineParts parts;
    EXPECT_TRUE(TestSupport::ParseWinLine(run.out, parts)) << run.out;

    const std::string log = ReadText(_data / "twinstack.log");
    EXPECT_NE(log.find(damage.logged), std::string::npos) << log;
    const nlohmann::json progress = Progress();
    ASSERT_TRUE(progress.is_object());
    EXPECT_EQ(progress["0_Chapter"]["Levels"][0]["Stars"], 3) << "the first win is kept";
    if (!damage.resume) {
        // (A game started on the level save alone does not record its win yet.)
        EXPECT_EQ(progress["WinCount"], 2);
    }
    // The damage is not written back: every file of the game is small and sound again.
    for (const char* file : {"PlayerData.json", "PlayerData.json.bak", "Preferences.json"}) {
        const std::string text = ReadText(_data / file);
        EXPECT_LT(text.size(), 100000u) << file;
        EXPECT_TRUE(nlohmann::json::accept(text)) << file;
        EXPECT_EQ(text.find("Notes"), std::string::npos) << file;
        EXPECT_EQ(text.find("Theme"), std::string::npos) << file;
        EXPECT_EQ(text.find("Unused"), std::string::npos) << file;
    }
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(_data)) {
        keptAside = keptAside || entry.path().filename().string().starts_with(
                                     std::string(damage.file) + ".corrupt-");
    }
    EXPECT_TRUE(keptAside) << "the damaged file is kept for a look";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFilesTest, ::testing::ValuesIn(kDamages),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A FIFO (or anything else that is not a regular file) in place of a data file: opening it for
// reading would wait for a writer for ever. The game refuses it at once, says so, and goes on
// with what the other files hold.
class NotARegularFileTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
        std::string name = GetParam();
        std::replace(name.begin(), name.end(), '.', '_');
        _data = fs::temp_directory_path() /
                ("twinstack-fifo-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(_data);
        fs::create_directories(_data);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_data, ignored);
    }
    fs::path _data;
};

TEST_P(NotARegularFileTest, NeitherHangsNorCostsWhatTheOtherFilesHold) {
    const std::string dataDir = " --data-dir " + _data.string();
    // A win, then a start that selects the next level, so that every file has a backup.
    ASSERT_EQ(RunGame("--headless --level 0:0 --autoplay --seed 7" + dataDir).status, 0);
    ASSERT_EQ(RunGame("--headless --level 0:1 --frames 2" + dataDir).status, 0);
    const fs::path file = _data / GetParam();
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);

    // The level save is only read when a level starts on it (picking a level deletes it).
    const std::string name = GetParam();
    const bool levelSave = name.starts_with("SaveFile");
    const GameRun run =
        RunGame("--headless --autoplay --seed 3" +
                std::string(levelSave ? " --scene Game" : " --level 0:1") + dataDir);
    ASSERT_NE(run.status, 124) << "start-up waited on the FIFO";
    EXPECT_EQ(run.status, 0);
    TestSupport::WinLineParts parts;
    EXPECT_TRUE(TestSupport::ParseWinLine(run.out, parts)) << run.out;
    const nlohmann::json progress =
        nlohmann::json::parse(ReadText(_data / "PlayerData.json"), nullptr, false);
    ASSERT_TRUE(progress.is_object());
    EXPECT_EQ(progress["0_Chapter"]["Levels"][0]["Stars"], 3) << "the first win is kept";
    if (!levelSave) {
        EXPECT_EQ(progress["0_Chapter"]["Levels"][1]["Stars"], 3) << "and so is this one";
    }
    if (!name.ends_with(".bak")) {
        EXPECT_NE(ReadText(_data / "twinstack.log").find(name + " is not a regular file (a FIFO)"),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NotARegularFileTest,
                         ::testing::Values("PlayerData.json", "PlayerData.json.bak",
                                           "Preferences.json", "Preferences.json.bak",
                                           "SaveFile.json", "SaveFile.json.bak"),
                         [](const auto& testInfo) {
                             std::string name = testInfo.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
