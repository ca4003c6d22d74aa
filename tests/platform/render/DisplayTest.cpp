// SPDX-License-Identifier: MIT
#include <SDL_image.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RenderFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/render/Draw.hpp"

namespace RenderTest {
namespace {

using DisplayTest = RenderTest;

// The body opens nothing itself: the fixture has already opened a square headless display of Size
// by Size pixels. Headless means a real renderer with no window behind it, so code that calls
// Window() has to cope with null. A density of 1 makes points and pixels the same here.
TEST_F(DisplayTest, HeadlessDisplayHasThePixelSizeAskedFor) {
    EXPECT_TRUE(Display::IsOpen());
    EXPECT_TRUE(Display::IsHeadless());
    EXPECT_EQ(Display::PixelWidth(), Size);
    EXPECT_EQ(Display::PixelHeight(), Size);
    EXPECT_FLOAT_EQ(Display::PixelDensity(), 1.0f);
    EXPECT_EQ(Display::Window(), nullptr);
    EXPECT_NE(Display::Renderer(), nullptr);
}

// A refused size must leave the current display untouched, so the size has to be checked before
// anything of the open display is given up. The last two checks would fail if Open closed first
// and validated afterwards.
TEST_F(DisplayTest, RefusesSizesThatAreNotPositiveAndKeepsTheOpenDisplay) {
    // Declared ahead of the Open calls so that it is in place when their messages are logged.
    Log::Capture log;
    EXPECT_FALSE(Display::Open({.width = 0, .height = 10, .headless = true}));
    EXPECT_FALSE(Display::Open({.width = 10, .height = -1, .headless = true}));
    EXPECT_TRUE(log.Contains("not positive"));
    EXPECT_TRUE(Display::IsOpen());
    EXPECT_EQ(Display::PixelWidth(), Size);
}

TEST_F(DisplayTest, FrameIsClearedAndStaysReadableAfterItEnds) {
    Display::SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    // The capture is taken once the frame has ended, which is why InFrame is false below while the
    // pixels can still be read. Checking two opposite corners shows that the clear reached the
    // whole area.
    auto frame = StepAndCapture();
    EXPECT_TRUE(Near(frame->At(0, 0), BluePx));
    EXPECT_TRUE(Near(frame->At(Size - 1, Size - 1), BluePx));
    EXPECT_FALSE(Display::InFrame());
}

TEST_F(DisplayTest, ScreenshotWritesAPngThatReadsBackWithTheSamePixels) {
    Display::BeginFrame({0.2f, 0.4f, 0.6f, 1.0f});
    Draw::FillRect({10, 20, 30, 40}, {1, 0, 0, 1});
    // Half opacity over the background mixes the colours, so the file also has to carry values
    // between 0 and 255. For green that is about 0.5 * 255 + 0.5 * 102, or 179.
    Draw::FillRect({50, 50, 100, 10}, {0, 1, 0, 0.5f});
    Display::EndFrame();

    const std::string path = (_root / "shot.png").string();
    ASSERT_TRUE(Display::Screenshot(path));
    // The caller owns the surface Capture returns, so it is freed at the end like the one
    // SDL_image loads.
    SDL_Surface* expected = Display::Capture();
    SDL_Surface* read = IMG_Load(path.c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    ASSERT_EQ(read->w, Size);
    ASSERT_EQ(read->h, Size);
    // Differences are counted and checked once, so a broken image gives one failure with a number
    // instead of one message per pixel. Alpha is left out of the comparison.
    int differing = 0;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const Rgba a = PixelOf(expected, x, y);
            const Rgba b = PixelOf(read, x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // The red rectangle covers x 10 to 39 and y 20 to 59, so this point lies inside it. Without
    // this check two equally blank images would pass.
    EXPECT_TRUE(Near(PixelOf(read, 15, 25), RedPx));
    SDL_FreeSurface(expected);
    SDL_FreeSurface(read);
}

TEST_F(DisplayTest, ScreenshotToAnUnwritablePathFailsAndSaysSo) {
    Log::Capture log;
    // Finishes a frame first, so that there is a picture to save and only the path can be the
    // reason for the failure.
    Engine::Step(0.1f);
    // The folders in this path are not created here, and the call is expected to report failure
    // instead of making them.
    EXPECT_FALSE(Display::Screenshot((_root / "missing" / "folder" / "shot.png").string()));
    EXPECT_TRUE(log.Contains("screenshot"));
}

TEST_F(DisplayTest, ResizeChangesThePixelSizeAndTellsListeners) {
    std::vector<std::pair<int, int>> sizes;
    // The listener holds a reference to the local vector, so it is removed by its token at the end
    // of the test, before the vector goes away.
    auto token = Display::Resized().Add([&](int w, int h) { sizes.emplace_back(w, h); });
    auto texture = Texture::FromSurface(MakeSurface(4, 4, Red));
    const uint64_t before = Display::Generation();
    // A non-null handle shows that the texture is uploaded for the present renderer. Without that,
    // the drawing after the resize would be a first upload and not a repeated one.
    ASSERT_NE(texture->Handle(), nullptr);

    Display::Resize(120, 80);
    EXPECT_EQ(Display::PixelWidth(), 120);
    EXPECT_EQ(Display::PixelHeight(), 80);
    Display::Resize(120, 80);  // unchanged: no event
    Display::Resize(0, 80);    // ignored
    // Three Resize calls lead to a single event: the first changes the size, the second repeats it
    // and the third has a zero width.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], std::make_pair(120, 80));
    // The generation tells holders of renderer resources that what they made earlier no longer
    // belongs to the current renderer. Only a change is required, not a step of one.
    EXPECT_NE(Display::Generation(), before);

    // Textures upload again for the new renderer and still draw.
    Display::BeginFrame(Colors::Black());
    // The 4 x 4 texture is stretched over 10 x 10 pixels, so the point (5, 5) read below is well
    // inside it.
    Draw::TextureRegion(*texture, nullptr, {0, 0, 10, 10}, Colors::White());
    Display::EndFrame();
    SDL_Surface* frame = Display::Capture();
    ASSERT_EQ(frame->w, 120);
    EXPECT_TRUE(Near(PixelOf(frame, 5, 5), RedPx));
    SDL_FreeSurface(frame);
    Display::Resized().Remove(token);
}

TEST_F(DisplayTest, TexturesLoadedBeforeADisplayOpensDrawAfterIt) {
    // The texture has to be made while no display is open, so the fixture's own display is closed
    // first.
    Display::Close();
    auto texture = Texture::FromSurface(MakeSurface(4, 4, Green));
    // With no renderer there is nothing to upload to, so the handle is null. The texture must hold
    // on to its pixels until a display exists, or the drawing below would have nothing to show.
    EXPECT_EQ(texture->Handle(), nullptr);
    ASSERT_TRUE(Display::Open({.width = 20, .height = 20, .headless = true}));
    Display::BeginFrame(Colors::Black());
    Draw::TextureRegion(*texture, nullptr, {0, 0, 20, 20}, Colors::White());
    Display::EndFrame();
    SDL_Surface* frame = Display::Capture();
    EXPECT_TRUE(Near(PixelOf(frame, 10, 10), GreenPx));
    SDL_FreeSurface(frame);
}

TEST_F(DisplayTest, PumpedEventsReachListenersAndQuitRequestsTheEngineToStop) {
    std::vector<Uint32> seen;
    auto token = Display::Events().Add([&](const SDL_Event& e) { seen.push_back(e.type); });
    // SDL hands out a fresh event type here and returns the largest Uint32 when it has none left,
    // hence the check on the next line.
    const Uint32 custom = SDL_RegisterEvents(1);
    ASSERT_NE(custom, static_cast<Uint32>(-1));
    SDL_Event event{};
    event.type = custom;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on an error, so a plain test for non-zero would not do.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_TRUE(Display::WaitForEvents(0));  // pending and left queued
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);

    Engine::Step(0.1f);  // the PollEvents hook pumps
    // Finding the custom type here also proves that the earlier wait did not take it off the
    // queue. The search ignores other events, since SDL may queue some of its own.
    EXPECT_NE(std::find(seen.begin(), seen.end(), custom), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<Uint32>(SDL_QUIT)), seen.end());
    // The quit event still reaches listeners like any other; the request to stop comes in addition
    // to that.
    EXPECT_TRUE(Engine::QuitRequested());
    Display::Events().Remove(token);
}

TEST_F(DisplayTest, WaitForEventsReturnsAfterTheTimeoutWhenNothingHappens) {
    // Empties the queue, because an event left over from opening the display would end the wait at
    // once.
    Display::PumpEvents();
    const Uint64 start = SDL_GetTicks64();
    EXPECT_FALSE(Display::WaitForEvents(30));
    // The bound is 10 ms below the timeout to allow for coarse timers. There is no upper bound, as
    // a busy machine may return much later.
    EXPECT_GE(SDL_GetTicks64() - start, 20u);
}

// The window path (a render-target frame copied to the window) on SDL's offscreen driver,
// which makes windows without a screen; skipped where it cannot make one. SDL's own software
// renderer draws the window, keeping GPU drivers (which the sanitizers cannot see into) out.
TEST_F(DisplayTest, WindowFramesAreCapturedLikeHeadlessOnes) {
    Display::Close();
    // SDL reads this variable when its video subsystem starts, so it has to be set before Open and
    // while no display is open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The result is kept and asserted only after the driver and hints are put back. An assertion
    // here would leave the test on failure and pass the offscreen settings on to later tests.
    const bool opened = Display::Open({.width = 64, .height = 48, .title = "Test"});
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    ASSERT_TRUE(opened);
    // Open can succeed without a window by giving a headless display, so its result alone does not
    // say that the window path is being tested.
    if (Display::IsHeadless()) {
        GTEST_SKIP() << "the offscreen driver made no window here";
    }
    EXPECT_NE(Display::Window(), nullptr);
    EXPECT_EQ(Display::WindowWidth(), 64);
    // The window size is in points, and a dense screen has more pixels than points, so only a
    // lower bound holds for the pixels.
    EXPECT_GE(Display::PixelWidth(), 64);
    for (int frame = 0; frame < 2; ++frame) {  // the second frame starts from a clean target
        Display::BeginFrame({0, 0, 1, 1});
        Draw::FillRect({4, 4, 8, 8}, {1, 0, 0, 1});
        Display::EndFrame();
    }
    SDL_Surface* captured = Display::Capture();
    ASSERT_NE(captured, nullptr);
    // The rectangle covers 4 to 11 on both axes: (6, 6) lies inside it and (20, 20) on the cleared
    // background.
    EXPECT_TRUE(Near(PixelOf(captured, 6, 6), RedPx));
    EXPECT_TRUE(Near(PixelOf(captured, 20, 20), BluePx));
    SDL_FreeSurface(captured);
}

// Opens a window on SDL's offscreen driver (see above); false when it makes none here.
bool OpenOffscreenWindow(int width, int height) {
    Display::Close();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool opened = Display::Open({.width = width, .height = height, .title = "Test"});
    // Put back before returning, whether or not the window opened, so that later displays use the
    // dummy driver again.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    // A display that opened headless counts as a failure here, because the callers need a real
    // window to resize.
    return opened && !Display::IsHeadless();
}

TEST_F(DisplayTest, AResizedWindowGetsAFrameOfItsNewSize) {
    if (!OpenOffscreenWindow(64, 48)) {
        GTEST_SKIP() << "the offscreen driver made no window here";
    }
    std::vector<std::pair<int, int>> raised;
    const auto token =
        Display::Resized().Add([&](int width, int height) { raised.emplace_back(width, height); });
    // Read before the window changes, so that it serves both to work out the expected sizes and to
    // show at the end that resizing left it alone.
    const float density = Display::PixelDensity();

    // Asked for by the program, and made by the window system (seen as a size event).
    Display::Resize(120, 40);
    // This goes past Display straight to SDL, so Display learns of the new size only from the
    // event, and PumpEvents has to run before the listener is removed.
    SDL_SetWindowSize(Display::Window(), 50, 90);
    Display::PumpEvents();
    Display::Resized().Remove(token);

    // Window sizes are asked for in points while Resized reports pixels. At a density of 2, 120 x
    // 40 points would be reported as 240 x 80; fractions are cut off.
    const auto pixels = [density](int points) {
        return static_cast<int>(static_cast<float>(points) * density);
    };
    // One event for each change. A third would mean that a resize made by the program is reported
    // again when its own size event arrives.
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0], std::make_pair(pixels(120), pixels(40)));
    EXPECT_EQ(raised[1], std::make_pair(pixels(50), pixels(90)));
    EXPECT_EQ(Display::PixelWidth(), pixels(50));
    EXPECT_EQ(Display::PixelHeight(), pixels(90));
    EXPECT_FLOAT_EQ(Display::PixelDensity(), density) << "pointer events map through it";
    Display::BeginFrame({0, 0, 1, 1});
    // Row 80 lies below both earlier heights, 48 and 40, so this rectangle shows only if the frame
    // really grew to the new height of 90.
    Draw::FillRect({0, static_cast<float>(pixels(80)), 4, 4}, {1, 0, 0, 1});
    Display::EndFrame();
    SDL_Surface* captured = Display::Capture();
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(captured->w, pixels(50));
    EXPECT_EQ(captured->h, pixels(90));
    EXPECT_TRUE(Near(PixelOf(captured, 1, pixels(80) + 1), RedPx)) << "drawn where it lies";
    SDL_FreeSurface(captured);
}

