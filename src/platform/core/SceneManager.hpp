// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "platform/core/Event.hpp"

namespace Platform {

// Scenes are registered builders that create a scene's objects. Loading one replaces the
// current scene at the end of the frame: every object not in the persistent root is destroyed
// (OnDisable, OnDestroy), the builder runs, its objects wake once it returns, and SceneLoaded
// is raised with the scene's name.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Asks for the scene to be loaded at the end of this frame (the last request in a frame
    // wins). An unregistered name is logged and ignored.
    static void LoadScene(const std::string& name);
    // Between frames: loads the scene at once, just as the end of a frame would, so that the
    // next frame (a program's first) already draws it. Inside a frame it is LoadScene.
    static void LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    static bool IsLoadPending();

    static Event<const std::string&>& SceneLoaded();
};

}  // namespace Platform
