// SPDX-License-Identifier: MIT
#pragma once

#include "common/ISingletonComponent.hpp"
#include "common/PlainSingleton.hpp"
#include "platform/core/Component.hpp"

namespace Staff::Singleton {

// Base of the controllers placed once in a scene:
//     class GameController : public SceneSingleton<GameController> {
//     protected:
//         void InitSingleton() override { ... }
//     };
//     GameController* controller = GameController::Instance();
//
// The instance is the first object of type T that is asked for or wakes; InitSingleton() runs
// on it once, at that moment (so also before its own Awake when another component asks
// first). Instance() is nullptr, and logged, when the scene holds no T. A second T in the
// scene is logged when it wakes and otherwise ignored. Subclasses that override Awake call
// this one first.
template <class T>
class SceneSingleton : public Platform::Component, public ISingletonComponent {
public:
    static T* Instance() { return PlainSingleton<T>::Instance(); }

protected:
    void Awake() override { PlainSingleton<T>::Awake(static_cast<T&>(*this)); }
};

}  // namespace Staff::Singleton
