// SPDX-License-Identifier: MIT
// The game started exactly as main() starts it (App::Program: services, audio, settings, the
// idle-aware loop on the real clock), in a real window on a private X server, played by events
// pushed into SDL's queue as the window system would deliver them. Without Xvfb these tests run
// on the headless surface (same start-up, same loop), except the window resize, which is skipped.

// The baker's header names ::Visualization unqualified from inside Core: it comes first.
#include "board/LevelTileBaker.hpp"
// The rest.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/GameScene.hpp"
#include "app/Startup.hpp"
#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "play/LevelController.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIHudScreen.hpp"
#include "screens/game/UIPauseScreen.hpp"
#include "support/VirtualDisplay.hpp"
#include "ui/UIManager.hpp"
#include "ui/UITopBar.hpp"
#include "visual/BaseVisualizationController.hpp"
#include "visual/TileView.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Core::GameController;
using Core::LevelController;
using Platform::Render::Display;

double Since(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// "mm:ss" -> seconds.
int ClockSeconds(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        return -1;
    }
    return std::stoi(text.substr(0, colon)) * 60 + std::stoi(text.substr(colon + 1));
}

// Pushes an event into SDL's queue, as the window system does.
void Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    Push(event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    Push(event);
}

// A press and release at a point of the window (in window points, origin top left).
void PushTap(Platform::Vector2 window) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(std::lround(window.x));
    event.button.y = static_cast<int>(std::lround(window.y));
    Push(event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    Push(event);
}