TEST_F(DisplayTest, AFrameWokenByEventsIsDrawnOnlyForEventsThatCanChangeThePicture) {
    struct Case {
        std::string what;
        SDL_Event event;
        bool drawn;
    };
    // The event starts zeroed and fill sets only the fields that matter to the case. A motion
    // event without a fill therefore has no button held and counts as hovering, while the drag
    // sets the left button.
    const auto make = [](Uint32 type, auto&& fill) {
        SDL_Event event{};
        event.type = type;
        fill(event);
        return event;
    };
    const auto none = [](SDL_Event&) {
    };
    const std::vector<Case> cases = {
        {"the pointer moving", make(SDL_MOUSEMOTION, none), false},
        {"a key let go", make(SDL_KEYUP, none), false},
        {"the pointer leaving the window",
         make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_LEAVE; }),
         false},
        {"a drag", make(SDL_MOUSEMOTION, [](SDL_Event& e) { e.motion.state = SDL_BUTTON_LMASK; }),
         true},
        {"a press", make(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) { e.button.button = 1; }), true},
        {"a key", make(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_h; }), true},
        {"a finger", make(SDL_FINGERDOWN, none), true},
        {"the window uncovered",
         make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_EXPOSED; }),
         true},
        {"the focus lost",
         make(SDL_WINDOWEVENT, [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; }),
         true},
    };
    Engine::RunFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SDL_PushEvent takes a pointer to a non-const event, so the constant case is copied.
        SDL_Event event = c.event;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        const uint64_t before = Display::FramesPresented();
        // Marks the frame as woken by nothing but events, which is what allows it to be skipped.
        // The presented count then rises by one or stays as it was.
        Engine::RunFrame(FrameWake{.idleSeconds = 0.0, .eventsOnly = true});
        EXPECT_EQ(Display::FramesPresented() - before, c.drawn ? 1u : 0u);
    }
    // Frames that follow a busy frame, and fixed steps, are always drawn.
    const uint64_t before = Display::FramesPresented();
    Engine::RunFrame();
    Engine::Step(0.1f);
    EXPECT_EQ(Display::FramesPresented() - before, 2u);
}

