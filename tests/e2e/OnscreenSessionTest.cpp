// Every screen and dialog of the game, opened by scripted sessions of the program itself
// (twinstack --script, headless) on every device profile and at small and odd window sizes,
// with every control found whole on screen and uncovered (expect-onscreen). One test per size,
// so that ctest runs them side by side.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path GameBinary() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path().parent_path() / "src" / "app" / "twinstack";
}

const fs::path Sessions = fs::path(TS_TEST_SOURCE_DIR) / "e2e" / "sessions";
const fs::path Layouts = fs::path(TS_TEST_FIXTURES_DIR) / "layouts";

struct GameRun {
    int status = -1;
    std::string out;  // standard output and error together
};

// The game run with the arguments, and with the language of the system set when one is given.
GameRun RunGame(const std::string& arguments, const std::string& language = {}) {
    GameRun run;
    const std::string locale = language.empty()
                                   ? std::string()
                                   : "env LANGUAGE=" + language + " LC_ALL=" + language + "_" +
                                         (language == "de" ? "DE" : "RU") + ".UTF-8 ";
    const std::string command = locale + GameBinary().string() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        run.out += buffer.data();
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// What the player's screen is: a device profile (its window as a 1920 x 1080 monitor shows
// it, so that the frames stay small enough to draw quickly), and the orientation, or a desktop
// window of a size.
struct Screen {
    const char* name;
    const char* options;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name << " (" << screen.options << ")";
}

class OnscreenSession : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
        _dir = fs::temp_directory_path() /
               ("twinstack-onscreen-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(_dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }

    // Plays the session in a fresh data folder of its own; its result line, and the whole
    // output when it did not hold.
    void Play(const std::string& session, const std::string& more) {
        SCOPED_TRACE(session);
        const fs::path data = _dir / session;
        fs::create_directories(data);
        const GameRun run =
            RunGame("--headless --seed 1 --data-dir " + data.string() + " --script " +
                    (Sessions / session).string() + " " + GetParam().options + " " + more);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("script ok"), std::string::npos) << run.out;
    }

    fs::path _dir;
};

TEST_P(OnscreenSession, EveryScreenAndDialogShowsEveryControlWhole) {
    // From a first start, consent asked.
    Play("every_screen.txt", "--consent required");
    // The stuck board's dialogs.
    Play("stuck_board.txt",
         "--consent not-required --layout " + (Layouts / "trap_after_one_pair.json").string());
    Play("one_free_tile.txt", "--consent not-required --layout " +
                                  (Layouts / "one_free_after_three_pairs.json").string());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OnscreenSession,
    ::testing::Values(
        Screen{"Desktop", ""}, Screen{"Phone", "--device phone --window 449x972"},
        Screen{"PhoneLandscape", "--device phone --window 449x972 --orientation landscape"},
        Screen{"Tablet", "--device tablet --window 608x972"},
        Screen{"TabletLandscape", "--device tablet --window 608x972 --orientation landscape"},
        Screen{"Lowend", "--device lowend --window 547x972"},
        Screen{"LowendLandscape", "--device lowend --window 547x972 --orientation landscape"},
        Screen{"Window400x300", "--window 400x300"}, Screen{"Window800x450", "--window 800x450"},
        Screen{"Window1400x400", "--window 1400x400"}),
    [](const ::testing::TestParamInfo<Screen>& screen) { return std::string(screen.param.name); });

// The largest text size in the two languages whose texts run longest (German) and widest
// (Russian), at the smallest windows: the settings list grows its rows and scrolls, and every
// text on the settings, the menu, a level and its pause dialog fits.
struct LargerText {
    const char* name;
    const char* language;
    const char* options;
};

void PrintTo(const LargerText& run, std::ostream* out) {
    *out << run.name << " (" << run.language << ", " << run.options << ")";
}

class LargerTextSession : public ::testing::TestWithParam<LargerText> {};

TEST_P(LargerTextSession, EveryTextFitsAndEverySettingsRowIsReachable) {
    ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
    const LargerText& run = GetParam();
    const fs::path data = fs::temp_directory_path() /
                          ("twinstack-larger-" + std::to_string(getpid()) + "-" + run.name);
    fs::remove_all(data);
    fs::create_directories(data);
    // The game speaks the system's language at a first start.
    const std::string language = run.language;
    ASSERT_TRUE(language == "de" || language == "ru") << language;
    const GameRun game =
        RunGame("--headless --seed 1 --consent not-required --data-dir " + data.string() +
                    " --script " + (Sessions / "larger_text.txt").string() + " " + run.options,
                language);
    EXPECT_EQ(game.status, 0) << game.out;
    EXPECT_NE(game.out.find("script ok"), std::string::npos) << game.out;
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LargerTextSession,
    ::testing::Values(LargerText{"German400x300", "de", "--window 400x300"},
                      LargerText{"Russian400x300", "ru", "--window 400x300"},
                      LargerText{"German1400x400", "de", "--window 1400x400"},
                      LargerText{"Russian1400x400", "ru", "--window 1400x400"},
                      LargerText{"GermanLowend", "de", "--device lowend --window 547x972"},
                      LargerText{"RussianLowend", "ru", "--device lowend --window 547x972"},
                      LargerText{"GermanPhoneLandscape", "de",
                                 "--device phone --window 449x972 --orientation landscape"},
                      LargerText{"RussianTablet", "ru", "--device tablet --window 608x972"}),
    [](const ::testing::TestParamInfo<LargerText>& run) { return std::string(run.param.name); });

// The window resized while screens are open, by its height alone or turned: each screen lays
// itself out for the size it has now.
TEST(OnscreenResize, ScreensOpenWhileTheWindowIsResizedKeepEveryControlWhole) {
    ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
    const fs::path data =
        fs::temp_directory_path() / ("twinstack-onscreen-" + std::to_string(getpid()) + "-resized");
    fs::remove_all(data);
    fs::create_directories(data);
    const GameRun run =
        RunGame("--headless --seed 1 --consent not-required --window 1280x800 --data-dir " +
                data.string() + " --script " + (Sessions / "resized.txt").string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("script ok"), std::string::npos) << run.out;
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

}  // namespace
