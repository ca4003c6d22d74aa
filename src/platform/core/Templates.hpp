// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class GameObject;

// Object templates: functions that build an object tree, registered by path
// ("Singletons/AudioManager"). Instantiating creates a root named after the last part of the
// path and hands it to the builder; the tree wakes (Awake, OnEnable) once the builder returns,
// so the builder can set fields first.
namespace Templates {

using Builder = std::function<void(GameObject& root)>;

void Register(std::string path, Builder builder);
bool Exists(std::string_view path);
// The new root (a child of parent when given, keeping its local placement), or nullptr and a
// log line when no template has this path or its builder threw.
GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
void Clear();

}  // namespace Templates
}  // namespace Platform