// Compares alpha too and allows no tolerance, because a partly redrawn frame has to match a whole
// one exactly.
bool Same(const Rgba& a, const Rgba& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Runs a function in every Update.
class EveryUpdate : public Component {
public:
    explicit EveryUpdate(std::function<void()> call) : _call(std::move(call)) {}

protected:
    // Calling an empty std::function throws, so whoever adds this component must pass one that can
    // be called. PartFrameTest wraps its optional hook in a lambda for that reason.
    void Update() override { _call(); }

private:
    std::function<void()> _call;
};

// A scene with a backdrop scaled past the frame's edges and a sprite; between frames, the
// whole frame is painted over so that what a frame leaves undrawn shows.
class PartFrameTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        MakeCamera();
        SDL_Surface* gradient = MakeSurface(150, 150, {0, 0, 0, 255});
        for (int y = 0; y < gradient->h; ++y) {
            // The start of a row is found in bytes through the pitch, since rows may be padded
            // beyond their width.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(gradient->pixels) +
                                                    static_cast<ptrdiff_t>(y) * gradient->pitch);
            for (int x = 0; x < gradient->w; ++x) {
                // Gives neighbouring pixels different values, so a part frame that samples the
                // backdrop slightly off is noticed. At x = 10, y = 20 the low three bytes are 17,
                // (70 + 260) % 256 = 74 and 34, which gives 0xFF114A22.
                row[x] = 0xFF000000u | static_cast<uint32_t>(x * 255 / 149) << 16 |
                         static_cast<uint32_t>((x * 7 + y * 13) % 256) << 8 |
                         static_cast<uint32_t>(y * 255 / 149);
            }
        }
        // 150 pixels at 60 per unit, seen at 100 per unit: 250 pixels over a 200-pixel frame.
        MakeSprite(Sprite::FromTexture(Texture::FromSurface(gradient), 60.0f), {0.1f, 0.05f, 0.0f},
                   -1);
        _sprite = MakeSprite(SolidSprite(30, 30, {255, 255, 255, 255}), {0.3f, 0.3f, 0.0f});
        // The hook runs inside the frame's Update, so a case can ask for drawing after the frame
        // has begun. It is looked up on each call, which lets a test set or clear it between
        // frames.
        _sprite->GetGameObject().AddComponent<EveryUpdate>([this] {
            if (_inUpdate) {
                _inUpdate();
            }
        });
    }
    // Draws with the renderer directly, outside BeginFrame and EndFrame, so it does not count as a
    // frame. Magenta that is still there afterwards marks pixels the next frame did not touch.
    static void PaintOver() {
        SDL_SetRenderDrawColor(Display::Renderer(), 255, 0, 255, 255);
        SDL_RenderFillRect(Display::Renderer(), nullptr);
    }
    SpriteRenderer* _sprite = nullptr;
    std::function<void()> _inUpdate;
};