void PushPointerMove(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

// Frame pixels (origin bottom left, as the camera and the canvas give them) -> the window point
// where the frame shows them: the frame is copied over the whole window.
Platform::Vector2 WindowPointOf(Platform::Vector2 pixels) {
    const float sx =
        static_cast<float>(Display::WindowWidth()) / static_cast<float>(Display::PixelWidth());
    const float sy =
        static_cast<float>(Display::WindowHeight()) / static_cast<float>(Display::PixelHeight());
    return {pixels.x * sx, (static_cast<float>(Display::PixelHeight()) - pixels.y) * sy};
}

Platform::Vector2 WindowPointOf(const Platform::UI::RectTransform& rect) {
    const Platform::UI::Rect area = rect.CanvasRect();
    const auto* canvas = Platform::UI::Canvas::Of(rect.GetGameObject());
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    return WindowPointOf(
        Platform::Vector2{area.x + area.width * 0.5f, area.y + area.height * 0.5f} * factor);
}

Platform::Vector2 WindowPointOf(Visualization::TileView& tile) {
    const Platform::Render::Camera* camera = Platform::Render::Camera::Main();
    const Platform::Vector3 screen = camera->WorldToScreenPoint(tile.Transform().Position());
    return WindowPointOf(Platform::Vector2{screen.x, screen.y});
}

Tessaro::UI::UIHudScreen* Hud() {
    return Platform::FindObjectOfType<Tessaro::UI::UIHudScreen>(false);
}

std::string HudClock() {
    const Tessaro::UI::UIHudScreen* hud = Hud();
    return hud != nullptr && hud->TopBar() != nullptr ? hud->TopBar()->TimeValue() : "";
}

bool Playing() {
    const GameController* game = GameController::Instance();
    return game != nullptr && game->State() == GameController::PlayingState;
}

// The 16-bit stereo samples SDL's disk audio driver wrote, at 44.1 kHz, as it played them,
// from the moment the device opened to the moment it closed.
struct Recording {
    std::vector<int16_t> samples;

    static constexpr double Rate = 44100.0;
    static constexpr double BytesPerSecond = Rate * 2 * sizeof(int16_t);

    // Root mean square of both channels between two places of the recording, in seconds.
    double Level(double from, double to) const {
        const auto first = static_cast<size_t>(std::max(0.0, from) * Rate) * 2;
        const auto last =
            std::min(samples.size(), static_cast<size_t>(std::max(0.0, to) * Rate) * 2);
        if (first >= last) {
            return 0.0;
        }
        double sum = 0.0;
        for (size_t i = first; i < last; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        return std::sqrt(sum / static_cast<double>(last - first));
    }
    double Seconds() const { return static_cast<double>(samples.size()) / 2.0 / Rate; }
};

constexpr double Silent = 8.0;     // what a quiet mixer leaves: nothing at all
constexpr double Audible = 200.0;  // the music or one effect, well above that

class RealLoop : public ::testing::Test {
protected:
    void SetUp() override {
        const auto& x = TestSupport::VirtualDisplay::Shared();
        _window = x.Available();
        if (!_window) {
            std::cout << "[ note ] " << x.Problem() << "; running on the headless surface\n";
        }
        _data = fs::temp_directory_path() /
                ("twinstack-loop-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_data);
        fs::create_directories(_data);
        _audio = (_data / "audio.raw").string();
        // The program's own start-up, with what the test environment says: sound goes to a
        // file, and SDL's own software renderer keeps GPU drivers out of the sanitizers' way.
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", _audio.c_str(), 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TWINSTACK_AUDIO");
    }

    void TearDown() override {
        JoinHelpers();  // before the display closes: they may still wake it
        _program.reset();
        std::error_code ignored;
        fs::remove_all(_data, ignored);
    }

    bool Window() const { return _window; }

    // Starts the program on level 0:0 as `twinstack --level 0:0` does, with these settings.
    void StartLevel(bool music = true, bool sfx = true) {
        App::ProgramOptions options;
        options.dataDirectory = _data.string();
        options.seed = 7;
        options.headless = !_window;
        // The recording is the test's clock: the device stays open through silence.
        options.audioIdleSeconds = 0.0f;
        App::StartupFailure failure;
        _program = App::Program::Start(options, failure);
        ASSERT_NE(_program, nullptr) << failure.message;
        _opened = Clock::now();
        Tessaro::Settings::SetIsMusicOn(music);
        Tessaro::Settings::SetIsSfxOn(sfx);
        std::string error;
        ASSERT_TRUE(App::StartGame(App::GameStart::OfLevel(0, 0), error)) << error;
        Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Game);
    }

    // Runs the program's loop; `step` runs after every frame and returns true when the test is
    // done. A watchdog wakes a loop that sleeps past `limit` seconds, which then fails: a guard
    // against a hang, far beyond what a loaded machine takes.
    void Run(const std::function<bool()>& step, double limit = 300.0) {
        std::atomic<bool> over{false};
        const Clock::time_point began = Clock::now();
        std::thread watchdog([&] {
            while (!over) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (Since(began) > limit) {
                    Display::WakeUp();
                }
            }
        });
        _program->Run([&] {
            if (Since(began) > limit) {
                ADD_FAILURE() << "the test's script did not finish within " << limit << " s";
                Platform::Engine::RequestQuit();
            } else if (step()) {
                Platform::Engine::RequestQuit();
            }
        });
        over = true;
        watchdog.join();
    }

    // Runs `action` on a helper thread `seconds` from now (joined when the test ends).
    void Later(double seconds, std::function<void()> action) {
        _helpers.emplace_back([seconds, action = std::move(action)] {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            action();
        });
    }
    void JoinHelpers() {
        for (std::thread& helper : _helpers) {
            helper.join();
        }
        _helpers.clear();
    }

    // Whether nothing moves: the loop will sleep after this frame.
    static bool Still() {
        const std::optional<double> due = Platform::Pacing::NextFrameDue();
        return !due || *due > 0.1;
    }

    // Seconds of sound the device has played so far: where in the recording this moment is.
    double Recorded() const {
        std::error_code error;
        const auto bytes = fs::file_size(_audio, error);
        return error ? 0.0 : static_cast<double>(bytes) / Recording::BytesPerSecond;
    }

    Recording ReadAudio() {
        _program.reset();  // closes the device: the file is complete
        Recording recording;
        std::ifstream file(_audio, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        recording.samples.resize(bytes.size() / 2);
        std::memcpy(recording.samples.data(), bytes.data(), recording.samples.size() * 2);
        return recording;
    }

    std::unique_ptr<App::Program> _program;
    Clock::time_point _opened;
    std::vector<std::thread> _helpers;

private:
    bool _window = false;
    fs::path _data;
    std::string _audio;
};

// Steps through the stages of a script, one condition after another.
struct Script {
    int stage = 0;
    Clock::time_point since = Clock::now();
    void Next() {
        ++stage;
        since = Clock::now();
    }
    double InStage() const { return Since(since); }
};

TEST_F(RealLoop, AnIdleBoardsClockKeepsRealTimeWhileTheLoopSleeps) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // What each frame of the idle board saw, on the loop's own clock.
    struct Seen {
        double real = 0.0;  // the frame's start on the real clock
        double idle = 0.0;  // the part of its step the loop slept
        float timer = 0.0f;
        std::string clock;
        std::optional<double> due;  // when the loop asked to be woken, after the frame's start
    };
    Script script;
    std::vector<Seen> seen;
    Run([&] {
        const GameController* game = GameController::Instance();
        switch (script.stage) {
            case 0:  // the board is built and has settled
                if (!Playing() || !Still()) {
                    return false;
                }
                script.Next();
                break;
            default:  // nobody touches anything for six seconds
                break;
        }
        seen.push_back({Platform::Time::RealtimeExact(), Platform::Time::IdleTime(), game->Timer(),
                        HudClock(), Platform::Pacing::NextFrameDue()});
        return script.InStage() >= 6.0;
    });
    ASSERT_GE(seen.size(), 2u);
    const Seen& first = seen.front();
    const Seen& last = seen.back();
    // The level's timer keeps the loop's real time: the sleep counts in full, and only the
    // frames' own work (clamped when a frame stalls) may count for less.
    double busy = 0.0;
    for (size_t i = 1; i < seen.size(); ++i) {
        busy += std::max(0.0, seen[i].real - seen[i - 1].real - seen[i].idle);
    }
    const double real = last.real - first.real;
    const double advanced = last.timer - first.timer;
    EXPECT_LE(advanced, real + 1e-3);
    EXPECT_GE(advanced, real - busy - 1e-3) << "the loop slept, and the timer went on";
    EXPECT_GE(real, 5.0);
    for (const Seen& frame : seen) {
        SCOPED_TRACE(frame.clock);
        // The clock shows the timer's whole seconds, and the loop sleeps no further than the
        // timer's next second.
        EXPECT_EQ(ClockSeconds(frame.clock), static_cast<int>(std::floor(frame.timer)));
        ASSERT_TRUE(frame.due.has_value()) << "the clock's next second is due";
        EXPECT_LE(*frame.due, std::floor(frame.timer) + 1.0 - frame.timer + 0.02);
    }
    // About one frame a second for the clock, instead of sixty.
    const auto frames = static_cast<int64_t>(seen.size()) - 1;
    EXPECT_LE(frames, 2 * static_cast<int64_t>(std::ceil(real)) + 2)
        << "the loop sleeps between the clock's seconds";
}

