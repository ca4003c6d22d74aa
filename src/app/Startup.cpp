#include "app/Startup.hpp"

#include <cmath>

#include "app/GameScene.hpp"
#include "app/MenuScene.hpp"
#include "app/UiDemoScene.hpp"
#include "app/UiTestScene.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/Display.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "ui/SceneFade.hpp"

namespace App {

void RegisterTemplatesAndScenes() {
    Tessaro::RegisterSceneFadeTemplate();
    Tessaro::MobileExtensions::RegisterAppControllerTemplate();
    Tessaro::RegisterAudioManagerTemplate();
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

}  // namespace App