TEST_F(PartFrameTest, AFrameDueForARegionRedrawsOnlyItExactlyAsAWholeFrameDoes) {
    const Pacing::Region region{20, 30, 90, 60};
    Engine::RunFrame();
    PaintOver();
    // A delay of zero makes the region due by the very next frame, which is then run as one woken
    // by a deadline.
    Pacing::RequestFrameIn(0.0f, region);
    Engine::RunFrame(FrameWake{.idleSeconds = 0.0, .deadline = true});
    EXPECT_EQ(Display::LastFrameArea(), (Display::FrameArea{false, {20, 30, 90, 60}}));
    Frame part;
    // Has to be captured before the next line, which draws the whole scene again. Nothing in the
    // scene moves, so the two pictures may be compared pixel by pixel.
    part.surface = Display::Capture();
    const auto whole = StepAndCapture();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const bool in = x >= 20 && x < 110 && y >= 30 && y < 90;
            const Rgba shown = part.At(x, y);
            // Inside the region a pixel must equal the whole frame's; outside it must still be the
            // magenta of PaintOver. The two kinds of mismatch are counted apart, as they mean
            // different mistakes: wrong drawing, or drawing too far.
            if (in ? !Same(shown, whole->At(x, y)) : !Same(shown, Rgba{255, 0, 255, 255})) {
                ++(in ? inside : outside);
            }
        }
    }
    EXPECT_EQ(inside, 0) << "pixels inside the region unlike a whole frame's";
    EXPECT_EQ(outside, 0) << "pixels outside the region drawn over";
}

