// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/ui/Graphic.hpp"

namespace Platform::UI {

// Draws world objects inside the interface: at its own place in the canvas order it draws the
// renderers of the chosen render layers as the main camera (Render::Camera::Main) sees them,
// over the interface drawn before it and under what follows. Its rectangle does not clip the
// picture, the groups' opacity does not fade it (a group at opacity 0 still hides it with the
// rest of its subtree), and it never takes the pointer. The main camera's own mask should
// leave these layers out, or they are drawn twice.
class WorldOverlay : public Graphic {
public:
    WorldOverlay() { SetRaycastTarget(false); }

    uint32_t LayerMask() const { return _layerMask; }
    void SetLayerMask(uint32_t mask) { _layerMask = mask; }

    void Draw(const DrawContext& context) override;

private:
    uint32_t _layerMask = 0;
};

}  // namespace Platform::UI
