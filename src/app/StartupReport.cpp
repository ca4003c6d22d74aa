// SPDX-License-Identifier: MIT
#include "app/StartupReport.hpp"

#include <chrono>
#include <iostream>

#include "flow/GameController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Time.hpp"
#include "platform/device/Device.hpp"
#include "progress/Settings.hpp"
#include "screens/menu/UIMenuScreen.hpp"
#include "visual/SkinController.hpp"

namespace App {

StartupReport::StartupReport(std::function<void(const std::string&)> out) : _out(std::move(out)) {
    // Only the first load counts. The optional tells a load at frame 0 from no load yet.
    _loaded = Platform::SceneManager::SceneLoaded().Add([this](const std::string&) {
        if (!_loadFrame) {
            _loadFrame = Platform::Time::FrameCount();
        }
    });
}

StartupReport::~StartupReport() {
    // The handler captures this, so it must not outlive the report.
    Platform::SceneManager::SceneLoaded().Remove(_loaded);
}

void StartupReport::Print(const char* moment) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::string line =
        std::string("startup: ") + moment + " " +
        std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    if (_out) {
        _out(line);
    } else {
        std::cout << line << std::endl;
    }
}

void StartupReport::AfterFrame() {
    if (!_firstReported) {
        // The first scene is in place at the end of the frame that built it (or before the
        // first frame); the next frame draws it.
        if (_loadFrame && Platform::Time::FrameCount() > *_loadFrame) {
            _firstReported = true;
            Print("first-frame");
        }
    }
    if (_boardReported) {
        return;
    }
    // A level started directly: its board is whole once the game is played (the board built,
    // every layer in place).
    const auto* game = Platform::FindObjectOfType<Core::GameController>();
    const auto& skin = Core::SkinController::Skin();
    // The tiles were drawn: their atlas is uploaded.
    const bool tilesDrawn = skin != nullptr && skin->Atlas != nullptr &&
                            skin->Atlas->GetTexture() != nullptr &&
                            skin->Atlas->GetTexture()->UploadedBytes() > 0;
    if (game != nullptr && game->State() == Core::GameController::PlayingState && tilesDrawn &&
        _firstReported) {
        _boardReported = true;
        Print("board-complete");
        Platform::Device::Quit();
        return;
    }
    if (_menuReported || !Tessaro::Settings::HasPassedEntryPoint()) {
        return;
    }
    const auto* menu = Platform::FindObjectOfType<Tessaro::UI::UIMenuScreen>(false);
    if (menu != nullptr && menu->IsOpened() && !menu->IsPreloaderShown()) {
        _menuReported = true;
        Print("menu-interactive");
        Platform::Device::Quit();
    }
}

}  // namespace App
