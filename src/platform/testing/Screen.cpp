// SPDX-License-Identifier: MIT
#include "platform/testing/Screen.hpp"

#include <stdexcept>

#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform::Testing {

// Opens a headless display and turns gestures into injected input, so a test can act as the user
// and read back what was drawn. Taps, drags and the back key step the runner themselves, giving
// the program a frame to react to each event, whereas a resize waits for the caller's next step.
// The runner is held by reference and must outlive the screen. Reading texts, pixels or
// screenshots runs no frame.
HeadlessScreen::HeadlessScreen(HeadlessRunner& runner, int width, int height) : _runner(runner) {
    Render::DisplayOptions options;
    options.width = width;
    options.height = height;
    options.headless = true;
    if (!Render::Display::Open(options)) {
        throw std::runtime_error("the headless display could not be opened");
    }
    Render::Display::InstallFrameHooks();
    Input::Reset();
    Input::Attach();
}

HeadlessScreen::~HeadlessScreen() {
    Input::Reset();
    Render::Display::Close();
}

int HeadlessScreen::Width() const {
    return Render::Display::PixelWidth();
}
int HeadlessScreen::Height() const {
    return Render::Display::PixelHeight();
}

void HeadlessScreen::Tap(Vector2 screen) {
    Input::InjectPointerDown(screen);
    // The frame between press and release lets the program see the pointer held down; a tap costs
    // two frames.
    _runner.Step();
    Input::InjectPointerUp(screen);
    _runner.Step();
}

void HeadlessScreen::TapWorld(Vector3 world) {
    const Render::Camera* camera = Render::Camera::Main();
    if (camera == nullptr) {
        throw std::logic_error("TapWorld needs an enabled camera");
    }
    // Projected once, before the press, so a camera that moves during the tap does not shift the
    // release point.
    const Vector3 screen = camera->WorldToScreenPoint(world);
    Tap({screen.x, screen.y});
}

void HeadlessScreen::Drag(Vector2 from, Vector2 to, int frames) {
    Input::InjectPointerDown(from);
    _runner.Step();
    // Counts below 1 become 1, which avoids dividing by zero and still moves the pointer to the
    // end point.
    const int steps = frames < 1 ? 1 : frames;
    for (int i = 1; i <= steps; ++i) {
        // Starting at 1 makes the last t exactly 1. Four steps from x 0 to 100 give 25, 50, 75 and
        // 100; with press and release that is six frames.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Input::InjectPointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        _runner.Step();
    }
    Input::InjectPointerUp(to);
    _runner.Step();
}

void HeadlessScreen::PressBack() {
    Input::InjectBack();
    _runner.Step();
}

void HeadlessScreen::Resize(int width, int height) {
    Render::Display::Resize(width, height);
}

std::vector<std::string> HeadlessScreen::Texts() const {
    std::vector<std::string> texts;
    ForEachObjectOfType<UI::Label>(
        [&](UI::Label& label) {
            if (label.IsActiveAndEnabled() && !label.GetText().empty()) {
                texts.emplace_back(label.GetText());
            }
        },
        false);
    return texts;
}

bool HeadlessScreen::ShowsText(std::string_view text) const {
    // Labels are searched one by one, so text split over two labels is not found. An empty text
    // matches as soon as one label is shown.
    for (const std::string& shown : Texts()) {
        if (shown.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

Render::Color HeadlessScreen::Pixel(int x, int y) const {
    SDL_Surface* surface = Render::Display::Capture();
    if (surface == nullptr) {
        throw std::logic_error("no frame to read");
    }
    Render::Color color{};
    // A point outside the frame skips the read and returns the initial colour; the surface is
    // freed either way.
    if (x >= 0 && y >= 0 && x < surface->w && y < surface->h) {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        // The pitch is the row length in bytes and may include padding, so the row is found in
        // bytes before x counts 32-bit pixels.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
        SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
        color = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    SDL_FreeSurface(surface);
    return color;
}

bool HeadlessScreen::Screenshot(const std::string& path) const {
    return Render::Display::Screenshot(path);
}

}  // namespace Platform::Testing
