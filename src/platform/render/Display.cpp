// SPDX-License-Identifier: MIT
#include "platform/render/Display.hpp"

#include <SDL_image.h>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/AppendFile.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/render/DisplayConnection.hpp"
#include "platform/render/Draw.hpp"
#include "platform/render/Pictures.hpp"
#include "platform/render/RenderMemory.hpp"
#include "platform/render/RendererProbe.hpp"
#include "platform/render/Text.hpp"
#include "platform/render/Texture.hpp"
#include "platform/render/World.hpp"
#include "platform/resources/Resources.hpp"

namespace Platform::Render {
namespace {

struct State {
    bool open = false;
    bool headless = false;
    bool inFrame = false;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Window mode with a hardware renderer: the render target of each frame. The software
    // renderer draws straight into the window's surface, which keeps the last frame anyway.
    SDL_Texture* frame = nullptr;
    bool directToWindow = false;
    SDL_Surface* surface = nullptr;  // headless: the frame itself
    int pixelWidth = 0;
    int pixelHeight = 0;
    uint64_t generation = 0;
    uint64_t lastGeneration = 0;
    Color clearColor = Colors::Black();
    // The window's connection to its display server is gone: nothing is asked of it any more.
    bool lost = false;
    // The app is in the background: its window lost the focus or was minimised or hidden.
    bool background = false;
    // The window's size in points before it last went full screen.
    int windowedWidth = 0;
    int windowedHeight = 0;
    // It was sent away: minimised, hidden, or sent to the background by the OS.
    bool sentAway = false;
    std::string lastError;
    // Hints this display set for its renderer, reset when it closes.
    bool setFramebufferHint = false;
    uint64_t presented = 0;
    // The frame target's pixels: `target` changes whenever they may have been lost (a new
    // renderer, frame texture or window surface); `kept` is the target a whole frame was last
    // drawn into, and `drawing` the one the frame in progress started on. A frame may redraw
    // only a part while the target still holds that whole frame.
    uint64_t target = 0;
    uint64_t kept = 0;
    uint64_t drawing = 0;
    bool partial = false;  // the frame in progress redraws only `part`
    RectInt part{};
    Display::FrameArea lastArea{};
    std::function<Display::PartDrawing(const RectInt&)> partRedraw;
    uint64_t softwareGeneration = 0;
    bool software = false;
};

// The event WakeUp pushes: it only ends a wait (registered once per process).
std::atomic<Uint32> wakeEventType{0};

State& S() {
    static State state;
    return state;
}

Event<bool>& SentAwayList() {
    static Event<bool> event;
    return event;
}

// Losing the window's focus, being minimised or hidden, or the OS sending the app away all
// count as going to the background; getting any of them back returns. Each change of state is
// announced once as the engine's application pause. Being minimised, hidden or sent away by
// the OS also counts as being sent away (see Display::PumpEvents).
void FollowBackground(const SDL_Event& event) {
    std::optional<bool> background;
    std::optional<bool> away;
    State& s = S();
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            background = away = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background = away = false;
            break;
        case SDL_APP_LOWMEMORY:
            Display::FreeCaches();
            return;
        case SDL_APP_TERMINATING:
            // The system ends the app: what must survive is kept now, and the loop ends.
            if (!s.background) {
                s.background = true;
                Engine::SendApplicationPause(true);
            }
            Engine::RequestQuit();
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    background = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    background = away = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    background = false;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    background = away = false;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    if (away && *away != s.sentAway) {
        s.sentAway = *away;
    } else {
        away.reset();
    }
    if (background && *background != s.background) {
        s.background = *background;
        Engine::SendApplicationPause(*background);
    }
    if (away) {
        SentAwayList().Raise(*away);
        if (*away) {
            Display::FreeCaches();
        }
    }
}

// Whether an event can change what the game shows. Pointer motion with no button down, key
// releases, text input, the pointer entering or leaving the window, the window moving and the
// wake-up event cannot (this game has no hover states and no text fields); a frame woken by
// those alone draws nothing unless something in it invalidates the picture.
bool ChangesThePicture(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return event.motion.state != 0;
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_KEYMAPCHANGED:
        case SDL_CLIPBOARDUPDATE:
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
        case SDL_SYSWMEVENT:
            return false;
        // A controller's events change the picture only through what the game does with them
        // (the focus moving invalidates it): a resting stick's jitter redraws nothing.
        case SDL_JOYAXISMOTION:
        case SDL_JOYBALLMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_JOYBATTERYUPDATED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_CONTROLLERTOUCHPADDOWN:
        case SDL_CONTROLLERTOUCHPADMOTION:
        case SDL_CONTROLLERTOUCHPADUP:
        case SDL_CONTROLLERSENSORUPDATE:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_ENTER:
                case SDL_WINDOWEVENT_LEAVE:
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_TAKE_FOCUS:
                case SDL_WINDOWEVENT_HIT_TEST:
                    return false;
                default:
                    return true;
            }
        default:
            return wakeEventType.load() == 0 || event.type != wakeEventType.load();
    }
}

