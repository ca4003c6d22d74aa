// SPDX-License-Identifier: MIT
#include "RenderFixture.hpp"
#include "platform/core/Log.hpp"

namespace RenderTest {
namespace {

class TextTest : public RenderTest {
protected:
    void SetUp() override {
        // The base part must run first: it resets the engine and opens the display.
        RenderTest::SetUp();
        _font = FindFont();
        if (_font.empty()) {
            // Skipping in SetUp keeps the test body from running, so the tests can rely on _font
            // being set.
            GTEST_SKIP() << "no TrueType font found (set TS_TEST_FONT)";
        }
    }
    TextStyle Style(int size = 24) const { return {.font = _font, .size = size}; }
    std::string _font;
};

TEST_F(TextTest, UnchangedLabelReusesItsTextureAndColourChangesCostNothing) {
    auto first = Text::Render("Level 7", Style());
    ASSERT_NE(first, nullptr);
    // Taken after the first render, so the count rises only for labels that are really made anew.
    const uint64_t renders = Text::RenderCount();
    for (int frame = 0; frame < 5; ++frame) {
        Display::BeginFrame(Colors::Black());
        // Alpha runs from 0 to 1 in steps of 0.25. Colour is applied when drawing and is not part
        // of the cache key, so the five frames share one texture.
        Text::DrawAt("Level 7", Style(), 10, 10, {1, 0, 0, static_cast<float>(frame) / 4.0f});
        Display::EndFrame();
    }
    EXPECT_EQ(Text::Render("Level 7", Style()), first);
    EXPECT_EQ(Text::RenderCount(), renders);

    // Any part of the key makes a new label.
    EXPECT_NE(Text::Render("Level 8", Style()), first);
    EXPECT_NE(Text::Render("Level 7", Style(30)), first);
    TextStyle wrapped = Style();
    wrapped.wrapWidth = 50;
    EXPECT_NE(Text::Render("Level 7", wrapped), first);
    TextStyle bold = Style();
    bold.bold = true;
    EXPECT_NE(Text::Render("Level 7", bold), first);
    // One new label each for the text, the size, the wrap width and the bold flag.
    EXPECT_EQ(Text::RenderCount(), renders + 4);
}

TEST_F(TextTest, TextIsDrawnInItsColourAndWrapsAtTheWidth) {
    int width = 0;
    int height = 0;
    Text::Measure("Hello world again", Style(), width, height);
    EXPECT_GT(width, 50);
    EXPECT_GT(height, 10);
    TextStyle wrapped = Style();
    // Half of the measured width forces at least two lines.
    wrapped.wrapWidth = width / 2;
    int wrappedWidth = 0;
    int wrappedHeight = 0;
    Text::Measure("Hello world again", wrapped, wrappedWidth, wrappedHeight);
    EXPECT_LE(wrappedWidth, width / 2);
    // Two pixels of slack, as the rendered height need not be an exact multiple of the line
    // height.
    EXPECT_GE(wrappedHeight, 2 * Text::LineHeight(_font, 24) - 2);

    Display::BeginFrame(Colors::Black());
    Text::DrawAt("HHHH", Style(40), 0, 0, {0, 1, 0, 1});
    Display::EndFrame();
    SDL_Surface* frame = Display::Capture();
    int green = 0;
    int other = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 150; ++x) {
            const Rgba c = PixelOf(frame, x, y);
            // Only nearly pure green counts as text. The smoothed edges fade towards black and
            // fall into neither count, while visible red or blue would show that the colour was
            // applied wrongly.
            if (c.g > 200 && c.r < 10 && c.b < 10) {
                ++green;
            } else if (c.r > 10 || c.b > 10) {
                ++other;
            }
        }
    }
    // The capture is held as a bare pointer here, not in a Frame, so it has to be freed by hand.
    SDL_FreeSurface(frame);
    EXPECT_GT(green, 100);
    EXPECT_EQ(other, 0);
}

TEST_F(TextTest, LabelsNotUsedForAWhileAreDropped) {
    ASSERT_NE(Text::Render("old", Style()), nullptr);
    const size_t cached = Text::CachedCount();
    auto ui = Display::UiPass().Add([&] { Text::DrawAt("kept", Style(), 0, 0, Colors::White()); });
    // Real time, not frames, ages a label: a second past the retention at 60 frames a second.
    Engine::StepFrames(static_cast<int>(Text::RetainSeconds * 60) + 61, 1.0f / 60.0f);
    Display::UiPass().Remove(ui);
    EXPECT_EQ(Text::CachedCount(), cached);  // "old" went, "kept" came
    const uint64_t renders = Text::RenderCount();
    Text::Render("kept", Style());
    EXPECT_EQ(Text::RenderCount(), renders);
}