TEST_F(PartFrameTest, WhatEachWakeDraws) {
    struct Case {
        std::string what;
        std::function<void()> between;  // after a whole frame, before the frame looked at
        FrameWake wake;
        std::optional<Display::FrameArea> drawn;  // none: nothing shown
    };
    const Pacing::Region region{10, 10, 50, 40};
    const Display::FrameArea part{false, {10, 10, 50, 40}};
    const Display::FrameArea whole{};
    const FrameWake deadline{.idleSeconds = 0.0, .deadline = true};
    const FrameWake events{.idleSeconds = 0.0, .eventsOnly = true};
    const auto regional = [region] {
        Pacing::RequestFrameIn(0.0f, region);
    };
    const auto push = [](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so this writes into other event types as well. The default of 0
        // leaves their zeroed bytes unchanged.
        event.window.event = windowEvent;
        SDL_PushEvent(&event);
    };
    const std::vector<Case> cases = {
        {"a region's deadline", regional, deadline, part},
        {"two regions due at once",
         [region] {
             Pacing::RequestFrameIn(0.0f, region);
             // The frame area is the box around both regions. The first ends at (60, 50) and this
             // one at (120, 130), so from (10, 10) the box is 110 x 120.
             Pacing::RequestFrameIn(0.0f, {100, 120, 20, 10});
         },
         deadline, Display::FrameArea{false, {10, 10, 110, 120}}},
        {"a region cut to the frame",
         [] {
             // Spans x -20 to 30 and y 190 to 240. Cut to the 200-pixel frame, 30 columns and 10
             // rows are left.
             Pacing::RequestFrameIn(0.0f, {-20, 190, 50, 50});
         },
         deadline, Display::FrameArea{false, {0, 190, 30, 10}}},
        {"a deadline without a region", [] { Pacing::RequestFrameIn(0.0f); }, deadline, whole},
        {"a region's deadline and a plain one",
         [regional] {
             regional();
             // A request without a region says nothing about where the change is, so it outweighs
             // the regional one and the frame is whole.
             Pacing::RequestFrameInRealtime(0.0f);
         },
         deadline, whole},
        {"a region's deadline not due yet", [region] { Pacing::RequestFrameIn(10.0f, region); },
         deadline, std::nullopt},
        {"a region's deadline and a press",
         [&] {
             regional();
             push(SDL_MOUSEBUTTONDOWN);
         },
         deadline, whole},
        {"a region's deadline and the window exposed",
         [&] {
             regional();
             push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED);
         },
         deadline, whole},
        {"a region's deadline after a resize",
         [&] {
             regional();
             Display::Resize(Size + 20, Size);
         },
         deadline, whole},
        {"a region invalidated in a frame woken by events",
         [&] {
             // Letting go of a key draws nothing by itself, so the region drawn here comes only
             // from the invalidation during Update.
             push(SDL_KEYUP);
             _inUpdate = [region] {
                 Pacing::InvalidateRegion(region);
             };
         },
         events, part},
        {"a region's deadline after a frame that moved",
         [regional] {
             regional();
             Pacing::RequestFrame();
         },
         FrameWake{}, whole},
        {"a fixed step", regional, FrameWake{}, whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the resize made by one of the cases; for the others the size is unchanged and the
        // call has no effect.
        Display::Resize(Size, Size);
        Engine::Step(0.0f);  // a whole frame to keep
        c.between();
        // Read after the case's preparation, so the whole frame drawn above is not counted.
        const uint64_t shown = Display::FramesPresented();
        // This case is picked by its text, so the string here must change together with the one in
        // the table.
        if (c.what == "a fixed step") {
            Engine::Step(0.0f);
        } else {
            Engine::RunFrame(c.wake);
        }
        if (!c.drawn) {
            // The last frame area is not looked at here, as it would still describe the whole
            // frame drawn before.
            EXPECT_EQ(Display::FramesPresented(), shown);
        } else {
            EXPECT_EQ(Display::FramesPresented(), shown + 1);
            EXPECT_EQ(Display::LastFrameArea(), *c.drawn);
        }
        // Otherwise the hook would go on invalidating its region in the cases that follow.
        _inUpdate = nullptr;
    }
}

