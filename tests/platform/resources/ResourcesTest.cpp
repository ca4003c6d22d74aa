// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <thread>

#include "platform/core/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace {

// A tiny asset: a text file whose first line must be "note".
struct Note {
    std::string text;
};

}  // namespace

// The specialization cannot live in the unnamed namespace, which is why that is closed above and
// opened again below. It must also come before the first Load<Note>.
template <>
struct Platform::Resources::Loader<Note> {
    static constexpr std::string_view Extension = ".txt";
    static std::shared_ptr<Note> Load(std::string_view bytes, std::string& error) {
        // Only the first four bytes are compared: "note one" passes and "garbage" does not. The
        // error text set here later shows up in the log.
        if (!bytes.starts_with("note")) {
            error = "not a note";
            return nullptr;
        }
        return std::make_shared<Note>(Note{std::string(bytes)});
    }
};

namespace {

// A note whose loader waits, when asked to, until a second load of it is under way as well.
struct SlowNote {
    std::string text;
};
std::latch* bothLoading = nullptr;

}  // namespace

template <>
struct Platform::Resources::Loader<SlowNote> {
    static constexpr std::string_view Extension = ".txt";
    static std::shared_ptr<SlowNote> Load(std::string_view bytes, std::string&) {
        if (bothLoading != nullptr) {
            bothLoading->arrive_and_wait();
        }
        return std::make_shared<SlowNote>(SlowNote{std::string(bytes)});
    }
};

namespace {

namespace fs = std::filesystem;
using Platform::Resources::Load;
using Platform::Resources::LoadAll;

class ResourcesTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running side by side out of each other's
    // folder. UnloadAll matters because tests reuse names such as "Notes/a" and would otherwise
    // get an earlier test's object.
    void SetUp() override {
        _root = fs::temp_directory_path() / ("twinstack-resources-" + std::to_string(::getpid()));
        fs::create_directories(_root / "Notes");
        Platform::Resources::SetContentRoot(_root.string());
        Platform::Resources::UnloadAll();
    }
    void TearDown() override {
        Platform::Resources::UnloadAll();
        Platform::Resources::SetContentRoot("");
        fs::remove_all(_root);
    }
    // Replaces an existing file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next Load. The folder must exist already.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_root / relative) << text;
    }
    fs::path _root;
};

TEST_F(ResourcesTest, LoadsOnceAndSharesUntilReleased) {
    Write("Notes/a.txt", "note one");
    auto first = Load<Note>("Notes/a");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "note one");
    Write("Notes/a.txt", "note two");
    EXPECT_EQ(Load<Note>("Notes/a"), first);  // cached: the same object
    Platform::Resources::Release<Note>("Notes/a");
    EXPECT_EQ(Load<Note>("Notes/a")->text, "note two");
    EXPECT_EQ(first->text, "note one");  // holders keep what they had
}

TEST_F(ResourcesTest, LoadAllReadsAFolderInNameOrderAndSkipsBadFiles) {
    Write("Notes/02.txt", "note b");
    // Written after 02, so the expected order can only come from sorting.
    Write("Notes/01.txt", "note a");
    Write("Notes/03.txt", "garbage");
    Write("Notes/04.json", "note but another type");
    Platform::Log::Capture log;
    const auto notes = LoadAll<Note>("Notes");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->text, "note a");
    EXPECT_EQ(notes[1]->text, "note b");
    // One error, for 03 alone: the .json file is passed over by its extension without a complaint,
    // although its text begins with "note".
    EXPECT_EQ(log.Count(Platform::Log::Severity::Error), 1u);
    EXPECT_TRUE(log.Contains("Resource \"Notes/03\""));
    EXPECT_TRUE(log.Contains("not a note"));
    EXPECT_TRUE(LoadAll<Note>("Nowhere").empty());
}

TEST_F(ResourcesTest, AMissingAssetIsNoneWithALineNamingItsPath) {
    Platform::Log::Capture log;
    EXPECT_EQ(Load<Note>("Notes/missing"), nullptr);
    EXPECT_TRUE(log.Contains("Resource \"Notes/missing\""));
    EXPECT_TRUE(log.Contains((_root / "Notes/missing.txt").string()));
}