// Pixels of two captures of the same size that differ, inside or outside a region.
struct Difference {
    int inside = 0;
    int outside = 0;
};

Difference Compare(SDL_Surface* a, SDL_Surface* b, const Platform::Render::RectInt& region) {
    Difference difference;
    for (int y = 0; y < a->h; ++y) {
        const auto* rowA = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(a->pixels) + static_cast<ptrdiff_t>(y) * a->pitch);
        const auto* rowB = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(b->pixels) + static_cast<ptrdiff_t>(y) * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            if (rowA[x] != rowB[x]) {
                const bool in = x >= region.x && x < region.x + region.w && y >= region.y &&
                                y < region.y + region.h;
                ++(in ? difference.inside : difference.outside);
            }
        }
    }
    return difference;
}

TEST_F(RealLoop, TheClocksSecondRedrawsOnlyItsRegionAndMatchesAWholeRedraw) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Script script;
    SDL_Surface* part = nullptr;
    SDL_Surface* whole = nullptr;
    Display::FrameArea area;
    Platform::Pacing::Region clockArea;
    std::string clockBefore;
    std::string clockAfter;
    uint64_t shown = 0;
    uint64_t aloneBefore = 0;
    uint64_t redrawnAlone = 0;
    const SDL_Rect marker{10, 400, 40, 40};  // on the board's backdrop, far from the clock
    Run([&] {
        switch (script.stage) {
            case 0:  // a still board
                if (Playing() && Still()) {
                    script.Next();
                    Platform::Pacing::RequestFrame();  // drawn whole once more
                }
                return false;
            case 1:  // its last frame drawn whole
                if (!Display::LastFrameArea().whole) {
                    // Came to rest in a part frame (a loaded machine): once more, whole.
                    Platform::Pacing::RequestFrame();
                } else if (Still()) {
                    script.Next();
                    clockBefore = HudClock();
                    shown = Display::FramesPresented();
                    aloneBefore = Platform::UI::Canvas::PartsRedrawnAlone();
                    // Something the game did not draw: a part frame leaves it where it is.
                    SDL_SetRenderDrawColor(Display::Renderer(), 255, 0, 255, 255);
                    SDL_RenderFillRect(Display::Renderer(), &marker);
                }
                return false;
            case 2:  // the next frame shown is the clock's next second
                if (Display::FramesPresented() == shown) {
                    return false;
                }
                script.Next();
                area = Display::LastFrameArea();
                redrawnAlone = Platform::UI::Canvas::PartsRedrawnAlone() - aloneBefore;
                clockAfter = HudClock();
                clockArea = Hud()->TopBar()->ClockArea();
                part = Display::Capture();
                // The same state drawn whole: the game clock stops, and a frame is asked for.
                Platform::Time::SetTimeScale(0.0f);
                Platform::Pacing::RequestFrame();
                return false;
            default:
                if (!Display::LastFrameArea().whole) {
                    return false;
                }
                whole = Display::Capture();
                return true;
        }
    });
    ASSERT_NE(part, nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_NE(clockAfter, clockBefore) << "the frame showed the next second";
    EXPECT_FALSE(area.whole) << "the clock's second alone redraws a region";
    // From the pixels kept under the clock's text and bar: neither the board nor the panel.
    EXPECT_EQ(redrawnAlone, 1u);
    // The region the HUD names, cut to the frame.
    const int right = std::min(clockArea.x + clockArea.width, part->w);
    const int bottom = std::min(clockArea.y + clockArea.height, part->h);
    const Platform::Render::RectInt named{std::max(clockArea.x, 0), std::max(clockArea.y, 0),
                                          right - std::max(clockArea.x, 0),
                                          bottom - std::max(clockArea.y, 0)};
    EXPECT_EQ(area.region, named);
    EXPECT_LE(static_cast<int64_t>(area.region.w) * area.region.h * 10,
              static_cast<int64_t>(part->w) * part->h)
        << "a tenth of the frame at most";
    // Outside the region, the part frame left the marker; inside, it drew what a whole frame
    // draws.
    const Difference difference = Compare(part, whole, area.region);
    EXPECT_EQ(difference.inside, 0);
    EXPECT_EQ(difference.outside, marker.w * marker.h);
    const auto pixel = [](SDL_Surface* frame, int x, int y) {
        return static_cast<const uint32_t*>(
            frame->pixels)[static_cast<ptrdiff_t>(y) * (frame->pitch / 4) + x];
    };
    EXPECT_EQ(pixel(part, marker.x + 5, marker.y + 5), 0xFFFF00FFu);
    EXPECT_NE(pixel(whole, marker.x + 5, marker.y + 5), 0xFFFF00FFu);
    SDL_FreeSurface(part);
    SDL_FreeSurface(whole);
}

