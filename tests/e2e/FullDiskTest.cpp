// Progress that cannot be written (a full disk): the game goes on, says so on screen once, keeps
// what is on disk as it was, and a run that could not keep its progress does not end with 0.
//
// A full disk is stood in for by a bound on the size of the files the process writes
// (RLIMIT_FSIZE, with SIGXFSZ ignored): every save file of the game is larger, so each of its
// writes fails as on a full disk, and nothing needs a privilege to set up.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Session.hpp"
#include "app/GameScene.hpp"
#include "common/Constants.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/storage/SaveFile.hpp"
#include "support/GameRun.hpp"
#include "support/WinLine.hpp"
#include "ui/UINotice.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// While it lives, no file of this process grows past `bytes`.
class FileSizeBound {
public:
    explicit FileSizeBound(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_before);
        _handler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit bound = _before;
        bound.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &bound);
    }
    ~FileSizeBound() {
        ::setrlimit(RLIMIT_FSIZE, &_before);
        ::signal(SIGXFSZ, _handler);
    }
    FileSizeBound(const FileSizeBound&) = delete;
    FileSizeBound& operator=(const FileSizeBound&) = delete;

private:
    rlimit _before{};
    sighandler_t _handler = SIG_DFL;
};

using FullDiskSession = SessionTest::Session;

TEST_F(FullDiskSession, TheFirstFailedWriteIsToldOnScreenOnceAndTheGameGoesOn) {
    Start("desktop", "Splash");
    ASSERT_TRUE(Run("wait-scene Menu\n")) << Errors();
    const fs::path progress = DataDirectory() / "PlayerData.json";
    const std::string before = ReadText(progress);
    ASSERT_GT(before.size(), 4096u) << "the progress file is larger than the bound below";

    {
        const FileSizeBound full(4096);
        Platform::Log::Capture log;
        std::string error;
        ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 0), error)) << error;
        Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Game);
        // Every pair taken writes the level save, and fails.
        ASSERT_TRUE(Run("wait-playing\nautoplay 2\nwait 0.5\n")) << Errors();
        EXPECT_GE(Platform::Storage::SaveFile::FailedWrites(), 2u);
        EXPECT_EQ(Tessaro::UI::UINotice::Instance().Text(), "Progress cannot be saved");
        // The win writes the progress, and fails too; the player was told already.
        ASSERT_TRUE(Run("autoplay\nwait-screen UIWinScreen\nwait 8\n")) << Errors();
        EXPECT_EQ(Tessaro::UI::UINotice::Instance().Text(), "") << "shown once, then gone";
        size_t told = 0;
        for (const auto& line : log.Lines()) {
            told += line.message.find("saying so on screen") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(told, 1u);
        EXPECT_TRUE(log.Contains("could not save " + progress.string()));
    }
    EXPECT_EQ(ReadText(progress), before) << "what was on disk is as it was";
}

TEST(FullDisk, AHeadlessRunThatCouldNotKeepItsProgressEndsWithAFailure) {
    const fs::path data =
        fs::temp_directory_path() / ("twinstack-full-" + std::to_string(::getpid()));
    fs::remove_all(data);
    const std::string dataDir = " --data-dir " + data.string();
    const TestSupport::GameRun first =
        TestSupport::RunGame("--headless --level 0:0 --autoplay --seed 7" + dataDir);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string before = ReadText(data / "PlayerData.json");

    // 16 KiB: the log and the settings can still be written, the progress file cannot.
    const TestSupport::GameRun full = TestSupport::RunGame(
        "--headless --level 0:1 --autoplay --seed 7" + dataDir, "trap \"\" XFSZ; ulimit -f 16");
    TestSupport::WinLineParts parts;
    EXPECT_TRUE(TestSupport::ParseWinLine(full.out, parts)) << "the game was played: " << full.out;
    EXPECT_EQ(full.status, 1) << full.err;
    EXPECT_NE(full.err.find("twinstack: progress could not be kept: "), std::string::npos)
        << full.err;
    EXPECT_EQ(Count(full.err, "saying so on screen"), 1u) << full.err;
    EXPECT_EQ(ReadText(data / "PlayerData.json"), before);
    EXPECT_TRUE(nlohmann::json::accept(ReadText(data / "PlayerData.json.bak")));

    // With room again, the next run keeps its win and ends well.
    const TestSupport::GameRun next =
        TestSupport::RunGame("--headless --level 0:1 --autoplay --seed 7" + dataDir);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(Count(next.err, "progress could not be kept"), 0u);
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

}  // namespace
