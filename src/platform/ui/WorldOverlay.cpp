// SPDX-License-Identifier: MIT
#include "platform/ui/WorldOverlay.hpp"

#include "platform/render/Camera.hpp"
#include "platform/render/World.hpp"

namespace Platform::UI {

// Passes the layer mask and main camera to the world renderer, ignoring the draw context.
void WorldOverlay::Draw(const DrawContext&) {
    if (_layerMask == 0) {
        return;
    }
    // Without a main camera nothing is drawn.
    if (const Render::Camera* camera = Render::Camera::Main()) {
        Render::World::RenderLayers(*camera, _layerMask);
    }
}

}  // namespace Platform::UI
