// SPDX-License-Identifier: MIT
#include "platform/core/Engine.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/detail/World.hpp"
#include "platform/resources/Resources.hpp"

namespace Platform {
namespace Detail {

// Runs the frame and the life of objects and components, all over the single World that TheWorld
// returns. A frame polls, advances the clocks, runs starts, updates, routines, tweens and
// rendering, and then destroys what was asked for and changes scene. Lifecycle::Sync works out
// from a component's flags which callbacks are due, and Refresh carries a change of activity down
// a tree. Freed objects and components leave null slots in the world's lists, so loops by index
// stay valid until Compact closes the gaps and renumbers the rest.
World::~World() {
    // At program exit: free the coroutine frames, then the objects, without callbacks.
    for (Routine::Handle& handle : routines) {
        if (handle) {
            // Destroying a suspended frame runs the destructors of its locals, which may still
            // refer to objects; the world's members are freed only after this body.
            handle.destroy();
        }
    }
    routines.clear();
}

World& TheWorld() {
    static World world;
    return world;
}

// ---- lifecycle calls ----

namespace {

// Keeps an exception from leaving a callback, so the loops over components go on to the next one.
// Callers set their flags (_awoken, _live, _started) before coming here, so a callback that threw
// counts as delivered and is not repeated.
template <class Call>
void Guarded(const char* what, Component& component, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Write(Log::Severity::Error,
                   std::string(what) + " of '" + component.Name() + "' threw: " + error.what());
    } catch (...) {
        Log::Write(Log::Severity::Error, std::string(what) + " of '" + component.Name() +
                                             "' threw a non-standard exception");
    }
}

}  // namespace

// The waiting mark is cleared even when Start does not run. A component disabled before its turn
// thus leaves the queue, and Sync queues it again the next time it becomes live.
void Lifecycle::StartIfDue(Component& component) {
    component._awaitingStart = false;
    if (component._live && !component._started) {
        component._started = true;
        RunStart(component);
    }
}

// Brings the callbacks in line with the flags: Awake if it is due, then OnEnable or OnDisable when
// the wanted state differs from _live. It can be called after any change of state, as a repeat
// delivers no callback twice. A component disabled on an active object still gets Awake, but
// neither OnEnable nor a place in the start queue.
void Lifecycle::Sync(Component& component) {
    GameObject& object = *component._gameObject;
    if (!component._awoken && object._activeInHierarchy && !component._destroying) {
        component._awoken = true;
        Guarded("Awake", component, [&] { component.Awake(); });
    }
    // Re-read the state: Awake may have changed it.
    const bool wanted = component._enabled && object._activeInHierarchy && !component._destroying &&
                        component._awoken;
    if (wanted && !component._live) {
        // Set before OnEnable runs, so that a SetEnabled(false) made inside it re-enters Sync,
        // finds the component live and delivers the matching OnDisable.
        component._live = true;
        // _awaitingStart keeps a component that is switched off and on again before its Start from
        // being queued twice.
        if (!component._started && !component._awaitingStart) {
            component._awaitingStart = true;
            TheWorld().pendingStart.push_back(&component);
        }
        Guarded("OnEnable", component, [&] { component.OnEnable(); });
    } else if (!wanted) {
        // Routines started in Awake may exist before the first OnEnable.
        StopRoutinesOf(component, 0);
        if (component._live) {
            component._live = false;
            Guarded("OnDisable", component, [&] { component.OnDisable(); });
        }
    }
}

// Recomputes whether the object is active from its own flags and its parent's state, then syncs
// its components and goes down to the children. An unchanged result ends the walk there, since
// nothing below depends on anything else of this object.
void Lifecycle::Refresh(GameObject& object) {
    const Transform* parent = object._transform->Parent();
    const bool active = object._activeSelf && !object._held && !object._destroying &&
                        (parent == nullptr || parent->GetGameObject()._activeInHierarchy);
    if (active == object._activeInHierarchy) {
        return;
    }
    // Stored before the loops, because Sync and the children's Refresh both read it.
    object._activeInHierarchy = active;
    // Index loops: callbacks may add components or children while this runs.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Sync(*object._components[i]);
    }
    for (size_t i = 0; i < object._transform->Children().size(); ++i) {
        Refresh(object._transform->Children()[i]->GetGameObject());
    }
}

