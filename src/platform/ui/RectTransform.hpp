// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/core/Math.hpp"
#include "platform/core/Transform.hpp"

// A UI rectangle: a Transform whose placement is given relative to the parent's rectangle.
//
// Units are canvas units (the canvas's pixels divided by its scale factor), x to the right and
// y up, as in the parent's rectangle. The anchors are fractions of the parent's rectangle (min
// is the lower-left reference point, max the upper-right); the pivot is the fraction of this
// rectangle that sits at the anchored position, measured from the point the pivot picks
// between the two anchors; sizeDelta is what the size adds to the distance between the
// anchors. So:
//   size          = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivot point   = lerp(anchorMin, anchorMax, pivot) in the parent + anchoredPosition
//   rect          = pivot point - pivot * size, of that size
// The local scale (x, y) scales the rectangle and its children about the pivot; rotation and z
// are not used by the UI.
namespace Platform::UI {

// A rectangle in canvas units: lower-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

// Places local points of a rectangle (relative to its pivot, canvas units) in the canvas:
// canvas = offset + scale * local.
struct RectMapping {
    Vector2 offset{};
    Vector2 scale{1.0f, 1.0f};

    constexpr Vector2 Apply(Vector2 local) const {
        return {offset.x + scale.x * local.x, offset.y + scale.y * local.y};
    }
};

class RectTransform : public Transform {
public:
    explicit RectTransform(GameObject& owner) : Transform(owner) {}

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 value) { _anchorMin = value; }
    void SetAnchorMax(Vector2 value) { _anchorMax = value; }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vector2 value) { _pivot = value; }
    void SetAnchoredPosition(Vector2 value) { _anchoredPosition = value; }
    void SetSizeDelta(Vector2 value) { _sizeDelta = value; }
    // Stretches over the whole parent with no offsets.
    void Stretch();

    // Offsets of the lower-left and upper-right corners from their anchors. Setting one moves
    // that corner only.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // Sets the size along one axis (canvas units) keeping the anchors and the pivot point.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Attaches to one edge of the parent: both anchors on that axis go to the edge, the size
    // on that axis becomes `size`, and the position puts the outer side `inset` inside the
    // edge (a negative inset places it outside).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rectangle in its own local space (the canvas's for a root), or the
    // canvas's size when there is no UI parent.
    Rect ParentRect() const;
    // This rectangle in local space, relative to the pivot (scale not applied).
    Rect LocalRect() const;
    // Size of LocalRect.
    Vector2 RectSize() const { return LocalRect().Size(); }
    // Where the pivot sits in the parent's local space.
    Vector2 PivotInParent() const;

    // Local space -> canvas space (including the scales of this and every parent).
    RectMapping CanvasMapping() const;
    // The rectangle in canvas units (lower left origin).
    Rect CanvasRect() const;

    // For the drawing and hit-testing passes, which already know the parent's values.
    Rect LocalRectIn(const Rect& parentLocal) const;
    RectMapping MappingIn(const Rect& parentLocal, const RectMapping& parent) const;

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100.0f, 100.0f};
};

// A new object with a RectTransform (as a child of parent when given).
RectTransform& CreateRect(std::string name, GameObject* parent = nullptr);

// The object's RectTransform, or nullptr when it has a plain Transform.
RectTransform* AsRect(Transform& transform);
const RectTransform* AsRect(const Transform& transform);

}  // namespace Platform::UI
