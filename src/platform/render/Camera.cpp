// SPDX-License-Identifier: MIT
#include "platform/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Display.hpp"

namespace Platform::Render {
namespace {

// Converts between world units and target pixels for an orthographic camera, and keeps the list of
// enabled cameras. The conversions share PixelsPerUnit and the pixel size, which comes from the
// camera's own target or else from Display. OnEnable and OnDisable maintain the registry, and
// AllCameras sorts it when asked, so depth changes need no bookkeeping.
struct Registry {
    std::vector<Camera*> cameras;
    uint64_t nextOrder = 0;
};

Registry& R() {
    static Registry registry;
    return registry;
}

}  // namespace

void Camera::SetOrthographicSize(float size) {
    // Rejecting zero, negatives and NaN keeps the divisor in PixelsPerUnit positive.
    if (std::isfinite(size) && size > 0.0f) {
        _orthographicSize = size;
    }
}

void Camera::SetClipPlanes(float nearDistance, float farDistance) {
    if (std::isfinite(nearDistance) && std::isfinite(farDistance) && nearDistance < farDistance) {
        _near = nearDistance;
        _far = farDistance;
    }
}

void Camera::SetTargetSize(int width, int height) {
    _targetWidth = std::max(0, width);
    _targetHeight = std::max(0, height);
}

int Camera::PixelWidth() const {
    // A target size counts only when both sides are positive, so 800 x 0 uses the display for
    // width and height alike.
    return _targetWidth > 0 && _targetHeight > 0 ? _targetWidth : Display::PixelWidth();
}

int Camera::PixelHeight() const {
    return _targetWidth > 0 && _targetHeight > 0 ? _targetHeight : Display::PixelHeight();
}

float Camera::Aspect() const {
    const int height = PixelHeight();
    return height > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(height) : 1.0f;
}

float Camera::PixelsPerUnit() const {
    return static_cast<float>(PixelHeight()) / (2.0f * _orthographicSize);
}

Vector2 Camera::ViewSize() const {
    return {2.0f * _orthographicSize * Aspect(), 2.0f * _orthographicSize};
}

// With size 5 and a 1600 x 1000 target, k is 100: a point 1 right of and 2 above the eye lands at
// (900, 700).
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = GetTransform().Position();
    const float k = PixelsPerUnit();
    return {(world.x - eye.x) * k + static_cast<float>(PixelWidth()) * 0.5f,
            (world.y - eye.y) * k + static_cast<float>(PixelHeight()) * 0.5f, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = GetTransform().Position();
    const float k = PixelsPerUnit();
    return {(screen.x - static_cast<float>(PixelWidth()) * 0.5f) / k + eye.x,
            (screen.y - static_cast<float>(PixelHeight()) * 0.5f) / k + eye.y, eye.z + screen.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // A screen z of 0 puts the origin in the camera's own plane.
    return {ScreenToWorldPoint(Vector3(screen, 0.0f)), {0.0f, 0.0f, 1.0f}};
}

const std::vector<Camera*>& Camera::AllCameras() {
    // Sorts the registry in place and returns it by reference, so enabling or disabling a camera
    // during iteration alters the list being walked.
    std::vector<Camera*>& cameras = R().cameras;
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        return a->_depth != b->_depth ? a->_depth < b->_depth : a->_order < b->_order;
    });
    return cameras;
}

Camera* Camera::Main() {
    const auto& cameras = AllCameras();
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
    Registry& registry = R();
    // Zero means not yet numbered. The number is given at the first enabling and kept afterwards,
    // so toggling a camera does not change how depth ties resolve.
    if (_order == 0) {
        _order = ++registry.nextOrder;
    }
    if (std::find(registry.cameras.begin(), registry.cameras.end(), this) ==
        registry.cameras.end()) {
        registry.cameras.push_back(this);
    }
}

void Camera::OnDisable() {
    std::erase(R().cameras, this);
}

}  // namespace Platform::Render
