// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/Tween.hpp"

// Every test starts and ends with no tweens and the default settings.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Tweening::Tweens::Reset(); }
    void TearDown() override { Platform::Tweening::Tweens::Reset(); }

    // One frame: the normal phase, then the late phase, both with real time equal to game time
    // unless told otherwise.
    static void Frame(float dt, float unscaledDt = -1.0f) {
        using namespace Platform::Tweening;
        const float real = unscaledDt < 0.0f ? dt : unscaledDt;
        Tweens::Update(dt, real, UpdateType::Normal);
        Tweens::Update(dt, real, UpdateType::Late);
    }
    static void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            Frame(dt);
        }
    }
};

// A float that tweens read and write, plus a log of events for order checks.
struct Probe {
    float value = 0.0f;
    std::vector<std::string> log;

    auto Get() {
        return [this] {
            return value;
        };
    }
    auto Set() {
        return [this](float v) {
            value = v;
        };
    }
    Platform::Tweening::Callback Note(std::string what) {
        return [this, what] {
            log.push_back(what);
        };
    }
};
