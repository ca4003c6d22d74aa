// SPDX-License-Identifier: MIT
#include "play/InputController.hpp"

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
#include "visual/TileView.hpp"

namespace Core {

void InputController::UpdateSelf() {
    _playedFrame = Platform::Time::FrameCount();
    UpdateSelection();
    _camera = Platform::Render::Camera::Main();
    _distance = _camera != nullptr ? std::fabs(_camera->GetTransform().Position().z) : 0.0f;
}

void InputController::UpdateSelection() {
    if (!Platform::Input::PrimaryPressedThisFrame() || IsPointerOverUIObject() ||
        _camera == nullptr) {
        return;
    }
    LevelController* level = LevelController::Instance();
    if (level == nullptr) {
        return;
    }
    // The tile under the pointer where the press went down, as the last frame showed it (the
    // camera moves only after this frame's input is read).
    const Platform::Render::Ray ray =
        _camera->ScreenPointToRay(Platform::Input::PrimaryPressPosition());
    const auto hit = Platform::Input::Raycast(ray, _distance);
    ::Visualization::TileView* tile =
        hit ? hit->collider->GetGameObject().GetComponentInParent<::Visualization::TileView>()
            : nullptr;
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
    Platform::UI::RaycastAll(Platform::Input::PrimaryPressPosition(), _uiHits);
    return !_uiHits.empty();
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
    if (_playedFrame < Platform::Time::FrameCount() - 1) {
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
