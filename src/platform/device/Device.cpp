// SPDX-License-Identifier: MIT
#include "platform/device/Device.hpp"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <utility>

#include "platform/core/Engine.hpp"
#include "platform/device/detail/DeviceDetail.hpp"

namespace Platform::Device {
namespace {

// The desktop window's size before the app reports one, and the share of the monitor's usable
// area a fitted window may take (room for the title bar and borders).
constexpr PixelSize DesktopWindow{1280, 800};
// Answers what device the program runs on: screen size, orientation, safe area, density, names and
// hardware. The answers come from one shared State, which joins the selected profile, the
// requested orientation and what the host reports; a profile's own value wins and the host fills
// the gaps. Screen sizes are worked out on demand, from the profile's pixels or, on a desktop
// profile, from the window. Selecting a profile, setting an orientation and handling a resize each
// run inside a ChangeScope, which compares before with after and raises the events.
constexpr int MonitorSharePercent = 90;

// The desktop entry must stay first, since CurrentProfile falls back to the front of the list. It
// sets no pixel size, because IsDesktop tells a desktop profile by the lack of one.
std::vector<Profile> MakeProfiles() {
    std::vector<Profile> profiles;

    Profile desktop;
    desktop.name = "desktop";
    desktop.deviceType = "Desktop";
    profiles.push_back(desktop);

    // A tall phone: a notch at the top, the gesture bar at the bottom.
    Profile phone;
    phone.name = "phone";
    phone.pixels = {1080, 2340};
    phone.dpi = 400.0f;
    // The order is left, bottom, right, top, so with the phone upright the gesture bar takes 60
    // pixels and the notch 110.
    phone.insets = {0, 60, 0, 110};
    phone.model = "Profile phone 1080x2340";
    phone.deviceName = "Phone";
    phone.operatingSystem = "Android OS 13 / API-33 (device profile)";
    phone.deviceType = "Handheld";
    phone.processorCount = 8;
    phone.memoryClass = 256;
    profiles.push_back(phone);

    Profile tablet;
    tablet.name = "tablet";
    tablet.pixels = {1600, 2560};
    tablet.dpi = 320.0f;
    tablet.model = "Profile tablet 1600x2560";
    tablet.deviceName = "Tablet";
    tablet.operatingSystem = "Android OS 13 / API-33 (device profile)";
    tablet.deviceType = "Handheld";
    tablet.processorCount = 8;
    tablet.memoryClass = 384;
    profiles.push_back(tablet);

    Profile lowend;
    lowend.name = "lowend";
    lowend.pixels = {720, 1280};
    lowend.dpi = 320.0f;
    lowend.model = "Profile low-end phone 720x1280";
    lowend.deviceName = "Low-end phone";
    lowend.operatingSystem = "Android OS 8.1 / API-27 (device profile)";
    lowend.deviceType = "Handheld";
    lowend.processorCount = 2;
    lowend.memoryClass = 96;
    profiles.push_back(lowend);

    return profiles;
}

// What the functions here share. A null profile stands for the first one, a non-positive window or
// bounds size for one not reported yet, and a hostDpi of 0 for unknown.
struct State {
    const Profile* profile = nullptr;
    Orientation requested = Orientation::Auto;
    PixelSize window;
    std::optional<PixelSize> windowRequest;
    PixelSize displayBounds;
    float hostDpi = 0.0f;
    std::function<void(PixelSize)> resizer;
    std::optional<NetworkReachability> reachability;
    Event<Orientation> orientationChanged;
    Event<PixelSize> screenSizeChanged;
    uint64_t generation = 0;
};

State& S() {
    // Built on first use, so a call made during another file's static initialisation still finds
    // it constructed.
    static State state;
    return state;
}

bool IsDesktop(const Profile& profile) {
    return profile.pixels.width <= 0 || profile.pixels.height <= 0;
}

// Orders the two sides rather than swapping them, so a size already turned stays as it is.
// 1280x800 becomes 800x1280 for Portrait, and Auto is treated like Portrait.
PixelSize Turned(PixelSize size, Orientation orientation) {
    const int shorter = std::min(size.width, size.height);
    const int longer = std::max(size.width, size.height);
    return orientation == Orientation::LandscapeLeft ? PixelSize{longer, shorter}
                                                     : PixelSize{shorter, longer};
}

PixelSize FitBounds() {
    const PixelSize bounds = S().displayBounds;
    if (bounds.width <= 0 || bounds.height <= 0) {
        return {};
    }
    // A 1920x1080 area gives 1728x972. The floor of 1 keeps a tiny area from rounding to 0, which
    // FitInto would take as no bounds at all.
    return {std::max(1, bounds.width * MonitorSharePercent / 100),
            std::max(1, bounds.height * MonitorSharePercent / 100)};
}

// Raises the change events for whatever differs from the snapshot taken before a change.
class ChangeScope {
public:
    ChangeScope() : _orientation(CurrentOrientation()), _pixels(ScreenPixels()) {}
    // Both values are read before a handler runs, so a handler that changes the state cannot alter
    // what is compared here. The orientation event comes before the size event.
    ~ChangeScope() {
        const Orientation orientation = CurrentOrientation();
        const PixelSize pixels = ScreenPixels();
        if (orientation != _orientation) {
            S().orientationChanged.Raise(orientation);
        }
        if (pixels != _pixels) {
            S().screenSizeChanged.Raise(pixels);
        }
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    Orientation _orientation;
    PixelSize _pixels;
};

std::string Trimmed(std::string text) {
    // std::isspace is undefined for negative values other than EOF, hence the unsigned char.
    const auto space = [](unsigned char c) {
        return std::isspace(c) != 0;
    };
    while (!text.empty() && space(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    const auto first = std::find_if_not(text.begin(), text.end(), space);
    return std::string(first, text.end());
}

// A file that cannot be opened leaves the line empty, so callers test for an empty string.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

std::string PrettyOsName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 matches only at the start of the line. The prefix is
        // 12 characters long, which is where the value begins.
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return std::string();
}

}  // namespace

const char* ToString(Orientation orientation) {
    switch (orientation) {
        case Orientation::Portrait:
            return "Portrait";
        case Orientation::LandscapeLeft:
            return "LandscapeLeft";
        case Orientation::Auto:
            return "Auto";
    }
    return "Auto";
}

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ViaCarrierData:
            return "ViaCarrierData";
        case NetworkReachability::ViaLocalArea:
            return "ViaLocalArea";
    }
    return "NotReachable";
}

// Built once and never changed, so the pointers FindProfile returns, including the one kept in
// State, stay valid.
const std::vector<Profile>& Profiles() {
    static const std::vector<Profile> profiles = MakeProfiles();
    return profiles;
}

const Profile* FindProfile(std::string_view name) {
    for (const Profile& profile : Profiles()) {
        if (profile.name == name) {
            return &profile;
        }
    }
    return nullptr;
}

std::string ProfileNames() {
    std::string names;
    for (const Profile& profile : Profiles()) {
        names += names.empty() ? "" : ", ";
        names += profile.name;
    }
    return names;
}

bool SelectProfile(std::string_view name, std::string& error) {
    const Profile* profile = FindProfile(name);
    if (profile == nullptr) {
        error = "unknown device profile \"" + std::string(name) +
                "\"; known profiles: " + ProfileNames();
        return false;
    }
    // Opened only once the name is known, so a failed call changes nothing but error. It closes
    // after the profile and generation are set, so handlers already see the new profile.
    ChangeScope scope;
    S().profile = profile;
    ++S().generation;
    return true;
}

// Goes up when a profile is selected and on Reset, but not on a resize or a turn, so a caller can
// compare it to notice that profile values may have changed.
uint64_t Generation() {
    return S().generation;
}

const Profile& CurrentProfile() {
    State& state = S();
    return state.profile != nullptr ? *state.profile : Profiles().front();
}

PixelSize WindowPixels() {
    const PixelSize window = S().window;
    return window.width > 0 && window.height > 0 ? window : InitialWindowSize();
}

Orientation CurrentOrientation() {
    const Orientation requested = S().requested;
    if (requested != Orientation::Auto) {
        return requested;
    }
    // WindowPixels may fall back to InitialWindowSize, which must use the requested orientation
    // and not CurrentOrientation, or the calls would recurse. A square window counts as portrait.
    const PixelSize window = WindowPixels();
    return window.width > window.height ? Orientation::LandscapeLeft : Orientation::Portrait;
}

Orientation RequestedOrientation() {
    return S().requested;
}

// A profile with its own pixels ignores the window's size: the upright phone stays 1080x2340 even
// in a window shrunk to fit the monitor.
PixelSize ScreenPixels() {
    const Profile& profile = CurrentProfile();
    if (IsDesktop(profile)) {
        return WindowPixels();
    }
    return Turned(profile.pixels, CurrentOrientation());
}

// May be 0 when neither the profile nor the host has a value; Dpi puts MediumDpi in its place.
float ReportedDpi() {
    const Profile& profile = CurrentProfile();
    return profile.dpi > 0.0f ? profile.dpi : S().hostDpi;
}

float Dpi() {
    const float dpi = ReportedDpi();
    return dpi > 0.0f && std::isfinite(dpi) ? dpi : MediumDpi;
}

// For the phone, {0, 60, 0, 110} becomes {110, 0, 60, 0} in landscape, with the notch on the left.
Insets SafeAreaInsets() {
    const Insets portrait = CurrentProfile().insets;
    if (CurrentOrientation() != Orientation::LandscapeLeft) {
        return portrait;
    }
    // Turned a quarter anticlockwise: the top edge goes left, the left edge to the bottom,
    // the bottom edge right and the right edge to the top.
    return {portrait.top, portrait.left, portrait.bottom, portrait.right};
}

// Converts the insets from screen to window pixels, each axis by its own ratio. With the upright
// phone in a 448x972 window, the bottom 60 becomes 60 * 972 / 2340 = 24.9, rounded to 25, and the
// top 110 becomes 46.
Insets WindowSafeAreaInsets() {
    const Insets insets = SafeAreaInsets();
    const PixelSize screen = ScreenPixels();
    const PixelSize window = WindowPixels();
    if (screen == window || screen.width <= 0 || screen.height <= 0) {
        return insets;
    }
    const auto scaled = [](int inset, int to, int from) {
        return static_cast<int>(std::lround(static_cast<double>(inset) * to / from));
    };
    return {scaled(insets.left, window.width, screen.width),
            scaled(insets.bottom, window.height, screen.height),
            scaled(insets.right, window.width, screen.width),
            scaled(insets.top, window.height, screen.height)};
}

// The second value is measured from the bottom edge. The upright phone gives 0, 60, a width of
// 1080 and a height of 2340 - 60 - 110 = 2170; insets larger than the screen give 0 rather than a
// negative size.
SafeRect SafeArea() {
    const PixelSize screen = ScreenPixels();
    const Insets insets = SafeAreaInsets();
    return {insets.left, insets.bottom, std::max(0, screen.width - insets.left - insets.right),
            std::max(0, screen.height - insets.bottom - insets.top)};
}

// Shrinks content to fit the bounds in its own proportions and never enlarges it. Unknown bounds
// set no limit, and content without a size becomes 1x1.
PixelSize FitInto(PixelSize content, PixelSize bounds) {
    if (content.width <= 0 || content.height <= 0) {
        return {1, 1};
    }
    if (bounds.width <= 0 || bounds.height <= 0 ||
        (content.width <= bounds.width && content.height <= bounds.height)) {
        return content;
    }
    // Integer arithmetic, so that the bound side comes out exact.
    const int64_t cw = content.width;
    const int64_t ch = content.height;
    const int64_t bw = bounds.width;
    const int64_t bh = bounds.height;
    // Compares bh / ch with bw / cw by cross-multiplying; the smaller ratio names the side that
    // limits. For the phone in 1728x972, 972 * 1080 is below 1728 * 2340, so the height is 972 and
    // the width 1080 * 972 / 2340, cut to 448.
    if (bh * cw <= bw * ch) {
        return {std::max<int>(1, static_cast<int>(cw * bh / ch)), std::max(1, bounds.height)};
    }
    return {std::max(1, bounds.width), std::max<int>(1, static_cast<int>(ch * bw / cw))};
}

PixelSize FitToMonitor(PixelSize size) {
    return FitInto(size, FitBounds());
}

// An explicit window request wins and is not fitted to the monitor, only turned when an
// orientation is set. Under Auto the desktop default keeps its landscape shape, while other
// profiles open upright.
PixelSize InitialWindowSize() {
    const Profile& profile = CurrentProfile();
    const Orientation requested = S().requested;
    if (S().windowRequest) {
        const PixelSize asked = *S().windowRequest;
        return requested == Orientation::Auto ? asked : Turned(asked, requested);
    }
    if (IsDesktop(profile)) {
        return FitInto(
            requested == Orientation::Auto ? DesktopWindow : Turned(DesktopWindow, requested),
            FitBounds());
    }
    return FitInto(
        Turned(profile.pixels, requested == Orientation::LandscapeLeft ? Orientation::LandscapeLeft
                                                                       : Orientation::Portrait),
        FitBounds());
}

// A size without a positive width and height clears the request. The value is only stored; a
// window already open is not resized by it.
void SetWindowRequest(std::optional<PixelSize> size) {
    if (size && (size->width <= 0 || size->height <= 0)) {
        size.reset();
    }
    S().windowRequest = size;
}

// The inner block closes the ChangeScope before the resizer is called, so events for the turn come
// first, and a resize reported from inside the resizer is compared in a scope of its own.
void SetOrientation(Orientation orientation) {
    State& state = S();
    PixelSize target;
    {
        ChangeScope scope;
        state.requested = orientation;
        if (orientation == Orientation::Auto) {
            // Leaving a fixed orientation asks for no new window size, but the scope still raises
            // events on this return if the window's shape now gives another orientation.
            return;
        }
        const Profile& profile = CurrentProfile();
        if (state.windowRequest) {
            // The window asked for is turned as it is, not fitted.
            target = Turned(WindowPixels(), orientation);
        } else {
            const PixelSize content = IsDesktop(profile) ? Turned(WindowPixels(), orientation)
                                                         : Turned(profile.pixels, orientation);
            target = FitInto(content, FitBounds());
        }
    }
    // The window reports its new size through HandleWindowResized.
    if (state.resizer) {
        state.resizer(target);
    }
}

Event<Orientation>& OrientationChanged() {
    return S().orientationChanged;
}
Event<PixelSize>& ScreenSizeChanged() {
    return S().screenSizeChanged;
}

void SetDisplayBounds(PixelSize usable) {
    S().displayBounds = usable;
}

PixelSize DisplayBounds() {
    return S().displayBounds;
}

bool IsDesktopProfile() {
    return IsDesktop(CurrentProfile());
}

void SetHostDpi(float dpi) {
    S().hostDpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f;
}

// Asks about the first display only, and only once SDL's video subsystem is up. A query that fails
// leaves the earlier value in place.
void QueryHostDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        SetDisplayBounds({usable.w, usable.h});
    }
    float diagonal = 0.0f;
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) == 0) {
        SetHostDpi(diagonal);
    }
}

