#pragma once

#include "platform/core/Event.hpp"

// What the app sets up before its first scene loads.
namespace App {

// Registers the object templates (the covered scene change) and every scene of the app.
void RegisterTemplatesAndScenes();

// Connects the open display to the device layer for as long as it lives: choosing an
// orientation resizes the window (or the headless surface) to that aspect, and every size
// change of the frame reaches the device's display facts (screen pixels, orientation, safe
// area).
class WindowBridge {
public:
    WindowBridge();
    ~WindowBridge();
    WindowBridge(const WindowBridge&) = delete;
    WindowBridge& operator=(const WindowBridge&) = delete;

private:
    Platform::EventToken _resized;
};

}  // namespace App
