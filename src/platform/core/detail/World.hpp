// SPDX-License-Identifier: MIT
#pragma once

// Engine internals shared by the core's source files; not for use outside platform/core.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Pacing.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Templates.hpp"

namespace Platform::Detail {

constexpr size_t PhaseCount = 6;

struct World {
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Every loaded object, in creation order; released slots are null until compacted.
    std::vector<std::unique_ptr<GameObject>> objects;
    size_t releasedObjects = 0;
    // Every attached component, in creation order (the Update order); released slots are null.
    std::vector<Component*> components;
    size_t releasedComponents = 0;

    // Components enabled for the first time, waiting for Start; and the batch being started.
    std::vector<Component*> pendingStart;
    std::vector<Component*> startBatch;

    // Destroy requests of this frame, and the batch being processed.
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<Ref<Object>> destroyBatch;
    std::vector<GameObject*> scratchTree;

    // Started routines in start order; released slots are null.
    std::vector<Routine::Handle> routines;
    size_t releasedRoutines = 0;
    uint64_t lastRoutineId = 0;
    int routineSteps = 0;  // > 0 while a routine step iterates the list

    // Objects created while a builder runs wake when the outermost builder returns.
    int buildDepth = 0;
    std::vector<Ref<GameObject>> built;

    // Clocks.
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    double realTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    int64_t frameCount = 0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = 60;
    std::optional<std::chrono::steady_clock::time_point> lastMeasuredFrame;
    // Part of this frame's unscaled step the loop spent waiting idle before it.
    float idleStep = 0.0f;

    // What this frame asked of the next one (see Pacing), and what it draws.
    struct PacingState {
        // A deadline that names the region of the picture it changes.
        struct Change {
            double due = 0.0;  // on the real clock
            Pacing::Region region;
        };
        bool requested = false;
        double deadline = std::numeric_limits<double>::infinity();  // on the real clock
        std::vector<Change> changes;
        Pacing::Drawing drawing = Pacing::Drawing::Whole;
        Pacing::Region region;  // what a Part draws
    } pacing;
    // The previous frame's deadlines with regions while a frame looks at what came due (kept
    // here so that the lists keep their storage from frame to frame).
    std::vector<PacingState::Change> dueChanges;

    bool inFrame = false;
    bool inEndOfFrame = false;
    bool quitRequested = false;

    std::array<std::function<void()>, PhaseCount> hooks;

    std::map<std::string, SceneManager::Builder, std::less<>> scenes;
    std::string activeScene;
    std::optional<std::string> pendingScene;
    Event<const std::string&> sceneLoaded;

    std::map<std::string, Templates::Builder, std::less<>> templates;
};

World& TheWorld();

// Calls into components, catching and logging what they throw.
struct Lifecycle {
    // Delivers Awake / OnEnable / OnDisable so the component matches its current state.
    static void Sync(Component& component);
    // Recomputes the object's (and its descendants') active-in-hierarchy state and syncs their
    // components.
    static void Refresh(GameObject& object);
    static void RunStart(Component& component);
    static void RunUpdate(Component& component);
    static void RunLateUpdate(Component& component);
    static void RunPause(Component& component, bool paused);
    static void RunDestroy(Component& component);
    static void Release(Component& component);
    static bool IsUpdatable(const Component& component) {
        return component._live && component._started;
    }
    static bool HasAwoken(const Component& component) { return component._awoken; }
    static void StartIfDue(Component& component);
    // Ends objects now: OnDisable of the live components, OnDestroy of the awoken ones, then
    // the memory. DestroyTree takes the object's descendants with it.
    static void DestroyTree(GameObject& root);
    static void DestroySingle(Component& component);
    // Frees whatever is left without callbacks (last step of Reset).
    static void ReleaseAllUnchecked();
    static void Compact();
    static void EndBuild(std::vector<Ref<GameObject>>& built);
    static bool IsSceneRoot(const GameObject& object, bool persistentToo);
};

// Begins and ends a builder's run: objects created in between are held inactive and wake when
// the outermost one ends.
void BeginBuild();
void EndBuild();

// Destruction.
void ProcessDestruction();
void DestroyAllNow(bool persistentToo);
void CompactWorld();

// Routines.
void ResumeRoutines(bool endOfFrame);
void StopRoutinesOf(Component& owner, uint64_t onlyId);
void DestroyAllRoutines();
void CompactRoutines();

// Scenes.
void ProcessSceneLoad();
// The scene load at the end of a frame, with the destruction around it, run between frames.
void LoadPendingSceneNow();

}  // namespace Platform::Detail
