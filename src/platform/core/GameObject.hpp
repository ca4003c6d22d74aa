// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"

namespace Platform {

namespace Detail {
const std::vector<Component*>& AllComponents();
}  // namespace Detail

// A named object of the loaded scene (or of the persistent root) with a Transform and
// components. The engine owns it; code holds raw pointers for the current frame and
// Ref<GameObject> across frames.
class GameObject final : public Object {
    struct Key {};

public:
    // Creates an active object in the current scene (as a child of parent when given, keeping
    // its local placement). While a scene or template is being built, objects wake (Awake,
    // OnEnable) only once the builder has returned.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);

    GameObject(Key, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activation propagates to the children: components get OnEnable/OnDisable as the objects
    // become active or inactive in the hierarchy.
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    // Replaces the Transform by a subclass (for example a UI rectangle), keeping the parent,
    // children and local placement. Returns the new transform.
    template <class T>
    T& UseTransform();

    template <class T, class... Params>
    T* AddComponent(Params&&... params);
    // The first component of type T (or derived), skipping those pending destruction.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    size_t ComponentCount() const { return _components.size(); }

    // Survives scene changes (DontDestroyOnLoad was applied to its root).
    bool IsPersistent() const;
    // Destroy was called on it or an ancestor; it goes at the end of the frame.
    bool IsDestroyPending() const;

private:
    friend class Transform;
    friend class Component;
    friend struct Detail::Lifecycle;
    friend struct Detail::World;
    friend void Destroy(GameObject* object);
    friend void DontDestroyOnLoad(GameObject* object);

    Component* Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    template <class T, class Out>
    void CollectInChildren(bool includeInactive, Out& out, bool firstOnly) const;

    std::string _name;
    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>> _components;
    size_t _worldIndex = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _held = false;  // built by a builder that has not returned yet
    bool _destroyPending = false;
    bool _destroying = false;
    bool _persistent = false;  // meaningful on roots
};

// Destroys the object (with its children) or the component at the end of the frame: OnDisable
// and OnDestroy are called then, and references to it test false afterwards. Null is ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);

// Moves the object (or, for a child, detaches it first keeping its world placement) into the
// persistent root, which survives scene changes.
void DontDestroyOnLoad(GameObject* object);

// Every loaded component of type T, in creation order, inactive ones included unless asked
// otherwise; those pending destruction are left out.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = true);
template <class T>
T* FindObjectOfType(bool includeInactive = true);
// Calls visit(T&) for each such component without building a list (for per-frame passes).
// Components added during the pass are not visited.
template <class T, class Visit>
void ForEachObjectOfType(Visit&& visit, bool includeInactive = true);

// ---- templates ----

template <class T>
T& GameObject::UseTransform() {
    static_assert(std::is_base_of_v<Transform, T>);
    auto replacement = std::make_unique<T>(*this);
    T& result = *replacement;
    ReplaceTransform(std::move(replacement));
    return result;
}

template <class T, class... Params>
T* GameObject::AddComponent(Params&&... params) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Params>(params)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : _components) {
        if (!component->_destroyPending) {
            if (T* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : _components) {
        if (!component->_destroyPending) {
            if (T* found = dynamic_cast<T*>(component.get())) {
                out.push_back(found);
            }
        }
    }
    return out;
}

template <class T, class Out>
void GameObject::CollectInChildren(bool includeInactive, Out& out, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy) {
        return;
    }
    for (const auto& component : _components) {
        if (!component->_destroyPending) {
            if (T* found = dynamic_cast<T*>(component.get())) {
                out.push_back(found);
                if (firstOnly) {
                    return;
                }
            }
        }
    }
    for (Transform* child : _transform->Children()) {
        child->GetGameObject().CollectInChildren<T>(includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(includeInactive, out, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* at = _transform.get(); at != nullptr; at = at->Parent()) {
        if (T* found = at->GetGameObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    static_assert(std::is_base_of_v<Component, T>);
    std::vector<T*> out;
    for (Component* component : Detail::AllComponents()) {
        if (component == nullptr || component->IsDestroyPending()) {
            continue;
        }
        if (!includeInactive && !component->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        if (T* found = dynamic_cast<T*>(component)) {
            out.push_back(found);
        }
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    static_assert(std::is_base_of_v<Component, T>);
    for (Component* component : Detail::AllComponents()) {
        if (component == nullptr || component->IsDestroyPending()) {
            continue;
        }
        if (!includeInactive && !component->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        if (T* found = dynamic_cast<T*>(component)) {
            return found;
        }
    }
    return nullptr;
}

template <class T, class Visit>
void ForEachObjectOfType(Visit&& visit, bool includeInactive) {
    static_assert(std::is_base_of_v<Component, T>);
    const std::vector<Component*>& all = Detail::AllComponents();
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = all[i];
        if (component == nullptr || component->IsDestroyPending()) {
            continue;
        }
        if (!includeInactive && !component->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        if (T* found = dynamic_cast<T*>(component)) {
            visit(*found);
        }
    }
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace Platform
