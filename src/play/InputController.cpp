// SPDX-License-Identifier: MIT
#include "play/InputController.hpp"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Picking.hpp"
#include "platform/ui/EventSystem.hpp"
#include "play/LevelController.hpp"
#include "ui/UIManager.hpp"
#include "visual/BaseVisualizationController.hpp"
#include "visual/TileView.hpp"
#include "visual/VisualizationLinks.hpp"

namespace Core {

using Platform::Vector2;
using Visualization::BaseVisualizationController;

namespace {

// The board's visualization while a level other than the tutorial is played (the tutorial's
// marks point at tiles where the fit shows them: it never zooms).
BaseVisualizationController* ZoomableBoard() {
    const LevelController* level = LevelController::Instance();
    if (level == nullptr || level->IsTutorial()) {
        return nullptr;
    }
    return BaseVisualizationController::Instance();
}

bool BoardZoomed() {
    const BaseVisualizationController* visual = ZoomableBoard();
    return visual != nullptr && visual->Zoomed();
}

// The middle of what the bars leave free of the screen, pixels from the bottom left.
Vector2 FreeMiddle(const BaseVisualizationController& visual) {
    const Visualization::ViewFrame frame = visual.FreeFrame();
    return {frame.left + frame.FreeWidth() * 0.5f, frame.bottom + frame.FreeHeight() * 0.5f};
}

// The zoom Ctrl + a key of this frame asks for: above 1 in, below 1 out, 0 back to the fit,
// 1 none.
float KeyZoom(float step) {
    using Platform::Input::KeyPressedThisFrame;
    for (const SDL_Keycode key : {SDLK_PLUS, SDLK_EQUALS, SDLK_KP_PLUS}) {
        if (KeyPressedThisFrame(key, KMOD_CTRL)) {
            return step;
        }
    }
    for (const SDL_Keycode key : {SDLK_MINUS, SDLK_KP_MINUS}) {
        if (KeyPressedThisFrame(key, KMOD_CTRL)) {
            return 1.0f / step;
        }
    }
    for (const SDL_Keycode key : {SDLK_0, SDLK_KP_0}) {
        if (KeyPressedThisFrame(key, KMOD_CTRL)) {
            return 0.0f;
        }
    }
    return 1.0f;
}

}  // namespace

void InputController::UpdateSelf() {
    const int64_t frame = Platform::Time::FrameCount();
    if (_frame != frame - 1) {
        // Play stopped in between (a dialog, a reshuffle): what a press began is over.
        _boardPress = _tapPending = _moved = _pinching = false;
        _pendingTile = nullptr;
    }
    _frame = frame;
    // The tap first, on the board as it was drawn; then the gestures move the camera.
    UpdateSelection();
    UpdateZoom();
    _camera = Platform::Render::Camera::Main();
    _distance = _camera != nullptr ? std::fabs(_camera->GetTransform().Position().z) : 0.0f;
}

::Visualization::TileView* InputController::TileAt(Vector2 screen) {
    if (_camera == nullptr) {
        return nullptr;
    }
    const Platform::Render::Ray ray = _camera->ScreenPointToRay(screen);
    const auto hit = Platform::Input::Raycast(ray, _distance);
    return hit ? hit->collider->GetGameObject().GetComponentInParent<::Visualization::TileView>()
               : nullptr;
}

void InputController::UpdateSelection() {
    if (!Platform::Input::PrimaryPressedThisFrame()) {
        return;
    }
    _tapPending = _moved = _pinching = false;
    _pendingTile = nullptr;
    _boardPress = !IsPointerOverUIObject() && _camera != nullptr;
    if (!_boardPress) {
        return;
    }
    _lastPointer = Platform::Input::PrimaryPressPosition();
    if (BaseVisualizationController* visual = ZoomableBoard()) {
        // The board stays where it is drawn until the press is over.
        visual->SetCameraHeld(true);
    }
    // The tile under the pointer where the press went down, as the last frame showed it (the
    // camera moves only after this frame's input is read).
    ::Visualization::TileView* tile = TileAt(Platform::Input::PrimaryPressPosition());
    if (BoardZoomed() || Platform::Input::PrimaryIsFinger()) {
        // The press may yet drag the zoomed board, or a second finger may join it for a pinch:
        // it taps once it is released.
        _tapPending = true;
        _pendingTile = tile;
        return;
    }
    Tap(tile);
}

void InputController::Tap(::Visualization::TileView* tile) {
    LevelController* level = LevelController::Instance();
    if (level == nullptr) {
        return;
    }
    if (tile == nullptr) {
        level->UnselectSelectedTileView();
        return;
    }
    if (!level->CheckTileViewForFree(*tile)) {
        level->ShowBlockingTiles(*tile);
    } else if (!tile->InStash()) {
        level->SelectTileView(*tile);
    }
}

bool InputController::IsPointerOverUIObject() {
    // The interface may have handled this frame's press already, and a control it took may
    // have closed its screen since (a press and a release in one frame click at once): the
    // tap is the interface's all the same. Otherwise ask what lies under the pointer now.
    if (Platform::UI::EventSystem::PressTakenThisFrame()) {
        return true;
    }
    return !OverBoard(Platform::Input::PrimaryPressPosition());
}

bool InputController::OverBoard(Vector2 screen) {
    Platform::UI::RaycastAll(screen, _uiHits);
    return _uiHits.empty();
}

void InputController::UpdateZoom() {
    BaseVisualizationController* visual = ZoomableBoard();
    if (visual == nullptr) {
        return;
    }
    const auto& settings = Visualization::Links::Settings();
    const float notches = Platform::Input::WheelThisFrame().y;
    // The wheel over the board (over a list or a dialog it is theirs), one step per notch.
    if (notches != 0.0f && !Platform::Input::PrimaryHeld() &&
        OverBoard(Platform::Input::PrimaryPosition())) {
        visual->ZoomAbout(Platform::Input::PrimaryPosition(),
                          std::pow(settings.CameraZoomStep, notches), true);
    }
    // The keys are the board's while no screen lies over the HUD (a dialog takes them) and no
    // overlay holds the back key (a rewarded video).
    const Tessaro::UI::UIManager* ui = Tessaro::UI::UIManager::Existing();
    if (ui != nullptr && ui->ActiveScreens().size() <= 1 &&
        !Tessaro::UI::UIManager::IsBackKeyHeld()) {
        const float keys = KeyZoom(settings.CameraZoomStep);
        if (keys == 0.0f) {
            visual->ResetZoom(true);
        } else if (keys != 1.0f) {
            visual->ZoomAbout(FreeMiddle(*visual), keys, true);
        }
    }
    if (_boardPress) {
        UpdatePinch();
        UpdatePress();
    }
}

void InputController::UpdatePinch() {
    BaseVisualizationController* visual = ZoomableBoard();
    const std::vector<Platform::Input::Finger>& fingers = Platform::Input::Fingers();
    if (visual == nullptr || fingers.size() < 2) {
        if (_pinching) {
            // One finger left: it drags on from where it is.
            _pinching = false;
            _lastPointer = Platform::Input::PrimaryPosition();
        }
        return;
    }
    const Vector2 a = fingers[0].position;
    const Vector2 b = fingers[1].position;
    const float distance = (b - a).Length();
    const Vector2 middle = (a + b) * 0.5f;
    const bool same = _pinching && _pinchIds[0] == fingers[0].id && _pinchIds[1] == fingers[1].id;
    if (same && _pinchDistance > 0.0f && distance > 0.0f) {
        // The board's point between the fingers follows their middle, and the fingers' spread
        // scales it.
        visual->PanBy(middle - _pinchMiddle);
        visual->ZoomAbout(middle, distance / _pinchDistance, false);
    }
    // A second finger makes the press a gesture: no tap at its release.
    _moved = true;
    _tapPending = false;
    _pinching = true;
    _pinchIds[0] = fingers[0].id;
    _pinchIds[1] = fingers[1].id;
    _pinchDistance = distance;
    _pinchMiddle = middle;
}

void InputController::UpdatePress() {
    BaseVisualizationController* visual = ZoomableBoard();
    if (!Platform::Input::PrimaryHeld()) {
        if (_tapPending && !_moved) {
            Tap(_pendingTile);
        }
        EndPress();
        return;
    }
    if (_pinching || visual == nullptr) {
        return;
    }
    const Vector2 at = Platform::Input::PrimaryPosition();
    if (!_moved && visual->Zoomed() &&
        (at - Platform::Input::PrimaryPressPosition()).Length() >
            Platform::UI::EventSystem::DragThresholdPixels()) {
        // Past the threshold the press drags the zoomed board instead of tapping, the point it
        // went down on following the pointer.
        _moved = true;
        _tapPending = false;
        _lastPointer = Platform::Input::PrimaryPressPosition();
    }
    if (_moved && visual->Zoomed()) {
        visual->PanBy(at - _lastPointer);
    }
    _lastPointer = at;
}

void InputController::EndPress() {
    _boardPress = _tapPending = _moved = _pinching = false;
    _pendingTile = nullptr;
    if (BaseVisualizationController* visual = ZoomableBoard()) {
        visual->SetCameraHeld(false);
    }
}

}  // namespace Core