TEST_F(RealLoop, AKeyOnAnIdleBoardActsInTheFrameItWakes) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    struct Key {
        SDL_Keycode key;
        const char* what;
        std::function<bool()> acted;
    };
    const std::vector<Key> keys = {
        {SDLK_h, "H shows a hint",
         [] {
             return GameController::Instance()->HintCounter() == 1;
         }},
        // The reshuffle goes through the main-thread work queue.
        {SDLK_s, "S starts a reshuffle",
         [] {
             return GameController::Instance()->State() == GameController::ReshuffleHideState;
         }},
    };
    // The game clock stands still: nothing is due, and the loop sleeps until an OS event. The
    // key is the only thing that can wake it; one that did not would leave the test to its
    // watchdog.
    Script script;
    size_t next = 0;
    std::atomic<bool> pushed{false};
    int64_t framesBefore = 0;
    std::vector<std::optional<double>> dueBefore;
    std::vector<int64_t> frames;
    Run([&] {
        switch (script.stage) {
            case 0:  // a still board; then its clock stops
                if (Playing() && Still()) {
                    Platform::Time::SetTimeScale(0.0f);
                    script.Next();
                }
                return false;
            case 1:  // the loop about to sleep with nothing due
                if (Still()) {
                    script.Next();
                    pushed = false;
                    dueBefore.push_back(Platform::Pacing::NextFrameDue());
                    Later(0.3, [&, key = keys[next].key] {
                        pushed = true;
                        PushKey(key);
                    });
                    framesBefore = Platform::Time::FrameCount();
                }
                return false;
            default:
                if (!pushed || !keys[next].acted()) {
                    return false;
                }
                frames.push_back(Platform::Time::FrameCount() - framesBefore);
                // The clock runs again until what the key started has settled.
                Platform::Time::SetTimeScale(1.0f);
                script = Script{};
                return ++next == keys.size();
        }
    });
    JoinHelpers();
    ASSERT_EQ(frames.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].what);
        EXPECT_FALSE(dueBefore[i].has_value()) << "nothing was due before the key";
        // Asleep before the key, and the key acted within three frames of its arrival: the
        // frame it woke, the next one that runs the queue's work, and the state entered there.
        EXPECT_LE(frames[i], 3);
    }
}

