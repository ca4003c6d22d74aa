// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Types.hpp"

// An orthographic camera for the world. It looks along +z from its object's world position
// (the game keeps it at z = -20); the object's rotation is not applied. The orthographic size
// is half the visible height in world units; the visible width follows the aspect of the
// target (the display, or a size set with SetTargetSize). Only what lies between the near and
// far planes (distances along +z from the camera) is drawn.
//
// Screen points (WorldToScreenPoint, ScreenToWorldPoint) are in target pixels with the origin
// at the bottom left and y up; their z is the distance in front of the camera. Frame pixels
// used for drawing have the origin at the top left (FrameY converts).
//
// Enabled cameras draw in ascending Depth (ties: creation order); a camera with a clear colour
// fills the frame first, one without draws over what earlier cameras drew. Each renderer is
// drawn by the cameras whose culling mask has its render layer's bit.
namespace Platform::Render {

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

class Camera : public Component {
public:
    float OrthographicSize() const { return _orthographicSize; }
    // Sizes that are not positive and finite are ignored.
    void SetOrthographicSize(float size);

    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

    const std::optional<Color>& ClearColor() const { return _clearColor; }
    void SetClearColor(std::optional<Color> color) { _clearColor = color; }

    uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }

    float NearClip() const { return _near; }
    float FarClip() const { return _far; }
    void SetClipPlanes(float nearDistance, float farDistance);

    // The picture the camera fills: the display's pixel size unless set (a preview rendered
    // at a fixed size). 0 x 0 goes back to the display.
    void SetTargetSize(int width, int height);
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // Frame pixels per world unit: PixelHeight / (2 × OrthographicSize).
    float PixelsPerUnit() const;
    // Visible world size: (2 × size × aspect, 2 × size).
    Vector2 ViewSize() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the camera's plane through the screen point, along +z.
    Ray ScreenPointToRay(Vector2 screen) const;
    // Between screen y (bottom-up) and frame y (top-down) in this camera's target.
    float FrameY(float screenY) const { return static_cast<float>(PixelHeight()) - screenY; }

    // The enabled camera with the lowest depth (ties: the first created), or nullptr.
    static Camera* Main();
    // Enabled cameras in drawing order.
    static const std::vector<Camera*>& AllCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _orthographicSize = 5.0f;
    float _depth = 0.0f;
    std::optional<Color> _clearColor = Colors::Black();
    uint32_t _cullingMask = 0xFFFFFFFFu;
    float _near = 0.3f;
    float _far = 1000.0f;
    int _targetWidth = 0;
    int _targetHeight = 0;
    uint64_t _order = 0;
};

}  // namespace Platform::Render
