// SPDX-License-Identifier: MIT
#include "platform/core/SceneManager.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/detail/World.hpp"

namespace Platform {

using Detail::TheWorld;

// Keeps scene builders by name in the World and records which scene to load next. LoadScene only
// stores the name; LoadSceneNow goes through it and then carries out the load if no frame is
// running. Registering a name again replaces its builder.
void SceneManager::Register(std::string name, Builder builder) {
    TheWorld().scenes[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return TheWorld().scenes.contains(name);
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Write(Log::Severity::Error, "scene '" + name + "' is not registered; nothing loaded");
        return;
    }
    TheWorld().pendingScene = name;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    LoadScene(name);
    // Inside a frame the request stays pending, so objects still in use are not replaced midway.
    if (!TheWorld().inFrame && IsLoadPending()) {
        Detail::LoadPendingSceneNow();
    }
}

const std::string& SceneManager::ActiveSceneName() {
    return TheWorld().activeScene;
}

bool SceneManager::IsLoadPending() {
    return TheWorld().pendingScene.has_value();
}

Event<const std::string&>& SceneManager::SceneLoaded() {
    return TheWorld().sceneLoaded;
}

}  // namespace Platform
