// SPDX-License-Identifier: MIT
#include "app/ScriptDriver.hpp"

#include <SDL_error.h>
#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/Autoplay.hpp"
#include "app/TextFit.hpp"
#include "common/TypeName.hpp"
#include "flow/GameController.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/FileRead.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Controllers.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Display.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tasks/WorkerPool.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/Focus.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/ListView.hpp"
#include "play/LevelController.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"
#include "ui/UIScreen.hpp"
#include "visual/BaseVisualizationController.hpp"

namespace App {

namespace {

using RealClock = std::chrono::steady_clock;

// What each command takes: its name, the least and the most arguments, and their meaning for
// the message of a bad line.
struct Grammar {
    const char* verb;
    size_t least;
    size_t most;
    const char* usage;
};

constexpr Grammar Commands[] = {
    {"wait", 1, 1, "wait SECONDS"},
    {"press", 1, 2, "press HANDLER [N]"},
    {"tap", 2, 2, "tap X Y"},
    {"key", 1, 1, "key NAME"},
    {"autoplay", 0, 1, "autoplay [PAIRS]"},
    {"expect-scene", 1, 1, "expect-scene NAME"},
    {"expect-screen", 1, 1, "expect-screen NAME"},
    {"wait-scene", 1, 2, "wait-scene NAME [SECONDS]"},
    {"wait-screen", 1, 2, "wait-screen NAME [SECONDS]"},
    {"wait-playing", 0, 1, "wait-playing [SECONDS]"},
    {"screenshot", 1, 1, "screenshot FILE"},
    {"drag", 4, 5, "drag X1 Y1 X2 Y2 [FRAMES]"},
    {"wheel", 3, 3, "wheel X Y NOTCHES"},
    {"pinch", 6, 7, "pinch X1 Y1 X2 Y2 SPREAD1 SPREAD2 [FRAMES]"},
    {"expect-zoom", 1, 1, "expect-zoom FACTOR"},
    {"resize", 2, 2, "resize W H"},
    {"expect-onscreen", 1, 2, "expect-onscreen HANDLER [N]"},
    {"scroll-to", 1, 2, "scroll-to HANDLER [N]"},
    {"background", 0, 0, "background"},
    {"foreground", 0, 0, "foreground"},
    {"expect-texts-fit", 0, 0, "expect-texts-fit"},
    {"expect-focus", 1, 64, "expect-focus LABEL"},
    {"controller", 1, 1, "controller connect|disconnect"},
    {"button", 1, 1, "button NAME"},
    {"stick", 2, 2, "stick X Y"},
    {"print", 0, 64, "print TEXT"},
};

// The largest window side a script may ask for.
constexpr int LargestWindowSide = 16384;

// The longest wait a line may ask for, in seconds: an hour of game time is far more than any
// session needs, and a larger number is a typing mistake that would never end.
constexpr float MostSeconds = 3600.0f;

bool ParseSeconds(const std::string& text, float& seconds) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0f ||
        value > MostSeconds) {
        return false;
    }
    seconds = value;
    return true;
}

// Whole numbers from 0 up. "3.5" is refused because parsing stops at the point, and a number too
// large for int comes back as an error rather than wrapping. On failure count is left as it was.
bool ParseCount(const std::string& text, int& count) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value < 0) {
        return false;
    }
    count = value;
    return true;
}

// Unlike ParseSeconds this lets negative numbers through, so a tap may be aimed outside the frame.
bool ParsePixel(const std::string& text, float& pixel) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value)) {
        return false;
    }
    pixel = value;
    return true;
}

// The words of a command's arguments joined again: a label that holds spaces.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

std::string LineError(int line, const std::string& what) {
    return "script: line " + std::to_string(line) + ": " + what;
}

// A key of the key command, with the modifiers held for it before its name, in any case:
// "Tab", "Shift+Tab", "Ctrl+plus", "Alt+Left".
struct ScriptKey {
    SDL_Keycode key = SDLK_UNKNOWN;
    SDL_Keymod modifiers = KMOD_NONE;
};

ScriptKey KeyOf(const std::string& text) {
    std::string_view name = text;
    int modifiers = KMOD_NONE;
    constexpr std::pair<std::string_view, int> Modifiers[] = {
        {"shift+", KMOD_LSHIFT}, {"ctrl+", KMOD_LCTRL}, {"alt+", KMOD_LALT}};
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, modifier] : Modifiers) {
            if (name.size() > prefix.size() &&
                std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
                    return a == std::tolower(static_cast<unsigned char>(b));
                })) {
                name.remove_prefix(prefix.size());
                modifiers |= modifier;
                found = true;
            }
        }
    }
    return {SDL_GetKeyFromName(std::string(name).c_str()), static_cast<SDL_Keymod>(modifiers)};
}