TEST_F(RealLoop, F11FillsTheScreenAndTheWindowComesBackAtItsSizeInTheNextRun) {
    if (!Window()) {
        GTEST_SKIP() << "full screen needs a window";
    }
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // The private X server's screen.
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
    const int screenWidth = screen.w;
    const int screenHeight = screen.h;
    const int windowWidth = Display::PixelWidth();
    const int windowHeight = Display::PixelHeight();
    ASSERT_LT(windowWidth, screenWidth);
    Script script;
    Run([&] {
        switch (script.stage) {
            case 0:
                if (Playing()) {
                    script.Next();
                    PushKey(SDLK_F11);
                }
                return false;
            default:
                return Display::IsFullscreen() && Display::PixelWidth() == screenWidth &&
                       Display::PixelHeight() == screenHeight;
        }
    });
    EXPECT_TRUE(Tessaro::Settings::IsFullScreenOn());

    // Left in full screen, the game opens in it again; F11 gives the window its size back.
    _program.reset();
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    EXPECT_TRUE(Display::IsFullscreen());
    script = Script{};
    Run([&] {
        switch (script.stage) {
            case 0:
                if (Playing()) {
                    script.Next();
                    PushKey(SDLK_F11);
                }
                return false;
            default:
                return !Display::IsFullscreen() && Display::PixelWidth() == windowWidth &&
                       Display::PixelHeight() == windowHeight;
        }
    });
    EXPECT_FALSE(Tessaro::Settings::IsFullScreenOn());
}

