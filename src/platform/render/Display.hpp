// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.hpp"
#include "platform/render/Types.hpp"

// The window and its renderer, or, headless, a software surface drawn by the same SDL_Renderer
// calls, so every frame can be captured as PNG with or without a display.
//
//   Display::Open({.width = 540, .height = 960, .headless = false, .title = "Twinstack"});
//   Display::InstallFrameHooks();  // events in PollEvents; world, UI and present in the render
//   ...                            // phases (see below)
//   Display::Close();
//
// With a window and a hardware renderer, each frame is drawn into a render-target texture of
// the window's pixel size and copied to the window by EndFrame; the software renderer draws
// straight into the window's surface, and headless, the frame is the surface itself. Either way
// the last frame stays readable (Capture, Screenshot) until the next BeginFrame clears it.
//
// Sizes: the window is sized in window points; with high DPI a point can cover more than one
// pixel (PixelDensity). Everything that draws works in pixels (PixelWidth x PixelHeight);
// SDL's mouse and finger events are in window points and must be scaled by PixelDensity.
//
// Idle pacing: WaitForEvents blocks until an OS event arrives (or the timeout passes); the frame
// loop calls it while nothing moves (see Pacing) instead of running frames that show nothing
// new, and WakeUp (from any thread) ends such a wait. Events that can change the picture
// invalidate the frame that reads them; the render hooks draw only frames that need drawing,
// and the last picture stays on screen otherwise. A frame that changes only a region of the
// picture (a clock's next second) redraws just that region, clipped to it, over the last
// frame, which every target here keeps (the headless surface, the frame texture, the software
// renderer's window surface) until it is made anew; after that, and before the first whole
// frame, such a frame is drawn whole.
//
// A region's edge cuts what crosses it: a scaled image it cuts can come out a shade different
// inside it from a whole frame's (SDL's software renderer resamples a cut image from the cut),
// except a large backdrop reaching past the frame, which Draw keeps scaled. A region is best
// laid where it cuts only plain or unscaled pictures, as the HUD's clock region, spanning the
// top bar's whole panel, is.
//
// Main thread only.
namespace Platform::Render {

struct DisplayOptions {
    // Window size in points (headless: surface size in pixels).
    int width = 540;
    int height = 960;
    // Draw into a software surface without a window. Only this gives a windowless run: without
    // it, a display that cannot be reached (no DISPLAY or WAYLAND_DISPLAY, a server that does
    // not answer) fails the Open.
    bool headless = false;
    std::string title = "Twinstack";
    bool resizable = true;
    // The SDL render driver of a window ("software", "opengl", "opengles2"...). Empty or
    // "auto": SDL_RENDER_DRIVER when set, else OpenGL on a hardware driver and SDL's software
    // renderer otherwise (see RendererProbe.hpp). The software renderer never loads OpenGL.
    std::string renderer{};
    // A window only: called once SDL's video is up and before the window is made, so that the
    // size can be chosen for the monitor (its usable area can be read then); it may change
    // width and height.
    std::function<void(int& width, int& height)> chooseSize{};
};

class Display {
public:
    // Opens the window (or the headless surface), replacing an open one. Headless, SDL's video
    // driver is set to "dummy" unless SDL_VIDEODRIVER names one, so SDL initialises without X.
    // A window needs a real display: SDL's windowless drivers ("offscreen", "dummy") are taken
    // only when SDL_VIDEODRIVER asks for them. Returns false (logged, and the reason in
    // LastError) when the window, its renderer or the headless surface cannot be made, or when
    // the size is not positive.
    static bool Open(const DisplayOptions& options);
    // Why the last Open failed (empty after a successful one).
    static const std::string& LastError();
    // The name of the open renderer ("software", "opengl"...; empty when closed).
    static std::string RendererName();
    // The render drivers this SDL offers, in its order of preference.
    static std::vector<std::string> RendererNames();
    // Destroys the renderer and the window, drops the text cache and fonts, and shuts down the
    // SDL subsystems Open started. Textures survive and upload again for the next display.
    static void Close();
    static bool IsOpen();
    // The window's display server went away while it was open (an X server stopped): nothing
    // is drawn or asked of it any more, and the next frame asks the engine to quit, so that the
    // program ends as at any other quit. ConnectionName says which display (":0").
    static bool ConnectionLost();
    static const std::string& ConnectionName();
    static bool IsHeadless();

    // Size of the frame in pixels.
    static int PixelWidth();
    static int PixelHeight();
    // Size of the window in points (headless: the pixel size).
    static int WindowWidth();
    static int WindowHeight();
    // Pixels per window point (1 without high DPI or headless).
    static float PixelDensity();
    // Resizes the window (points) or the headless surface (pixels); raises Resized when the
    // pixel size changes. Sizes below 1 are ignored.
    static void Resize(int width, int height);
    // Whether this system shows the game in a window that can also fill the screen (a
    // desktop), rather than always on the whole screen (a phone or tablet).
    static bool HasWindowedMode();
    // Lets the window fill its monitor (the desktop's own full screen, keeping the monitor's
    // mode) or gives it back the size it had; the frame follows the new size (Resized). False,
    // changing nothing, without a window or when the system refuses it (logged).
    static bool SetFullscreen(bool fullscreen);
    // Whether the window fills its monitor now (false without a window).
    static bool IsFullscreen();

