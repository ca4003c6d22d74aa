// SPDX-License-Identifier: MIT
// twinstack: the game. Opens the window (or a headless surface), starts the engine's services
// and runs the chosen scene until the player quits, or for a number of frames.

#include <SDL_main.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TwinstackVersion.hpp"
#include "app/Autoplay.hpp"
#include "app/CommandLine.hpp"
#include "app/GameScene.hpp"
#include "app/GameShots.hpp"
#include "app/ScriptDriver.hpp"
#include "app/Startup.hpp"
#include "app/StartupReport.hpp"
#include "app/UiDemoScene.hpp"
#include "board/CustomRandom.hpp"
#include "common/Constants.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MemoryReport.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/RendererProbe.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/storage/Iso8601.hpp"
#include "platform/storage/SaveFile.hpp"
#include "play/LevelController.hpp"
#include "progress/Settings.hpp"
#include "services/AnalyticsController.hpp"

namespace {

// TWINSTACK_TODAY=YYYY-MM-DD makes the run's calendar day that date (the time of day runs on):
// the daily challenges, the calendar and the streak as they are on another day.
bool ApplyToday(std::string& problem) {
    const char* value = std::getenv("TWINSTACK_TODAY");
    if (value == nullptr || *value == '\0') {
        return true;
    }
    const std::optional<std::chrono::year_month_day> date = Platform::Storage::ParseDate(value);
    if (!date) {
        problem = std::string("TWINSTACK_TODAY is a date YYYY-MM-DD, not \"") + value + "\"";
        return false;
    }
    Platform::Clock::SetToday(*date);
    return true;
}

// The folder the program lies in, where its content is looked for. Started from a menu or by
// name the shell found on PATH, argv[0] is only "twinstack": the system's own record of the
// running program comes first.
std::string ProgramDirectory(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path().string();
    }
    const std::string_view given = argv0 != nullptr ? argv0 : "";
    if (given.find('/') == std::string_view::npos) {
        return {};
    }
    return std::filesystem::absolute(given, error).parent_path().string();
}