TEST_F(RealLoop, APausedBoardDrawsNothingAndBarePointerMovesShowNothingNew) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Script script;
    int64_t frames = 0;
    uint64_t shown = 0;
    int64_t framesAfterMoves = 0;
    uint64_t shownAfterMoves = 0;
    Run([&] {
        Tessaro::UI::UIHudScreen* hud = Hud();
        switch (script.stage) {
            case 0:
                if (Playing() && Still()) {
                    script.Next();
                    PushTap(WindowPointOf(*hud->GetParts().pauseButton));
                }
                return false;
            case 1:  // the pause dialog is open and has settled; the timer stands still
                if (GameController::Instance()->IsPaused() && Still()) {
                    script.Next();
                    frames = Platform::Time::FrameCount();
                    shown = Display::FramesPresented();
                    Later(1.5, [] { Display::WakeUp(); });
                }
                return false;
            case 2:  // woken by the test after a second and a half
                script.Next();
                frames = Platform::Time::FrameCount() - frames;
                shown = Display::FramesPresented() - shown;
                framesAfterMoves = Platform::Time::FrameCount();
                shownAfterMoves = Display::FramesPresented();
                for (int i = 0; i < 5; ++i) {
                    PushPointerMove(40 + i, 40);
                }
                Later(0.3, [] { Display::WakeUp(); });
                return false;
            default:
                if (script.InStage() < 0.3) {
                    return false;
                }
                framesAfterMoves = Platform::Time::FrameCount() - framesAfterMoves;
                shownAfterMoves = Display::FramesPresented() - shownAfterMoves;
                return true;
        }
    });
    JoinHelpers();
    EXPECT_EQ(frames, 1) << "asleep until the test woke it";
    EXPECT_EQ(shown, 0u) << "the wake-up alone draws nothing";
    EXPECT_GE(framesAfterMoves, 1) << "the moves were handled";
    EXPECT_EQ(shownAfterMoves, 0u) << "the pointer moving over a still screen draws nothing";
}

// Zoomed in with Ctrl + plus, the board settles and the loop sleeps again as it does at the fit:
// about one frame a second for the clock.
TEST_F(RealLoop, AZoomedStillBoardLetsTheLoopSleep) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Script script;
    int64_t frames = 0;
    uint64_t shown = 0;
    double real = 0.0;
    Run([&] {
        const auto* visual = Core::Visualization::BaseVisualizationController::Instance();
        switch (script.stage) {
            case 0:
                if (Playing() && Still()) {
                    script.Next();
                    SDL_Event event{};
                    event.type = SDL_KEYDOWN;
                    event.key.state = SDL_PRESSED;
                    event.key.keysym.sym = SDLK_EQUALS;
                    event.key.keysym.mod = KMOD_LCTRL;
                    Push(event);
                }
                return false;
            case 1:  // the zoom's animation over
                if (visual != nullptr && visual->Zoomed() && Still()) {
                    script.Next();
                    frames = Platform::Time::FrameCount();
                    shown = Display::FramesPresented();
                    real = Platform::Time::RealtimeExact();
                }
                return false;
            default:
                if (script.InStage() < 3.0) {
                    return false;
                }
                frames = Platform::Time::FrameCount() - frames;
                shown = Display::FramesPresented() - shown;
                real = Platform::Time::RealtimeExact() - real;
                return true;
        }
    });
    EXPECT_LE(frames, 2 * static_cast<int64_t>(std::ceil(real)) + 2)
        << "the loop sleeps between the clock's seconds";
    EXPECT_LE(shown, static_cast<uint64_t>(frames));
}