// Checks the arguments of one command; "" when they are fine.
std::string CheckArguments(const ScriptCommand& command) {
    const Grammar* grammar = nullptr;
    for (const Grammar& candidate : Commands) {
        if (command.verb == candidate.verb) {
            grammar = &candidate;
        }
    }
    if (grammar == nullptr) {
        return "unknown command \"" + command.verb + "\"";
    }
    const size_t count = command.args.size();
    if (count < grammar->least || count > grammar->most) {
        return "expected \"" + std::string(grammar->usage) + "\", found " + std::to_string(count) +
               (count == 1 ? " argument" : " arguments");
    }
    float seconds = 0.0f;
    int number = 0;
    if (command.verb == "wait" && !ParseSeconds(command.args[0], seconds)) {
        return "wait needs a number of seconds from 0 to 3600, not \"" + command.args[0] + "\"";
    }
    if ((command.verb == "wait-scene" || command.verb == "wait-screen") && count == 2 &&
        !ParseSeconds(command.args[1], seconds)) {
        return command.verb + " needs a number of seconds from 0 to 3600, not \"" +
               command.args[1] + "\"";
    }
    if (command.verb == "wait-playing" && count == 1 && !ParseSeconds(command.args[0], seconds)) {
        return "wait-playing needs a number of seconds from 0 to 3600, not \"" + command.args[0] +
               "\"";
    }
    if (command.verb == "autoplay" && count == 1 &&
        (!ParseCount(command.args[0], number) || number == 0)) {
        return "autoplay needs a number of pairs (1 or more), not \"" + command.args[0] + "\"";
    }
    if (command.verb == "press" && count == 2 && !ParseCount(command.args[1], number)) {
        return "press needs a control number (0 or more), not \"" + command.args[1] + "\"";
    }
    if (command.verb == "drag" && count == 5 && !ParseCount(command.args[4], number)) {
        return "drag needs a number of frames (0 or more), not \"" + command.args[4] + "\"";
    }
    if (command.verb == "tap" || command.verb == "drag") {
        float pixel = 0.0f;
        for (size_t i = 0; i < std::min<size_t>(count, 4); ++i) {
            const std::string& arg = command.args[i];
            if (!ParsePixel(arg, pixel)) {
                return command.verb + " needs " + (command.verb == "tap" ? "two" : "four") +
                       " pixel coordinates, not \"" + arg + "\"";
            }
        }
    }
    if (command.verb == "wheel") {
        float value = 0.0f;
        for (size_t i = 0; i < 3; ++i) {
            if (!ParsePixel(command.args[i], value)) {
                return std::string(i < 2 ? "wheel needs two pixel coordinates"
                                         : "wheel needs a number of notches") +
                       ", not \"" + command.args[i] + "\"";
            }
        }
    }
    if (command.verb == "pinch") {
        float value = 0.0f;
        for (size_t i = 0; i < 6; ++i) {
            if (!ParsePixel(command.args[i], value) || (i >= 4 && !(value > 0.0f))) {
                return std::string(i < 4 ? "pinch needs four pixel coordinates"
                                         : "pinch needs two spreads of the fingers in pixels "
                                           "(above 0)") +
                       ", not \"" + command.args[i] + "\"";
            }
        }
        if (count == 7 && (!ParseCount(command.args[6], number) || number == 0)) {
            return "pinch needs a number of frames (1 or more), not \"" + command.args[6] + "\"";
        }
    }
    if (command.verb == "expect-zoom") {
        float factor = 0.0f;
        if (!ParsePixel(command.args[0], factor) || factor < 1.0f) {
            return "expect-zoom needs a factor of the fit (1 or more), not \"" + command.args[0] +
                   "\"";
        }
    }
    if ((command.verb == "expect-onscreen" || command.verb == "scroll-to") && count == 2 &&
        !ParseCount(command.args[1], number)) {
        return command.verb + " needs a control number (0 or more), not \"" + command.args[1] +
               "\"";
    }
    if (command.verb == "resize") {
        for (const std::string& arg : command.args) {
            if (!ParseCount(arg, number) || number < 1 || number > LargestWindowSide) {
                return "resize needs a width and a height in pixels (1 to " +
                       std::to_string(LargestWindowSide) + "), not \"" + arg + "\"";
            }
        }
    }
    if (command.verb == "controller" && command.args[0] != "connect" &&
        command.args[0] != "disconnect") {
        return "controller takes connect or disconnect, not \"" + command.args[0] + "\"";
    }
    if (command.verb == "button" && SDL_GameControllerGetButtonFromString(
                                        command.args[0].c_str()) == SDL_CONTROLLER_BUTTON_INVALID) {
        return "no controller button named \"" + command.args[0] +
               "\" (a, b, x, y, start, back, dpup, dpdown, dpleft, dpright, leftshoulder, "
               "rightshoulder)";
    }
    if (command.verb == "stick") {
        for (const std::string& arg : command.args) {
            float position = 0.0f;
            if (!ParsePixel(arg, position) || position < -1.0f || position > 1.0f) {
                return "stick needs positions from -1 to 1, not \"" + arg + "\"";
            }
        }
    }
    if (command.verb == "key" && KeyOf(command.args[0]).key == SDLK_UNKNOWN) {
        return "no key named \"" + command.args[0] + "\"";
    }
    return {};
}

// ---- Looking at the game ----

std::string SceneName() {
    return Platform::SceneManager::ActiveSceneName();
}

// May be null, for instance before a manager exists, so callers test the result before using it.
Tessaro::UI::UIManager* Manager() {
    return Tessaro::UI::UIManager::Existing();
}

// typeid on a reference to a polymorphic object gives the class of the actual object, so the
// result is the name of the derived screen and not UIScreen. Scripts name screens by this text, so
// renaming a screen class changes what they must say.
std::string ClassName(const Tessaro::UI::UIScreen& screen) {
    return Tessaro::Detail::ShortTypeName(typeid(screen));
}

// With no manager or no open screen the answer is the word "none", which lets a script write
// "expect-screen none" to check that nothing is open.
std::string TopScreenName() {
    const Tessaro::UI::UIManager* manager = Manager();
    const Tessaro::UI::UIScreen* top = manager != nullptr ? manager->TopScreen() : nullptr;
    return top != nullptr ? ClassName(*top) : std::string("none");
}

// The top open screen has finished sliding in (its input is on), and no screen is still
// sliding out; otherwise what still moves.
bool TopScreenSettled(std::string* moving = nullptr) {
    const Tessaro::UI::UIManager* manager = Manager();
    const Tessaro::UI::UIScreen* top = manager != nullptr ? manager->TopScreen() : nullptr;
    // With no open screen the result is false and moving stays untouched. Past this point manager
    // cannot be null, since top came from it.
    if (top == nullptr) {
        return false;
    }
    const auto* receiver = top->GetComponent<Platform::UI::InputReceiver>();
    // The receiver is optional: a screen without one counts as in place as soon as IsOpened() says
    // so.
    if (!top->IsOpened() || (receiver != nullptr && !receiver->Enabled())) {
        if (moving != nullptr) {
            *moving = ClassName(*top) + " is still sliding in";
        }
        return false;
    }
    // A screen that left the stack is shown until it has slid out.
    for (const Tessaro::UI::UIScreen* screen :
         Platform::FindObjectsOfType<Tessaro::UI::UIScreen>(false)) {
        if (!manager->IsScreenOpen(screen)) {
            if (moving != nullptr) {
                *moving = ClassName(*screen) + " is still sliding out";
            }
            return false;
        }
    }
    return true;
}

