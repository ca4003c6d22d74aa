// SPDX-License-Identifier: MIT
#pragma once

// A whole game started the way main() starts it (App::Program), headless with a fixed step, in
// a fresh data directory, and driven by scripts through the real input path.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/GameScene.hpp"
#include "app/ScriptDriver.hpp"
#include "app/Startup.hpp"
#include "board/LevelTileBaker.hpp"
#include "platform/core/SceneManager.hpp"
#include "play/GameScreens.hpp"
#include "play/LevelController.hpp"
#include "play/TutorialScreens.hpp"
#include "progress/Settings.hpp"
#include "services/AnalyticsController.hpp"

namespace SessionTest {

namespace fs = std::filesystem;

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        _data = fs::temp_directory_path() /
                ("twinstack-session-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_data);
        fs::create_directories(_data);
        ForgetTheProcess();
    }

    void TearDown() override {
        _program.reset();
        ForgetTheProcess();
        std::error_code ignored;
        fs::remove_all(_data, ignored);
        fs::remove_all(_data.parent_path() / (_data.filename().string() + "-content"), ignored);
    }

    // What one process of the game keeps in memory only, so that each start is a new process
    // as far as the game can tell.
    static void ForgetTheProcess() {
        Tessaro::Settings::SetHasPassedEntryPoint(false);
        Tessaro::Settings::SetMenuType(Tessaro::MenuType::Start);
        Tessaro::Settings::SetGameType(Tessaro::GameType::Standard);
        Core::LevelController::CurrentLevel = nullptr;
        Core::LevelTileBaker::Finished = false;
        Core::GameScreens::Requests().clear();
        Core::TutorialScreens::Requests().clear();
        Tessaro::AnalyticsController::ClearRecorded();
        App::ForgetGameStart();
        App::SetAutoplay({});
    }

    // Starts the game on a display of this device (a previous start is stopped first), on the
    // scene the player would see first, in the device's own orientation unless one is given
    // ("portrait" or "landscape"). Consent is not asked unless a test says so (the consent
    // tests do).
    void Start(const std::string& device = "desktop", const std::string& scene = "Splash",
               const std::string& contentRoot = {}, const std::string& orientation = {}) {
        StartWith(device, scene, contentRoot, [&orientation](App::ProgramOptions& options) {
            options.orientation = orientation;
        });
    }

    // The same with options of the test's own (consent, ads, offline).
    template <class Adjust>
    void StartWith(const std::string& device, const std::string& scene,
                   const std::string& contentRoot, Adjust adjust) {
        _program.reset();
        ForgetTheProcess();
        App::ProgramOptions options;
        options.device = device;
        options.dataDirectory = _data.string();
        options.contentRoot = contentRoot;
        options.headless = true;
        options.fixedTimeStep = 1.0f / 60.0f;
        options.silentAudio = true;
        options.logFileName = "twinstack.log";
        options.seed = 3;
        options.consentRequired = false;
        adjust(options);
        App::StartupFailure failure;
        _program = App::Program::Start(options, failure);
        ASSERT_NE(_program, nullptr) << failure.message;
        Platform::SceneManager::LoadScene(scene);
    }

    // Runs a script in the started game; true when it ran to its end. Its output is kept.
    bool Run(const std::string& text, float pressTimeout = 15.0f) {
        std::vector<App::ScriptCommand> commands;
        std::string error;
        if (!App::ParseScript(text, commands, error)) {
            _err.push_back(error);
            return false;
        }
        App::ScriptOptions options;
        options.pressTimeout = pressTimeout;
        options.out = [this](const std::string& line) {
            _out.push_back(line);
        };
        options.err = [this](const std::string& line) {
            _err.push_back(line);
        };
        return App::RunScript(commands, options) == 0;
    }

    // The failure lines, for the message of a failed assertion (and forgets them).
    std::string Errors() {
        std::string text;
        for (const std::string& line : _err) {
            text += line + "\n";
        }
        _err.clear();
        return text;
    }

    // The names of the events logged since the game started, in order.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : Tessaro::AnalyticsController::Recorded()) {
            names.push_back(event.Name);
        }
        return names;
    }

    const fs::path& DataDirectory() const { return _data; }

    // A copy of the game's content to break, in the test's own folder.
    fs::path CopyOfContent() const {
        const fs::path copy = _data.parent_path() / (_data.filename().string() + "-content");
        fs::remove_all(copy);
        fs::copy(TS_SOURCE_CONTENT_DIR, copy, fs::copy_options::recursive);
        return copy;
    }
    const std::vector<std::string>& Out() const { return _out; }

private:
    fs::path _data;
    std::unique_ptr<App::Program> _program;
    std::vector<std::string> _out;
    std::vector<std::string> _err;
};

}  // namespace SessionTest
