// SPDX-License-Identifier: MIT
#include "play/InputController.hpp"

#include <cmath>

#include "platform/input/Input.hpp"
#include "platform/input/Picking.hpp"
#include "platform/ui/EventSystem.hpp"
#include "play/LevelController.hpp"
#include "visual/TileView.hpp"

namespace Core {

void InputController::UpdateSelf() {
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
    Platform::UI::RaycastAll(Platform::Input::PrimaryPressPosition(), _uiHits);
    return !_uiHits.empty();
}

}  // namespace Core
