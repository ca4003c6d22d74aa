// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace Platform::Render {

class Camera;

// The world pass: every enabled camera, in drawing order, draws the renderers it sees (see
// Renderer.hpp for the order) into the current frame. The draw list is kept between frames,
// so a steady frame allocates nothing. Main thread only.
class World {
public:
    static void Render();
    // One camera's view into the current frame (clearing first when it has a clear colour).
    static void RenderCamera(const Camera& camera);
    // The renderers of the layers in `mask` as the camera sees them, over what the frame
    // already holds (no clearing; the camera's own mask is not consulted). A UI element uses
    // it to lay world objects over parts of the interface.
    static void RenderLayers(const Camera& camera, uint32_t mask);
};

}  // namespace Platform::Render