std::string OpenScreensText() {
    const Tessaro::UI::UIManager* manager = Manager();
    if (manager == nullptr || manager->ActiveScreens().empty()) {
        return "no open screen";
    }
    std::string text;
    // Joins the names in stack order, so the last one is the screen on top. The comma is added
    // only once text holds a name, which keeps it off the front.
    for (const Tessaro::UI::UIScreen* screen : manager->ActiveScreens()) {
        text += (text.empty() ? "" : ", ") + ClassName(*screen);
    }
    return "open screens (bottom first): " + text;
}

// The level of the scene is being played: its board is built and shown, and taps reach it.
bool LevelPlayed() {
    // No controller in the scene counts as not playing, so wait-playing can start polling before
    // the level scene has arrived.
    const auto* game = Platform::FindObjectOfType<Core::GameController>();
    return game != nullptr && game->State() == Core::GameController::PlayingState;
}

bool SceneChangeUnderway() {
    // Two signs count: a load the scene manager still has to carry out, and a fade that is busy
    // loading. Instantiated() is asked first so that Instance() is reached only when a fade
    // exists.
    return Platform::SceneManager::IsLoadPending() ||
           (Tessaro::SceneFade::Instantiated() && Tessaro::SceneFade::Instance().IsLoading());
}

// Walks up through the parents and puts each name in front, giving text such as
// "Canvas/Panel/Button" for failure messages.
std::string PathOf(const Platform::GameObject& object) {
    std::string path = object.Name();
    for (const Platform::Transform* at = object.GetTransform().Parent(); at != nullptr;
         at = at->Parent()) {
        path = at->GetGameObject().Name() + "/" + path;
    }
    return path;
}

// The opacity the control is drawn with: the product of every group above it.
float DrawnAlpha(const Platform::GameObject& object) {
    float alpha = 1.0f;
    for (const Platform::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (const auto* group = at->GetGameObject().GetComponent<Platform::UI::CanvasGroup>()) {
            // A group that is switched off does not count. Factors multiply, so groups at 0.5 and
            // 0.08 give 0.04, which ReadyForTap treats as transparent because it is under 0.05.
            if (group->IsActiveAndEnabled()) {
                alpha *= group->Alpha();
            }
        }
    }
    return alpha;
}

// The object's rectangle in frame pixels, origin top left (a screenshot's); false when it
// has no rectangle or canvas.
bool PixelRectOf(const Platform::GameObject& object, Platform::Render::RectF& pixels) {
    const Platform::UI::RectTransform* rect = Platform::UI::AsRect(object.GetTransform());
    const Platform::UI::Canvas* canvas = Platform::UI::Canvas::Of(object);
    if (rect == nullptr || canvas == nullptr) {
        return false;
    }
    pixels = canvas->CanvasToPixels(rect->CanvasRect());
    return true;
}

bool PixelRectOf(const Platform::UI::Selectable& control, Platform::Render::RectF& pixels) {
    return PixelRectOf(control.GetGameObject(), pixels);
}

// A point of a pixel rectangle (fractions of its size from its top left) as input takes it:
// frame pixels, origin bottom left.
Platform::Vector2 InputPoint(const Platform::Render::RectF& pixels, float fx, float fy) {
    return {pixels.x + pixels.w * fx, static_cast<float>(Platform::Render::Display::PixelHeight()) -
                                          (pixels.y + pixels.h * fy)};
}

// The middle of the control in frame pixels, origin bottom left (input's); false when it has
// no rectangle or canvas.
bool MiddleOf(const Platform::UI::Selectable& control, Platform::Vector2& middle) {
    Platform::Render::RectF pixels{};
    if (!PixelRectOf(control, pixels)) {
        return false;
    }
    middle = InputPoint(pixels, 0.5f, 0.5f);
    return true;
}

// What a tap at the point reaches: true when it is the control; otherwise what takes it
// instead, in `what`.
bool TapReaches(const Platform::UI::Selectable& control, Platform::Vector2 point,
                std::string& what) {
    static std::vector<Platform::UI::RaycastHit> hits;
    Platform::UI::RaycastAll(point, hits);
    if (hits.empty()) {
        what = "nothing (its screen is sliding or its input is off)";
        return false;
    }
    // The tap goes to the nearest pointer handler at or above the topmost graphic.
    const Platform::GameObject& hit = hits.front().graphic->GetGameObject();
    for (const Platform::Transform* at = &hit.GetTransform(); at != nullptr; at = at->Parent()) {
        const auto* handler = at->GetGameObject().GetComponent<Platform::UI::PointerHandler>();
        if (handler == nullptr) {
            continue;
        }
        if (handler == static_cast<const Platform::UI::PointerHandler*>(&control)) {
            return true;
        }
        break;
    }
    what = PathOf(hit);
    return false;
}

// Whether a tap on the control's middle would reach it now (it is on the screen, not masked
// out of its list or pager, not covered).
bool TakesTapOnItsMiddle(const Platform::UI::Selectable& control) {
    Platform::Vector2 middle{};
    std::string what;
    return control.GetGameObject().ActiveInHierarchy() && MiddleOf(control, middle) &&
           TapReaches(control, middle, what);
}

// The controls bound to a handler, those of the top open screen first, then every other live
// one; in each group those a tap on their middle reaches (the calendar's month in view, not
// the months beside it) before the others, each in the order they were made.
std::vector<Platform::UI::Selectable*> ControlsBoundTo(const std::string& handler) {
    const Tessaro::UI::UIManager* manager = Manager();
    const Tessaro::UI::UIScreen* top = manager != nullptr ? manager->TopScreen() : nullptr;
    std::vector<Platform::UI::Selectable*> groups[4];
    Platform::ForEachObjectOfType<Platform::UI::Selectable>(
        [&](Platform::UI::Selectable& control) {
            if (control.HandlerName() != handler) {
                return;
            }
            const auto* screen =
                control.GetGameObject().GetComponentInParent<Tessaro::UI::UIScreen>();
            const bool onTop = top != nullptr && screen == top;
            const bool shown = TakesTapOnItsMiddle(control);
            groups[(onTop ? 0 : 2) + (shown ? 0 : 1)].push_back(&control);
        },
        true);
    std::vector<Platform::UI::Selectable*> controls;
    for (const auto& group : groups) {
        controls.insert(controls.end(), group.begin(), group.end());
    }
    return controls;
}

