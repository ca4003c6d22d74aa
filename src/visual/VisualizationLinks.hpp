// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "flow/GameSettings.hpp"
#include "platform/core/Math.hpp"
#include "ui/ScreenTypes.hpp"

// What the board's pictures need from the rest of the game, in one place: the tuning asset,
// the tile size and highlighting of the game controller, the level controller's camera fit,
// fading and stash shadows, the screen manager's orientation, and the HUD's bars and stash
// panel (sliding the panel in goes through Core::GameHud::ShowStash). Every read has a harmless
// answer when its owner is not in the scene (zero sizes, the asset's defaults), so the board can be
// drawn by a tool or a test on its own.
namespace Core::Visualization {

// The HUD's side: sizes in screen pixels (unscaled), positions in world units. The HUD screen
// registers itself with SetHudLayout when it wakes and clears it when it goes.
class IHudLayout {
public:
    virtual ~IHudLayout() = default;
    // The top bar (along the top edge in portrait, the right edge in landscape) and the tab
    // bar (bottom in portrait, left in landscape).
    virtual Platform::Vector2 TopBarSizeUnscaled() const = 0;
    virtual Platform::Vector2 TabBarSizeUnscaled() const = 0;
    // The stash panel's size, and its world position when shown and right now.
    virtual Platform::Vector2 StashSizeUnscaled() const = 0;
    virtual Platform::Vector3 StashVisiblePosition() const = 0;
    virtual Platform::Vector3 StashActualPosition() const = 0;
};

void SetHudLayout(IHudLayout* layout);
IHudLayout* HudLayout();

// A panel that lies over the play area along the bottom of the room the HUD leaves (the
// tutorial's instructions: above the tab bar in portrait, between the HUD's columns in
// landscape). The board camera fits and centres the board in the room above it. The panel's
// owner registers it while the scene lives and refits the board when the room it takes changes.
class IBoardReserve {
public:
    virtual ~IBoardReserve() = default;
    // The height, in screen pixels from the safe area's bottom, the board keeps clear in the
    // current orientation; 0 when the panel takes no room (any more).
    virtual float BottomUnscaled() const = 0;
};

void SetBoardReserve(const IBoardReserve* reserve);
const IBoardReserve* BoardReserve();

namespace Links {

// The game controller's settings asset, or the asset loaded from content when there is none.
const DefaultNamespace::Data::GameSettings& Settings();
// Width of one tile in world units.
float TileWidth();
// Whether blocked tiles are faded (the game controller's choice for this scene).
bool IsHighLight();
// Whether blocked tiles are darkened for high contrast (the game controller's choice too).
bool IsHighContrast();
// The screen manager's orientation (Unknown without one). Tests may pin it.
Tessaro::UI::Orientation CurrentOrientation();
void SetOrientationOverride(std::optional<Tessaro::UI::Orientation> orientation);
// The level controller's side; nothing happens without a level controller.
void FitCamera(bool animated, bool ignoreSettings, bool save);
// After a pair left the board or came back to it: the camera moves only where it must.
void FitCameraAfterMove();
void UpdateFade();
void HideShadowInStash();
int32_t UndoStackCount();
// The extreme positions of the tiles on the board; false without a level or a tile.
bool BoardBorders(float& left, float& right, float& top, float& bottom);

// Safe-area insets of the display in pixels.
struct Insets {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};
Insets SafeAreaInsets();

}  // namespace Links

}  // namespace Core::Visualization
