// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.hpp"

// What the game knows of the device it runs on: the display (pixel size, DPI, safe area,
// orientation), device facts (model, name, OS, processors, memory class), network
// reachability, and quitting.
//
// A device profile (--device NAME) makes a desktop window stand in for a phone or a tablet: the
// game then sees that device's pixels, DPI, insets and facts, and the window takes the
// device's aspect, scaled to fit the monitor. The "desktop" profile reports the window as it is
// and the host's own facts.
//
// The window itself belongs to the app, which connects it here: it reports the monitor's usable
// area and every window size change, and installs the callback that resizes the window when an
// orientation is chosen. Nothing here needs a window to exist. Main thread only.
namespace Platform::Device {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// Distances in pixels from each edge of the screen to the safe area, in the order the game's
// layout code uses them.
struct Insets {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool operator==(const Insets&) const = default;
};

// The safe area as a rectangle of the screen, y counted from the bottom edge.
struct SafeRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const SafeRect&) const = default;
};

// Display orientation policy. LandscapeLeft is the device turned a quarter anticlockwise from
// portrait: its top edge (a notch) ends up on the left.
enum class Orientation : int32_t { Portrait = 0, LandscapeLeft = 1, Auto = 2 };
const char* ToString(Orientation orientation);

enum class NetworkReachability : int32_t { NotReachable = 0, ViaCarrierData = 1, ViaLocalArea = 2 };
const char* ToString(NetworkReachability reachability);

struct Profile {
    std::string name;
    // Size in portrait; {0, 0} means "the window's own size" (desktop).
    PixelSize pixels;
    // Reported dots per inch; 0 means "unknown" (the host's display is asked instead).
    float dpi = 0.0f;
    // Insets in portrait; they turn with the orientation.
    Insets insets;
    std::string model;
    // Empty: the host's name.
    std::string deviceName;
    // Empty: the host's OS description.
    std::string operatingSystem;
    std::string deviceType;
    // 0: the host's processor count.
    int processorCount = 0;
    // Per-app memory budget in megabytes as a phone's OS reports it; none when the OS has no
    // such figure (a desktop).
    std::optional<int> memoryClass;
};

// Every profile, "desktop" first.
const std::vector<Profile>& Profiles();
const Profile* FindProfile(std::string_view name);
// "desktop, phone, tablet, lowend".
std::string ProfileNames();

// Selects a profile by name. An unknown name changes nothing, returns false and sets error to
// a message naming the known profiles.
[[nodiscard]] bool SelectProfile(std::string_view name, std::string& error);
const Profile& CurrentProfile();
// Counts the profile selections and resets: what was worked out from the device's facts (its
// class, say) can be kept while this stays the same.
uint64_t Generation();

// ---- Display ----

// The screen in pixels as the game lays it out: the profile's size turned to the current
// orientation, or the window's size for the desktop profile.
PixelSize ScreenPixels();
// Whether the current profile is the desktop's own (the window is the screen), not a phone's
// or a tablet's.
bool IsDesktopProfile();
// The area a window may take on the monitor, in pixels (SetDisplayBounds); 0 x 0 when unknown.
PixelSize DisplayBounds();
// The DPI to compute with: the reported one, or 160 when it is unknown (0 or less).
float Dpi();
// The DPI as reported (profile, else host display, else 0).
float ReportedDpi();
inline constexpr float MediumDpi = 160.0f;

Insets SafeAreaInsets();
SafeRect SafeArea();
// The safe-area insets in the window's pixels: a profile's insets scaled from its screen to
// the window that stands in for it (the same as SafeAreaInsets on the desktop, or while the
// window shows the screen at its own size).
Insets WindowSafeAreaInsets();

// The orientation policy last set, and the orientation the screen has now (Portrait or
// LandscapeLeft; under Auto it follows the window's aspect).
Orientation RequestedOrientation();
Orientation CurrentOrientation();

// Sets the policy. Portrait and LandscapeLeft ask the window to take that aspect (the profile's
// pixels turned, or the desktop window's sides swapped, scaled to fit the monitor); Auto leaves
// the window as it is and lets its aspect decide.
void SetOrientation(Orientation orientation);

// Raised after the screen's orientation changed, with the new one.
Event<Orientation>& OrientationChanged();
// Raised after ScreenPixels() changed, with the new size.
Event<PixelSize>& ScreenSizeChanged();

// The size the window should open with: the profile's pixels in the current orientation (the
// desktop profile: 1280 x 800) scaled to fit the monitor, or the size asked for with
// SetWindowRequest, turned to the orientation asked for (not fitted: it was asked for).
PixelSize InitialWindowSize();

// A window size asked for by the player (--window): the window opens at it, and choosing an
// orientation turns it instead of the profile's screen. The profile keeps its own pixels, DPI,
// insets and class: the window stands in for the device's screen at another size. None: the
// profile's own window.
void SetWindowRequest(std::optional<PixelSize> size);

// The size scaled down, keeping its aspect, to fit the share of the monitor's usable area a
// window may take (room for its title bar and borders); unchanged when it fits or the monitor
// is unknown.
PixelSize FitToMonitor(PixelSize size);

// The largest size with the aspect of content that fits into bounds (never larger than content,
// never smaller than 1 x 1). Bounds of 0 x 0 mean "no limit".
PixelSize FitInto(PixelSize content, PixelSize bounds);

// ---- Window bridge (connected by the app) ----

// The area a window may take on the monitor, in pixels; 0 x 0 when unknown.
void SetDisplayBounds(PixelSize usable);
// The host display's DPI, used when the profile reports none; 0 when unknown.
void SetHostDpi(float dpi);
// Reads the monitor's usable bounds and DPI from SDL when its video subsystem is up.
void QueryHostDisplay();
// Called by the app with the window's size in pixels after it was created or resized.
void HandleWindowResized(PixelSize window);
// Installed by the app: resizes the window. Empty: no window to resize.
void SetWindowResizer(std::function<void(PixelSize)> resizer);
// The window's last reported size.
PixelSize WindowPixels();

// ---- Device facts ----

std::string Model();
// The user-visible device name, "Unknown" when there is none.
std::string Name();
std::string OperatingSystem();
// "Handheld" or "Desktop".
std::string DeviceType();
int ProcessorCount();
std::optional<int> MemoryClass();

// ---- Network, quitting ----

// The game never goes online: the network reads as not reachable unless overridden.
NetworkReachability Reachability();
bool IsNetworkReachable();
void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

// Asks the engine to end the program after this frame.
void Quit();

// Back to the desktop profile, Auto orientation, no window bridge, no override, and the
// defaults of Links and Share: a fresh device for a test.
void Reset();

}  // namespace Platform::Device