std::string PixelText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

// Whether the control lies whole on the screen, shown and uncovered: its rectangle inside the
// frame, and a tap anywhere on it (its corners, the middles of its sides, its middle) reaching
// it; otherwise why not.
bool WholeOnScreen(const Platform::UI::Selectable& control, std::string& why) {
    const Platform::GameObject& object = control.GetGameObject();
    if (!object.ActiveInHierarchy() || !control.IsActiveAndEnabled()) {
        why = "it is not shown (" + PathOf(object) + " is inactive)";
        return false;
    }
    if (DrawnAlpha(object) < 0.05f) {
        why = "it is transparent (" + PathOf(object) + ")";
        return false;
    }
    Platform::Render::RectF pixels{};
    if (!PixelRectOf(control, pixels)) {
        why = "it has no place on a canvas";
        return false;
    }
    const float width = static_cast<float>(Platform::Render::Display::PixelWidth());
    const float height = static_cast<float>(Platform::Render::Display::PixelHeight());
    // Half a pixel of slack for rounding.
    constexpr float Slack = 0.5f;
    if (pixels.x < -Slack || pixels.y < -Slack || pixels.x + pixels.w > width + Slack ||
        pixels.y + pixels.h > height + Slack) {
        why = "its rectangle (" + PixelText(pixels.x) + ", " + PixelText(pixels.y) + ") to (" +
              PixelText(pixels.x + pixels.w) + ", " + PixelText(pixels.y + pixels.h) +
              ") reaches past the window's " + PixelText(width) + " x " + PixelText(height);
        return false;
    }
    // The points tried lie a little inside the edges, where a neighbour's edge may meet it.
    const auto inside = [](float size) {
        return size <= 0.0f ? 0.5f : std::min(0.25f, std::max(1.5f, size * 0.04f) / size);
    };
    const float ix = inside(pixels.w);
    const float iy = inside(pixels.h);
    for (const float fy : {iy, 0.5f, 1.0f - iy}) {
        for (const float fx : {ix, 0.5f, 1.0f - ix}) {
            std::string what;
            const Platform::Vector2 point = InputPoint(pixels, fx, fy);
            if (!TapReaches(control, point, what)) {
                why = "a tap at (" + PixelText(pixels.x + pixels.w * fx) + ", " +
                      PixelText(pixels.y + pixels.h * fy) + ") of it reaches " + what;
                return false;
            }
        }
    }
    return true;
}

// Whether the control would take a tap on its middle now; otherwise why not.
bool ReadyForTap(const Platform::UI::Selectable& control, Platform::Vector2& middle,
                 std::string& why) {
    const Platform::GameObject& object = control.GetGameObject();
    if (!object.ActiveInHierarchy() || !control.IsActiveAndEnabled()) {
        why = "it is not shown (" + PathOf(object) + " is inactive)";
        return false;
    }
    if (DrawnAlpha(object) < 0.05f) {
        why = "it is transparent (" + PathOf(object) + ")";
        return false;
    }
    if (!control.IsInteractable()) {
        why = "it is not interactable (" + PathOf(object) + ")";
        return false;
    }
    if (SceneChangeUnderway()) {
        why = "a scene change is under way";
        return false;
    }
    if (!MiddleOf(control, middle)) {
        why = "it has no place on a canvas";
        return false;
    }
    const float width = static_cast<float>(Platform::Render::Display::PixelWidth());
    const float height = static_cast<float>(Platform::Render::Display::PixelHeight());
    if (middle.x < 0.0f || middle.y < 0.0f || middle.x >= width || middle.y >= height) {
        why = "its middle lies off the screen";
        return false;
    }
    std::string what;
    if (TapReaches(control, middle, what)) {
        return true;
    }
    why = what.rfind("nothing", 0) == 0 ? "nothing there takes a tap (its screen is sliding or "
                                          "its input is off)"
                                        : "it is covered by " + what;
    return false;
}

// ---- The run ----

class Runner {
public:
    // Keeps a reference and no copy, so the options must outlive the Runner.
    explicit Runner(const ScriptOptions& options) : _options(options) {}

    // Returns 0 when every command succeeded and 1 at the first failure, whose message has already
    // been sent by then. An empty list still draws the first frame and ends with "script ok".
    int Run(const std::vector<ScriptCommand>& commands) {
        // The script starts on the first scene, once it is there and has been drawn.
        while (Platform::SceneManager::IsLoadPending()) {
            if (!Frame()) {
                return 1;
            }
        }
        if (!Frame()) {
            return 1;
        }
        for (const ScriptCommand& command : commands) {
            // Fail() takes its line number from here, so this must be set before the command runs.
            _line = command.line;
            if (!Execute(command)) {
                return 1;
            }
        }
        Out("script ok");
        return 0;
    }

private:
    void Out(const std::string& text) const {
        if (_options.out) {
            _options.out(text);
        } else {
            std::cout << text << std::endl;
        }
    }

    // Always returns false, so a command can end with "return Fail(...)". Whoever gets false from
    // Frame() or another step just passes it on; calling Fail() again would report one failure
    // twice.
    bool Fail(const std::string& what) const {
        const std::string text = LineError(_line, what);
        if (_options.err) {
            _options.err(text);
        } else {
            std::cerr << text << std::endl;
        }
        return false;
    }

