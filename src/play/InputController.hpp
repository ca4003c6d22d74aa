// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "common/SceneSingleton.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"

namespace Core {

// The physics layer reserved for the tiles' hit volumes. Picking is not restricted to it.
struct LayerPhysics {
    static constexpr int32_t Card = 8;
    static constexpr int32_t CardMask = 1 << Card;
};

// Turns a tap on the board into a move. It does nothing by itself: the game controller calls
// UpdateSelf() once per frame while the level is being played, so taps during construction,
// hiding, showing and reshuffling are ignored.
class InputController : public Staff::Singleton::SceneSingleton<InputController> {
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

protected:
    void InitSingleton() override {}

private:
    Platform::Render::Camera* _camera = nullptr;
    float _distance = 0.0f;
    std::vector<Platform::UI::RaycastHit> _uiHits;
};

}  // namespace Core
