// SPDX-License-Identifier: MIT
#include "platform/render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Draw.hpp"

namespace Platform::Render {
namespace {

// Keeps the list of enabled renderers and places sprites on a camera's frame. OnEnable and
// OnDisable maintain one process-wide list, which AllRenderers exposes. WorldBounds and Draw both
// start from PlacementOf, which takes position, rotation and scale from the object's world matrix.
// WorldBounds stays in world units, while Draw goes through the CameraView to frame pixels and
// passes a rectangle, an angle and flips to Draw::TextureRegion.
struct Registry {
    std::vector<Renderer*> renderers;
    uint64_t nextOrder = 0;
};

Registry& R() {
    static Registry registry;
    return registry;
}

// The sprite's placement in the world: pivot position and the world images of the unit x and
// y axes.
struct Placement {
    Vector3 origin;
    Vector3 axisX;
    Vector3 axisY;
};

Placement PlacementOf(const Transform& transform) {
    const Matrix4x4 m = transform.LocalToWorldMatrix();
    return {m.MultiplyPoint(Vector3::Zero()), m.MultiplyVector({1.0f, 0.0f, 0.0f}),
            m.MultiplyVector({0.0f, 1.0f, 0.0f})};
}

}  // namespace

void Renderer::SetRenderLayer(int layer) {
    _renderLayer = std::clamp(layer, 0, 31);
}

// This is the live list, not a copy: enabling or disabling a renderer while walking it changes the
// vector and can invalidate the iterators.
const std::vector<Renderer*>& Renderer::AllRenderers() {
    return R().renderers;
}

void Renderer::OnEnable() {
    Registry& registry = R();
    // Zero means no order given yet, which works because the counter is raised before use and
    // starts at 1. A renderer enabled again goes to the end of the list but keeps its first key.
    if (_enableOrder == 0) {
        _enableOrder = ++registry.nextOrder;
    }
    if (std::find(registry.renderers.begin(), registry.renderers.end(), this) ==
        registry.renderers.end()) {
        registry.renderers.push_back(this);
    }
}

void Renderer::OnDisable() {
    std::erase(R().renderers, this);
}

Bounds SpriteRenderer::WorldBounds() const {
    const Placement p = PlacementOf(GetTransform());
    if (!_sprite) {
        return {p.origin, Vector3::Zero()};
    }
    const Vector2 size = _sprite->WorldSize();
    const float left = -_sprite->pivot.x * size.x;
    const float bottom = -_sprite->pivot.y * size.y;
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    // Bit 0 of the corner picks right over left, bit 1 top over bottom. Corner 0 seeds the box, so
    // the zeros above never count as a point in it.
    for (int corner = 0; corner < 4; ++corner) {
        const float lx = left + ((corner & 1) != 0 ? size.x : 0.0f);
        const float ly = bottom + ((corner & 2) != 0 ? size.y : 0.0f);
        const float x = p.origin.x + p.axisX.x * lx + p.axisY.x * ly;
        const float y = p.origin.y + p.axisX.y * lx + p.axisY.y * ly;
        minX = corner == 0 ? x : std::min(minX, x);
        maxX = corner == 0 ? x : std::max(maxX, x);
        minY = corner == 0 ? y : std::min(minY, y);
        maxY = corner == 0 ? y : std::max(maxY, y);
    }
    return {{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, p.origin.z},
            {maxX - minX, maxY - minY, 0.0f}};
}

void SpriteRenderer::Draw(const CameraView& view) {
    if (!_sprite || !_sprite->texture) {
        return;
    }
    const Placement p = PlacementOf(GetTransform());
    const float scaleX = std::hypot(p.axisX.x, p.axisX.y);
    const float scaleY = std::hypot(p.axisY.x, p.axisY.y);
    if (scaleX <= 0.0f || scaleY <= 0.0f) {
        return;
    }
    // A mirrored transform (negative determinant) is a rotation plus a vertical flip.
    const bool mirrored = p.axisX.x * p.axisY.y - p.axisX.y * p.axisY.x < 0.0f;
    // The angle is that of the x axis alone. With scale (-1, 1) that axis is (-1, 0), giving 180
    // degrees, and the determinant is -1; half a turn plus a vertical flip is the wanted
    // left-right mirror.
    const float degrees =
        static_cast<float>(std::atan2(p.axisX.y, p.axisX.x) * 180.0 / std::numbers::pi);
    const bool flipX = _flipX;
    const bool flipY = _flipY != mirrored;

    const Vector2 size = _sprite->WorldSize();
    const float width = size.x * scaleX * view.pixelsPerUnit;
    const float height = size.y * scaleY * view.pixelsPerUnit;
    // A flip mirrors the image inside its rectangle, so the pivot moves with it: 0.25 becomes
    // 0.75, and the same point of the picture stays on the object's position.
    const float pivotX = flipX ? 1.0f - _sprite->pivot.x : _sprite->pivot.x;
    const float pivotY = flipY ? 1.0f - _sprite->pivot.y : _sprite->pivot.y;
    const float x = view.FrameX(p.origin.x);
    const float y = view.FrameY(p.origin.y);
    // Width plus height is at least the diagonal, so for a pivot inside the sprite this reaches
    // past its farthest corner at any rotation.
    if (view.Outside(x, y, width + height)) {
        return;
    }
    // Pivot measured from the top left of the unrotated frame rect.
    const float centerX = pivotX * width;
    const float centerY = (1.0f - pivotY) * height;
    // The world turns counter-clockwise for positive angles; on the y-down frame that is a
    // negative (clockwise) SDL angle.
    Draw::TextureRegion(*_sprite->texture, &_sprite->rect,
                        {x - centerX, y - centerY, width, height}, _color, -degrees, centerX,
                        centerY, flipX, flipY);
}

}  // namespace Platform::Render
