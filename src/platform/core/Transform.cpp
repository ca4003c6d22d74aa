// SPDX-License-Identifier: MIT
#include "platform/core/Transform.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/detail/World.hpp"

namespace Platform {

// Keeps a tree in which _parent and the parent's _children must agree, and derives world values by
// walking up the parents on each call, with no cache. The world setters turn a world value into a
// local one through the parent and end in the local setters, which store it and call
// OnPlacementChanged. SetParent checks first, then relinks and calls OnParentChanged, and lastly
// has Lifecycle refresh the active state, so both see the finished link.
void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    if (parent == _parent) {
        return;
    }
    // IsChildOf is true for the transform itself, so this one test rejects self-parenting as well
    // as cycles, which would make the upward walks endless. It throws before anything is changed.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        throw std::logic_error("cannot make '" + _owner->Name() +
                               "' a child of itself or of its own descendant '" +
                               parent->_owner->Name() + "'");
    }
    if (_owner->_destroying || (parent != nullptr && parent->_owner->_destroying)) {
        Log::Write(
            Log::Severity::Warning,
            "'" + _owner->Name() + "' is not reparented: an object involved is being destroyed");
        return;
    }

    // These values and the root's persistent flag are reached through the old parent, so they are
    // read before detaching.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasPersistent = Root()._owner->_persistent;

    DetachFromParent();
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
        _owner->_persistent = false;
    } else {
        // A detached object stays where its old root was: in the scene or the persistent root.
        _owner->_persistent = wasPersistent;
    }

    // The new parent is already linked, so each setter solves for the local value under it. Each
    // also calls OnPlacementChanged, so an override runs three times before OnParentChanged.
    if (keepWorldPosition) {
        SetLossyScale(worldScale);
        SetRotation(worldRotation);
        SetPosition(worldPosition);
    }
    OnParentChanged();
    Detail::Lifecycle::Refresh(*_owner);
}

Transform& Transform::Root() {
    Transform* at = this;
    while (at->_parent != nullptr) {
        at = at->_parent;
    }
    return *at;
}

Transform* Transform::GetChild(size_t index) const {
    if (index >= _children.size()) {
        throw std::out_of_range("child index " + std::to_string(index) + " of '" + _owner->Name() +
                                "' is out of range");
    }
    return _children[index];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at != nullptr; at = at->_parent) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

size_t Transform::GetSiblingIndex() const {
    if (_parent == nullptr) {
        return 0;
    }
    const auto& siblings = _parent->_children;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) -
                               siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (_parent == nullptr) {
        return;
    }
    auto& siblings = _parent->_children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    siblings.erase(it);
    // Clamped after the removal, when the list is one shorter: among 3 siblings, index 3 becomes
    // 2, which is the end. SetAsLastSibling relies on this when it passes the full count.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    if (_parent != nullptr) {
        SetSiblingIndex(_parent->_children.size());
    }
}

// Follows the path one name at a time, matching against direct children only; the first of equally
// named siblings wins. "Panel/Title" looks for Panel here, then for Title under it. An empty path
// gives nullptr, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : at->_children) {
            if (child->_owner->Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    OnPlacementChanged();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    _localEuler = degrees;
    OnPlacementChanged();
}

// Only Euler degrees are stored, so the quaternion is converted here and LocalRotation builds it
// anew.
void Transform::SetLocalRotation(const Quaternion& rotation) {
    _localEuler = rotation.EulerAngles();
    OnPlacementChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    OnPlacementChanged();
}

Matrix4x4 Transform::LocalMatrix() const {
    return Matrix4x4::TRS(_localPosition, LocalRotation(), _localScale);
}

// Parents multiply from the left, giving root * ... * parent * local, so a point passes through
// the nearest transform first.
Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 matrix = LocalMatrix();
    for (const Transform* at = _parent; at != nullptr; at = at->_parent) {
        matrix = at->LocalMatrix() * matrix;
    }
    return matrix;
}

// The local position is expressed in the parent's space, so the parent's matrix applies and not
// this transform's own.
Vector3 Transform::Position() const {
    return _parent == nullptr ? _localPosition
                              : _parent->LocalToWorldMatrix().MultiplyPoint(_localPosition);
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent == nullptr ? position : _parent->InverseTransformPoint(position));
}

Quaternion Transform::Rotation() const {
    Quaternion rotation = LocalRotation();
    for (const Transform* at = _parent; at != nullptr; at = at->_parent) {
        rotation = at->LocalRotation() * rotation;
    }
    return rotation;
}

// Solves parent * local = world for local, which puts the parent's inverse on the left.
void Transform::SetRotation(const Quaternion& rotation) {
    SetLocalRotation(_parent == nullptr ? rotation : _parent->Rotation().Inverse() * rotation);
}

Vector3 Transform::LossyScale() const {
    Vector3 scale = _localScale;
    for (const Transform* at = _parent; at != nullptr; at = at->_parent) {
        scale = Platform::Scale(at->_localScale, scale);
    }
    return scale;
}

// Divides each axis by the parents' combined scale: a wanted 6 under a combined 2 stores 3.
void Transform::SetLossyScale(Vector3 scale) {
    if (_parent == nullptr) {
        SetLocalScale(scale);
        return;
    }
    const Vector3 parentScale = _parent->LossyScale();
    // Under a parent scaled to 0 along an axis any local value gives 0; keep the current one.
    auto divide = [](float wanted, float by, float current) {
        return by == 0.0f ? current : wanted / by;
    };
    SetLocalScale({divide(scale.x, parentScale.x, _localScale.x),
                   divide(scale.y, parentScale.y, _localScale.y),
                   divide(scale.z, parentScale.z, _localScale.z)});
}

// Puts this in old's place without any callback. Replacing the pointer where it stands keeps the
// sibling index, and old ends with neither parent nor children, so the tree no longer refers to
// it.
void Transform::TakeOver(Transform& old) {
    _parent = old._parent;
    _children = std::move(old._children);
    old._children.clear();
    _localPosition = old._localPosition;
    _localEuler = old._localEuler;
    _localScale = old._localScale;
    if (_parent != nullptr) {
        std::replace(_parent->_children.begin(), _parent->_children.end(), &old, this);
    }
    for (Transform* child : _children) {
        child->_parent = this;
    }
    old._parent = nullptr;
}

void Transform::DetachFromParent() {
    if (_parent != nullptr) {
        std::erase(_parent->_children, this);
        _parent = nullptr;
    }
}

}  // namespace Platform