void Lifecycle::RunStart(Component& component) {
    Guarded("Start", component, [&] { component.Start(); });
}

void Lifecycle::RunUpdate(Component& component) {
    Guarded("Update", component, [&] { component.Update(); });
}

void Lifecycle::RunLateUpdate(Component& component) {
    Guarded("LateUpdate", component, [&] { component.LateUpdate(); });
}

void Lifecycle::RunPause(Component& component, bool paused) {
    Guarded("OnApplicationPause", component, [&] { component.OnApplicationPause(paused); });
}

void Lifecycle::RunDestroy(Component& component) {
    Guarded("OnDestroy", component, [&] { component.OnDestroy(); });
}

// Takes a component out of the world's lists just before its owner frees it. It has to run while
// the component still exists, as it reads _worldIndex.
void Lifecycle::Release(Component& component) {
    World& world = TheWorld();
    StopRoutinesOf(component, 0);
    if (component._awaitingStart) {
        for (Component*& waiting : world.pendingStart) {
            if (waiting == &component) {
                // The queue holds plain pointers, so the entry is blanked or RunStarts would reach
                // a freed component.
                waiting = nullptr;
            }
        }
        component._awaitingStart = false;
    }
    // The slot is blanked, not erased, which keeps every other component's _worldIndex right; the
    // count tells Compact there is a gap to close.
    world.components[component._worldIndex] = nullptr;
    ++world.releasedComponents;
}

// ---- builders ----

void BeginBuild() {
    ++TheWorld().buildDepth;
}

void EndBuild() {
    World& world = TheWorld();
    // Builds nest: an inner end takes the depth from 2 to 1 and returns, and only the outermost
    // one wakes what was built.
    if (--world.buildDepth > 0) {
        return;
    }
    std::vector<Ref<GameObject>> built;
    // The list is moved out first, so builds begun by the callbacks below fill a fresh one and do
    // not change the vector being walked.
    built.swap(world.built);
    Lifecycle::EndBuild(built);
}

// Lifts all the holds before refreshing anything. In a single pass, refreshing a parent would find
// children built after it still held and leave them inactive until their own turn.
void Lifecycle::EndBuild(std::vector<Ref<GameObject>>& built) {
    for (const Ref<GameObject>& ref : built) {
        // A tree whose builder failed is destroyed without ever waking.
        if (GameObject* object = ref.Get(); object != nullptr && !object->IsDestroyPending()) {
            object->_held = false;
        }
    }
    for (const Ref<GameObject>& ref : built) {
        if (GameObject* object = ref.Get(); object != nullptr && !object->_held) {
            Lifecycle::Refresh(*object);
        }
    }
}

// ---- destruction ----

namespace {

// Lists each parent before its descendants: A with children B and C, and D under B, gives A, B, D,
// C. DestroyTree frees in reverse, C, D, B, A.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        CollectTree(child->GetGameObject(), out);
    }
}

}  // namespace

