// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/device/Device.hpp"

namespace DeviceTests {

// SDL must never reach a real display or sound card from a test, whatever the environment.
inline const bool DummyDrivers = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return true;
}();

// A fresh device (desktop profile, no window bridge) before and after each test.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Engine::Reset();
        Platform::Device::Reset();
    }
    void TearDown() override {
        Platform::Device::Reset();
        Platform::Engine::Reset();
    }
    static void Select(const std::string& name) {
        std::string error;
        ASSERT_TRUE(Platform::Device::SelectProfile(name, error)) << error;
    }
};

}  // namespace DeviceTests
