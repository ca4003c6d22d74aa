// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace Platform {

class GameObject;
class Transform;

namespace Detail {
struct Lifecycle;
struct Routines;
struct World;
}  // namespace Detail

// Behaviour attached to a game object. The engine calls, on the main thread:
//   Awake        once, when the component first exists on an object active in the hierarchy
//                (at AddComponent, or when the object is first activated);
//   OnEnable     each time it becomes enabled and active in the hierarchy;
//   Start        once, before its first Update: in the Start step of the first frame that
//                begins after it was first enabled (or of the current frame, if enabled by
//                the work queue or another Start);
//   Update, LateUpdate  every frame while enabled and active;
//   OnDisable    each time it stops being enabled and active (also before destruction);
//   OnDestroy    once, at the end of the frame in which it (or its object) was destroyed,
//                if it had awoken;
//   OnApplicationPause(paused)  when the application is paused or resumed.
// An exception thrown by any of these is logged with the object's name; the frame goes on.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const { return _live; }
    // Destroy was called on it or on its object (or an ancestor) and takes effect at frame end.
    bool IsDestroyPending() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine up to its first suspension and keeps it going in later frames. Only an
    // enabled component on an active object can start routines (from Awake on); otherwise the
    // routine is dropped, logged, and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    bool CanRunRoutines() const;

    friend class GameObject;
    friend struct Detail::Lifecycle;
    friend struct Detail::World;
    friend struct Detail::Routines;
    friend void Destroy(Component* component);

    GameObject* _gameObject = nullptr;
    size_t _worldIndex = 0;
    int _routineCount = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable delivered and not yet matched by OnDisable
    bool _started = false;
    bool _awaitingStart = false;
    bool _destroyPending = false;
    bool _destroying = false;
};

}  // namespace Platform

// Components are always used with their objects; the templates above are defined there.
#include "platform/core/GameObject.hpp"