// Works in passes over the whole tree: mark, disable, OnDestroy, free. All the OnDisable calls
// therefore come before the first OnDestroy, and callbacks can still reach the other objects of
// the tree. The list is the world's shared scratch vector, so callbacks must not cause another
// tree to be destroyed while this runs.
void Lifecycle::DestroyTree(GameObject& root) {
    World& world = TheWorld();
    if (root._destroying) {
        return;
    }
    std::vector<GameObject*>& tree = world.scratchTree;
    tree.clear();
    CollectTree(root, tree);
    // Nothing in the tree can be reparented, activated or given components from here on.
    for (GameObject* object : tree) {
        // This mark makes Sync want the component off, and makes a second DestroyTree on the same
        // object return at once.
        object->_destroying = true;
        for (auto& component : object->_components) {
            component->_destroying = true;
        }
    }
    for (GameObject* object : tree) {
        object->_activeInHierarchy = false;
        for (size_t i = 0; i < object->_components.size(); ++i) {
            Lifecycle::Sync(*object->_components[i]);
        }
    }
    for (GameObject* object : tree) {
        for (size_t i = 0; i < object->_components.size(); ++i) {
            Component& component = *object->_components[i];
            // A component whose object was never active has had no Awake, so it gets no OnDestroy
            // either.
            if (Lifecycle::HasAwoken(component)) {
                Lifecycle::RunDestroy(component);
            }
        }
    }
    // Only the root has a parent that outlives this call; the links inside the tree go with it.
    root._transform->DetachFromParent();
    // Children first, so no freed transform is ever reached through a parent.
    for (size_t i = tree.size(); i-- > 0;) {
        GameObject* object = tree[i];
        for (auto& component : object->_components) {
            Lifecycle::Release(*component);
        }
        const size_t index = object->_worldIndex;
        // The slot owns the object, so this frees it together with its components. The index was
        // copied first because the object is gone afterwards.
        world.objects[index].reset();
        ++world.releasedObjects;
    }
    tree.clear();
}