    // One frame of the loop, paced when asked; false (with the failure) once the game quit.
    bool Frame() {
        if (Platform::Engine::QuitRequested()) {
            return Fail("the game has quit");
        }
        if (!_options.paced) {
            // What the workers are doing (a bake, a picture, a service's answer) is finished
            // before the next frame, which takes its result: a headless session sees the same
            // frames however quick the machine is.
            Platform::Tasks::WorkerPool::Shared().WaitIdle();
        }
        Platform::Runtime::StepFrame();
        if (_options.paced) {
            const int rate = Platform::Time::TargetFrameRate();
            const auto now = RealClock::now();
            if (rate > 0) {
                _due += std::chrono::duration_cast<RealClock::duration>(
                    std::chrono::duration<double>(1.0 / rate));
                if (_due < now) {
                    _due = now;
                }
                std::this_thread::sleep_until(_due);
            }
        }
        return true;
    }

    // Limits are measured on the engine's real-time clock: in a headless run it advances by the
    // fixed step with every frame, so a limit is a number of frames and holds alike on a quick
    // machine and a loaded one; in a window it is the wall clock.
    static double Now() { return Platform::Time::RealtimeExact(); }
    static double SecondsSince(double since) { return Now() - since; }

    bool Execute(const ScriptCommand& command) {
        const std::string& verb = command.verb;
        const auto& args = command.args;
        if (verb == "wait") {
            float seconds = 0.0f;
            ParseSeconds(args[0], seconds);
            return Wait(seconds);
        }
        if (verb == "press") {
            int index = 0;
            if (args.size() == 2) {
                ParseCount(args[1], index);
            }
            return Press(args[0], index);
        }
        if (verb == "tap") {
            float x = 0.0f;
            float y = 0.0f;
            ParsePixel(args[0], x);
            ParsePixel(args[1], y);
            const float height = static_cast<float>(Platform::Render::Display::PixelHeight());
            return Tap({x, height - y});
        }
        if (verb == "drag") {
            float at[4] = {};
            for (size_t i = 0; i < 4; ++i) {
                ParsePixel(args[i], at[i]);
            }
            int frames = 8;
            if (args.size() == 5) {
                ParseCount(args[4], frames);
            }
            const float height = static_cast<float>(Platform::Render::Display::PixelHeight());
            return Drag({at[0], height - at[1]}, {at[2], height - at[3]}, frames);
        }
        if (verb == "wheel") {
            float x = 0.0f;
            float y = 0.0f;
            float notches = 0.0f;
            ParsePixel(args[0], x);
            ParsePixel(args[1], y);
            ParsePixel(args[2], notches);
            const float height = static_cast<float>(Platform::Render::Display::PixelHeight());
            Platform::Input::InjectWheel({x, height - y}, {0.0f, notches});
            return Frame();
        }
        if (verb == "pinch") {
            float at[6] = {};
            for (size_t i = 0; i < 6; ++i) {
                ParsePixel(args[i], at[i]);
            }
            int frames = 8;
            if (args.size() == 7) {
                ParseCount(args[6], frames);
            }
            return Pinch({at[0], at[1]}, {at[2], at[3]}, at[4], at[5], frames);
        }
        if (verb == "expect-zoom") {
            float factor = 1.0f;
            ParsePixel(args[0], factor);
            return ExpectZoom(factor);
        }
        if (verb == "key") {
            if (!WaitForSceneChange(args[0])) {
                return false;
            }
            const ScriptKey key = KeyOf(args[0]);
            Platform::Input::InjectKey(key.key, key.modifiers);
            return Frame();
        }
        if (verb == "autoplay") {
            int pairs = 0;
            if (args.size() == 1) {
                ParseCount(args[0], pairs);
            }
            return Autoplay(pairs);
        }
        if (verb == "expect-scene") {
            if (SceneName() != args[0] || Platform::SceneManager::IsLoadPending()) {
                return Fail("expected the scene " + args[0] + ", found " + SceneName() +
                            (Platform::SceneManager::IsLoadPending() ? " (a load pending)" : ""));
            }
            return true;
        }
        if (verb == "expect-screen") {
            if (TopScreenName() != args[0]) {
                return Fail("expected the screen " + args[0] + " on top, found " + TopScreenName() +
                            "; " + OpenScreensText());
            }
            return true;
        }
        if (verb == "wait-scene" || verb == "wait-screen") {
            float limit = _options.waitTimeout;
            if (args.size() == 2) {
                ParseSeconds(args[1], limit);
            }
            const bool scene = verb == "wait-scene";
            const auto holds = [&] {
                return scene ? SceneName() == args[0] && !Platform::SceneManager::IsLoadPending()
                             : TopScreenName() == args[0] && TopScreenSettled();
            };
            const double start = Now();
            while (!holds()) {
                if (SecondsSince(start) > limit) {
                    char seconds[32];
                    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(limit));
                    std::string moving;
                    if (!scene && TopScreenName() == args[0] && !TopScreenSettled(&moving)) {
                        moving = " (" + moving + ")";
                    }
                    return Fail("expected the " + std::string(scene ? "scene " : "screen ") +
                                args[0] + " within " + seconds + " s, found " +
                                (scene ? SceneName()
                                       : TopScreenName() + moving + "; " + OpenScreensText()));
                }
                if (!Frame()) {
                    return false;
                }
            }
            // A scene just loaded is drawn once before the next command.
            return !scene || Frame();
        }
        if (verb == "wait-playing") {
            float limit = _options.waitTimeout;
            if (args.size() == 1) {
                ParseSeconds(args[0], limit);
            }
            const double start = Now();
            while (!LevelPlayed()) {
                if (SecondsSince(start) > limit) {
                    return Fail("expected a level being played, found the scene " + SceneName() +
                                "; " + OpenScreensText());
                }
                if (!Frame()) {
                    return false;
                }
            }
            return true;
        }
        if (verb == "screenshot") {
            return Screenshot(args[0]);
        }
        if (verb == "print") {
            const std::string text = Joined(args);
            Out(text);
            return true;
        }
        if (verb == "resize") {
            int width = 0;
            int height = 0;
            ParseCount(args[0], width);
            ParseCount(args[1], height);
            return Resize(width, height);
        }
        if (verb == "expect-onscreen") {
            int index = 0;
            if (args.size() == 2) {
                ParseCount(args[1], index);
            }
            const std::vector<Platform::UI::Selectable*> controls = ControlsBoundTo(args[0]);
            if (static_cast<int>(controls.size()) <= index) {
                return Fail(
                    "expected " + args[0] + " " + std::to_string(index) + " on screen, but " +
                    (controls.empty()
                         ? "no control is bound to " + args[0]
                         : std::to_string(controls.size()) + " controls are bound to " + args[0]) +
                    " (scene " + SceneName() + ", " + OpenScreensText() + ")");
            }
            std::string why;
            if (!WholeOnScreen(*controls[static_cast<size_t>(index)], why)) {
                return Fail("expected " + args[0] + " " + std::to_string(index) +
                            " whole on screen, but " + why + " (scene " + SceneName() + ", " +
                            OpenScreensText() + ")");
            }
            return true;
        }
        if (verb == "scroll-to") {
            int index = 0;
            if (args.size() == 2) {
                ParseCount(args[1], index);
            }
            return ScrollTo(args[0], index);
        }
        if (verb == "background" || verb == "foreground") {
            return SendAway(verb == "background");
        }
        if (verb == "expect-texts-fit") {
            const std::vector<TextOverflow> overflows = OverflowingTexts();
            if (overflows.empty()) {
                return true;
            }
            std::string found;
            for (const TextOverflow& overflow : overflows) {
                found += (found.empty() ? "" : "; ") + Describe(overflow);
            }
            return Fail("expected every text shown to fit, found " +
                        std::to_string(overflows.size()) + " that do not: " + found);
        }
        if (verb == "controller") {
            return Controller(args[0] == "connect");
        }
        if (verb == "button") {
            const SDL_GameControllerButton button =
                SDL_GameControllerGetButtonFromString(args[0].c_str());
            // Down in one frame, up in the next, as a quick press of a thumb.
            return WaitForSceneChange(args[0]) &&
                   Virtual(Platform::Input::Controllers::SetVirtualButton(button, true)) &&
                   Frame() &&
                   Virtual(Platform::Input::Controllers::SetVirtualButton(button, false)) &&
                   Frame();
        }
        if (verb == "stick") {
            float x = 0.0f;
            float y = 0.0f;
            ParsePixel(args[0], x);
            ParsePixel(args[1], y);
            const auto axis = [](float position) {
                return static_cast<int16_t>(std::lround(position * 32767.0f));
            };
            return Virtual(Platform::Input::Controllers::SetVirtualAxis(SDL_CONTROLLER_AXIS_LEFTX,
                                                                        axis(x))) &&
                   Virtual(Platform::Input::Controllers::SetVirtualAxis(SDL_CONTROLLER_AXIS_LEFTY,
                                                                        axis(y))) &&
                   Frame();
        }
        if (verb == "expect-focus") {
            // The focus may wait for its screen to take input (a screen still fading in): the
            // expectation waits as a press does.
            const std::string expected = Joined(args);
            const double start = Now();
            while (Platform::UI::Focus::SpokenLabel() != expected) {
                if (SecondsSince(start) > _options.pressTimeout) {
                    const std::string found = Platform::UI::Focus::SpokenLabel();
                    return Fail(
                        "expected the focus on \"" + expected + "\", found " +
                        (found.empty() ? std::string("nothing focused") : "\"" + found + "\"") +
                        " (scene " + SceneName() + ", " + OpenScreensText() + ")");
                }
                if (!Frame()) {
                    return false;
                }
            }
            return true;
        }
        return Fail("unknown command \"" + verb + "\"");
    }

    // Keys and buttons are not taken while a scene change is under way: they wait for it.
    bool WaitForSceneChange(const std::string& what) {
        const double start = Now();
        while (SceneChangeUnderway()) {
            if (SecondsSince(start) > _options.pressTimeout) {
                return Fail("expected to press " + what +
                            ", but a scene change did not end (scene " + SceneName() + ")");
            }
            if (!Frame()) {
                return false;
            }
        }
        return true;
    }

    // Plugs SDL's virtual controller in (and waits until the game has opened it) or unplugs
    // it (and waits until the game has closed it).
    bool Controller(bool connect) {
        namespace Controllers = Platform::Input::Controllers;
        const int before = Controllers::Count();
        if (connect) {
            std::string error;
            if (!Controllers::AttachVirtual(error)) {
                return Fail("a controller cannot be connected: " + error);
            }
        } else if (!Controllers::DetachVirtual()) {
            return Fail("no controller to disconnect (controller connect first)");
        }
        const double start = Now();
        while (Controllers::Count() == before) {
            if (SecondsSince(start) > _options.pressTimeout) {
                return Fail(std::string("the game did not see the controller ") +
                            (connect ? "arrive" : "go"));
            }
            if (!Frame()) {
                return false;
            }
        }
        return true;
    }

    bool Virtual(bool done) {
        return done || Fail("no controller is connected (controller connect first)");
    }

    bool Wait(float seconds) {
        const double end = Platform::Time::GameTimeExact() + seconds;
        const double start = Now();
        while (Platform::Time::GameTimeExact() < end) {
            // A frozen game clock would hold the script for ever.
            if (Platform::Time::TimeScale() <= 0.0f && SecondsSince(start) > seconds + 15.0) {
                return Fail("the game clock stands still; the wait cannot end");
            }
            if (!Frame()) {
                return false;
            }
        }
        return true;
    }

    // Press and release are injected with a frame between them, so the game handles each in a step
    // of its own. The last frame lets the release take effect before the next command.
    bool Tap(Platform::Vector2 point) {
        Platform::Input::InjectPointerDown(point);
        if (!Frame()) {
            return false;
        }
        Platform::Input::InjectPointerUp(point);
        return Frame();
    }

    // A finger put down at `from`, moved to `to` over `frames` frames and lifted there; with
    // no frame, the press, the move and the release are all read in one frame (a flick faster
    // than a frame).
    bool Drag(Platform::Vector2 from, Platform::Vector2 to, int frames) {
        Platform::Input::InjectPointerDown(from);
        if (frames > 0 && !Frame()) {
            return false;
        }
        for (int step = 1; step <= frames; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(frames);
            Platform::Input::InjectPointerMove(from + (to - from) * t);
            if (!Frame()) {
                return false;
            }
        }
        Platform::Input::InjectPointerMove(to);
        Platform::Input::InjectPointerUp(to);
        return Frame();
    }

    // Rolls the mouse wheel over the middle of the list that holds the control, a notch a frame,
    // until the control lies whole in the list's view, as a player scrolls to it.
    bool ScrollTo(const std::string& handler, int index) {
        // Half a pixel of slack for rounding.
        constexpr float Slack = 0.5f;
        constexpr int MostNotches = 200;
        for (int notch = 0; notch <= MostNotches; ++notch) {
            const std::vector<Platform::UI::Selectable*> controls = ControlsBoundTo(handler);
            if (static_cast<int>(controls.size()) <= index) {
                return Fail("expected to scroll to " + handler + " " + std::to_string(index) +
                            ", but " + std::to_string(controls.size()) +
                            " controls are bound to it (" + OpenScreensText() + ")");
            }
            const Platform::UI::Selectable& control = *controls[static_cast<size_t>(index)];
            const auto* list =
                control.GetGameObject().GetComponentInParent<Platform::UI::ListView>();
            Platform::Render::RectF view{};
            Platform::Render::RectF pixels{};
            if (list == nullptr || !PixelRectOf(list->GetGameObject(), view) ||
                !PixelRectOf(control, pixels)) {
                return Fail("expected to scroll to " + handler + " " + std::to_string(index) +
                            ", but it lies in no scrolling list (" +
                            PathOf(control.GetGameObject()) + ")");
            }
            const float above = view.y - pixels.y;
            const float below = (pixels.y + pixels.h) - (view.y + view.h);
            if (above <= Slack && below <= Slack) {
                return true;
            }
            const float before = list->ScrollPosition();
            // Rolled up, the wheel shows what lies above.
            Platform::Input::InjectWheel(InputPoint(view, 0.5f, 0.5f),
                                         {0.0f, above > Slack ? 1.0f : -1.0f});
            if (!Frame()) {
                return false;
            }
            if (list->ScrollPosition() == before) {
                return Fail("expected to scroll to " + handler + " " + std::to_string(index) +
                            ", but the list does not scroll further (" +
                            PathOf(control.GetGameObject()) + ")");
            }
        }
        return Fail("expected to scroll to " + handler + " " + std::to_string(index) + " within " +
                    std::to_string(MostNotches) + " notches of the wheel");
    }

    // Two fingers put down across (X1, Y1) (window pixels from the top left) `spread0` pixels
    // apart, side by side, moved over `frames` frames until their middle is at (X2, Y2) and
    // they are `spread1` apart, and lifted there: the touch screen's events, as SDL sends them.
    bool Pinch(Platform::Vector2 from, Platform::Vector2 to, float spread0, float spread1,
               int frames) {
        const float width = static_cast<float>(Platform::Render::Display::PixelWidth());
        const float height = static_cast<float>(Platform::Render::Display::PixelHeight());
        if (!(width > 0.0f) || !(height > 0.0f)) {
            return Fail("pinch needs a window to touch");
        }
        const auto fingers = [&](uint32_t type, float t) {
            const Platform::Vector2 middle = from + (to - from) * t;
            const float half = (spread0 + (spread1 - spread0) * t) * 0.5f;
            for (int finger = 0; finger < 2; ++finger) {
                SDL_Event event{};
                event.type = type;
                event.tfinger.touchId = 1;
                event.tfinger.fingerId = finger + 1;
                event.tfinger.x = (middle.x + (finger == 0 ? -half : half)) / width;
                event.tfinger.y = middle.y / height;
                event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
                Platform::Input::HandleEvent(event, Platform::Render::Display::PixelDensity(),
                                             Platform::Render::Display::PixelHeight());
            }
        };
        fingers(SDL_FINGERDOWN, 0.0f);
        if (!Frame()) {
            return false;
        }
        for (int step = 1; step <= frames; ++step) {
            fingers(SDL_FINGERMOTION, static_cast<float>(step) / static_cast<float>(frames));
            if (!Frame()) {
                return false;
            }
        }
        fingers(SDL_FINGERUP, 1.0f);
        return Frame();
    }

    // The board camera shows the board at `factor` times the fit (within a hundredth of it).
    bool ExpectZoom(float factor) {
        const auto* visual = Core::Visualization::BaseVisualizationController::Instance();
        const Platform::Render::Camera* camera = visual != nullptr ? visual->Camera() : nullptr;
        if (camera == nullptr || !(camera->OrthographicSize() > 0.0f)) {
            return Fail("expected the board zoomed " + FactorText(factor) +
                        ", but no board is shown (scene " + SceneName() + ")");
        }
        const float shown = visual->FitView().size / camera->OrthographicSize();
        if (std::fabs(shown - factor) > 0.01f * factor) {
            return Fail("expected the board zoomed " + FactorText(factor) + ", found " +
                        FactorText(shown));
        }
        return true;
    }

    static std::string FactorText(float factor) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3g x the fit", static_cast<double>(factor));
        return text;
    }

    bool Press(const std::string& handler, int index) {
        const double start = Now();
        std::string why;
        // A control still moving into place (a panel that grows or slides in) would take the
        // press and lose the release: it is tapped once its middle stayed put for a frame.
        // (A flag beside the point rather than an optional: GCC's optimiser wrongly warns that
        // the optional's point may be read unset.)
        bool seen = false;
        Platform::Vector2 last{};
        while (true) {
            const std::vector<Platform::UI::Selectable*> controls = ControlsBoundTo(handler);
            if (static_cast<int>(controls.size()) <= index) {
                why = controls.empty()
                          ? "no control is bound to " + handler
                          : std::to_string(controls.size()) + " controls are bound to " + handler;
            } else {
                Platform::Vector2 middle{};
                if (ReadyForTap(*controls[static_cast<size_t>(index)], middle, why)) {
                    if (seen && std::abs(last.x - middle.x) < 0.5f &&
                        std::abs(last.y - middle.y) < 0.5f) {
                        return Tap(middle);
                    }
                    last = middle;
                    seen = true;
                    why = "it is still moving";
                } else {
                    seen = false;
                }
            }
            if (SecondsSince(start) > _options.pressTimeout) {
                return Fail("expected to press " + handler + " " + std::to_string(index) +
                            ", but " + why + " (scene " + SceneName() + ", " + OpenScreensText() +
                            ")");
            }
            if (!Frame()) {
                return false;
            }
        }
    }

    // The bot plays the level to its end, or `pairs` pairs of it (0: to the end).
    bool Autoplay(int pairs) {
        Core::LevelController* level =
            Platform::FindObjectOfType<Core::LevelController>() != nullptr
                ? Core::LevelController::Instance()
                : nullptr;
        if (level == nullptr || SceneChangeUnderway()) {
            return Fail("expected a level being played for autoplay, found the scene " +
                        SceneName());
        }
        auto* bot = level->GetGameObject().AddComponent<AutoplayBot>();
        std::string line;
        bot->SetReport([&line](const std::string& text) { line = text; });
        bot->SetQuitOnWin(false);
        bot->SetPairLimit(pairs);
        Platform::Ref<AutoplayBot> watched(bot);
        const double start = Now();
        while (true) {
            AutoplayBot* current = watched.Get();
            if (current == nullptr) {
                return Fail("the level went away before the bot finished it (scene " + SceneName() +
                            ")");
            }
            if (current->Finished()) {
                if (pairs > 0 && current->Pairs() >= pairs) {
                    Platform::Destroy(current);
                    return true;
                }
                if (!current->Won()) {
                    return Fail("expected the bot to clear the level, found: " + line);
                }
                Out(line);
                Platform::Destroy(current);
                return true;
            }
            if (SecondsSince(start) > _options.autoplayTimeout) {
                return Fail("the bot did not finish the level in time");
            }
            if (!Frame()) {
                return false;
            }
        }
    }

    // Resizes the window (or the headless frame) to width x height pixels, and runs frames
    // until the frame has that size and the screens have laid themselves out for it.
    bool Resize(int width, int height) {
        using Platform::Render::Display;
        const float density = Display::PixelDensity() > 0.0f ? Display::PixelDensity() : 1.0f;
        Display::Resize(static_cast<int>(std::lround(static_cast<float>(width) / density)),
                        static_cast<int>(std::lround(static_cast<float>(height) / density)));
        const double start = Now();
        while (Display::PixelWidth() != width || Display::PixelHeight() != height) {
            if (SecondsSince(start) > _options.pressTimeout) {
                return Fail("expected the window to take " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels, found " +
                            std::to_string(Display::PixelWidth()) + " x " +
                            std::to_string(Display::PixelHeight()));
            }
            if (!Frame()) {
                return false;
            }
        }
        // A change of orientation is announced at the end of the frame that saw it, and the
        // screens lay themselves out then: one frame to see the size, one to draw it laid out.
        return Frame() && Frame();
    }

    // What the system tells an app it sends to the background or brings back (a phone's
    // home button, a desktop's minimising): the events, handled in the next frame.
    bool SendAway(bool away) {
        const Uint32 types[2] = {
            static_cast<Uint32>(away ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_WILLENTERFOREGROUND),
            static_cast<Uint32>(away ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND)};
        for (const Uint32 type : types) {
            SDL_Event event{};
            event.type = type;
            if (SDL_PushEvent(&event) != 1) {
                return Fail(std::string("the ") + (away ? "background" : "foreground") +
                            " event could not be sent: " + SDL_GetError());
            }
        }
        return Frame();
    }

    bool Screenshot(const std::string& path) {
        std::error_code ignored;
        const std::filesystem::path file(path);
        if (file.has_parent_path()) {
            // Errors are ignored here because a missing folder shows up just below, when the
            // picture cannot be written. A bare file name has no parent path and skips this step.
            std::filesystem::create_directories(file.parent_path(), ignored);
        }
        if (!Platform::Render::Display::Screenshot(path)) {
            return Fail("the screenshot " + path + " could not be written");
        }
        return true;
    }

    const ScriptOptions& _options;
    int _line = 0;
    // When the next paced frame may begin; it has a use only when the options ask for pacing.
    RealClock::time_point _due = RealClock::now();
};

}  // namespace