Event<const SDL_Event&>& EventList() {
    static Event<const SDL_Event&> events;
    return events;
}

Event<int, int>& ResizedList() {
    static Event<int, int> event;
    return event;
}

Event<>& UiList() {
    static Event<> event;
    return event;
}

// An SDL stream that appends what is written to `bytes` (and reads nothing).
SDL_RWops* MemoryWriter(std::string& bytes) {
    struct Stream {
        std::string* bytes;
        size_t at = 0;
    };
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = new Stream{&bytes};
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<Stream*>(self->hidden.unknown.data1)->bytes->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* state = static_cast<Stream*>(self->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(state->at)
                                                    : static_cast<Sint64>(state->bytes->size());
        if (base + offset < 0) {
            return SDL_SetError("seek before the start");
        }
        state->at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(state->at);
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t {
        return 0;
    };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* state = static_cast<Stream*>(self->hidden.unknown.data1);
        const size_t length = size * count;
        if (state->bytes->size() < state->at + length) {
            state->bytes->resize(state->at + length);
        }
        std::copy_n(static_cast<const char*>(data), length,
                    state->bytes->begin() + static_cast<std::ptrdiff_t>(state->at));
        state->at += length;
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        delete static_cast<Stream*>(self->hidden.unknown.data1);
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// Writes the file whole (made or emptied first); false with the system's reason when any write
// or the closing fails.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& problem) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        problem = std::strerror(errno);
        return false;
    }
    if (!WriteAll(file, bytes, problem)) {
        close(file);
        return false;
    }
    if (close(file) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

void LogSdl(const std::string& what) {
    Log::Write(Log::Severity::Error, "Display: " + what + ": " + SDL_GetError());
}

void Fail(const std::string& reason) {
    S().lastError = reason;
    Log::Write(Log::Severity::Error, "Display: " + reason);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Why no window can be had before SDL is even asked, or empty.
std::string NoDisplayReason() {
    if (!Env("SDL_VIDEODRIVER").empty()) {
        return "";  // the driver asked for decides
    }
#if defined(__linux__)
    if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty()) {
        return "cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
#endif
    return "";
}

// The display SDL could not reach, for the message.
std::string DisplayName() {
    std::string names;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (!Env(variable).empty()) {
            names += std::string(names.empty() ? "" : ", ") + variable + "=" + Env(variable);
        }
    }
    return names.empty() ? "the display" : names;
}

bool StartVideo(bool headless) {
    if (headless) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver == nullptr || *driver == '\0') {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        }
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!headless) {
            Fail("cannot open a window: " + DisplayName() + " does not answer (" + SDL_GetError() +
                 ")");
        }
        return false;
    }
    S().videoStarted = true;
    if (!headless && Env("SDL_VIDEODRIVER").empty()) {
        // With no real display SDL falls back to a driver that makes windows nobody sees; a
        // window is asked for, so that is a failure, not a window.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver != nullptr ? driver : "";
        if (name == "offscreen" || name == "dummy") {
            Fail("cannot open a window: " + DisplayName() + " does not answer");
            return false;
        }
    }
    return true;
}

void StopVideo() {
    State& s = S();
    if (s.videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        s.videoStarted = false;
    }
}

