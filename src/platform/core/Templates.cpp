// SPDX-License-Identifier: MIT
#include "platform/core/Templates.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/detail/World.hpp"

namespace Platform::Templates {

using Detail::TheWorld;

// Stores builders by path in the World and creates objects from them on request. Instantiate
// creates a root object, lets the builder fill it in and returns it, or logs the failure and
// returns null. Registering a path again replaces its builder, and an empty builder removes the
// entry.
void Register(std::string path, Builder builder) {
    auto& templates = TheWorld().templates;
    if (builder) {
        templates[std::move(path)] = std::move(builder);
    } else {
        templates.erase(path);
    }
}

bool Exists(std::string_view path) {
    const auto& templates = TheWorld().templates;
    return templates.find(path) != templates.end();
}

GameObject* Instantiate(std::string_view path, GameObject* parent) {
    const auto& templates = TheWorld().templates;
    const auto found = templates.find(path);
    if (found == templates.end()) {
        Log::Write(Log::Severity::Error,
                   "template '" + std::string(path) + "' is not registered; nothing instantiated");
        return nullptr;
    }
    // A copy: the builder may register templates itself.
    const Builder builder = found->second;
    // The object is named after the last part of the path: "ui/Button" gives "Button", and a path
    // without a slash is used whole.
    const size_t slash = path.rfind('/');
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));

    // The destructor pairs EndBuild with BeginBuild on every way out, including an exception from
    // Create, which lies outside the try block.
    struct BuildScope {
        BuildScope() { Detail::BeginBuild(); }
        ~BuildScope() { Detail::EndBuild(); }
    } scope;
    GameObject* root = GameObject::Create(name, parent);
    try {
        builder(*root);
        return root;
    } catch (const std::exception& error) {
        Log::Write(Log::Severity::Error,
                   "template '" + std::string(path) + "' failed to build: " + error.what());
    } catch (...) {
        Log::Write(Log::Severity::Error, "template '" + std::string(path) + "' failed to build");
    }
    // The partly built root is given up, so the caller never receives it.
    Destroy(root);
    return nullptr;
}

void Clear() {
    TheWorld().templates.clear();
}

}  // namespace Platform::Templates