// Same order as for a tree: OnDisable through Sync, then OnDestroy, then Release.
void Lifecycle::DestroySingle(Component& component) {
    if (component._destroying) {
        return;
    }
    component._destroying = true;
    Lifecycle::Sync(component);
    if (Lifecycle::HasAwoken(component)) {
        Lifecycle::RunDestroy(component);
    }
    Lifecycle::Release(component);
    auto& owned = component._gameObject->_components;
    // Frees the component, so nothing may use the reference after this.
    std::erase_if(owned,
                  [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Lifecycle::ReleaseAllUnchecked() {
    World& world = TheWorld();
    // Last resort of Reset: objects created by OnDestroy calls while everything was torn down.
    for (auto& object : world.objects) {
        if (object) {
            for (auto& component : object->_components) {
                Lifecycle::Release(*component);
            }
            // Clearing the list frees objects in list order, possibly a parent before its child,
            // so the links are cut first and no transform is left pointing at a freed one.
            object->_transform->_children.clear();
            object->_transform->_parent = nullptr;
        }
    }
    world.objects.clear();
}

void ProcessDestruction() {
    World& world = TheWorld();
    int rounds = 0;
    while (!world.pendingDestroy.empty()) {
        // A callback that destroys something new each time would keep this loop going for ever.
        // After 1000 rounds the requests stay in pendingDestroy for the next call.
        if (++rounds > 1000) {
            Log::Write(Log::Severity::Error,
                       "destruction keeps requesting more destruction; the rest waits a frame");
            return;
        }
        // Swapped so that requests made by the callbacks go to the other vector and form the next
        // round.
        world.pendingDestroy.swap(world.destroyBatch);
        for (const Ref<Platform::Object>& ref : world.destroyBatch) {
            Platform::Object* target = ref.Get();
            // A target already freed, for instance along with its parent earlier in the batch, is
            // skipped.
            if (target == nullptr) {
                continue;
            }
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                Lifecycle::DestroyTree(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                Lifecycle::DestroySingle(*component);
            }
        }
        world.destroyBatch.clear();
    }
}

// OnDestroy callbacks may create new root objects, so the search is repeated, up to ten times. The
// roots are collected before any is destroyed, because callbacks may add to world.objects.
void DestroyAllNow(bool persistentToo) {
    World& world = TheWorld();
    std::vector<Ref<GameObject>> roots;
    for (int round = 0; round < 10; ++round) {
        roots.clear();
        for (const auto& object : world.objects) {
            if (object && Lifecycle::IsSceneRoot(*object, persistentToo)) {
                roots.emplace_back(object.get());
            }
        }
        if (roots.empty()) {
            return;
        }
        for (const Ref<GameObject>& root : roots) {
            if (GameObject* object = root.Get()) {
                Lifecycle::DestroyTree(*object);
            }
        }
        CompactWorld();
    }
}

// Only the root's persistent flag counts: a persistent object under an ordinary root is destroyed
// with that root.
bool Lifecycle::IsSceneRoot(const GameObject& object, bool persistentToo) {
    return object._transform->Parent() == nullptr && (persistentToo || !object._persistent);
}

void CompactWorld() {
    Lifecycle::Compact();
}

// Closes the gaps left by freed objects and components. It must not run while a loop walks these
// lists by index, since entries move.
void Lifecycle::Compact() {
    World& world = TheWorld();
    if (world.releasedObjects > 0) {
        std::erase(world.objects, nullptr);
        for (size_t i = 0; i < world.objects.size(); ++i) {
            // The index has to match the slot again, as freeing goes through it: in [A, null, C],
            // C moves from 2 to 1.
            world.objects[i]->_worldIndex = i;
        }
        world.releasedObjects = 0;
    }
    if (world.releasedComponents > 0) {
        std::erase(world.components, nullptr);
        for (size_t i = 0; i < world.components.size(); ++i) {
            world.components[i]->_worldIndex = i;
        }
        world.releasedComponents = 0;
    }
    std::erase(world.pendingStart, nullptr);
}

// ---- scenes ----

void ProcessSceneLoad() {
    World& world = TheWorld();
    if (!world.pendingScene) {
        return;
    }
    const std::string name = std::move(*world.pendingScene);
    // The request is used up before the builder runs, so a scene asked for by the builder or an
    // Awake is a new request and waits for the next call.
    world.pendingScene.reset();
    auto found = world.scenes.find(name);
    if (found == world.scenes.end()) {
        // An unknown name leaves the current scene as it was.
        Log::Write(Log::Severity::Error, "scene '" + name + "' is not registered");
        return;
    }
    // Copied, so a builder that changes the scene table does not replace the function being run.
    const SceneManager::Builder builder = found->second;
    // What the old scene showed and the new one loads again (the interface kit) is kept across
    // the change; the rest is freed once the new scene is built.
    std::vector<std::shared_ptr<void>> carried = Resources::HoldCached();
    DestroyAllNow(false);
    world.activeScene = name;
    BeginBuild();
    try {
        builder();
    } catch (const std::exception& error) {
        Log::Write(Log::Severity::Error, "building scene '" + name + "' threw: " + error.what());
    } catch (...) {
        Log::Write(Log::Severity::Error, "building scene '" + name + "' threw");
    }
    // Reached even when the builder threw, which keeps buildDepth balanced; otherwise later builds
    // would never wake.
    EndBuild();
    // These extra owners must go before ReleaseUnused, or they would still count as users.
    carried.clear();
    Resources::ReleaseUnused();
    world.sceneLoaded.Raise(world.activeScene);
}

// Pending destruction runs first, against the old scene, and again afterwards for what the builder
// and the new callbacks asked to destroy.
void LoadPendingSceneNow() {
    ProcessDestruction();
    ProcessSceneLoad();
    ProcessDestruction();
    CompactWorld();
}

}  // namespace Detail

// ---- the frame ----

namespace {

using Detail::TheWorld;
using Detail::World;

void CallHook(FramePhase phase) {
    const auto& hook = TheWorld().hooks[static_cast<size_t>(phase)];
    // Calling an empty std::function would throw, so a phase without a hook is skipped.
    if (hook) {
        hook();
    }
}

// Caps only the busy part of a measured step; time spent waiting counts in full. With a maximum of
// 1/3, a step of 5 s of which 4.5 s idle gives 4.5 + 0.333 = 4.833 s, and a timeScale of 0.5 makes
// deltaTime 2.417 s, while realTime grows by 5. realStep must not be negative, as std::clamp needs
// its bounds in order.
void AdvanceClocks(double realStep, bool measured, double idle) {
    World& world = TheWorld();
    idle = std::clamp(idle, 0.0, realStep);
    const double busy = realStep - idle;
    const double step =
        measured ? idle + std::min(busy, static_cast<double>(world.maximumDeltaTime)) : realStep;
    const double scaled = step * world.timeScale;
    ++world.frameCount;
    world.idleStep = static_cast<float>(idle);
    world.unscaledDeltaTime = static_cast<float>(step);
    world.deltaTime = static_cast<float>(scaled);
    world.gameTime += scaled;
    world.unscaledTime += step;
    world.realTime += realStep;
}

void RunStarts() {
    World& world = TheWorld();
    if (!world.pendingStart.empty()) {
        Pacing::Invalidate();
    }
    // Starts may enable further components; those start in this frame too.
    while (!world.pendingStart.empty()) {
        // Starts push into pendingStart, so the batch being walked is a separate vector and cannot
        // reallocate under the loop.
        world.pendingStart.swap(world.startBatch);
        for (Component* component : world.startBatch) {
            if (component == nullptr) {
                continue;
            }
            Detail::Lifecycle::StartIfDue(*component);
        }
        world.startBatch.clear();
    }
}

void RunUpdates(bool late) {
    World& world = TheWorld();
    // Components added during this pass wait for their Start in the next frame.
    const size_t count = world.components.size();
    // Each slot is read afresh because callbacks may grow the vector. Components freed meanwhile
    // are null slots.
    for (size_t i = 0; i < count; ++i) {
        Component* component = world.components[i];
        if (component != nullptr && Detail::Lifecycle::IsUpdatable(*component)) {
            if (late) {
                Detail::Lifecycle::RunLateUpdate(*component);
            } else {
                Detail::Lifecycle::RunUpdate(*component);
            }
        }
    }
}

// Clears the frame flags on every way out, including a hook that throws. When the constructor
// itself throws, the destructor does not run, so the outer frame's flag stays set.
struct FrameGuard {
    FrameGuard() {
        World& world = TheWorld();
        if (world.inFrame) {
            throw std::logic_error("a frame cannot be stepped from inside a frame");
        }
        world.inFrame = true;
    }
    ~FrameGuard() {
        World& world = TheWorld();
        world.inFrame = false;
        world.inEndOfFrame = false;
    }
};

// What the previous frame asked for has been waited for; this frame asks afresh. A frame the
// loop came to for events alone, or for deadlines alone, starts with nothing to draw.
void BeginPacing(bool measured, const FrameWake& wake, double& deadline) {
    World& world = TheWorld();
    World::PacingState& pacing = world.pacing;
    deadline = pacing.deadline;
    world.dueChanges.clear();
    world.dueChanges.swap(pacing.changes);
    pacing.requested = false;
    // Infinity stands for no deadline: it never compares as due.
    pacing.deadline = std::numeric_limits<double>::infinity();
    pacing.region = {};
    pacing.drawing = measured && (wake.eventsOnly || wake.deadline) ? Pacing::Drawing::Nothing
                                                                    : Pacing::Drawing::Whole;
}

// A frame woken by deadlines draws what came due: the regions named with them, or the whole
// picture for a deadline without one. (Routines whose time came invalidate as they resume.)
void DrawWhatCameDue(bool measured, const FrameWake& wake, double deadline) {
    // Must follow AdvanceClocks, since due times are compared with the new realTime. With realTime
    // at 10.000, a change due at 10.0015 is drawn and one due at 10.003 is not.
    World& world = TheWorld();
    if (!measured || !wake.deadline) {
        return;
    }
    // The loop's wait and the frame's clock are read at slightly different moments.
    constexpr double slack = 0.002;
    const double now = world.realTime + slack;
    if (deadline <= now) {
        Pacing::Invalidate();
    }
    for (const World::PacingState::Change& change : world.dueChanges) {
        if (change.due <= now) {
            Pacing::InvalidateRegion(change.region);
        }
    }
}

// The clocks advance after PollEvents, so that hook still sees the previous frame's times and
// everything later sees this one's. Destruction, scene change and compaction come last, when no
// loop over the components is running; the second destruction pass serves requests made while the
// new scene was built.
void Frame(double realStep, bool measured, const FrameWake& wake) {
    FrameGuard guard;
    World& world = TheWorld();
    double deadline = 0.0;
    BeginPacing(measured, wake, deadline);
    CallHook(FramePhase::PollEvents);
    AdvanceClocks(realStep, measured, measured ? wake.idleSeconds : 0.0);
    DrawWhatCameDue(measured, wake, deadline);
    CallHook(FramePhase::MainThreadQueue);
    RunStarts();
    RunUpdates(false);
    Detail::ResumeRoutines(false);
    CallHook(FramePhase::Tweens);
    RunUpdates(true);
    CallHook(FramePhase::LateTweens);
    CallHook(FramePhase::RenderWorld);
    CallHook(FramePhase::RenderUI);
    world.inEndOfFrame = true;
    Detail::ResumeRoutines(true);
    Detail::ProcessDestruction();
    Detail::ProcessSceneLoad();
    Detail::ProcessDestruction();
    Detail::CompactWorld();
    Detail::CompactRoutines();
}

}  // namespace

void Engine::SetHook(FramePhase phase, std::function<void()> hook) {
    TheWorld().hooks[static_cast<size_t>(phase)] = std::move(hook);
}

void Engine::RunFrame(const FrameWake& wake) {
    World& world = TheWorld();
    const auto now = std::chrono::steady_clock::now();
    double step = 0.0;
    // The first frame, or the first after Reset, has nothing to measure from and gets a step of 0.
    if (world.lastMeasuredFrame) {
        step = std::chrono::duration<double>(now - *world.lastMeasuredFrame).count();
    }
    world.lastMeasuredFrame = now;
    Frame(std::max(step, 0.0), true, wake);
}

void Engine::Step(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) {
        Log::Write(Log::Severity::Warning,
                   "a frame step must be a finite, non-negative time; 0 used");
        dt = 0.0f;
    }
    // Unmeasured, so the cap does not apply: Step(5) advances the unscaled time by the full 5
    // seconds.
    Frame(static_cast<double>(dt), false, FrameWake{});
}

void Engine::StepFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        Step(dt);
    }
}

