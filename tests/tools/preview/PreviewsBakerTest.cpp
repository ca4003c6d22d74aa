// SPDX-License-Identifier: MIT
// The level pictures rendered from the layouts: one per level in level order, the board whole
// and scaled to fill the picture, the layouts left as authored.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "board/LayoutFile.hpp"
#include "board/LevelLayout.hpp"
#include "platform/resources/Resources.hpp"
#include "tools/preview/PreviewsBaker.hpp"

namespace {

namespace fs = std::filesystem;
using DefaultNamespace::Data::PreviewsBaker;

// Bakes level pictures into a temporary directory and checks them from their pixels. Measure loads
// a picture and reduces it to a Coverage: its size, the box around the drawn pixels, and whether
// any of them lies on the border. The tests use that to judge size, margins and centring, and
// compare raw bytes where two bakes must agree. The fixture gives each test its own output
// directory, cleared before and removed after it.
struct Coverage {
    int width = 0;
    int height = 0;
    // The size as double, so that the ratios in the tests aren't cut to 0 by integer division.
    double W() const { return width; }
    double H() const { return height; }
    // The box of the drawn (non-transparent) pixels; empty when nothing is drawn.
    int left = 0, right = -1, top = 0, bottom = -1;
    bool edgeTouched = false;
};

// A file that can't be loaded gives a width and height of 0, which the caller's size check then
// reports.
Coverage Measure(const fs::path& file) {
    Coverage c;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        return c;
    }
    // In this format the four bytes of a pixel lie in memory as red, green, blue, alpha on a
    // little-endian machine, so offset 3 below is the alpha whatever format the file had.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    c.width = surface->w;
    c.height = surface->h;
    // Start beyond the far sides so that the first drawn pixel pulls them in. If nothing is drawn,
    // left stays at the width and right at -1, and left <= right fails.
    c.left = surface->w;
    c.top = surface->h;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, not width * 4, because a surface may pad its rows.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            // Alpha up to 16 counts as undrawn, so a faint fringe doesn't widen the box.
            if (row[x * 4 + 3] > 16) {
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
                if (x == 0 || y == 0 || x == surface->w - 1 || y == surface->h - 1) {
                    c.edgeTouched = true;
                }
            }
        }
    }
    SDL_FreeSurface(surface);
    return c;
}

class PreviewsBakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests apart even when they run in parallel
        // processes.
        _out = fs::temp_directory_path() /
               ("twinstack-previews-test-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_out);
    }
    void TearDown() override { fs::remove_all(_out); }
    fs::path _out;
};

TEST_F(PreviewsBakerTest, EveryLevelOfAChapterGetsAWholeBoardThatFillsItsPicture) {
    PreviewsBaker::Options options;
    // Chapter 0 and -1 select the two directories checked below, Chapter_00 and Classic: 2 x 24
    // levels make the 48 pictures.
    options.chapters = {0, -1};
    const PreviewsBaker::Report report = PreviewsBaker::BakeAll(_out, options);
    EXPECT_TRUE(report.problems.empty())
        << (report.problems.empty() ? "" : report.problems.front());
    ASSERT_EQ(report.written, 48);
    for (const char* chapter : {"Levels/Chapter_00/Previews", "Levels/Classic/Previews"}) {
        for (int level = 0; level < 24; ++level) {
            const fs::path file = _out / chapter / PreviewsBaker::FileName(level);
            SCOPED_TRACE(file.string());
            const Coverage c = Measure(file);
            ASSERT_EQ(c.width, options.width);
            ASSERT_EQ(c.height, options.height);
            ASSERT_LE(c.left, c.right) << "nothing drawn";
            // Whole: nothing reaches the picture's edge. Scaled to fit: the board spans most
            // of the picture's width or height, small boards and big ones alike.
            EXPECT_FALSE(c.edgeTouched);
            // Both ends belong to the box, hence the + 1: left 10 and right 89 span 80 pixels.
            const double spanX = (c.right - c.left + 1) / c.W();
            const double spanY = (c.bottom - c.top + 1) / c.H();
            EXPECT_GT(std::max(spanX, spanY), 0.85);
            // Centred.
            EXPECT_NEAR((c.left + c.right) / 2.0, c.W() / 2.0, c.W() * 0.06);
            EXPECT_NEAR((c.top + c.bottom) / 2.0, c.H() / 2.0, c.H() * 0.06);
        }
    }
    EXPECT_EQ(PreviewsBaker::FileName(7), "07.png");
    EXPECT_EQ(PreviewsBaker::FileName(123), "123.png");
}

TEST_F(PreviewsBakerTest, TheBakeLeavesTheLayoutsAsAuthoredAndGivesTheSameBytesAgain) {
    const fs::path layoutFile =
        fs::path(TS_SOURCE_CONTENT_DIR) / "Levels/Chapter_01/Levels/05.json";
    const auto before = fs::file_size(layoutFile);
    std::string authored;
    {
        std::ifstream in(layoutFile, std::ios::binary);
        authored.assign(std::istreambuf_iterator<char>(in), {});
    }
    PreviewsBaker::Options options;
    options.chapters = {1};
    // Both bakes run in one process, so state left over from the first would show up as a
    // difference in the second.
    ASSERT_EQ(PreviewsBaker::BakeAll(_out / "a", options).written, 24);
    ASSERT_EQ(PreviewsBaker::BakeAll(_out / "b", options).written, 24);
    std::string again;
    {
        std::ifstream in(layoutFile, std::ios::binary);
        again.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(fs::file_size(layoutFile), before);
    EXPECT_EQ(again, authored);
    for (int level = 0; level < 24; ++level) {
        const fs::path relative =
            fs::path("Levels/Chapter_01/Previews") / PreviewsBaker::FileName(level);
        std::ifstream a(_out / "a" / relative, std::ios::binary);
        std::ifstream b(_out / "b" / relative, std::ios::binary);
        const std::string bytesA((std::istreambuf_iterator<char>(a)), {});
        const std::string bytesB((std::istreambuf_iterator<char>(b)), {});
        // Two missing files would both read as empty and compare equal, so emptiness is ruled out
        // first.
        EXPECT_FALSE(bytesA.empty());
        EXPECT_EQ(bytesA, bytesB) << relative;
    }
}

TEST_F(PreviewsBakerTest, AMissingLayoutIsNamedAndTheOtherLevelsKeepTheirFiles) {
    const fs::path content = _out / "content";
    // SetUp only removes the directory, and the recursive copy creates "content" but not its
    // parent.
    fs::create_directories(_out);
    fs::copy(TS_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::remove(content / "Levels/Chapter_02/Levels/03.json");
    Platform::Resources::SetContentRoot(content.string());
    PreviewsBaker::Options options;
    options.chapters = {2};
    const PreviewsBaker::Report report = PreviewsBaker::BakeAll(_out / "out", options);
    // Set back before the checks, since a failed ASSERT leaves the test at once and TearDown
    // deletes the copy; later tests must not be left reading from there.
    Platform::Resources::SetContentRoot("");
    EXPECT_EQ(report.written, 23);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("Levels/Chapter_02/Levels/03"), std::string::npos)
        << report.problems[0];
    // The gap stays at 03 and the next level keeps its number, rather than the pictures moving up
    // by one.
    EXPECT_FALSE(fs::exists(_out / "out/Levels/Chapter_02/Previews/03.png"));
    EXPECT_TRUE(fs::exists(_out / "out/Levels/Chapter_02/Previews/04.png"));
}

}  // namespace