TEST_F(DisplayTest, AWakeUpFromAnotherThreadEndsAWait) {
    // A leftover event would end the wait before the other thread has done anything.
    Display::PumpEvents();
    std::thread waker([] {
        // The pause gives the main thread time to be waiting when the wake-up arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Display::WakeUp();
    });
    // Woken, not timed out (a minute stands for never).
    EXPECT_TRUE(Display::WaitForEvents(60000));
    // A std::thread that is destroyed while still joinable ends the program, so it is joined as
    // soon as the wait is over.
    waker.join();
    const uint64_t before = Display::FramesPresented();
    Engine::RunFrame(FrameWake{.idleSeconds = 0.05, .eventsOnly = true});
    EXPECT_EQ(Display::FramesPresented(), before) << "the wake-up alone shows nothing new";
}

TEST_F(DisplayTest, ClosedDisplayDrawsAndCapturesNothing) {
    Display::Close();
    EXPECT_FALSE(Display::IsOpen());
    EXPECT_EQ(Display::Capture(), nullptr);
    // False is also the answer when there is no display to wait on.
    EXPECT_FALSE(Display::WaitForEvents(0));
    Engine::Step(0.1f);  // hooks do nothing without a display
    // Nothing can be read back without a display, so this only has to return normally.
    Draw::FillRect({0, 0, 10, 10}, Colors::White());
}

}  // namespace
}  // namespace RenderTest
