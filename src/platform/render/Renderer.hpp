// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/Types.hpp"

// Components drawn by the world cameras.
//
// Drawing order, per camera: renderers with a lower sorting order first; among equal sorting
// orders the one farther from the camera first (larger world z, since the camera looks along
// +z), so nearer things cover farther ones; full ties keep the order in which the renderers
// were enabled. A renderer draws while it is enabled on an active object.
namespace Platform::Render {

class Camera;

// Where one camera maps the world onto the frame: frame pixels, origin top left, y down.
struct CameraView {
    const Camera* camera = nullptr;
    Vector3 eye;          // camera world position
    float pixelsPerUnit;  // frame pixels per world unit
    float halfWidth;      // half the frame, pixels
    float halfHeight;

    float FrameX(float worldX) const { return (worldX - eye.x) * pixelsPerUnit + halfWidth; }
    float FrameY(float worldY) const { return halfHeight - (worldY - eye.y) * pixelsPerUnit; }
    // True when a square of this half extent (pixels) around the frame point is off the frame.
    bool Outside(float x, float y, float halfExtent) const {
        return x + halfExtent < 0.0f || y + halfExtent < 0.0f || x - halfExtent > 2 * halfWidth ||
               y - halfExtent > 2 * halfHeight;
    }
};

class Renderer : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // 0..31: the bit of a camera's culling mask that lets it draw this renderer.
    int RenderLayer() const { return _renderLayer; }
    void SetRenderLayer(int layer);

    // Draws into the current frame for one camera (the world pass calls it in order).
    virtual void Draw(const CameraView& view) = 0;

    // Enabled renderers in the order they were enabled.
    static const std::vector<Renderer*>& AllRenderers();
    // Creation-order key used to break drawing-order ties.
    uint64_t EnableOrder() const { return _enableOrder; }

protected:
    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    int _renderLayer = 0;
    uint64_t _enableOrder = 0;
};

// An axis-aligned box in world units.
struct Bounds {
    Vector3 center;
    Vector3 size;

    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
};

// Draws a sprite at its object's transform: the sprite's pivot sits at the object's world
// position, one world unit is pixelsPerUnit of the sprite's pixels, and the world rotation (z)
// and scale apply (a negative scale mirrors). Colour tints and fades it.
class SpriteRenderer final : public Renderer {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }
    void SetFlipX(bool flip) { _flipX = flip; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // World box around the drawn sprite (zero size at the position without a sprite).
    Bounds WorldBounds() const;

    void Draw(const CameraView& view) override;

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color = Colors::White();
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace Platform::Render