void DestroyRenderer() {
    State& s = S();
    if (s.frame != nullptr) {
        SDL_DestroyTexture(s.frame);
        s.frame = nullptr;
    }
    if (s.renderer != nullptr) {
        SDL_DestroyRenderer(s.renderer);  // also destroys every texture made for it
        s.renderer = nullptr;
    }
    if (s.surface != nullptr) {
        SDL_FreeSurface(s.surface);
        s.surface = nullptr;
    }
    s.directToWindow = false;
    s.generation = 0;
}

void ResetRendererHints() {
    State& s = S();
    if (s.setFramebufferHint) {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        s.setFramebufferHint = false;
    }
}

// The frame's pixels may be gone: the next frame draws everything.
void LoseTarget() {
    ++S().target;
}

void NewGeneration() {
    State& s = S();
    s.generation = ++s.lastGeneration;
    LoseTarget();
}

void Configure(SDL_Renderer* renderer) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

bool MakeHeadlessRenderer(int width, int height) {
    State& s = S();
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s.surface == nullptr) {
        LogSdl("cannot create the headless surface");
        return false;
    }
    s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    if (s.renderer == nullptr) {
        LogSdl("cannot create the software renderer");
        SDL_FreeSurface(s.surface);
        s.surface = nullptr;
        return false;
    }
    Configure(s.renderer);
    s.pixelWidth = width;
    s.pixelHeight = height;
    NewGeneration();
    return true;
}

// The window's drawable size in pixels. SDL answers the size of the render target while one
// is set, and the frame texture stays the target between frames: ask with none set.
bool WindowOutputSize(int& width, int& height) {
    State& s = S();
    SDL_Texture* target = SDL_GetRenderTarget(s.renderer);
    if (target != nullptr) {
        SDL_SetRenderTarget(s.renderer, nullptr);
    }
    const bool known = SDL_GetRendererOutputSize(s.renderer, &width, &height) == 0;
    if (target != nullptr) {
        SDL_SetRenderTarget(s.renderer, target);
    }
    return known;
}

// Window mode: the frame size (and the frame texture, when there is one) follows the
// window's drawable size.
bool EnsureFrameTexture() {
    State& s = S();
    int width = 0;
    int height = 0;
    if (!WindowOutputSize(width, height) || width < 1 || height < 1) {
        return s.frame != nullptr || s.directToWindow;
    }
    const bool changed = width != s.pixelWidth || height != s.pixelHeight;
    if (s.directToWindow) {
        s.pixelWidth = width;
        s.pixelHeight = height;
        if (changed) {
            LoseTarget();  // SDL makes the window's surface anew at the new size
            ResizedList().Raise(width, height);
        }
        return true;
    }
    if (s.frame != nullptr && !changed) {
        return true;
    }
    if (s.frame != nullptr) {
        SDL_DestroyTexture(s.frame);
    }
    LoseTarget();
    s.frame = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                width, height);
    if (s.frame == nullptr) {
        LogSdl("cannot create the frame texture");
        return false;
    }
    s.pixelWidth = width;
    s.pixelHeight = height;
    SDL_SetRenderTarget(s.renderer, s.frame);
    if (changed) {
        ResizedList().Raise(width, height);
    }
    return true;
}

int RendererIndex(const std::string& name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr && name == info.name) {
            return i;
        }
    }
    return -1;
}

// The render driver a window is made with; empty: SDL's own choice.
std::string ChooseRenderer(const std::string& requested) {
    if (!requested.empty() && requested != "auto") {
        return requested;
    }
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
        return "";  // SDL_RENDER_DRIVER (or the program) has chosen
    }
    if (!RendererProbe::CanStartProcesses()) {
        return "";  // no probe here (a phone): the platform's own renderer, on its GPU
    }
    if (const auto answer = RendererProbe::Cached()) {
        return answer->hardware ? "" : "software";
    }
    // Not known yet for this display: draw in software now, and find out for the next start.
    RendererProbe::StartInBackground();
    return "software";
}

