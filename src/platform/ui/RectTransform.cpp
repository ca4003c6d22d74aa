// SPDX-License-Identifier: MIT
#include "platform/ui/RectTransform.hpp"

#include <utility>

#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace Platform::UI {

namespace {
// Works out where a rectangle lies from its anchors, pivot, anchored position and size delta.
// Sizes resolve upwards: LocalRect asks ParentRect, which asks the parent's LocalRect, until a
// parent that is no RectTransform ends the chain with the canvas size. Positions resolve
// downwards, CanvasMapping combining each parent's mapping with its child's. Local rectangles have
// their origin at the pivot and y points up. Results are computed anew on each call, so setters
// have nothing to refresh.
float& At(Vector2& v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
float At(const Vector2& v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform& CreateRect(std::string name, GameObject* parent) {
    return GameObject::Create(std::move(name), parent)->UseTransform<RectTransform>();
}

// Gives nullptr for a plain Transform, which callers use to tell where a chain of rectangles ends.
RectTransform* AsRect(Transform& transform) {
    return dynamic_cast<RectTransform*>(&transform);
}
const RectTransform* AsRect(const Transform& transform) {
    return dynamic_cast<const RectTransform*>(&transform);
}

void RectTransform::Stretch() {
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    _anchoredPosition = {};
    _sizeDelta = {};
}

// The lower-left corner measured from the lower anchor. With pivot 0.5, position 0 and size delta
// -20, it is 10 and OffsetMax is -10: a margin of 10 on both sides.
Vector2 RectTransform::OffsetMin() const {
    return _anchoredPosition - Mul(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Mul(_sizeDelta, Vector2{1.0f, 1.0f} - _pivot);
}

// Moves the lower corner and keeps the upper one. With pivot 0.5, position 0 and size 100, going
// from -50 to -30 gives size 80 and position 10, so the upper corner stays at 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 change = value - OffsetMin();
    _sizeDelta -= change;
    _anchoredPosition += Mul(change, Vector2{1.0f, 1.0f} - _pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - OffsetMax();
    _sizeDelta += change;
    _anchoredPosition += Mul(change, _pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parent = ParentRect().Size();
    // The anchors already supply part of the size: in a parent 800 wide, anchors 0.25 and 0.75
    // give 400, so a size of 500 needs a delta of 100. The result holds until the parent's size
    // changes.
    At(_sizeDelta, axis) = size - At(parent, axis) * (At(_anchorMax, axis) - At(_anchorMin, axis));
}

// Both anchors of the axis move to the edge, which ends stretching along it; the other axis is
// untouched.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis =
        (edge == Edge::Left || edge == Edge::Right) ? Axis::Horizontal : Axis::Vertical;
    const bool far = edge == Edge::Right || edge == Edge::Top;
    const float anchor = far ? 1.0f : 0.0f;
    At(_anchorMin, axis) = anchor;
    At(_anchorMax, axis) = anchor;
    At(_sizeDelta, axis) = size;
    const float pivot = At(_pivot, axis);
    // Far edges count inwards as negative: top inset 10, size 50 and pivot 0.5 give -10 - 25 =
    // -35, so the rectangle spans -10 to -60.
    At(_anchoredPosition, axis) = far ? -inset - size * (1.0f - pivot) : inset + size * pivot;
}

Rect RectTransform::ParentRect() const {
    if (const Transform* parent = Parent()) {
        if (const RectTransform* rect = AsRect(*parent)) {
            return rect->LocalRect();
        }
    }
    const Vector2 size = Canvas::SizeFor(GetGameObject());
    return {0.0f, 0.0f, size.x, size.y};
}

Rect RectTransform::LocalRectIn(const Rect& parentLocal) const {
    if (Parent() == nullptr || AsRect(*Parent()) == nullptr) {
        // A root rectangle (the canvas itself) covers the canvas whatever its fields say when
        // it carries the canvas.
        if (GetGameObject().GetComponent<Canvas>() != nullptr) {
            return {-_pivot.x * parentLocal.width, -_pivot.y * parentLocal.height,
                    parentLocal.width, parentLocal.height};
        }
    }
    const Vector2 span = _anchorMax - _anchorMin;
    const float width = span.x * parentLocal.width + _sizeDelta.x;
    const float height = span.y * parentLocal.height + _sizeDelta.y;
    return {-_pivot.x * width, -_pivot.y * height, width, height};
}

Rect RectTransform::LocalRect() const {
    return LocalRectIn(ParentRect());
}

RectMapping RectTransform::MappingIn(const Rect& parentLocal, const RectMapping& parent) const {
    Vector2 pivotPoint;
    // The same test as in LocalRectIn; if the two differed, a root canvas would get its size by
    // one rule and its place by the other.
    if ((Parent() == nullptr || AsRect(*Parent()) == nullptr) &&
        GetGameObject().GetComponent<Canvas>() != nullptr) {
        pivotPoint = {parentLocal.x + _pivot.x * parentLocal.width,
                      parentLocal.y + _pivot.y * parentLocal.height};
    } else {
        const Vector2 low{parentLocal.x + _anchorMin.x * parentLocal.width,
                          parentLocal.y + _anchorMin.y * parentLocal.height};
        const Vector2 high{parentLocal.x + _anchorMax.x * parentLocal.width,
                           parentLocal.y + _anchorMax.y * parentLocal.height};
        // The pivot picks a point between the anchors: anchors at 200 and 600 with pivot 0.5 give
        // 400, and a position of 10 makes it 410.
        pivotPoint = {low.x + (high.x - low.x) * _pivot.x + _anchoredPosition.x,
                      low.y + (high.y - low.y) * _pivot.y + _anchoredPosition.y};
    }
    const Vector3 scale = LocalScale();
    // The scale acts about the pivot, so it does not shift this point. Rotation plays no part in
    // the mapping.
    return {parent.Apply(pivotPoint), {parent.scale.x * scale.x, parent.scale.y * scale.y}};
}

Vector2 RectTransform::PivotInParent() const {
    return MappingIn(ParentRect(), RectMapping{}).offset;
}

// Each level also walks up through ParentRect, so the cost grows with the square of the depth;
// keep the result when mapping several points.
RectMapping RectTransform::CanvasMapping() const {
    RectMapping parentMapping;
    if (const Transform* parent = Parent()) {
        if (const RectTransform* rect = AsRect(*parent)) {
            parentMapping = rect->CanvasMapping();
        }
    }
    return MappingIn(ParentRect(), parentMapping);
}

Rect RectTransform::CanvasRect() const {
    const Rect local = LocalRect();
    const RectMapping mapping = CanvasMapping();
    const Vector2 low = mapping.Apply(local.Min());
    const Vector2 high = mapping.Apply(local.Max());
    // A negative scale swaps the corners: 100 and 60 still give a start of 60 and a size of 40.
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

}  // namespace Platform::UI
