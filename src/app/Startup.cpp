// SPDX-License-Identifier: MIT
#include "app/Startup.hpp"

#include <cmath>
#include <utility>

#include "TwinstackVersion.hpp"
#include "ads/AdsController.hpp"
#include "ads/LocalAdsSdk.hpp"
#include "app/CommandLine.hpp"
#include "app/FullScreen.hpp"
#include "app/GameScene.hpp"
#include "app/MenuScene.hpp"
#include "app/ServiceTemplates.hpp"
#include "app/UiDemoScene.hpp"
#include "app/UiTestScene.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/device/Device.hpp"
#include "platform/device/PortPaths.hpp"
#include "platform/input/Controllers.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Display.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/storage/DataDirectory.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/WorkerPool.hpp"
#include "platform/ui/Graphic.hpp"
#include "progress/Enumerations.hpp"
#include "progress/Settings.hpp"
#include "screens/game/RewardedVideo.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "services/Consent.hpp"
#include "services/ConsentStep.hpp"
#include "ui/SceneFade.hpp"

namespace App {

ProgramOptions ProgramOptionsFor(const CommandLine& line, const std::string& executableDirectory) {
    ProgramOptions options;
    options.device = line.device;
    options.executableDirectory = executableDirectory;
    options.dataDirectory = line.dataDirectory;
    options.contentRoot = line.contentRoot;
    options.seed = line.seed;
    options.headless = line.headless;
    options.renderer = line.renderer;
    if (line.headless || line.frames) {
        options.fixedTimeStep = 1.0f / 60.0f;  // a scripted run is the same every time
    }
    options.unpaced = line.headless && line.autoplay;
    options.silentAudio = line.headless;
    options.orientation = line.orientation;
    if (line.window) {
        options.window = ProgramOptions::WindowSize{line.window->width, line.window->height};
    }
    options.tileset = line.tileset;
    options.ads = line.ads;
    options.offline = line.offline;
    options.consentRequired = line.consentRequired;
    return options;
}

void RegisterTemplatesAndScenes() {
    Tessaro::RegisterSceneFadeTemplate();
    Tessaro::MobileExtensions::RegisterAppControllerTemplate();
    Tessaro::RegisterAudioManagerTemplate();
    RegisterFullScreenTemplate();
    RegisterConsentDialogTemplate();
    RegisterRewardedVideoTemplate();
    RegisterNoticeTemplate();
    RegisterUiTestScene();
    RegisterUiDemoScenes();
    RegisterGameScene();
    RegisterTutorialScene();
    RegisterSplashScene();
    RegisterMenuScene();
}

WindowBridge::WindowBridge() {
    using Platform::Render::Display;
    Platform::Device::SetWindowResizer([](Platform::Device::PixelSize pixels) {
        // A window is sized in points; a headless surface in pixels (density 1).
        const float density = Display::PixelDensity() > 0.0f ? Display::PixelDensity() : 1.0f;
        Display::Resize(static_cast<int>(std::lround(static_cast<float>(pixels.width) / density)),
                        static_cast<int>(std::lround(static_cast<float>(pixels.height) / density)));
    });
    _resized = Display::Resized().Add([](int width, int height) {
        Platform::Device::HandleWindowResized({width, height});
    });
    Platform::Device::HandleWindowResized({Display::PixelWidth(), Display::PixelHeight()});
}

WindowBridge::~WindowBridge() {
    Platform::Render::Display::Resized().Remove(_resized);
    Platform::Device::SetWindowResizer({});
}

namespace {

// The app's services for this run: the consent step, the ads stand-in behind the ads
// interface, the network's reachability, and the notice a share leaves on screen.
void ConnectServices(const ProgramOptions& options) {
    using namespace Tessaro::MobileExtensions;
    Tessaro::Consent::AttributionTracker::SetRequiredOverride(options.consentRequired);
    Tessaro::ConsentStep::Set(&Tessaro::Consent::ConsentFlow::Instance());
    LocalAdsSdk& sdk = LocalAdsSdk::Instance();
    sdk.Reset();
    sdk.SetFill(options.ads == "none"   ? LocalAdsSdk::Fill::NoFill
                : options.ads == "fail" ? LocalAdsSdk::Fill::Fail
                                        : LocalAdsSdk::Fill::Video);
    AdsController& ads = AdsController::Instance();
    ads.Reset();
    ads.SetSdk(&sdk);
    AppController::SetAdsController(&ads);
    Tessaro::UI::RewardedVideo::Set(&ads);
    // The videos are local: the game counts as online unless told otherwise.
    Platform::Device::SetReachabilityOverride(
        options.offline ? Platform::Device::NetworkReachability::NotReachable
                        : Platform::Device::NetworkReachability::ViaLocalArea);
    ShowShareNotices();
    ShowProgressNotices();
}

// What one process keeps of the services goes with it.
void DisconnectServices() {
    using namespace Tessaro::MobileExtensions;
    Tessaro::ConsentStep::Set(nullptr);
    Tessaro::Consent::AttributionTracker::SetRequiredOverride(std::nullopt);
    Tessaro::Consent::ConsentBehaviour::SetHasUpdatedConsentAds(false);
    AppController::SetAdsController(nullptr);
    Tessaro::UI::RewardedVideo::Set(nullptr);
    AdsController::Instance().Reset();
    AdsController::Instance().SetSdk(nullptr);
    Platform::Device::SetReachabilityOverride(std::nullopt);
}

// The window's icon (content/Icons holds the application icon at every size the desktop uses).
constexpr const char* WindowIcon = "Icons/64";

// Files every content folder of the game holds; a folder without them is not the game's.
constexpr const char* ContentMarks[] = {"Settings/ProjectProfile.json", "Infos/Classic.json",
                                        "Bones/Default/00.json", "Localization/en.json"};

bool CheckContent(const ProgramOptions& options, std::string& problem) {
    for (const char* mark : ContentMarks) {
        if (Platform::Resources::RootHasFile(mark)) {
            continue;
        }
        const std::string root = Platform::Resources::ContentRoot();
        problem = options.contentRoot.empty()
                      ? "the game's content is missing: " + root + " has no " + mark +
                            " (reinstall the game, or give --content DIR)"
                      : "no game content in " + root + " (it has no " + mark + ")";
        return false;
    }
    return true;
}

// Every label draws its text at the player's text size.
void ApplyTextSize() {
    Platform::UI::Label::SetTextScale(Tessaro::Settings::TextScale(Tessaro::Settings::TextSize()));
}

// Shows the named tileset; false when there is none of that name.
bool ChooseTileset(const std::string& name) {
    for (int32_t value = 0; Tessaro::IsDefined(static_cast<Tessaro::Tileset>(value)); ++value) {
        const auto tileset = static_cast<Tessaro::Tileset>(value);
        if (Tessaro::ToString(tileset) == name) {
            Tessaro::Settings::SetTileset(tileset);
            return true;
        }
    }
    return false;
}

}  // namespace

Platform::Storage::DirectoryLock TakeDataDirectory(const std::string& dataDirectory) {
    return Platform::Storage::DirectoryLock::Acquire(
        dataDirectory.empty() ? Platform::Storage::DefaultDataDirectory() : dataDirectory);
}

Program::Program(ProgramOptions options) : _options(std::move(options)) {}

std::unique_ptr<Program> Program::Start(const ProgramOptions& options, StartupFailure& failure) {
    std::string error;
    if (!Platform::Device::SelectProfile(options.device, error)) {
        failure = {2, error};
        return nullptr;
    }
    Platform::Resources::SetExecutableDirectory(options.executableDirectory);
    // Content through SDL_RWops, the data folder where no XDG desktop names one, the languages
    // the user prefers: the ways a phone has them too.
    Platform::Device::ConnectSdlPaths();
    // Nothing is started (or logged) before the content and the data folder are known to be
    // usable: one line says what is wrong.
    Platform::Resources::SetContentRoot(options.contentRoot);
    if (!CheckContent(options, error)) {
        Platform::Device::DisconnectSdlPaths();
        failure = {1, error};
        return nullptr;
    }
    const std::string data = options.dataDirectory.empty()
                                 ? Platform::Storage::DefaultDataDirectory()
                                 : options.dataDirectory;
    if (!Platform::Storage::PrepareDataDirectory(data, error)) {
        Platform::Device::DisconnectSdlPaths();
        failure = {1, error + (options.dataDirectory.empty() ? " (give --data-dir DIR)" : "")};
        return nullptr;
    }

    // One process owns a data directory: before anything in it is read or written.
    Platform::Storage::DirectoryLock lock = TakeDataDirectory(options.dataDirectory);
    if (lock.GetState() == Platform::Storage::DirectoryLock::State::Busy) {
        Platform::Device::DisconnectSdlPaths();
        failure = {1, lock.Problem()};
        return nullptr;
    }

    // The writes that fail in this run decide its exit status and the notice.
    Platform::Storage::SaveFile::ResetFailedWrites();
    Platform::RuntimeOptions runtime;
    runtime.dataDirectory = options.dataDirectory;
    runtime.contentRoot = options.contentRoot;
    runtime.logFileName = options.logFileName;
    // Each run's first line in the log: the version and how this run was started.
    runtime.banner = std::string("twinstack ") + Tessaro::Release::Version + " (build " +
                     std::to_string(Tessaro::Release::Build) + "), device " + options.device +
                     (options.headless ? ", headless" : ", window") + ", content " +
                     Platform::Resources::ContentRoot() + ", data " + data;
    runtime.randomSeed = options.seed;
    runtime.fixedTimeStep = options.fixedTimeStep;
    if (options.unpaced) {
        runtime.targetFrameRate = 0;
    }
    runtime.preferenceKeys = Tessaro::Settings::IsPreferenceKey;
    Platform::Runtime::Initialize(runtime);
    // The runtime starts localization afresh: its language source again.
    Platform::Device::ConnectSdlPaths();
    // From here on, the program's destructor stops whatever has been started.
    std::unique_ptr<Program> program(new Program(options));
    if (lock.GetState() == Platform::Storage::DirectoryLock::State::Unavailable) {
        Platform::Log::Write(Platform::Log::Severity::Warning,
                             "Storage: " + lock.Problem() +
                                 "; another instance of the game on this directory would not be "
                                 "noticed");
    }
    program->_dataLock = std::move(lock);

    Platform::Render::DisplayOptions display;
    display.headless = options.headless;
    display.renderer = options.renderer;
    const auto orientation = options.orientation == "landscape"
                                 ? Platform::Device::Orientation::LandscapeLeft
                                 : Platform::Device::Orientation::Portrait;
    Platform::Device::SetWindowRequest(
        options.window ? std::optional<Platform::Device::PixelSize>(Platform::Device::PixelSize{
                             options.window->width, options.window->height})
                       : std::nullopt);
    if (options.window && !options.orientation.empty()) {
        // No window to resize yet: this turns the size asked for before the window opens.
        Platform::Device::SetOrientation(orientation);
    }
    if (options.window || options.device != "desktop") {
        const auto size = Platform::Device::InitialWindowSize();
        display.width = size.width;
        display.height = size.height;
    }
    if (!options.window) {
        // A window larger than the monitor would open with its controls out of reach: the
        // monitor is read once SDL can see it, and the window scaled to fit its usable area
        // (a device's window keeps its screen's aspect).
        display.chooseSize = [device = options.device](int& width, int& height) {
            Platform::Device::QueryHostDisplay();
            const auto size = device != "desktop" ? Platform::Device::InitialWindowSize()
                                                  : Platform::Device::FitToMonitor({width, height});
            width = size.width;
            height = size.height;
        };
    }
    if (!Platform::Render::Display::Open(display)) {
        failure = {1, Platform::Render::Display::LastError() +
                          (options.headless ? "" : " (--headless runs without a window)")};
        return nullptr;
    }
    program->_displayOpen = true;
    if (!options.headless) {
        // The logo's icon, as the desktop's menu entry shows it.
        if (const auto icon = Platform::Resources::ReadBytes(WindowIcon, ".png")) {
            Platform::Render::Display::SetWindowIcon(*icon);
        }
    }
    // Work posted from a worker wakes the loop from its idle wait.
    Platform::Tasks::MainThreadQueue::SetWakeFunction(&Platform::Render::Display::WakeUp);
    Platform::Render::Display::InstallFrameHooks();
    Platform::Input::Attach();
    // Game controllers: those plugged in now and later (the game plays on without them).
    Platform::Input::Controllers::Start();
    // Opening a device can take a tenth of a second: it opens beside the first frame.
    Platform::Audio::InitInBackground(
        {.forceSilent = options.silentAudio, .idleSeconds = options.audioIdleSeconds});

    program->_bridge = std::make_unique<WindowBridge>();
    if (!options.orientation.empty() && !options.window) {
        // Turns the window (or the headless surface) to that aspect before the first frame.
        Platform::Device::SetOrientation(orientation);
    }
    RegisterTemplatesAndScenes();
    ConnectServices(options);
    if (!options.tileset.empty() && !ChooseTileset(options.tileset)) {
        failure = {2, "no tileset \"" + options.tileset + "\""};
        return nullptr;
    }
    // The services that live for the whole run. The audio manager starts the music with the
    // first frame and follows the music and sound settings from then on.
    Tessaro::AudioManager::Instance().Touch();
    // F11 in every scene, and the window in full screen when the player left it so.
    FullScreenKey::Instance().Touch();
    ApplyTextSize();
    program->_textSize = Tessaro::Settings::OnTextSizeChanged.Add(&ApplyTextSize);
    return program;
}

Program::~Program() {
    Stop();
}

void Program::Stop() {
    if (_textSize) {
        Tessaro::Settings::OnTextSizeChanged.Remove(*_textSize);
        _textSize.reset();
        Platform::UI::Label::SetTextScale(1.0f);
    }
    _bridge.reset();
    if (_displayOpen) {
        // No worker may still be posting (and so waking the display) once it closes.
        Platform::Tasks::WorkerPool::Shared().WaitIdle();
        Platform::Tasks::MainThreadQueue::SetWakeFunction(nullptr);
        Platform::Audio::Shutdown();
        Platform::Input::Controllers::Stop();
        Platform::Input::Reset();
        Platform::Render::Display::Close();
        _displayOpen = false;
    }
    Platform::Runtime::Shutdown();
    Platform::Device::DisconnectSdlPaths();
    DisconnectServices();
    // Last: nothing of this run writes to the directory any more.
    _dataLock.Release();
}

int64_t Program::Run(const std::function<void()>& afterFrame) {
    Platform::Runtime::IdlePolicy idle;
    idle.afterFrame = afterFrame;
    idle.waitForEvents = [](int timeoutMs) {
        return Platform::Render::Display::WaitForEvents(timeoutMs);
    };
    return Platform::Runtime::RunUntilQuit(idle);
}

}  // namespace App
