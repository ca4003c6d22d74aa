// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/SceneSingleton.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Focus.hpp"

namespace Visualization {
class TileView;
}

namespace Visualization {
class TileView;
}

namespace Core {

// The physics layer reserved for the tiles' hit volumes. Picking is not restricted to it.
struct LayerPhysics {
    static constexpr int32_t Card = 8;
    static constexpr int32_t CardMask = 1 << Card;
};

// Turns a tap on the board into a move, and the player's zoom gestures into the board camera's
// zoom and pan. It does nothing by itself: the game controller calls UpdateSelf() once per
// frame while the level is being played, so taps during construction, hiding, showing and
// reshuffling are ignored.
//
// Zoom: the mouse wheel over the board (about the pointer), Ctrl + plus / minus / 0 (about the
// middle of the free area; 0 back to the fit) and a pinch of two fingers (about their middle,
// which also pans). On a zoomed board a drag pans it; a press there, and a finger's anywhere
// (a second one may join it for a pinch), is a tap only when it is released without having
// dragged or pinched, and then it picks the tile under the pointer where it went down, as the
// board was drawn then. The mouse's press on a board at the fit picks at once.
//
// It is also the board's share of the keyboard's and the controller's focus: while the board is
// shown and nothing covers it, the focus rests on one free tile at a time; the arrows move it
// to the nearest free tile in that direction on the screen, and Enter picks the tile as a tap
// on it would.
class InputController : public Staff::Singleton::SceneSingleton<InputController>,
                        public Platform::UI::FocusArea {
public:
    static constexpr const char* TypeName = "InputController";

    // Handles this frame's tap, then takes the scene's main camera as the board camera for the
    // next frame (the pick ray is as long as the camera is far from the board plane).
    virtual void UpdateSelf();
    // A tap of this frame: on empty space it drops the selection; on a blocked tile it shows
    // the blockers; on a free tile outside the stash it selects.
    void UpdateSelection();
    // The pointer lies over an element of the user interface.
    bool IsPointerOverUIObject();
    // The wheel, the keys, a pinch and a drag of this frame applied to the zoom.
    void UpdateZoom();

    // What a screen reader says of a tile: its face ("Bamboo 3") and whether it is picked.
    static std::string SpokenFace(int32_t cardDescriptionId);
    static std::string SpokenTile(const ::Visualization::TileView& tile, bool selected);
    // Where the tile is drawn now, in frame pixels (y down); false without a camera.
    bool TileRect(const ::Visualization::TileView& tile, Platform::Render::RectF& rect) const;
    // The free tiles the focus can rest on (those a tap reaches now), and their rectangles in
    // frame pixels (y down).
    void FreeTiles(std::vector<::Visualization::TileView*>& tiles,
                   std::vector<Platform::Render::RectF>& rects) const;
    // The tile the focus rests on (nullptr: none).
    ::Visualization::TileView* FocusedTile() const;

    bool FocusAvailable() const override;
    void FocusEnter() override;
    bool FocusMove(Platform::UI::MoveDirection direction) override;
    void FocusSubmit() override;
    std::string FocusLabel() const override;
    bool FocusRect(Platform::Render::RectF& rect) const override;

protected:
    void InitSingleton() override { Platform::UI::Focus::SetArea(this); }
    void OnDestroy() override { Platform::UI::Focus::RemoveArea(this); }

private:
    // The tile under a screen point as the camera shows it now; none over empty space.
    ::Visualization::TileView* TileAt(Platform::Vector2 screen);
    // A tap on `tile` (none: on empty space).
    void Tap(::Visualization::TileView* tile);
    // Whether a point of the screen shows the board, not the interface.
    bool OverBoard(Platform::Vector2 screen);
    void UpdatePress();
    void UpdatePinch();
    // The hold of a press on the board ends: the camera's own moves may follow.
    void EndPress();

    // A tap on the tile: the same move as one of the pointer.
    void Pick(::Visualization::TileView& tile);

    bool Focusable(const ::Visualization::TileView& tile) const;

    // The focused tile and where it was last seen (it moves on from there when it goes).
    mutable ::Visualization::TileView* _focused = nullptr;
    mutable Platform::Render::RectF _focusedRect{};
    Platform::Render::Camera* _camera = nullptr;
    float _distance = 0.0f;
    std::vector<Platform::UI::RaycastHit> _uiHits;
    // The frame UpdateSelf last ran in: a press outlives no frame without play.
    int64_t _frame = -1;
    // A press on the board is held.
    bool _boardPress = false;
    // A tap waits for the release; the tile (or none) picked at the press.
    bool _tapPending = false;
    ::Visualization::TileView* _pendingTile = nullptr;
    // The press has moved the board (a drag or a pinch): its release taps nothing.
    bool _moved = false;
    Platform::Vector2 _lastPointer;
    // The pinch's two fingers as last seen: their distance apart and their middle.
    bool _pinching = false;
    int64_t _pinchIds[2] = {0, 0};
    float _pinchDistance = 0.0f;
    Platform::Vector2 _pinchMiddle;
};

}  // namespace Core
