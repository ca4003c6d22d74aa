// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>

#include "common/ISingletonComponent.hpp"
#include "common/TsDebug.hpp"
#include "common/TypeName.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"

namespace Staff::Singleton {

// Holds the one instance of a scene component type T. The instance is whichever object of type
// T is asked for first, or wakes first: InitSingleton() runs on it exactly once, at that
// moment. A destroyed instance (for example with its scene) counts as absent, and the next
// request or wake-up picks the next one.
template <class T>
class PlainSingleton {
public:
    // The instance, or nullptr (logged) when no object of type T is loaded.
    static T* Instance() {
        if (_instance.Get() == nullptr) {
            _instance = Init();
        }
        return _instance.Get();
    }

    // Called by an instance when it wakes. A second live instance is logged and ignored.
    static void Awake(T& instance) {
        static_assert(std::derived_from<T, ISingletonComponent>);
        if (_instance.Get() == &instance) {
            return;
        }
        if (_instance.Get() != nullptr) {
            Tessaro::TsDebug::LogError("Instance of " + Tessaro::TypeName<T>() + " already exist");
            return;
        }
        _instance = &instance;
        static_cast<ISingletonComponent&>(instance).InitSingleton();
    }

private:
    static T* Init() {
        static_assert(std::derived_from<T, Platform::Component>);
        static_assert(std::derived_from<T, ISingletonComponent>);
        T* found = Platform::FindObjectOfType<T>();
        if (found == nullptr) {
            Tessaro::TsDebug::LogError("You don't have instance of " + Tessaro::TypeName<T>());
            return nullptr;
        }
        static_cast<ISingletonComponent&>(*found).InitSingleton();
        return found;
    }

    static inline Platform::Ref<T> _instance;
};

}  // namespace Staff::Singleton
