// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// Game controllers through SDL's game-controller API. Once started, every controller SDL knows
// a mapping for is opened when it is plugged in (those present at the start too) and closed
// when it goes away; its buttons and left stick reach Platform::Input as navigation, the back
// key and button presses. With no controller plugged in nothing is polled: the loop's idle
// wait is not woken by the subsystem.
//
// A virtual controller (SDL's virtual joystick, mapped as a standard game controller) stands in
// for a real one in scripted sessions and tests: it is plugged in and out, and its buttons and
// axes set, through the same events a real one sends. Main thread only.
namespace Platform::Input::Controllers {

// Starts SDL's game-controller subsystem (after the display opened its events). false, logged,
// when SDL cannot; the game then plays on without controllers.
bool Start();
// Closes every controller, unplugs the virtual one and stops the subsystem.
void Stop();
bool IsStarted();
// Controllers open now.
int Count();
// The name of an open controller (0 ... Count() - 1), "" for none.
std::string Name(int index);

// Opens a controller that was plugged in, closes one that went away (Input::HandleEvent passes
// the device events on).
void HandleDeviceEvent(const SDL_Event& event);

// Plugs the virtual controller in; false with the reason when SDL refuses (or one already is).
// The game sees it arrive in the next frame.
bool AttachVirtual(std::string& error);
// Unplugs it; false when none is plugged in.
bool DetachVirtual();
bool VirtualAttached();
// Presses or releases one of its buttons, or moves one of its axes (-32768 ... 32767; the
// triggers 0 ... 32767). The game reads the change in the next frame. false when no virtual
// controller is plugged in.
bool SetVirtualButton(SDL_GameControllerButton button, bool down);
bool SetVirtualAxis(SDL_GameControllerAxis axis, int16_t value);

}  // namespace Platform::Input::Controllers
