// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/Types.hpp"
#include "platform/testing/Headless.hpp"

namespace Platform::Testing {

// A headless screen for a HeadlessRunner: opens the software-rendered display at a pixel size,
// draws every frame, and plays the person in front of it — taps at screen or world points,
// drags, the back key, window resizes — and captures what is shown.
//
//   HeadlessRunner runner;
//   HeadlessScreen screen(runner, 540, 960);
//   screen.TapWorld({0, 0, 0});
//   screen.Screenshot("out.png");
class HeadlessScreen {
public:
    HeadlessScreen(HeadlessRunner& runner, int width, int height);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    int Width() const;
    int Height() const;

    // Press and release at a screen point (pixels, origin bottom left), one frame each.
    void Tap(Vector2 screen);
    // The same at the screen point where the main camera shows a world point.
    void TapWorld(Vector3 world);
    // Press at `from`, move to `to` over `frames` frames, release there.
    void Drag(Vector2 from, Vector2 to, int frames);
    // The back key (Escape), then one frame.
    void PressBack();
    // A new window size, seen by the next frame.
    void Resize(int width, int height);

    // The texts of every label on screen (active, enabled, non-empty), in hierarchy order.
    std::vector<std::string> Texts() const;
    // Whether some label on screen shows this text (or contains it).
    bool ShowsText(std::string_view text) const;

    // The last drawn frame's pixel at (x, y), origin top left, as RGBA.
    Render::Color Pixel(int x, int y) const;
    // Writes the last drawn frame as a PNG; false (and a log line) when it cannot.
    bool Screenshot(const std::string& path) const;

private:
    HeadlessRunner& _runner;
};

}  // namespace Platform::Testing