void Engine::SendApplicationPause(bool paused) {
    World& world = TheWorld();
    const size_t count = world.components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = world.components[i];
        // Disabled components are told too, since the test is for having awoken on an active
        // object, not for being live.
        if (component != nullptr && Detail::Lifecycle::HasAwoken(*component) &&
            !component->IsDestroyPending() && component->GetGameObject().ActiveInHierarchy()) {
            Detail::Lifecycle::RunPause(*component, paused);
        }
    }
}

void Engine::RequestQuit() {
    TheWorld().quitRequested = true;
}

bool Engine::QuitRequested() {
    return TheWorld().quitRequested;
}

bool Engine::InFrame() {
    return TheWorld().inFrame;
}

// Objects go first, with their callbacks; the second DestroyAllNow catches those created
// meanwhile, and ReleaseAllUnchecked frees any remainder without callbacks. The lists are cleared
// only after that, because Release writes into world.components by index. Hooks and scenes are
// dropped as well, so they must be set again before further use.
void Engine::Reset() {
    World& world = TheWorld();
    if (world.inFrame) {
        throw std::logic_error("the engine cannot be reset from inside a frame");
    }
    Detail::DestroyAllNow(true);
    Detail::ProcessDestruction();
    Detail::DestroyAllNow(true);
    Detail::Lifecycle::ReleaseAllUnchecked();
    Detail::DestroyAllRoutines();
    world.components.clear();
    world.releasedComponents = 0;
    world.releasedObjects = 0;
    world.pendingStart.clear();
    world.startBatch.clear();
    world.pendingDestroy.clear();
    world.destroyBatch.clear();
    world.built.clear();
    world.buildDepth = 0;
    world.gameTime = world.unscaledTime = world.realTime = 0.0;
    world.deltaTime = world.unscaledDeltaTime = 0.0f;
    world.frameCount = 0;
    world.timeScale = 1.0f;
    world.maximumDeltaTime = 1.0f / 3.0f;
    world.targetFrameRate = 60;
    world.lastMeasuredFrame.reset();
    world.idleStep = 0.0f;
    world.pacing = World::PacingState{};
    world.dueChanges.clear();
    world.quitRequested = false;
    for (auto& hook : world.hooks) {
        hook = nullptr;
    }
    world.scenes.clear();
    world.activeScene.clear();
    world.pendingScene.reset();
    world.sceneLoaded.Clear();
    world.templates.clear();
}

}  // namespace Platform
