// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"

namespace CoreTest {

// Each test starts from an empty engine and leaves one behind.
class EngineTest : public ::testing::Test {
protected:
    // Reset runs before the test as well as after it, so whatever was left in the engine by code
    // outside this fixture cannot leak in.
    void SetUp() override { Platform::Engine::Reset(); }
    void TearDown() override {
        Platform::Engine::Reset();
        // Puts back the system clock in case the test fixed or moved it.
        Platform::Clock::UseSystem();
    }
    static void Frame(float dt = 0.1f) { Platform::Engine::Step(dt); }
};

// Writes "<object>.<call>" for every lifecycle call into a shared journal.
class Recorder : public Platform::Component {
public:
    // Keeps a reference, so the journal must outlive the component, whose OnDestroy still writes
    // to it.
    explicit Recorder(std::vector<std::string>& journal) : _journal(journal) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // One callback serves both directions, so the entry names the direction instead of the method.
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    // An object named "O" gives entries such as "O.Awake".
    void Note(const char* call) { _journal.push_back(Name() + "." + call); }
    std::vector<std::string>& _journal;
};

}  // namespace CoreTest
