// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/core/Math.hpp"

// The player's input as the game reads it each frame: the primary pointer (the first mouse
// button, or the first finger on a touch screen), every finger on a touch screen (for gestures
// of two fingers), the back key (Escape, or Android's back) and key presses for desktop
// shortcuts.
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

// For the headless harness and tests: the same effects as the events.
void InjectPointerDown(Vector2 pixels);
void InjectPointerMove(Vector2 pixels);
void InjectPointerUp(Vector2 pixels);
void InjectBack();
void InjectKey(SDL_Keycode key, SDL_Keymod modifiers = KMOD_NONE);
// The wheel turned by `notches` with the pointer at `pixels`.
void InjectWheel(Vector2 pixels, Vector2 notches);

}  // namespace Platform::Input
