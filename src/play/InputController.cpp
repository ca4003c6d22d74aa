// SPDX-License-Identifier: MIT
#include "play/InputController.hpp"

#include <SDL_keycode.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Picking.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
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
    Pick(*tile);
}

void InputController::Pick(::Visualization::TileView& tile) {
    LevelController* level = LevelController::Instance();
    if (level == nullptr) {
        return;
    }
    if (!level->CheckTileViewForFree(tile)) {
        level->ShowBlockingTiles(tile);
    } else if (!tile.InStash()) {
        level->SelectTileView(tile);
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

namespace {

using Localization = Platform::Localization::LocalizationManager;

// The terms of the faces, by their ids in the catalogue: the three suits of nine, the winds,
// the dragons, the flowers and the seasons.
constexpr std::array<const char*, 3> SuitTerms = {"TILE_DOTS", "TILE_BAMBOO", "TILE_CHARACTERS"};
constexpr std::array<const char*, 15> HonourTerms = {
    "TILE_WIND_EAST",     "TILE_WIND_SOUTH",           "TILE_WIND_WEST",     "TILE_WIND_NORTH",
    "TILE_DRAGON_RED",    "TILE_DRAGON_GREEN",         "TILE_DRAGON_WHITE",  "TILE_FLOWER_PLUM",
    "TILE_FLOWER_ORCHID", "TILE_FLOWER_CHRYSANTHEMUM", "TILE_FLOWER_BAMBOO", "TILE_SEASON_SPRING",
    "TILE_SEASON_SUMMER", "TILE_SEASON_AUTUMN",        "TILE_SEASON_WINTER"};

}  // namespace

std::string InputController::SpokenFace(int32_t cardDescriptionId) {
    if (cardDescriptionId >= 0 && cardDescriptionId < 27) {
        return Platform::Localization::Format(
            Localization::GetTranslation(SuitTerms[static_cast<size_t>(cardDescriptionId / 9)]),
            cardDescriptionId % 9 + 1);
    }
    const int32_t honour = cardDescriptionId - 27;
    if (honour >= 0 && honour < static_cast<int32_t>(HonourTerms.size())) {
        return Localization::GetTranslation(HonourTerms[static_cast<size_t>(honour)]);
    }
    return Platform::Localization::Format(Localization::GetTranslation("TILE_OTHER"),
                                          cardDescriptionId);
}

std::string InputController::SpokenTile(const ::Visualization::TileView& tile, bool selected) {
    return Platform::Localization::Format(
        Localization::GetTranslation(selected ? "TILE_SELECTED_SPOKEN" : "TILE_FREE_SPOKEN"),
        SpokenFace(tile.TileDescription.CardDescriptionId));
}

bool InputController::TileRect(const ::Visualization::TileView& tile,
                               Platform::Render::RectF& rect) const {
    const ::Visualization::TileView::Parts& parts = tile.GetParts();
    if (_camera == nullptr || parts.bone == nullptr) {
        return false;
    }
    const Platform::Render::Bounds bounds = parts.bone->WorldBounds();
    const Platform::Vector3 low = _camera->WorldToScreenPoint(bounds.Min());
    const Platform::Vector3 high = _camera->WorldToScreenPoint(bounds.Max());
    const float left = std::min(low.x, high.x);
    const float right = std::max(low.x, high.x);
    const float top = _camera->FrameY(std::max(low.y, high.y));
    const float bottom = _camera->FrameY(std::min(low.y, high.y));
    rect = {left, top, right - left, bottom - top};
    return rect.w > 0.0f && rect.h > 0.0f;
}

void InputController::FreeTiles(std::vector<::Visualization::TileView*>& tiles,
                                std::vector<Platform::Render::RectF>& rects) const {
    tiles.clear();
    rects.clear();
    const LevelController* level = LevelController::Instance();
    if (level == nullptr || _camera == nullptr) {
        return;
    }
    static std::vector<Platform::UI::RaycastHit> hits;
    for (::Visualization::TileView* tile : level->Tiles()) {
        Platform::Render::RectF rect{};
        if (tile->InStash() || !level->CheckTileViewForFree(*tile) || !TileRect(*tile, rect)) {
            continue;
        }
        // A tile under the interface (the bars, a dialog) is not one a tap reaches.
        const Platform::Vector2 middle{rect.x + rect.w * 0.5f,
                                       _camera->FrameY(rect.y + rect.h * 0.5f)};
        Platform::UI::RaycastAll(middle, hits);
        if (!hits.empty()) {
            continue;
        }
        tiles.push_back(tile);
        rects.push_back(rect);
    }
}

bool InputController::Focusable(const ::Visualization::TileView& tile) const {
    const LevelController* level = LevelController::Instance();
    if (level == nullptr) {
        return false;
    }
    const auto& tiles = level->Tiles();
    return std::find(tiles.begin(), tiles.end(), &tile) != tiles.end() && !tile.InStash() &&
           level->CheckTileViewForFree(tile);
}

::Visualization::TileView* InputController::FocusedTile() const {
    if (_focused == nullptr) {
        return nullptr;
    }
    if (Focusable(*_focused)) {
        TileRect(*_focused, _focusedRect);
        return _focused;
    }
    // The tile went (a pair taken, a move undone): the focus goes on to the free tile nearest
    // to where it was.
    std::vector<::Visualization::TileView*> tiles;
    std::vector<Platform::Render::RectF> rects;
    FreeTiles(tiles, rects);
    _focused = nullptr;
    float best = 0.0f;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const float dx = rects[i].x - _focusedRect.x;
        const float dy = rects[i].y - _focusedRect.y;
        if (_focused == nullptr || dx * dx + dy * dy < best) {
            _focused = tiles[i];
            _focusedRect = rects[i];
            best = dx * dx + dy * dy;
        }
    }
    return _focused;
}

bool InputController::FocusAvailable() const {
    // While the board is shown and not covered, also while it moves between turns (dealt,
    // reshuffled), so that the focus stays on it; only picks wait for play.
    std::vector<::Visualization::TileView*> tiles;
    std::vector<Platform::Render::RectF> rects;
    FreeTiles(tiles, rects);
    return !tiles.empty();
}

void InputController::FocusEnter() {
    if (FocusedTile() != nullptr) {
        return;
    }
    // The free tile nearest the top left of the board, as reading begins.
    std::vector<::Visualization::TileView*> tiles;
    std::vector<Platform::Render::RectF> rects;
    FreeTiles(tiles, rects);
    // By the tiles' resting places (world, y up), not where they are drawn while they still
    // fly in.
    _focused = nullptr;
    float best = 0.0f;
    for (::Visualization::TileView* tile : tiles) {
        const Platform::Vector3 place = tile->OriginPosition();
        const float distance = place.x - place.y * 2.0f;
        if (_focused == nullptr || distance < best) {
            _focused = tile;
            best = distance;
            TileRect(*tile, _focusedRect);
        }
    }
}

bool InputController::FocusMove(Platform::UI::MoveDirection direction) {
    std::vector<::Visualization::TileView*> tiles;
    std::vector<Platform::Render::RectF> rects;
    FreeTiles(tiles, rects);
    ::Visualization::TileView* from = FocusedTile();
    Platform::Render::RectF fromRect{};
    if (from == nullptr || !TileRect(*from, fromRect)) {
        FocusEnter();
        return _focused != nullptr;
    }
    const auto self = std::find(tiles.begin(), tiles.end(), from);
    if (self != tiles.end()) {
        rects.erase(rects.begin() + (self - tiles.begin()));
        tiles.erase(self);
    }
    const int found = Platform::UI::NearestInDirection(fromRect, rects, direction);
    if (found < 0) {
        return false;
    }
    _focused = tiles[static_cast<size_t>(found)];
    _focusedRect = rects[static_cast<size_t>(found)];
    return true;
}

void InputController::FocusSubmit() {
    // Picks count only while the level is being played (in this frame or the last: the
    // interface may run before the game or after it).
    if (_frame < Platform::Time::FrameCount() - 1) {
        return;
    }
    ::Visualization::TileView* tile = FocusedTile();
    if (tile == nullptr) {
        FocusEnter();
        return;
    }
    Pick(*tile);
}

std::string InputController::FocusLabel() const {
    const ::Visualization::TileView* tile = FocusedTile();
    if (tile == nullptr) {
        return {};
    }
    const LevelController* level = LevelController::Instance();
    return SpokenTile(*tile, level != nullptr && level->SelectedTileView() == tile);
}

bool InputController::FocusRect(Platform::Render::RectF& rect) const {
    const ::Visualization::TileView* tile = FocusedTile();
    return tile != nullptr && TileRect(*tile, rect);
}

}  // namespace Core