TEST_F(RealLoop, MusicAndEffectsFollowTheSettingsAndButtonsClick) {
    struct Case {
        bool music;
        bool sfx;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", effects " +
                     (c.sfx ? "on" : "off"));
        Platform::Audio::ClearPlayed();
        ASSERT_NO_FATAL_FAILURE(StartLevel(c.music, c.sfx));
        Script script;
        double still = 0.0;
        double tapped = 0.0;
        double musicOn = 0.0;
        const auto step = [&] {
            switch (script.stage) {
                case 0:  // the board has been built (its layers clack) and settled
                    if (Playing() && Still()) {
                        script.Next();
                        still = Recorded();
                    }
                    return false;
                case 1:  // a second of quiet play, then a tap on the pause button
                    if (Recorded() < still + 1.0) {
                        return false;
                    }
                    script.Next();
                    tapped = Recorded();
                    PushTap(WindowPointOf(*Hud()->GetParts().pauseButton));
                    return false;
                case 2:  // after the click, music is switched on from the settings
                    if (Recorded() < tapped + 0.8) {
                        return false;
                    }
                    script.Next();
                    musicOn = Recorded();
                    Tessaro::Settings::SetIsMusicOn(true);
                    return false;
                default:
                    return Recorded() >= musicOn + 1.0;
            }
        };
        Run([&] {
            const bool done = step();
            // The script looks at the clock every 50 ms, whatever the game needs.
            Platform::Pacing::RequestFrameInRealtime(0.05f);
            return done;
        });
        bool clicked = false;
        for (const Platform::Audio::PlayRecord& played : Platform::Audio::Played()) {
            if (played.kind == Platform::Audio::PlayKind::Effect && played.name == "Button") {
                clicked = true;
                EXPECT_FLOAT_EQ(played.groupVolume, c.sfx ? 1.0f : 0.0f);
            }
        }
        EXPECT_TRUE(clicked) << "the pause button plays \"Button\"";
        Platform::Audio::ClearPlayed();
        const Recording sound = ReadAudio();
        ASSERT_GT(sound.Seconds(), 3.0) << "the recording covers the run";

        // The moments are places in the recording (what the device had played when they came),
        // so a device that falls behind on a loaded machine moves them along with the sound.
        const double quiet = sound.Level(still + 0.2, tapped - 0.25);
        const double click = sound.Level(tapped - 0.25, tapped + 0.5);
        const double music = sound.Level(musicOn + 0.3, musicOn + 0.8);
        if (c.music) {
            EXPECT_GT(quiet, Audible) << "the music plays on a still board";
        } else {
            EXPECT_LT(quiet, Silent) << "no music, and no effect without a move";
        }
        if (c.sfx && !c.music) {
            EXPECT_GT(click, Audible) << "the click is heard";
        }
        if (!c.sfx && !c.music) {
            EXPECT_LT(click, Silent) << "the click is silent with effects off";
        }
        EXPECT_GT(music, Audible) << "music switched on is heard at once";
    }
}

TEST_F(RealLoop, AResizedWindowRefitsAndTapsHitTheTileDrawnUnderThem) {
    if (!Window()) {
        GTEST_SKIP() << TestSupport::VirtualDisplay::Shared().Problem();
    }
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Script script;
    Visualization::TileView* tapped = nullptr;
    Visualization::TileView* selected = nullptr;
    bool landscape = false;
    int offScreen = -1;
    int framesAfterTap = 0;
    Run([&] {
        switch (script.stage) {
            case 0:
                if (Playing() && Still()) {
                    script.Next();
                    // As a player drags the window's corner: the window system resizes it.
                    SDL_SetWindowSize(Display::Window(), 900, 600);
                }
                return false;
            case 1:  // the new size arrived, and everything has settled in it
                if (Display::WindowWidth() != 900 || !Still()) {
                    return false;
                }
                script.Next();
                landscape = Tessaro::UI::UIManager::Instance().CurrentOrientation() ==
                            Tessaro::UI::Orientation::Landscape;
                offScreen = 0;
                for (Visualization::TileView* tile : LevelController::Instance()->Tiles()) {
                    const Platform::Vector2 at = WindowPointOf(*tile);
                    offScreen += at.x < 0 || at.x > 900 || at.y < 0 || at.y > 600 ? 1 : 0;
                }
                {
                    Visualization::TileView* other = nullptr;
                    if (App::AutoplayBot::ChoosePair(tapped, other)) {
                        PushTap(WindowPointOf(*tapped));
                    }
                }
                return tapped == nullptr;
            default:
                selected = LevelController::Instance()->SelectedTileView();
                // The tap is handled in one of the next frames; a tap that selects nothing
                // is given a second's worth of frames.
                return selected != nullptr || ++framesAfterTap > 60;
        }
    });
    const float density = Display::PixelDensity();
    EXPECT_EQ(Display::PixelWidth(), static_cast<int>(std::lround(900 * density)));
    EXPECT_EQ(Display::PixelHeight(), static_cast<int>(std::lround(600 * density)));
    EXPECT_TRUE(landscape) << "the screens are laid out anew for the wider window";
    EXPECT_EQ(offScreen, 0) << "the camera was refitted";
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(selected, tapped) << "the tap selects the tile drawn under it";
    SDL_Surface* frame = Display::Capture();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, Display::PixelWidth()) << "the picture is drawn at the new size";
    SDL_FreeSurface(frame);
}

}  // namespace