int Run(const App::CommandLine& line, const std::string& executableDirectory) {
    if (std::string problem; !ApplyToday(problem)) {
        std::cerr << "twinstack: " << problem << "\n";
        return 2;
    }
    std::vector<App::ScriptCommand> script;
    if (std::string problem;
        !line.script.empty() && !App::LoadScript(line.script, script, problem)) {
        std::cerr << problem << "\n";
        return 1;
    }
    App::StartupFailure failure;
    std::unique_ptr<App::Program> program =
        App::Program::Start(App::ProgramOptionsFor(line, executableDirectory), failure);
    if (program == nullptr) {
        std::cerr << "twinstack: " << failure.message << "\n";
        return failure.status;
    }
    if (!Platform::SceneManager::IsRegistered(line.scene)) {
        std::cerr << "twinstack: no scene \"" << line.scene << "\"\n";
        return 2;
    }
    Tessaro::AnalyticsController::SetDisabledForRun(line.noAnalytics);
    std::string error;
    if (line.scene == Tessaro::Constants::Scenes::Game ||
        line.scene == Tessaro::Constants::Scenes::Tutorial) {
        if (line.seed) {
            // The deal of every bake of this run follows the seed.
            Core::CustomRandom::InitWithSeed(*line.seed);
        }
        App::GameStart start;
        bool chosen = true;
        if (line.level) {
            start.kind = App::GameStart::Kind::Level;
            start.chapter = line.level->chapter;
            start.level = line.level->level;
        } else if (!line.layoutFile.empty()) {
            start.kind = App::GameStart::Kind::Layout;
            start.layoutFile = line.layoutFile;
        } else if (line.daily) {
            start.kind = App::GameStart::Kind::Daily;
            start.date = *line.daily;
        } else if (line.scene == Tessaro::Constants::Scenes::Game &&
                   !Core::LevelController::IsLevelSaved()) {
            // No level chosen and none left unfinished: the first level, as on a player's
            // first start. An unfinished one is resumed, as the menu's Continue would.
            start.kind = App::GameStart::Kind::Level;
        } else {
            chosen = false;
        }
        if (chosen && !App::StartGame(start, error)) {
            std::cerr << "twinstack: " << error << "\n";
            return 2;
        }
        App::AutoplayOptions autoplay;
        autoplay.enabled = line.autoplay;
        // In a window the solve is there to be watched, and the won board stays on screen.
        autoplay.pairPause = line.headless ? 0.0f : 0.45f;
        autoplay.quitOnWin = line.headless;
        autoplay.games = line.games;
        // Unchosen, the scene plays the level left unfinished (or the tutorial its board).
        autoplay.first = chosen ? start : App::GameStart::OfLevel(-1, 0);
        autoplay.seed = line.seed;
        App::SetAutoplay(std::move(autoplay));
    }
    int status = 0;
    if (!line.gameScreenshots.empty()) {
        // The level as chosen above; the tileset and the orientation narrow the set when
        // given.
        App::GameShotsOptions shots;
        shots.folder = line.gameScreenshots;
        if (line.level) {
            shots.start.chapter = line.level->chapter;
            shots.start.level = line.level->level;
        } else if (!line.layoutFile.empty()) {
            shots.start.kind = App::GameStart::Kind::Layout;
            shots.start.layoutFile = line.layoutFile;
        } else if (line.daily) {
            shots.start.kind = App::GameStart::Kind::Daily;
            shots.start.date = *line.daily;
        }
        shots.seed = line.seed.value_or(shots.seed);
        if (!line.tileset.empty()) {
            shots.tilesets = {Tessaro::Settings::Tileset()};
        }
        if (!line.orientation.empty()) {
            shots.portrait = line.orientation == "portrait";
            shots.landscape = !shots.portrait;
        }
        const auto written = App::WriteGameScreenshots(shots);
        for (const std::string& path : written) {
            std::cout << path << "\n";
        }
        status = written.empty() ? 1 : 0;
    } else if (!line.screenshots.empty()) {
        const auto written = App::WriteUiDemoScreenshots(line.screenshots);
        for (const std::string& path : written) {
            std::cout << path << "\n";
        }
        status = written.empty() ? 1 : 0;
    } else if (!line.script.empty()) {
        Platform::SceneManager::LoadScene(line.scene);
        App::ScriptOptions session;
        // In a window the session is there to be watched at the game's own pace.
        session.paced = !line.headless;
        status = App::RunScript(script, session);
        // The end of a session sends the app away, as quitting does: what must survive is kept.
        Platform::Engine::SendApplicationPause(true);
    } else if (line.frames) {
        Platform::SceneManager::LoadScene(line.scene);
        // The scene loads at the end of the first frame; then the asked frames run.
        Platform::Runtime::StepFrame();
        for (int i = 0; i < *line.frames; ++i) {
            Platform::Runtime::StepFrame();
        }
        if (!line.screenshot.empty() && !Platform::Render::Display::Screenshot(line.screenshot)) {
            status = 1;
        }
    } else {
        std::optional<App::StartupReport> report;
        if (line.startupReport) {
            report.emplace();
        }
        // A level started here shows its board in the first frames.
        if (line.scene == Tessaro::Constants::Scenes::Game) {
            App::ShowNextBoardAtOnce();
        }
        // Built before the first frame, so that the first frame shown is the scene's.
        Platform::SceneManager::LoadSceneNow(line.scene);
        program->Run([&report] {
            if (report) {
                report->AfterFrame();
            }
        });
        if (line.autoplay && App::AutoplayOutcome() != 1) {
            status = 1;  // the bot gave up, or the window was closed before the win
        }
    }
    if (line.memoryReport) {
        std::cout << Platform::MemoryReport::Format(Platform::MemoryReport::Collect());
    }
    // What the program writes as it stops counts too.
    program.reset();
    if (Platform::Render::Display::ConnectionLost()) {
        std::cerr << "twinstack: the display " << Platform::Render::Display::ConnectionName()
                  << " went away, so the game ended (the level in progress is kept)\n";
        status = status == 0 ? 1 : status;
    }
    // A run whose progress could not be kept has not done its job, whatever else went well.
    if (const size_t failed = Platform::Storage::SaveFile::FailedWrites(); failed > 0) {
        const auto& first = Platform::Storage::SaveFile::FirstFailedWrite();
        std::cerr << "twinstack: progress could not be kept: " << failed
                  << (failed == 1 ? " write" : " writes") << " failed, the first of " << first.path
                  << " (" << first.error << ")\n";
        status = status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace

// With SDL_main.h a phone build enters here through SDL (main is renamed SDL_main there); on
// a desktop it is the program's own main.
int main(int argc, char* argv[]) {
    // The desktop matches the window to its menu entry (and so to its icon) by its class; set
    // here, before any thread runs, unless the user chose another.
    setenv("SDL_VIDEO_X11_WMCLASS", Tessaro::Release::ApplicationId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", Tessaro::Release::ApplicationId, 0);
    // The renderer probe is this program started again; it answers and ends here.
    if (const auto probed = Platform::Render::RendererProbe::RunIfAsked(argc, argv)) {
        return *probed;
    }
    App::CommandLine line;
    try {
        line = App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "twinstack: " << error.what() << " (try twinstack --help)\n";
        return 2;
    }
    if (line.help) {
        std::cout << App::Usage();
        return 0;
    }
    if (line.version) {
        std::cout << "twinstack " << Tessaro::Release::Version << "\n";
        return 0;
    }
    if (line.quiet) {
        Platform::Log::SetConsoleThreshold(Platform::Log::Severity::Error);
    }
    return Run(line, ProgramDirectory(argv[0]));
}
