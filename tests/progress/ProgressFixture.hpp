// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>

#include "platform/core/Clock.hpp"
#include "platform/core/Engine.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/storage/StorageFixture.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "services/AnalyticsController.hpp"

namespace ProgressTests {

using namespace std::chrono;

// A fresh engine over an empty data directory and the real content, the clock fixed at
// Thursday 5 March 2026, 10:00 local time (UTC+1), nothing recorded by analytics.
class ProgressTest : public StorageTests::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        Platform::Engine::Reset();
        Platform::Clock::SetFixed(sys_days{2026y / March / 5} + hours{9}, minutes{60});
        Tessaro::AnalyticsController::ClearRecorded();
    }

    void TearDown() override {
        Platform::Engine::Reset();
        Platform::Clock::UseSystem();
        StorageTest::TearDown();
    }

    // Start-up of the store, as the menu's entry point runs it.
    static Tessaro::Player& Start() {
        Tessaro::Player& player = Tessaro::Player::Instance();
        player.Init();
        return player;
    }

    // A new process on the same data directory: nothing survives but the files.
    static Tessaro::Player& Restart() {
        Platform::Engine::Reset();
        Platform::Storage::Preferences::Reset();
        return Start();
    }

    static Tessaro::ResourcesManager& Catalogue() { return Tessaro::ResourcesManager::Instance(); }

    std::string DataFile() const { return PathIn("PlayerData.json"); }

    // The stored value of a key as another reader of the file on disk sees it.
    static nlohmann::json OnDisk(const std::string& path, const std::string& key) {
        const nlohmann::json document = ReadJson(path);
        return document.is_object() && document.contains(key) ? document[key] : nlohmann::json();
    }
};

}  // namespace ProgressTests
