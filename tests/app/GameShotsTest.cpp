// SPDX-License-Identifier: MIT
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/GameShots.hpp"
#include "app/Startup.hpp"
#include "platform/device/Device.hpp"
#include "platform/testing/Headless.hpp"
#include "platform/testing/Screen.hpp"
#include "progress/Settings.hpp"

namespace {

using namespace Platform;
using App::GameShotKind;
using Tessaro::Tileset;

// A picture read back from its file, as 32-bit RGBA.
class Picture {
public:
    // A failed load leaves _surface null, which Loaded() reports. The conversion gives four bytes
    // per pixel in the order R, G, B, A whatever the file's own format, and At() relies on that
    // layout. The loaded surface is freed here, so the object owns just the converted one.
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // SDL_FreeSurface accepts null, so a picture that failed to load needs no check.
    ~Picture() { SDL_FreeSurface(_surface); }
    // A copy would hold the same raw pointer and free the surface a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return _surface != nullptr; }
    // Needs a loaded picture, as do the methods below: the pointer is used unchecked.
    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }

    // Packs a pixel as 0xRRGGBB and leaves alpha out, so bytes 255, 128, 0 give 0xFF8000. Rows are
    // found by pitch, since a row may be padded beyond width times four. Coordinates are not
    // checked.
    uint32_t At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
        const uint8_t* p = row + x * 4;
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
    }

    // Distinct colours on a grid of samples across the whole picture.
    size_t Colours() const {
        // A step of 16 keeps this quick: 1080 x 2340 gives 68 x 147 = 9996 samples.
        std::set<uint32_t> seen;
        for (int y = 0; y < Height(); y += 16) {
            for (int x = 0; x < Width(); x += 16) {
                seen.insert(At(x, y));
            }
        }
        return seen.size();
    }

    // Grid samples that differ from the other picture's.
    int DifferingSamples(const Picture& other) const {
        // The grid follows this picture's size, so the other must be at least as wide and as high.
        int differing = 0;
        for (int y = 0; y < Height(); y += 8) {
            for (int x = 0; x < Width(); x += 8) {
                differing += At(x, y) != other.At(x, y) ? 1 : 0;
            }
        }
        return differing;
    }

private:
    SDL_Surface* _surface = nullptr;
};

// The game on the phone profile (1080 x 2340 pixels in portrait), with the window connected to
// the device layer as the program does it.
class GameShots : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // On failure this returns before the bridge exists, and the test body is not run.
        ASSERT_TRUE(Device::SelectProfile("phone", error)) << error;
        _bridge = std::make_unique<App::WindowBridge>();
        App::RegisterTemplatesAndScenes();
    }

    void TearDown() override {
        // Undoes SetUp in reverse: the bridge goes while the device layer still has its profile.
        // The screen and runner are members, so they outlive both steps.
        _bridge.reset();
        Device::Reset();
    }

    Testing::HeadlessRunner _runner;
    // Must stay below _runner, because members are built in declaration order and this one takes
    // the runner.
    Testing::HeadlessScreen _screen{_runner, 1080, 2340};
    std::unique_ptr<App::WindowBridge> _bridge;
};

TEST(GameShotsCommandLine, TakesAFolderWithALevelAndRefusesOtherRuns) {
    const auto line = App::ParseCommandLine({"--headless", "--device", "tablet", "--level", "0:1",
                                             "--seed", "9", "--game-screenshots", "out"});
    EXPECT_EQ(line.gameScreenshots, "out");
    EXPECT_EQ(line.device, "tablet");
    ASSERT_TRUE(line.level.has_value());
    EXPECT_EQ(line.level->level, 1);
    EXPECT_EQ(line.seed, 9u);
    // The first list lacks the folder and the second has a scene but no level. The last three do
    // name a level, so what is refused there is the extra option at the end.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--game-screenshots"},
             {"--game-screenshots", "out", "--scene", "uitest"},
             {"--game-screenshots", "out", "--level", "0:0", "--screenshots", "d"},
             {"--game-screenshots", "out", "--level", "0:0", "--frames", "3"},
             {"--game-screenshots", "out", "--level", "0:0", "--autoplay"}}) {
        EXPECT_THROW(App::ParseCommandLine(bad), std::invalid_argument) << bad.back();
    }
}

