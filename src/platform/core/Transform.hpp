// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"

namespace Platform {

class GameObject;
namespace Detail {
struct Lifecycle;
}  // namespace Detail

// Placement of a game object: local position, rotation (Euler degrees) and scale relative to
// its parent, and the children placed relative to it. World values are derived through the
// parents on each query. UI layers may replace it by a subclass (GameObject::UseTransform).
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_owner; }

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    // Makes this a child of parent (nullptr: a root). With keepWorldPosition the world position,
    // rotation and scale stay as they are; otherwise the local values stay. A parent that is
    // this transform or one of its descendants is a programming error (std::logic_error).
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    Transform& Root();
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const;  // std::out_of_range past the end
    const std::vector<Transform*>& Children() const { return _children; }
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Descendant by name, or by a path of names "Panel/Title"; nullptr when missing.
    Transform* Find(std::string_view path) const;

    // Local placement.
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Vector3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 degrees);
    Quaternion LocalRotation() const { return Quaternion::Euler(_localEuler); }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    // World placement.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // Product of the local scales up to the root (exact unless a parent is rotated and
    // non-uniformly scaled).
    Vector3 LossyScale() const;
    void SetLossyScale(Vector3 scale);

    Matrix4x4 LocalMatrix() const;
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const {
        return LocalToWorldMatrix().MultiplyPoint(local);
    }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return WorldToLocalMatrix().MultiplyPoint(world);
    }

protected:
    // Called after the parent changed (already linked in the new parent's children).
    virtual void OnParentChanged() {}
    // Called after any local position, rotation or scale change.
    virtual void OnPlacementChanged() {}

private:
    friend class GameObject;
    friend struct Detail::Lifecycle;
    // Takes over the place of another transform (parent, children, local values).
    void TakeOver(Transform& old);
    void DetachFromParent();

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{};
    Vector3 _localEuler{};
    Vector3 _localScale = Vector3::One();
};

}  // namespace Platform