TEST_F(ResourcesTest, ExtraRootsAddContentAfterTheMainRoot) {
    // This folder lies beside the fixture's root, not inside it, so TearDown does not remove it.
    const fs::path extra = _root.string() + "-generated";
    fs::create_directories(extra / "Notes");
    std::ofstream(extra / "Notes" / "b.txt") << "note generated";
    std::ofstream(extra / "Notes" / "a.txt") << "note shadowed";
    Write("Notes/a.txt", "note main");
    const auto saved = Platform::Resources::ExtraRoots();
    Platform::Resources::SetExtraRoots({extra.string()});
    const auto names = Platform::Resources::ListFolder("Notes", ".txt");
    const auto a = Load<Note>("Notes/a");
    const auto b = Load<Note>("Notes/b");
    // Restored and deleted before the first ASSERT, which would leave the test early and skip the
    // cleanup.
    Platform::Resources::SetExtraRoots(saved);
    fs::remove_all(extra);
    // The name "a" exists in both roots but is listed once.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->text, "note main");  // the main root wins
    EXPECT_EQ(b->text, "note generated");
}

// A worker may load what the main thread loads at the same moment (the splash decodes the
// menu's pictures): both read the file, and both get the one object cached first.
TEST_F(ResourcesTest, TwoThreadsLoadingOneAssetAtOnceShareOneObject) {
    Write("Notes/shared.txt", "note shared");
    std::latch latch(2);
    bothLoading = &latch;
    std::shared_ptr<SlowNote> onWorker;
    std::thread worker([&] { onWorker = Load<SlowNote>("Notes/shared"); });
    const auto here = Load<SlowNote>("Notes/shared");
    worker.join();
    bothLoading = nullptr;
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(onWorker, here);
    EXPECT_EQ(Load<SlowNote>("Notes/shared"), here);
}

TEST(ResourcesRoot, FallsBackToTheContentTheBuildTreeNames) {
    Platform::Resources::SetContentRoot("");
    EXPECT_TRUE(fs::exists(fs::path(Platform::Resources::ContentRoot()) / "Bones" / "Default"));
    EXPECT_EQ(Platform::Resources::ContentRoot(), TS_SOURCE_CONTENT_DIR);
    EXPECT_EQ(Platform::Resources::ExtraRoots(),
              std::vector<std::string>{TS_GENERATED_CONTENT_DIR});
    Platform::Resources::SetContentRoot("/some/where");
    EXPECT_EQ(Platform::Resources::ContentRoot(), "/some/where");
    Platform::Resources::SetContentRoot("");
}

// Where a program finds its content: what --content names; else the content installed beside
// it (../share/twinstack from its folder, as bin/ or games/ lie beside share/); else what the
// roots file of a build tree names beside it; and nothing found names the installed place.
TEST(ResourcesRoot, IsFoundRelativeToTheProgramThenThroughTheBuildTreesFile) {
    const fs::path prefix =
        fs::temp_directory_path() / ("twinstack-lookup-" + std::to_string(getpid()));
    fs::remove_all(prefix);
    const fs::path games = prefix / "games";
    const fs::path installed = prefix / "share" / "twinstack";
    fs::create_directories(games);
    struct Restore {
        ~Restore() {
            Platform::Resources::SetExecutableDirectory("");
            Platform::Resources::SetContentRoot("");
        }
    } restore;
    Platform::Resources::SetContentRoot("");
    Platform::Resources::SetExecutableDirectory(games.string());

    // Nothing there: the place it would be installed, so that a message can name it.
    EXPECT_EQ(Platform::Resources::ContentRoot(), installed.string());
    EXPECT_TRUE(Platform::Resources::ExtraRoots().empty());

    // A build tree: the roots file names the content and what the build made.
    std::ofstream(games / Platform::Resources::RootsFileName) << "/src/content\n/build/content\n";
    EXPECT_EQ(Platform::Resources::ContentRoot(), "/src/content");
    EXPECT_EQ(Platform::Resources::ExtraRoots(), std::vector<std::string>{"/build/content"});

    // Installed content comes first.
    fs::create_directories(installed);
    EXPECT_EQ(Platform::Resources::ContentRoot(), installed.string());

    // --content wins over both.
    Platform::Resources::SetContentRoot("/my/content");
    EXPECT_EQ(Platform::Resources::ContentRoot(), "/my/content");

    // Under bin/ just the same.
    Platform::Resources::SetContentRoot("");
    fs::create_directories(prefix / "bin");
    Platform::Resources::SetExecutableDirectory((prefix / "bin").string());
    EXPECT_EQ(Platform::Resources::ContentRoot(), installed.string());
    fs::remove_all(prefix);
}

}  // namespace
