// SPDX-License-Identifier: MIT
#include "ui/WidgetPlacement.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"

namespace Tessaro::UI::WidgetPlacement {

using Platform::Vector2;
using Platform::Vector3;
using Platform::UI::RectTransform;

namespace {

// The rectangle of a live object, or nullptr once the object is gone.
RectTransform* Live(const Platform::Ref<Platform::GameObject>& object) {
    Platform::GameObject* target = object.Get();
    return target == nullptr ? nullptr : Platform::UI::AsRect(target->GetTransform());
}

// The mapping of the parent rectangle's own space onto the canvas. With no parent, or a parent
// that is not a rectangle, it is a default-constructed mapping.
Platform::UI::RectMapping ParentMapping(const RectTransform& rect) {
    if (const Platform::Transform* parent = rect.Parent()) {
        if (const RectTransform* parentRect = Platform::UI::AsRect(*parent)) {
            return parentRect->CanvasMapping();
        }
    }
    return {};
}

// A zero divisor returns the value unchanged, so a parent scaled to zero on an axis puts no
// infinity or NaN into the rectangle's position or scale.
float SafeDivide(float value, float by) {
    return by == 0.0f ? value : value / by;
}

}  // namespace

Vector2 CanvasPoint(const RectTransform& rect) {
    return rect.CanvasMapping().offset;
}

Vector2 ScreenPoint(const RectTransform& rect) {
    const Platform::UI::Canvas* canvas = Platform::UI::Canvas::Of(rect.GetGameObject());
    // Without a canvas the factor is 1, so canvas units count as pixels.
    const float factor = canvas != nullptr ? canvas->RawScaleFactor() : 1.0f;
    return CanvasPoint(rect) * factor;
}

Vector3 WorldPoint(const RectTransform& rect) {
    const Vector2 screen = ScreenPoint(rect);
    const Platform::Render::Camera* camera = Platform::Render::Camera::Main();
    if (camera == nullptr) {
        return {screen.x, screen.y, 0.0f};
    }
    // The depth passed to the camera is its distance to the plane z = 0, for a camera looking
    // along +z: at z = -20 the distance is 20.
    const float distance = -camera->GetTransform().Position().z;
    Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, distance});
    world.z = 0.0f;
    return world;
}

void SetParentKeepingPlace(RectTransform& rect, Platform::Transform& parent) {
    // Taken before SetParent, because this is the only record of the old place; the second mapping
    // below shows how far the new parent moved the rectangle.
    const Platform::UI::RectMapping before = rect.CanvasMapping();
    rect.SetParent(&parent, false);
    rect.SetAsLastSibling();
    const Platform::UI::RectMapping after = rect.CanvasMapping();
    const Platform::UI::RectMapping parentMapping = ParentMapping(rect);
    // The anchored position is in the parent's units, so the canvas shift is divided by the
    // parent's scale. If the pivot went from x = 300 to 340 under a parent of scale 2, the shift
    // is (300 - 340) / 2 = -20, which is 40 canvas units back.
    const Vector2 shift{SafeDivide(before.offset.x - after.offset.x, parentMapping.scale.x),
                        SafeDivide(before.offset.y - after.offset.y, parentMapping.scale.y)};
    rect.SetAnchoredPosition(rect.AnchoredPosition() + shift);
    const Vector3 scale = rect.LocalScale();
    // The local scale times the parent's scale must give the old canvas scale: 1 under a parent of
    // scale 2 becomes 0.5. The z scale is left alone.
    rect.SetLocalScale({SafeDivide(before.scale.x, parentMapping.scale.x),
                        SafeDivide(before.scale.y, parentMapping.scale.y), scale.z});
}

Platform::Tweening::Tween AnchorPosTo(RectTransform& rect, Vector2 end, float duration) {
    Platform::Ref<Platform::GameObject> object(&rect.GetGameObject());
    // Shared between copies of the getter. It keeps the last position read, so the getter still
    // has a value to return once the object is destroyed.
    auto last = std::make_shared<Vector2>(rect.AnchoredPosition());
    auto getter = [object, last] {
        if (RectTransform* target = Live(object)) {
            *last = target->AnchoredPosition();
        }
        return *last;
    };
    auto setter = [object](const Vector2& value) {
        if (RectTransform* target = Live(object)) {
            target->SetAnchoredPosition(value);
        }
    };
    return Platform::Tweening::Tweens::To(getter, setter, end, duration)
        .SetTarget(&rect.GetGameObject());
}

Platform::Tweening::Tween AnchorPosTo(RectTransform& rect, std::function<Vector2()> end,
                                      float duration) {
    // The callbacks hold this reference and not rect itself, which would dangle if the object were
    // destroyed while the tween runs.
    Platform::Ref<Platform::GameObject> object(&rect.GetGameObject());
    // The start is taken at the first step, which is when the tween begins.
    auto start = std::make_shared<std::optional<Vector2>>();
    // Each step interpolates from the fixed start to the current end(). From 10 towards 110,
    // progress 0.5 gives 60; if the end has moved to 210 by then, it gives 110. The callback runs
    // only while the object lives, and whatever it captures must stay valid that long.
    auto setter = [object, start, end = std::move(end)](float progress) {
        RectTransform* target = Live(object);
        if (target == nullptr) {
            return;
        }
        if (!start->has_value()) {
            *start = target->AnchoredPosition();
        }
        const Vector2 from = **start;
        target->SetAnchoredPosition(from + (end() - from) * progress);
    };
    return Platform::Tweening::Tweens::Value(0.0f, 1.0f, duration, setter)
        .SetTarget(&rect.GetGameObject());
}

// Works as the fixed-end AnchorPosTo does, on the size delta: the getter falls back to the last
// size read and the setter does nothing once the object is gone.
Platform::Tweening::Tween SizeDeltaTo(RectTransform& rect, Vector2 end, float duration) {
    Platform::Ref<Platform::GameObject> object(&rect.GetGameObject());
    auto last = std::make_shared<Vector2>(rect.SizeDelta());
    auto getter = [object, last] {
        if (RectTransform* target = Live(object)) {
            *last = target->SizeDelta();
        }
        return *last;
    };
    auto setter = [object](const Vector2& value) {
        if (RectTransform* target = Live(object)) {
            target->SetSizeDelta(value);
        }
    };
    return Platform::Tweening::Tweens::To(getter, setter, end, duration)
        .SetTarget(&rect.GetGameObject());
}

}  // namespace Tessaro::UI::WidgetPlacement