// Stops at the first bad line with error set; commands then still holds the lines before it, so
// use the list only when the result is true. On success error is left alone.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
    commands.clear();
    std::istringstream lines{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counts every line, including blank ones and those with only a comment, so that messages
        // match the line numbers of an editor.
        ++number;
        // A # starts a comment anywhere in a line: "wait 2 # pause" becomes "wait 2". No argument
        // can therefore contain that sign.
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) {
            raw.erase(hash);
        }
        std::istringstream words(raw);
        ScriptCommand command;
        command.line = number;
        if (!(words >> command.verb)) {
            continue;
        }
        // Words are split at white space and quotes mean nothing special, so an argument cannot
        // contain a blank. The carriage return of a Windows line ending counts as white space and
        // drops out here.
        for (std::string word; words >> word;) {
            command.args.push_back(word);
        }
        const std::string problem = CheckArguments(command);
        if (!problem.empty()) {
            error = LineError(number, problem);
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptCommand>& commands, std::string& error) {
    const Platform::Files::ReadResult file = Platform::Files::ReadFile(
        path, Platform::Files::MaxScriptBytes, Platform::Files::Source::Named);
    if (!file.Ok()) {
        error = "script: " + path + " " +
                (file.problem.empty() ? std::string("cannot be read") : file.problem);
        return false;
    }
    return ParseScript(file.text, commands, error);
}

int RunScript(const std::vector<ScriptCommand>& commands, const ScriptOptions& options) {
    // The Runner lives for this one call, so line number and pacing start fresh with each script.
    // The result is 0 or 1, ready to serve as an exit code.
    return Runner(options).Run(commands);
}

}  // namespace App