bool OpenWindow(const DisplayOptions& options) {
    State& s = S();
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (s.window == nullptr) {
        Fail("cannot open a window (" + std::string(SDL_GetError()) + ")");
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const std::string renderer = ChooseRenderer(options.renderer);
    if (renderer == "software" && SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr) {
        // Left alone, SDL would show the software renderer's frames through an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        s.setFramebufferHint = true;
    }
    if (renderer.empty()) {
        s.renderer =
            SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (s.renderer == nullptr) {
            s.renderer = SDL_CreateRenderer(s.window, -1,
                                            SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
    } else {
        const int index = RendererIndex(renderer);
        if (index < 0) {
            std::string known;
            for (const std::string& name : Display::RendererNames()) {
                known += (known.empty() ? "" : ", ") + name;
            }
            Fail("no renderer \"" + renderer + "\"; this SDL has " + known);
            SDL_DestroyWindow(s.window);
            s.window = nullptr;
            return false;
        }
        s.renderer = SDL_CreateRenderer(s.window, index, SDL_RENDERER_TARGETTEXTURE);
    }
    if (s.renderer == nullptr) {
        Fail("cannot create a renderer for the window (" + std::string(SDL_GetError()) + ")");
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    Configure(s.renderer);
    NewGeneration();
    s.pixelWidth = 0;
    s.pixelHeight = 0;
    s.directToWindow = Display::RendererName() == "software";
    if (!EnsureFrameTexture()) {
        DestroyRenderer();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    return true;
}

}  // namespace

bool Display::Open(const DisplayOptions& options) {
    if (options.width < 1 || options.height < 1) {
        Log::Write(Log::Severity::Error, "Display: the size " + std::to_string(options.width) +
                                             " x " + std::to_string(options.height) +
                                             " is not positive");
        return false;
    }
    Close();
    RegisterMemorySources();
    // Before the renderer makes its first surfaces, and before any worker decodes an image.
    KeepPixelFormats();
    State& s = S();
    s.lastError.clear();
    if (wakeEventType.load() == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1)) {
            wakeEventType.store(type);
        }
    }
    if (!options.headless) {
        if (const std::string reason = NoDisplayReason(); !reason.empty()) {
            Fail(reason);
            return false;
        }
        DisplayOptions chosen = options;
        const bool started = StartVideo(false);
        if (started && chosen.chooseSize) {
            chosen.chooseSize(chosen.width, chosen.height);
            chosen.width = std::max(1, chosen.width);
            chosen.height = std::max(1, chosen.height);
        }
        if (started && OpenWindow(chosen)) {
            s.open = true;
            s.headless = false;
            s.lost = false;
            DisplayConnection::Reset();
            DisplayConnection::Watch(s.window);
            Log::Write(Log::Severity::Log, "Display: window " + std::to_string(chosen.width) +
                                               " x " + std::to_string(chosen.height) +
                                               ", renderer " + RendererName());
            return true;
        }
        ResetRendererHints();
        StopVideo();
        return false;
    }
    if (!StartVideo(true)) {
        // The software surface needs no video driver; only events are missed.
        Log::Write(Log::Severity::Warning,
                   "Display: SDL video did not start (" + std::string(SDL_GetError()) + ")");
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    if (!MakeHeadlessRenderer(options.width, options.height)) {
        s.lastError = "cannot create the headless surface";
        StopVideo();
        return false;
    }
    s.open = true;
    s.headless = true;
    return true;
}

void Display::Close() {
    State& s = S();
    if (!s.open) {
        return;
    }
    if (s.lost) {
        // Every call on a window whose server is gone would only fail again: the window, its
        // renderer and the video subsystem are left to the end of the process.
        Text::Reset();
        s.renderer = nullptr;
        s.frame = nullptr;
        s.window = nullptr;
        s.videoStarted = false;
        s.open = false;
        s.inFrame = false;
        s.partial = false;
        return;
    }
    Text::Reset();
    Pictures::Forget();
    DestroyRenderer();
    if (s.window != nullptr) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    ResetRendererHints();
    RendererProbe::Reap();
    if (s.videoStarted) {
        StopVideo();
    } else {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    s.open = false;
    s.background = false;
    s.sentAway = false;
    s.headless = false;
    s.inFrame = false;
    s.partial = false;
    LoseTarget();
    s.pixelWidth = 0;
    s.pixelHeight = 0;
}

bool Display::IsOpen() {
    return S().open;
}

const std::string& Display::LastError() {
    return S().lastError;
}

std::string Display::RendererName() {
    SDL_RendererInfo info;
    if (S().renderer == nullptr || SDL_GetRendererInfo(S().renderer, &info) != 0 ||
        info.name == nullptr) {
        return "";
    }
    return info.name;
}

std::vector<std::string> Display::RendererNames() {
    std::vector<std::string> names;
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr) {
            names.emplace_back(info.name);
        }
    }
    return names;
}

bool Display::IsHeadless() {
    return S().headless;
}

int Display::PixelWidth() {
    return S().pixelWidth;
}

int Display::PixelHeight() {
    return S().pixelHeight;
}

int Display::WindowWidth() {
    State& s = S();
    if (s.window == nullptr) {
        return s.pixelWidth;
    }
    int width = 0;
    SDL_GetWindowSize(s.window, &width, nullptr);
    return width;
}

int Display::WindowHeight() {
    State& s = S();
    if (s.window == nullptr) {
        return s.pixelHeight;
    }
    int height = 0;
    SDL_GetWindowSize(s.window, nullptr, &height);
    return height;
}

float Display::PixelDensity() {
    const int points = WindowWidth();
    return points > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(points) : 1.0f;
}

bool Display::HasWindowedMode() {
    const std::string platform = SDL_GetPlatform();
    return platform != "Android" && platform != "iOS";
}

bool Display::SetFullscreen(bool fullscreen) {
    State& s = S();
    if (!s.open || s.window == nullptr) {
        return false;
    }
    const bool was = IsFullscreen();
    if (fullscreen && !was) {
        SDL_GetWindowSize(s.window, &s.windowedWidth, &s.windowedHeight);
    }
    if (SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogSdl(fullscreen ? "the window cannot fill the screen"
                          : "the window cannot leave the "
                            "full screen");
        return false;
    }
    if (!fullscreen && was && s.windowedWidth > 0 && s.windowedHeight > 0) {
        // Not every window system gives the window its size back (X without a window manager
        // leaves it as large as the screen).
        SDL_SetWindowSize(s.window, s.windowedWidth, s.windowedHeight);
    }
    EnsureFrameTexture();
    return true;
}

bool Display::IsFullscreen() {
    const State& s = S();
    return s.open && s.window != nullptr &&
           (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Display::Resize(int width, int height) {
    State& s = S();
    if (!s.open || width < 1 || height < 1) {
        return;
    }
    if (!s.headless) {
        SDL_SetWindowSize(s.window, width, height);
        EnsureFrameTexture();
        return;
    }
    if (width == s.pixelWidth && height == s.pixelHeight) {
        return;
    }
    const bool wasInFrame = s.inFrame;
    DestroyRenderer();
    if (!MakeHeadlessRenderer(width, height)) {
        Close();
        return;
    }
    if (wasInFrame) {
        SDL_SetRenderDrawColor(s.renderer, ToByte(s.clearColor.r), ToByte(s.clearColor.g),
                               ToByte(s.clearColor.b), ToByte(s.clearColor.a));
        SDL_RenderClear(s.renderer);
    }
    ResizedList().Raise(width, height);
}

void Display::BeginFrame(Color clear) {
    State& s = S();
    if (!s.open) {
        return;
    }
    if (!s.headless) {
        EnsureFrameTexture();
        SDL_SetRenderTarget(s.renderer, s.frame);  // nullptr: the window itself
    }
    Draw::Detail::ResetClips();
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                           ToByte(clear.a));
    SDL_RenderClear(s.renderer);
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    s.inFrame = true;
    s.partial = false;
    s.drawing = s.target;
}

bool Display::BeginFrameIn(const RectInt& region, Color clear, bool fill) {
    State& s = S();
    if (!s.open || s.inFrame) {
        return false;
    }
    if (!s.headless) {
        EnsureFrameTexture();
        SDL_SetRenderTarget(s.renderer, s.frame);
    }
    // Every target here keeps its pixels from frame to frame (the headless surface, the frame
    // texture, the software renderer's window surface) until it is made anew.
    if (s.kept != s.target) {
        return false;
    }
    SDL_Rect part{};
    const SDL_Rect frame{0, 0, s.pixelWidth, s.pixelHeight};
    const SDL_Rect wanted{region.x, region.y, std::max(0, region.w), std::max(0, region.h)};
    if (SDL_IntersectRect(&wanted, &frame, &part) == SDL_FALSE) {
        part = {0, 0, 0, 0};
    }
    Draw::Detail::LimitToPart(part.x, part.y, part.w, part.h);
    // SDL_RenderClear ignores the clip: fill the part instead.
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                           ToByte(clear.a));
    if (fill && part.w > 0 && part.h > 0) {
        SDL_RenderFillRect(s.renderer, &part);
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    s.inFrame = true;
    s.partial = true;
    s.part = {part.x, part.y, part.w, part.h};
    s.drawing = s.target;
    return true;
}

void Display::EndFrame() {
    State& s = S();
    if (!s.open || !s.inFrame) {
        return;
    }
    s.inFrame = false;
    Draw::Detail::ResetClips();
    if (s.headless || s.directToWindow) {
        SDL_RenderPresent(s.renderer);
    } else {
        SDL_SetRenderTarget(s.renderer, nullptr);
        SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        SDL_RenderClear(s.renderer);
        SDL_RenderCopy(s.renderer, s.frame, nullptr, nullptr);
        SDL_RenderPresent(s.renderer);
        SDL_SetRenderTarget(s.renderer, s.frame);
    }
    ++s.presented;
    Draw::Detail::EndFrame(!s.partial);
    s.lastArea = s.partial ? FrameArea{false, s.part} : FrameArea{};
    if (!s.partial && s.drawing == s.target) {
        s.kept = s.target;
    }
    const bool whole = !s.partial;
    s.partial = false;
    Text::EndFrame(whole);
}

Display::FrameArea Display::LastFrameArea() {
    return S().lastArea;
}

bool Display::InFrame() {
    return S().inFrame;
}

bool Display::DrawingPart() {
    return S().inFrame && S().partial;
}

void Display::SetPartRedraw(std::function<PartDrawing(const RectInt& part)> redraw) {
    S().partRedraw = std::move(redraw);
}

bool Display::SoftwareRenderer() {
    State& s = S();
    if (s.softwareGeneration != s.generation) {
        s.softwareGeneration = s.generation;
        s.software = RendererName() == "software";
    }
    return s.software;
}

SDL_Surface* Display::Capture() {
    State& s = S();
    if (!s.open) {
        return nullptr;
    }
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, s.pixelWidth, s.pixelHeight, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (copy == nullptr) {
        LogSdl("cannot allocate the capture");
        return nullptr;
    }
    if (!s.headless) {
        SDL_SetRenderTarget(s.renderer, s.frame);
    }
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels,
                             copy->pitch) != 0) {
        LogSdl("cannot read the frame");
        SDL_FreeSurface(copy);
        return nullptr;
    }
    return copy;
}

bool Display::Screenshot(const std::string& path) {
    SDL_Surface* frame = Capture();
    if (frame == nullptr) {
        return false;
    }
    // Encoded in memory and then written with every write checked: SDL_image does not look at
    // the result of closing its file, so a full disk would pass for a picture written.
    std::string png;
    const bool encoded = IMG_SavePNG_RW(frame, MemoryWriter(png), 1) == 0;
    SDL_FreeSurface(frame);
    if (!encoded) {
        LogSdl("cannot encode the screenshot \"" + path + "\"");
        return false;
    }
    std::string problem;
    if (!WriteWholeFile(path, png, problem)) {
        Log::Write(Log::Severity::Error,
                   "cannot write the screenshot \"" + path + "\": " + problem);
        return false;
    }
    return true;
}

bool Display::SetWindowIcon(std::string_view png) {
    State& s = S();
    if (!s.open || s.window == nullptr) {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* icon = stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr;
    if (icon == nullptr) {
        LogSdl("cannot read the window icon");
        return false;
    }
    SDL_SetWindowIcon(s.window, icon);
    SDL_FreeSurface(icon);
    return true;
}

void Display::PumpEvents() {
    State& s = S();
    if (!s.open || s.lost) {
        return;
    }
    if (DisplayConnection::Lost()) {
        s.lost = true;
        Log::Write(Log::Severity::Error, "Display: the connection to the display " +
                                             DisplayConnection::Name() +
                                             " was lost; the program ends");
        Engine::RequestQuit();
        return;
    }
    RendererProbe::Reap();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (ChangesThePicture(event)) {
            Pacing::Invalidate();
        }
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            LoseTarget();  // the frame texture's pixels are gone
        }
        FollowBackground(event);
        if (event.type == SDL_QUIT) {
            Engine::RequestQuit();
        } else if (event.type == SDL_WINDOWEVENT && !s.headless &&
                   (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
            EnsureFrameTexture();
        }
        EventList().Raise(event);
    }
}

Event<bool>& Display::SentAway() {
    return SentAwayList();
}

bool Display::IsSentAway() {
    return S().sentAway;
}

void Display::FreeCaches() {
    Resources::ReleaseUnused();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

Event<const SDL_Event&>& Display::Events() {
    return EventList();
}

Event<int, int>& Display::Resized() {
    return ResizedList();
}

bool Display::WaitForEvents(int timeoutMs) {
    if (!S().open) {
        return false;
    }
    if (S().lost || DisplayConnection::Lost()) {
        return true;  // nothing to wait for: the next frame ends the program
    }
    if (timeoutMs == 0) {
        // SDL_WaitEventTimeout(nullptr, 0) would leave a poll sentinel in the queue that ends
        // the next PumpEvents early; peeking leaves the queue as it is.
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }
    // A lost connection to the display is noticed within a second, however long the wait.
    constexpr int Slice = 1000;
    for (int left = timeoutMs;;) {
        const int wait = left < 0 ? Slice : std::min(left, Slice);
        if (SDL_WaitEventTimeout(nullptr, wait) == 1 || DisplayConnection::Lost()) {
            return true;
        }
        if (left >= 0 && (left -= wait) <= 0) {
            return false;
        }
    }
}

void Display::WakeUp() {
    const Uint32 type = wakeEventType.load();
    if (type == 0) {
        return;
    }
    // Without a running event queue SDL refuses the event, which is all that is needed.
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

uint64_t Display::FramesPresented() {
    return S().presented;
}

Event<>& Display::UiPass() {
    return UiList();
}

void Display::InstallFrameHooks() {
    Engine::SetHook(FramePhase::PollEvents, [] { PumpEvents(); });
    Engine::SetHook(FramePhase::RenderWorld, [] {
        // A frame with nothing new to show keeps the last picture, and one that changes only a
        // part of it redraws that part (see Pacing).
        if (!IsOpen() || ConnectionLost()) {
            return;
        }
        switch (Pacing::FrameDrawing()) {
            case Pacing::Drawing::Nothing:
                return;
            case Pacing::Drawing::Part: {
                const Pacing::Region region = Pacing::FrameRegion();
                const RectInt part{region.x, region.y, region.width, region.height};
                // What lies beneath may be put back from kept pixels instead of drawn.
                const PartDrawing how = S().partRedraw ? S().partRedraw(part) : PartDrawing::Part;
                if (how != PartDrawing::Whole &&
                    BeginFrameIn(part, S().clearColor, how != PartDrawing::Alone)) {
                    if (how == PartDrawing::Part) {
                        World::Render();
                    }
                    return;
                }
                break;  // the last picture is not there to keep: draw all of it
            }
            case Pacing::Drawing::Whole:
                break;
        }
        BeginFrame(S().clearColor);
        World::Render();
    });
    Engine::SetHook(FramePhase::RenderUI, [] {
        if (IsOpen() && InFrame() && !ConnectionLost()) {
            UiList().Raise();
            EndFrame();
        }
    });
}

void Display::SetClearColor(Color color) {
    S().clearColor = color;
}

bool Display::ConnectionLost() {
    return S().lost || (S().open && !S().headless && DisplayConnection::Lost());
}

const std::string& Display::ConnectionName() {
    return DisplayConnection::Name();
}

SDL_Renderer* Display::Renderer() {
    return S().renderer;
}

SDL_Window* Display::Window() {
    return S().window;
}

uint64_t Display::Generation() {
    return S().generation;
}

}  // namespace Platform::Render