// An empty size is ignored, so the last usable one stays. Under Auto this can turn even a profile
// with its own pixels, because the orientation then follows the window's shape.
void HandleWindowResized(PixelSize window) {
    if (window.width <= 0 || window.height <= 0) {
        return;
    }
    ChangeScope scope;
    S().window = window;
}

void SetWindowResizer(std::function<void(PixelSize)> resizer) {
    S().resizer = std::move(resizer);
}

std::string Model() {
    const Profile& profile = CurrentProfile();
    if (!profile.model.empty()) {
        return profile.model;
    }
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    return product.empty() ? "Desktop computer" : product;
}

std::string Name() {
    const Profile& profile = CurrentProfile();
    if (!profile.deviceName.empty()) {
        return profile.deviceName;
    }
    char host[256] = {};
    // Passing one byte less than the buffer holds keeps its last zero, so a name cut short is
    // still terminated.
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') {
        return "Unknown";
    }
    return host;
}

std::string OperatingSystem() {
    const Profile& profile = CurrentProfile();
    if (!profile.operatingSystem.empty()) {
        return profile.operatingSystem;
    }
    utsname system{};
    std::string text;
    // SDL's platform name steps in when uname fails. Either text gets the distribution's name in
    // brackets if one is found.
    if (uname(&system) == 0) {
        text = std::string(system.sysname) + " " + system.release + " " + system.machine;
    } else {
        text = SDL_GetPlatform();
    }
    const std::string pretty = PrettyOsName();
    return pretty.empty() ? text : text + " (" + pretty + ")";
}