// A still screen: one whole frame, then a part frame a second redrawing only a clock. The clock's
// past seconds go once they are old, at one frame a second as at sixty; what the whole frame
// drew stays, since it is still on the screen.
TEST_F(TextTest, AStillScreenKeepsWhatItShowsAndDropsTheSecondsItNoLongerShows) {
    Engine::Reset();  // no frame hooks: this test draws its frames itself
    Display::BeginFrame(Colors::Black());
    Text::DrawAt("Turtle", Style(), 0, 0, Colors::White());
    Display::EndFrame();
    const size_t title = Text::CachedCount();
    for (int second = 0; second < 60; ++second) {
        Engine::Step(1.0f);
        ASSERT_TRUE(Display::BeginFrameIn({100, 0, 100, 40}, Colors::Black()));
        char clock[8];
        std::snprintf(clock, sizeof clock, "00:%02d", 10 + second);
        Text::DrawAt(clock, Style(), 100, 0, Colors::White());
        Display::EndFrame();
    }
    // The title and the seconds of the last few moments.
    EXPECT_LE(Text::CachedCount(), title + static_cast<size_t>(Text::RetainSeconds) + 2);
    const uint64_t renders = Text::RenderCount();
    Text::Render("Turtle", Style());
    EXPECT_EQ(Text::RenderCount(), renders);
}

TEST_F(TextTest, MissingFontAndEmptyTextGiveNoTexture) {
    // Has to exist before the calls whose messages it collects.
    Log::Capture log;
    // The fallback font is not in this content root either.
    EXPECT_EQ(Text::Render("x", {.font = "Fonts/Missing", .size = 20}), nullptr);
    EXPECT_TRUE(log.Contains("Fonts/Missing"));
    EXPECT_EQ(Text::Render("", Style()), nullptr);
    // A size of zero gives no texture, even with a font that can be read.
    EXPECT_EQ(Text::Render("x", Style(0)), nullptr);
    EXPECT_EQ(Text::LineHeight("Fonts/Missing", 20), 0);
}

// A font that is missing or broken is named once in the log, with its file, and its texts are
// drawn with the fallback font: the same label as the fallback's own.
TEST_F(TextTest, TextsOfAFontThatCannotBeReadUseTheFallbackFont) {
    SaveText("Fonts/Broken.ttf", "not a font at all");
    // The fallback is a global setting, so it is remembered here and put back at the end. The
    // checks in between are non-fatal and cannot skip that last step.
    const std::string fallback = Text::FallbackFont();
    Text::SetFallbackFont(_font);
    int expectedWidth = 0;
    int expectedHeight = 0;
    // The size the fallback font gives by itself is the yardstick for both unreadable fonts.
    Text::Measure("Play", {.font = _font, .size = 20}, expectedWidth, expectedHeight);
    for (const char* font : {"Fonts/Missing", "Fonts/Broken"}) {
        SCOPED_TRACE(font);
        Log::Capture log;
        int width = 0;
        int height = 0;
        Text::Measure("Play", {.font = font, .size = 20}, width, height);
        EXPECT_EQ(width, expectedWidth);
        EXPECT_EQ(height, expectedHeight);
        // A second text in the same font must not log again; the error count covers both calls.
        Text::Render("Again", {.font = font, .size = 20});
        EXPECT_EQ(log.Count(Log::Severity::Error), 1u) << "said once";
        // Either wording is accepted: the full path of the file, or the note that the font does
        // not open.
        EXPECT_TRUE(log.Contains(std::string(font) + "\" (" + (_root / font).string() + ".ttf)") ||
                    log.Contains(std::string(font) + "\" does not open"));
        EXPECT_TRUE(log.Contains(_font)) << "the log says which font is used instead";
    }
    Text::SetFallbackFont(fallback);
}

TEST_F(TextTest, FontsLoadFromTheContentRootByResourcePath) {
    std::ifstream in(_font, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SaveText("Fonts/Main.ttf", bytes);
    // The resource path is given without the .ttf extension under which the file was saved.
    EXPECT_NE(Text::Render("Play", {.font = "Fonts/Main", .size = 20}), nullptr);
    EXPECT_GT(Text::LineHeight("Fonts/Main", 20), 0);
}

}  // namespace
}  // namespace RenderTest
