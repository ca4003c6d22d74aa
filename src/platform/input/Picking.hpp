// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Camera.hpp"

// World picking: a ray from the camera through a screen point against box-shaped hit volumes.
namespace Platform::Input {

// An axis-aligned box around its object's world position, scaled with the object: the hit
// volume of a tile. Only enabled boxes on active objects can be hit.
class BoxCollider : public Component {
public:
    Vector3 Center;                  // offset from the object's position, in local units
    Vector3 Size{1.0f, 1.0f, 0.1f};  // in local units

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0.0f;  // along the ray
    Vector3 point;
};

// The nearest enabled box the ray enters at a distance in [0, maxDistance], or none.
std::optional<RaycastHit> Raycast(const Render::Ray& ray, float maxDistance = 1.0e6f);

// The nearest box under a screen point (pixels, origin bottom left) seen by the camera.
std::optional<RaycastHit> Pick(const Render::Camera& camera, Vector2 screenPoint);

}  // namespace Platform::Input
