// SPDX-License-Identifier: MIT
#include "platform/core/GameObject.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/detail/World.hpp"

namespace Platform {

GameObject::GameObject(Key, std::string name)
    : _name(std::move(name)), _transform(std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Detail::World& world = Detail::TheWorld();
    auto object = std::make_unique<GameObject>(Key{}, std::move(name));
    GameObject* raw = object.get();
    // Taken before the push, so it is the slot the object is about to fill.
    raw->_worldIndex = world.objects.size();
    world.objects.push_back(std::move(object));
    if (world.buildDepth > 0) {
        // Marked before the object is parented and refreshed, so both steps already see it as
        // held.
        raw->_held = true;
        world.built.emplace_back(raw);
    }
    if (parent != nullptr) {
        raw->_transform->SetParent(&parent->GetTransform(), false);
    }
    Detail::Lifecycle::Refresh(*raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    Detail::Lifecycle::Refresh(*this);
}

// Only the root's flag counts: a persistent object later placed under an ordinary parent is no
// longer persistent.
bool GameObject::IsPersistent() const {
    const Transform* at = _transform.get();
    while (at->Parent() != nullptr) {
        at = at->Parent();
    }
    return at->GetGameObject()._persistent;
}

// Destroy marks only the object it is given, so a child learns of its own end by walking up
// through its ancestors.
bool GameObject::IsDestroyPending() const {
    for (const Transform* at = _transform.get(); at != nullptr; at = at->Parent()) {
        const GameObject& object = at->GetGameObject();
        if (object._destroyPending || object._destroying) {
            return true;
        }
    }
    return false;
}

// On refusal the component is freed with its unique_ptr and AddComponent returns null. An object
// merely waiting for destruction still accepts components.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (_destroying) {
        Log::Write(Log::Severity::Warning,
                   "no component is added to '" + _name + "': it is being destroyed");
        return nullptr;
    }
    Detail::World& world = Detail::TheWorld();
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    raw->_worldIndex = world.components.size();
    world.components.push_back(raw);
    // Comes last, once the owner, the object's list and the world's list all know the component.
    Detail::Lifecycle::Sync(*raw);
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    // The old transform must still exist while its state is taken over; the assignment below then
    // deletes it, and references to it dangle.
    transform->TakeOver(*_transform);
    _transform = std::move(transform);
}

void Destroy(GameObject* object) {
    if (object == nullptr || object->_destroyPending || object->_destroying) {
        return;
    }
    // Set at once, so a second call returns early and the object is queued only once.
    object->_destroyPending = true;
    Detail::TheWorld().pendingDestroy.emplace_back(object);
}

void Destroy(Component* component) {
    if (component == nullptr || component->_destroyPending || component->_destroying) {
        return;
    }
    component->_destroyPending = true;
    Detail::TheWorld().pendingDestroy.emplace_back(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    Transform& transform = object->GetTransform();
    // Detached first because IsPersistent looks at the root alone; the flag on a child would have
    // no effect.
    if (transform.Parent() != nullptr) {
        transform.SetParent(nullptr, true);
    }
    object->_persistent = true;
}

namespace Detail {
// This is the live list, not a copy: attaching a component can reallocate it and invalidate
// iterators, which is why ForEachObjectOfType goes by index.
const std::vector<Component*>& AllComponents() {
    return TheWorld().components;
}
}  // namespace Detail

}  // namespace Platform