    // Starts a frame: makes the frame the drawing target and fills it with the colour.
    static void BeginFrame(Color clear = Colors::Black());
    // Starts a frame that redraws only `region` (frame pixels, cut to the frame): it is filled
    // with the colour, every drawing is clipped to it, and the rest of the frame keeps the
    // last frame's pixels. False, with nothing started, when the frame does not hold a whole
    // frame to keep (none drawn yet since the display opened, was resized or made its
    // renderer or frame anew, or a frame is already in progress).
    // With `fill` false the part is not filled first: it keeps the last frame's pixels until
    // drawn over.
    static bool BeginFrameIn(const RectInt& region, Color clear = Colors::Black(),
                             bool fill = true);
    // Ends the frame: shows it in the window (headless: finishes the drawing into the surface)
    // and ages the text cache. Without a BeginFrame it does nothing.
    static void EndFrame();
    static bool InFrame();
    // The frame in progress redraws only a part (BeginFrameIn).
    static bool DrawingPart();
    // Installed by a layer drawn in the UI pass that can redraw a part of the picture alone,
    // from pixels it kept under what changes there (UI::Canvas's underlays): asked in each
    // frame that should redraw only a part how to draw it. Alone: that frame neither fills the
    // part nor draws the world, and the layer does the rest in its pass; Whole: the whole frame is
    // drawn instead (the layer could not redraw the part exactly); Part: as any part frame. Empty:
    // Part.
    enum class PartDrawing { Part, Alone, Whole };
    static void SetPartRedraw(std::function<PartDrawing(const RectInt& part)> redraw);
    // The frame is drawn by SDL's software renderer (reading its pixels back costs a copy).
    static bool SoftwareRenderer();
    // What the last frame shown drew: all of it, or only `region`.
    struct FrameArea {
        bool whole = true;
        RectInt region{};
        bool operator==(const FrameArea&) const = default;
    };
    static FrameArea LastFrameArea();

    // A copy of the frame's pixels as a new ARGB8888 surface (the caller frees it with
    // SDL_FreeSurface), or nullptr when no display is open. Inside a frame: what is drawn so
    // far; between frames: the last frame.
    static SDL_Surface* Capture();
    // Writes Capture() as PNG; false (logged) on failure.
    static bool Screenshot(const std::string& path);

    // Gives the window the picture in these PNG bytes as its icon (the title bar, the task
    // switcher); false when there is no window or the bytes are no picture. Headless: false.
    static bool SetWindowIcon(std::string_view png);

    // Reads every pending OS event: raises Events for each one, requests the engine to quit on
    // SDL_QUIT, follows window size changes (raising Resized) and announces the app going to
    // and coming back from the background (the window losing or regaining the focus, being
    // minimised or hidden and restored or shown, the system sending the app away and back) as
    // Engine::SendApplicationPause, once per change, so that what must survive is kept.
    //
    // Being sent away (minimised, hidden, or the system's SDL_APP_WILLENTERBACKGROUND) is more
    // than losing the focus: SentAway is raised, so that a game pauses, and the caches are
    // freed; coming back (restored, shown, SDL_APP_DIDENTERFOREGROUND) raises it again with
    // false. SDL_APP_LOWMEMORY frees the caches; SDL_APP_TERMINATING keeps what must survive at
    // once and asks the engine to quit. The PollEvents hook calls it.
    static void PumpEvents();
    // Raised with true when the app is sent to the background, with false when it comes back.
    static Event<bool>& SentAway();
    // Whether the app is in the background now (sent away, not merely without the focus).
    static bool IsSentAway();
    // Frees what is kept only to be quick: assets nothing uses, the heap's free pages.
    static void FreeCaches();
    // Listeners of OS events (input and device subscribe here), raised by PumpEvents in the
    // order the events came.
    static Event<const SDL_Event&>& Events();
    // Raised with the new pixel size whenever it changes (window resize, Resize, DPI change).
    static Event<int, int>& Resized();
    // Blocks until an OS event is pending or timeoutMs passed (negative: no limit); the event
    // stays queued for the next PumpEvents. True when an event is pending. Headless too: events
    // pushed by the program (WakeUp, SDL_PushEvent) end the wait.
    static bool WaitForEvents(int timeoutMs);
    // Thread-safe: ends a WaitForEvents in progress (or the next one) with an event that does
    // nothing else. Does nothing while no display is open; must not race with Open or Close.
    static void WakeUp();
    // Frames shown (EndFrame calls) since the program started.
    static uint64_t FramesPresented();

    // Raised in the RenderUI phase between the world and the present: the UI layer draws here.
    static Event<>& UiPass();
    // Installs the frame hooks: PollEvents -> PumpEvents; RenderWorld -> BeginFrame with the
    // clear colour (BeginFrameIn for a frame that Pacing says changes only a part), then every
    // camera's view of the world (World::Render); RenderUI -> UiPass, then EndFrame. Without
    // an open display, and in frames that Pacing says need no drawing, the render hooks do
    // nothing. Engine::Reset (and
    // so Runtime::Initialize) clears hooks: install them after it.
    static void InstallFrameHooks();
    // Colour the frame hooks clear each frame with.
    static void SetClearColor(Color color);

    // The SDL objects, for drawing code (nullptr when closed; Window is nullptr headless).
    static SDL_Renderer* Renderer();
    static SDL_Window* Window();
    // Identifies the current renderer; a new one is made by each Open and by headless resizes,
    // and 0 means none. Textures compare it to know when to upload again.
    static uint64_t Generation();
};

}  // namespace Platform::Render
