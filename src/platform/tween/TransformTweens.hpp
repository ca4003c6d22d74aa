// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/Tween.hpp"

// Tweens of a scene object's transform. Each tween targets the object, so
// Tweens::Kill(&object) stops them all; once the object is destroyed a running tween no longer
// touches it (its values read as the last ones seen and writes are dropped).
namespace Platform::Tweening {

namespace Detail {

// A getter and setter pair over one transform value, safe against the object's destruction.
template <class Read, class Write>
auto TransformAccess(GameObject& object, Read read, Write write) {
    Ref<GameObject> ref(&object);
    auto last =
        std::make_shared<decltype(read(object.GetTransform()))>(read(object.GetTransform()));
    auto getter = [ref, read, last] {
        if (GameObject* target = ref.Get()) {
            *last = read(target->GetTransform());
        }
        return *last;
    };
    auto setter = [ref, write](const auto& value) {
        if (GameObject* target = ref.Get()) {
            write(target->GetTransform(), value);
        }
    };
    return std::pair{getter, setter};
}

inline auto WorldPosition(GameObject& object) {
    return TransformAccess(
        object, [](const Transform& t) { return t.Position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}

inline auto LocalPosition(GameObject& object) {
    return TransformAccess(
        object, [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
}

inline auto LocalScale(GameObject& object) {
    return TransformAccess(
        object, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
}

inline auto LocalRotation(GameObject& object) {
    return TransformAccess(
        object, [](const Transform& t) { return t.LocalEulerAngles(); },
        [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); });
}

template <class Access>
Tween To(GameObject& object, Access access, const Vector3& end, float duration) {
    auto [getter, setter] = access;
    return Tweens::To(getter, setter, end, duration).SetTarget(&object);
}

}  // namespace Detail

// Moves the object to a world position.
inline Tween Move(GameObject& object, const Vector3& end, float duration) {
    return Detail::To(object, Detail::WorldPosition(object), end, duration);
}

// Moves the object to a position in its parent's space.
inline Tween LocalMove(GameObject& object, const Vector3& end, float duration) {
    return Detail::To(object, Detail::LocalPosition(object), end, duration);
}

inline Tween Scale(GameObject& object, const Vector3& end, float duration) {
    return Detail::To(object, Detail::LocalScale(object), end, duration);
}

inline Tween Scale(GameObject& object, float end, float duration) {
    return Scale(object, Vector3(end, end, end), duration);
}

// Turns the object's local rotation (Euler degrees) to `end`: the short way round, or by
// exactly the difference asked (Beyond360, so 0 to 720 spins twice).
inline Tween Rotate(GameObject& object, const Vector3& end, float duration,
                    RotateMode mode = RotateMode::Shortest) {
    auto [getter, setter] = Detail::LocalRotation(object);
    return Tweens::Rotate(getter, setter, end, duration, mode).SetTarget(&object);
}

// Punches: the value swings out by `punch` and comes back exactly to where it started.
inline Tween PunchPosition(GameObject& object, const Vector3& punch, float duration,
                           int vibrato = 10, float elasticity = 1.0f) {
    auto [getter, setter] = Detail::LocalPosition(object);
    return Tweens::Punch(getter, setter, punch, duration, vibrato, elasticity).SetTarget(&object);
}

inline Tween PunchScale(GameObject& object, const Vector3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f) {
    auto [getter, setter] = Detail::LocalScale(object);
    return Tweens::Punch(getter, setter, punch, duration, vibrato, elasticity).SetTarget(&object);
}

inline Tween PunchRotation(GameObject& object, const Vector3& punch, float duration,
                           int vibrato = 10, float elasticity = 1.0f) {
    auto [getter, setter] = Detail::LocalRotation(object);
    return Tweens::Punch(getter, setter, punch, duration, vibrato, elasticity).SetTarget(&object);
}

}  // namespace Platform::Tweening
