// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Templates.hpp"

namespace CommonTest {

// Each test starts from an empty engine (no objects, scenes or templates) and leaves one behind.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Engine::Reset(); }
    void TearDown() override { Platform::Engine::Reset(); }

    static void Frame() { Platform::Engine::Step(0.1f); }
    // Loads a scene and runs the frame at whose end it replaces the current one.
    static void Load(const std::string& scene) {
        Platform::SceneManager::LoadScene(scene);
        Frame();
    }
};

}  // namespace CommonTest
