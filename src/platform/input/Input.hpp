// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.hpp"

// The player's input as the game reads it each frame: the primary pointer (the first mouse
// button, or the first finger on a touch screen), every finger on a touch screen (for gestures
// of two fingers), the back key (Escape, Android's back, or a game controller's B), key presses
// for desktop shortcuts, and the navigation that moves the focus without a pointer (the
// keyboard's arrows, Tab and Enter; a game controller's d-pad, left stick, shoulder buttons
// and A).
//
// "Pressed this frame" is true in exactly one frame per press: events read while a frame polls
// (or injected between frames) belong to the frame that follows. Positions are in frame pixels
// with the origin at the bottom left and y up, as the camera's screen points are.
namespace Platform::Input {

// Listens to the display's events (call once the display is open; harmless to call again).
void Attach();
// Forgets every state and stops listening (tests, shutdown).
void Reset();

// Feeds one SDL event (what Attach's listener does); `pixelDensity` turns window points into
// frame pixels and `frameHeight` flips y.
void HandleEvent(const SDL_Event& event, float pixelDensity, int frameHeight);

bool PrimaryPressedThisFrame();
bool PrimaryReleasedThisFrame();
bool PrimaryHeld();
Vector2 PrimaryPosition();
// Where the last press went down: what a tap aims at, even when the pointer moved on before
// the frame read it.
Vector2 PrimaryPressPosition();
// The last press came from a finger (on a touch screen), not from the mouse.
bool PrimaryIsFinger();
// The mouse wheel's turn in this frame, in notches (fractions from smooth wheels and touch
// pads): y > 0 rolled away from the player (up), x > 0 to the right. Zero in other frames.
Vector2 WheelThisFrame();

bool BackPressedThisFrame();
// Keys that went down in this frame (no repeats), in order.
const std::vector<SDL_Keycode>& KeysPressedThisFrame();
bool KeyPressedThisFrame(SDL_Keycode key);
// The key went down in this frame while the modifier keys were held: each of `modifiers`'
// kinds (KMOD_CTRL: either Ctrl key) was down, whatever else was.
bool KeyPressedThisFrame(SDL_Keycode key, SDL_Keymod modifiers);

// A finger on the touch screen, in frame pixels as the pointer's positions are.
struct Finger {
    SDL_FingerID id = 0;
    Vector2 position;
};
// The fingers down now, in the order they went down.
const std::vector<Finger>& Fingers();

// What the player asks of the focus.
enum class Navigation : uint8_t { Up, Down, Left, Right, Next, Previous, Submit };
// This frame's navigation, in order: the arrow keys (repeating as the system repeats them while
// held), Tab and Shift+Tab (Next, Previous), Enter, the keypad's Enter and Space (Submit); a
// game controller's d-pad and left stick (repeating while held: after RepeatDelay, then every
// RepeatInterval seconds of real time), its right and left shoulder buttons (Next, Previous)
// and A (Submit).
const std::vector<Navigation>& NavigationThisFrame();
inline constexpr float RepeatDelay = 0.4f;
inline constexpr float RepeatInterval = 0.12f;
// How far the left stick is pushed (of its full range) before it counts as a direction, and how
// far back it must come before it counts as let go.
inline constexpr float StickPress = 0.5f;
inline constexpr float StickRelease = 0.3f;
// A game controller's buttons that went down this frame, in order (any controller's).
const std::vector<SDL_GameControllerButton>& ControllerButtonsThisFrame();
bool ControllerButtonPressedThisFrame(SDL_GameControllerButton button);
// The frame of the last pointer press and of the last navigation (-1: none yet), so the focus
// can tell which of the two the player uses now.
int64_t LastPointerPressFrame();
int64_t LastNavigationFrame();

// For the headless harness and tests: the same effects as the events.
void InjectPointerDown(Vector2 pixels);
void InjectPointerMove(Vector2 pixels);
void InjectPointerUp(Vector2 pixels);
void InjectBack();
// A key going down with these modifiers held (KMOD_LSHIFT for Shift+Tab); `repeat`: a repeat
// of a key held down, as the system sends it.
void InjectKey(SDL_Keycode key, SDL_Keymod modifiers = KMOD_NONE, bool repeat = false);
// The wheel turned by `notches` with the pointer at `pixels`.
void InjectWheel(Vector2 pixels, Vector2 notches);

}  // namespace Platform::Input