TEST(GameShotFileName, SaysDeviceOrientationTilesetAndMoment) {
    EXPECT_EQ(App::GameShotFileName("phone", false, Tileset::Default, GameShotKind::Fresh),
              "phone-portrait-default-fresh.png");
    EXPECT_EQ(App::GameShotFileName("tablet", true, Tileset::Farm, GameShotKind::Match),
              "tablet-landscape-farm-match.png");
    EXPECT_EQ(App::GameShotFileName("phone", true, Tileset::Letters, GameShotKind::Hint),
              "phone-landscape-letters-hint.png");
    EXPECT_EQ(App::GameShotFileName("tablet", false, Tileset::Poker, GameShotKind::Win),
              "tablet-portrait-poker-win.png");
}

TEST_F(GameShots, WritesEveryMomentInBothOrientationsAndPutsTheTilesetBack) {
    // TS_SCREENSHOT_DIR keeps them for a look; otherwise they go with the runner's folder.
    const char* kept = std::getenv("TS_SCREENSHOT_DIR");
    App::GameShotsOptions options;
    options.folder =
        kept != nullptr && *kept != '\0' ? kept : _runner.DataDirectory() + "/game-shots";
    options.tilesets = {Tileset::Farm};
    // Without this starting point, finding Default again after the run would not show that the
    // tileset was put back.
    ASSERT_EQ(Tessaro::Settings::Tileset(), Tileset::Default);

    const std::vector<std::string> written = App::WriteGameScreenshots(options);

    EXPECT_EQ(Tessaro::Settings::Tileset(), Tileset::Default);
    std::vector<std::string> expected;
    // The order counts as well as the names: portrait first, then landscape, with the seven
    // moments in this sequence.
    for (const bool landscape : {false, true}) {
        for (const GameShotKind kind :
             {GameShotKind::Fresh, GameShotKind::Selected, GameShotKind::Hint, GameShotKind::Match,
              GameShotKind::Stash, GameShotKind::Pause, GameShotKind::Win}) {
            expected.push_back((std::filesystem::path(options.folder) /
                                App::GameShotFileName("phone", landscape, Tileset::Farm, kind))
                                   .string());
        }
    }
    // Stops the test on a mismatch, since the loop below indexes all fourteen paths.
    ASSERT_EQ(written, expected);

    // Must equal the number of kinds listed above. Path set * Moments + i is then moment i of that
    // orientation: set 1, i 2 gives index 9, the landscape hint.
    constexpr size_t Moments = 7;
    for (size_t set = 0; set < 2; ++set) {
        const bool landscape = set == 1;
        // Picture can be neither copied nor moved, hence the pointers. All seven stay loaded for
        // the comparison with the first.
        std::vector<std::unique_ptr<Picture>> pictures;
        for (size_t i = 0; i < Moments; ++i) {
            const std::string& path = written[set * Moments + i];
            pictures.push_back(std::make_unique<Picture>(path));
            const Picture& picture = *pictures.back();
            // Has to stop the test, because Width() would otherwise read through a null surface.
            ASSERT_TRUE(picture.Loaded()) << path;
            EXPECT_EQ(picture.Width(), landscape ? 2340 : 1080) << path;
            EXPECT_EQ(picture.Height(), landscape ? 1080 : 2340) << path;
            // Background, tile faces, HUD: far more than a cleared frame's one or two colours.
            EXPECT_GT(picture.Colours(), 50u) << path;
        }
        // Each moment shows something the fresh board does not: the tint, the hint's frames,
        // the pair gone from its place, the dialogs.
        for (size_t i = 1; i < Moments; ++i) {
            EXPECT_GT(pictures[i]->DifferingSamples(*pictures[0]), 200)
                << written[set * Moments + i];
        }
    }
}

TEST_F(GameShots, WritesNothingForALevelThatIsNotThere) {
    App::GameShotsOptions options;
    options.folder = _runner.DataDirectory() + "/game-shots";
    options.start.chapter = 99;
    EXPECT_TRUE(App::WriteGameScreenshots(options).empty());
    // is_empty throws for a path that does not exist, so this also needs the folder to have been
    // created.
    EXPECT_TRUE(std::filesystem::is_empty(options.folder));
}

}  // namespace