std::string DeviceType() {
    return CurrentProfile().deviceType;
}

int ProcessorCount() {
    const Profile& profile = CurrentProfile();
    // The profile's count wins when positive; otherwise the host's is used, never below 1.
    return profile.processorCount > 0 ? profile.processorCount : std::max(1, SDL_GetCPUCount());
}

std::optional<int> MemoryClass() {
    return CurrentProfile().memoryClass;
}

NetworkReachability Reachability() {
    // Without a value from SetReachabilityOverride, the answer is NotReachable.
    return S().reachability.value_or(NetworkReachability::NotReachable);
}

bool IsNetworkReachable() {
    return Reachability() != NetworkReachability::NotReachable;
}

void SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    S().reachability = reachability;
}

void Quit() {
    Engine::RequestQuit();
}

// Raises no events: there is no ChangeScope, and the handlers are dropped. The generation counts
// on instead of going back to 0, so a number remembered from before does not match afterwards.
void Reset() {
    State& state = S();
    state.profile = nullptr;
    state.requested = Orientation::Auto;
    state.window = {};
    state.windowRequest.reset();
    state.displayBounds = {};
    state.hostDpi = 0.0f;
    state.resizer = nullptr;
    state.reachability.reset();
    state.orientationChanged.Clear();
    state.screenSizeChanged.Clear();
    ++state.generation;
    Detail::ResetLinks();
    Detail::ResetShare();
}

}  // namespace Platform::Device
