// SPDX-License-Identifier: MIT
#include "platform/input/Picking.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace Platform::Input {
namespace {

// The enabled boxes; kept up to date by their enable and disable calls.
std::vector<BoxCollider*>& EnabledBoxes() {
    static std::vector<BoxCollider*> boxes;
    return boxes;
}

void Forget(BoxCollider* box) {
    std::erase(EnabledBoxes(), box);
}

// Distance along the ray to where it enters the box [low, high], or none (slab method).
std::optional<float> Enter(const Render::Ray& ray, const Vector3& low, const Vector3& high) {
    float nearest = -std::numeric_limits<float>::infinity();
    float farthest = std::numeric_limits<float>::infinity();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lows[3] = {low.x, low.y, low.z};
    const float highs[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them, and the division below would be
        // useless. It misses if it starts outside them; otherwise this axis sets no limit.
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lows[axis] || origin[axis] > highs[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float a = (lows[axis] - origin[axis]) / direction[axis];
        float b = (highs[axis] - origin[axis]) / direction[axis];
        // A ray running in the negative direction meets the high face first.
        if (a > b) {
            std::swap(a, b);
        }
        nearest = std::max(nearest, a);
        farthest = std::min(farthest, b);
        // It leaves the box on one axis before entering on another, so it passes by.
        if (nearest > farthest) {
            return std::nullopt;
        }
    }
    if (farthest < 0.0f) {
        return std::nullopt;
    }
    // A negative entry means the ray starts inside the box, which counts as distance 0.
    return std::max(nearest, 0.0f);
}

}  // namespace

void BoxCollider::OnEnable() {
    // Removing first keeps a box from being listed twice.
    Forget(this);
    EnabledBoxes().push_back(this);
}

void BoxCollider::OnDisable() {
    Forget(this);
}

void BoxCollider::OnDestroy() {
    Forget(this);
}

std::optional<RaycastHit> Raycast(const Render::Ray& ray, float maxDistance) {
    std::optional<RaycastHit> best;
    for (BoxCollider* box : EnabledBoxes()) {
        const Transform& transform = box->GetTransform();
        const Vector3 scale = transform.LossyScale();
        const Vector3 position = transform.Position();
        const Vector3 center{position.x + box->Center.x * scale.x,
                             position.y + box->Center.y * scale.y,
                             position.z + box->Center.z * scale.z};
        // Without fabs a negative scale would swap the low and high corners.
        const Vector3 half{std::fabs(box->Size.x * scale.x) * 0.5f,
                           std::fabs(box->Size.y * scale.y) * 0.5f,
                           std::fabs(box->Size.z * scale.z) * 0.5f};
        const auto distance = Enter(ray, {center.x - half.x, center.y - half.y, center.z - half.z},
                                    {center.x + half.x, center.y + half.y, center.z + half.z});
        // Distance is counted in lengths of ray.direction. On a tie the box enabled earlier wins.
        if (distance && *distance <= maxDistance && (!best || *distance < best->distance)) {
            best = RaycastHit{box,
                              *distance,
                              {ray.origin.x + ray.direction.x * *distance,
                               ray.origin.y + ray.direction.y * *distance,
                               ray.origin.z + ray.direction.z * *distance}};
        }
    }
    return best;
}

std::optional<RaycastHit> Pick(const Render::Camera& camera, Vector2 screenPoint) {
    return Raycast(camera.ScreenPointToRay(screenPoint));
}

}  // namespace Platform::Input
