// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/TypeName.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Templates.hpp"

namespace Tessaro {

// A class names the template it is created from, under the "Singletons" folder of the object
// templates, by declaring
//     static constexpr const char* TemplateName = "AudioManager";
// An empty name counts as no name.
template <class T>
concept HasTemplateAttribute = requires {
    { T::TemplateName } -> std::convertible_to<std::string_view>;
};

// The template name of T, or an empty view when T names none.
template <class T>
constexpr std::string_view TemplateNameOf() {
    if constexpr (HasTemplateAttribute<T>) {
        return std::string_view(T::TemplateName);
    } else {
        return {};
    }
}

// Base of the managers that exist once per process and create themselves on first use:
//     class AudioManager : public SingletonComponent<AudioManager> { ... };
//     AudioManager::Instance().PlaySfx("Match");
//
// Instance() returns the live instance, creating it when there is none: an object of type T
// already loaded (active or not) becomes the instance, and the others are destroyed; with no
// such object, the template "Singletons/<TemplateName>" is instantiated, or, when T names no
// template, an empty object named after the type is created, and its T component (added if the
// template has none) becomes the instance. A destroyed instance counts as absent; one whose
// destruction is only pending (until the end of the frame) is still the instance.
//
// Persistent (set by the template's builder before the object wakes) makes the instance survive
// scene changes, and makes a copy placed in a later scene remove itself when it wakes.
//
// Subclasses that override Awake or OnDestroy call the base version first.
template <class T>
class SingletonComponent : public Platform::Component {
public:
    // Survives scene changes; set by the template before the object wakes.
    bool Persistent = false;

    // The instance, created on demand. A missing or failing template is a programming error
    // (std::logic_error naming the template and the type).
    static T& Instance() {
        if (!HasInstance()) {
            CreateInstance();
        }
        T* instance = _instance.Get();
        if (instance == nullptr) {
            throw std::logic_error("no instance of " + TypeName<T>() + " could be created");
        }
        return *instance;
    }

    // True after an instance was created, false again once the instance is destroyed.
    static bool Instantiated() { return _instantiated; }

    // Does nothing: calling it through Instance() makes sure the instance exists.
    virtual void Touch() {}

protected:
    void Awake() override {
        if (HasInstance()) {
            if (Persistent) {
                Platform::DontDestroyOnLoad(&GetGameObject());
            }
            // A copy placed in a later scene removes itself.
            if (_instance.Get() != this) {
                Platform::Destroy(&GetGameObject());
            }
        } else if (Persistent) {
            CreateInstance();
            Platform::DontDestroyOnLoad(&GetGameObject());
        }
        // Not persistent and no instance yet: the first Instance() call finds this object.
    }

    void Start() override {}

    void OnDestroy() override {
        // Only the instance's end clears the flag: a duplicate that removes itself leaves the
        // instance standing.
        if (_instance.Get() == this) {
            _instantiated = false;
        }
    }

private:
    static constexpr std::string_view _singletonsFolderName = "Singletons";

    static bool HasInstance() { return _instance.Get() != nullptr; }

    static void CreateInstance() {
        static_assert(std::derived_from<T, SingletonComponent<T>>,
                      "T must derive from SingletonComponent<T>");
        const std::vector<T*> found = Platform::FindObjectsOfType<T>();
        if (!found.empty()) {
            T* first = found.front();
            for (size_t i = 1; i < found.size(); ++i) {
                // A duplicate on the instance's own object or on one of its ancestors goes
                // alone: destroying its object would take the instance with it.
                if (first->GetTransform().IsChildOf(found[i]->GetTransform())) {
                    Platform::Destroy(found[i]);
                } else {
                    Platform::Destroy(&found[i]->GetGameObject());
                }
            }
            _instance = first;
            first->GetGameObject().SetActive(true);
        } else {
            Platform::GameObject* object = nullptr;
            const std::string_view templateName = TemplateNameOf<T>();
            if (!templateName.empty()) {
                const std::string path =
                    std::string(_singletonsFolderName) + "/" + std::string(templateName);
                if (!Platform::Templates::Exists(path)) {
                    throw std::logic_error("the template '" + path + "' of singleton " +
                                           TypeName<T>() + " is missing");
                }
                object = Platform::Templates::Instantiate(path);
                if (object == nullptr) {
                    throw std::logic_error("the template '" + path + "' of singleton " +
                                           TypeName<T>() + " could not be instantiated");
                }
                object->SetName(std::string(templateName));
            } else {
                object = Platform::GameObject::Create(TypeName<T>());
            }
            // A persistent template has already made itself the instance while waking.
            if (!HasInstance()) {
                T* component = object->GetComponent<T>();
                if (component == nullptr) {
                    component = object->AddComponent<T>();
                }
                _instance = component;
            }
        }
        _instantiated = true;
    }

    static inline Platform::Ref<T> _instance;
    static inline bool _instantiated = false;
};

}  // namespace Tessaro
