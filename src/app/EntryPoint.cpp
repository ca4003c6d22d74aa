// SPDX-License-Identifier: MIT
#include "app/EntryPoint.hpp"

#include "common/Constants.hpp"
#include "common/TsDebug.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Templates.hpp"
#include "platform/core/Time.hpp"
#include "platform/tween/Tween.hpp"
#include "progress/Player.hpp"
#include "progress/Settings.hpp"
#include "screens/menu/UIMenuScreen.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "services/ConsentStep.hpp"
#include "services/MainThreadDispatcher.hpp"
#include "ui/UIManager.hpp"
#include "visual/SpriteAtlasController.hpp"

namespace Tessaro::MobileExtensions {

void EntryPoint::SetupGameSettings() {
    Platform::Time::SetTargetFrameRate(Constants::Device::TargetFps);
    SpriteAtlasController::Instance();
    AppController::Instance().Init();
    // A template registered earlier under this name is kept. The check has to come before the
    // Instance() call below, which needs a template to build from.
    if (!Platform::Templates::Exists(std::string("Singletons/") + AudioManager::TemplateName)) {
        RegisterAudioManagerTemplate();
    }
    AudioManager::Instance();
    Player::Instance().Init();
    Platform::Tweening::Tweens::SetCapacity(Constants::Tweening::TweensCapacity,
                                            Constants::Tweening::SequencesCapacity);
    // Has to exist before Start, whose dependency callback hands its follow-up to this dispatcher.
    MainThreadDispatcher::Create();

    const std::string version = AppController::Version();
    if (Settings::CurrentVersion() != version) {
        Settings::SetCurrentVersion(version);
    }

    std::string status;
    // Runs only when a changed status is waiting, which the call writes into `status`. Both
    // controllers belong to the app controller, so this stays after its Init.
    if (ConsentStep::Current().TakeUpdatedStatus(status)) {
        AppController::AnalyticsController().UpdateUserConsentAdsProperty(status);
        AppController::AdsController().UpdateConsentAds();
    }
}

void EntryPoint::Awake() {
    // The flag is set only in MenuReleaseRoutine, after Awake and Start, so on the first visit
    // both of them still read false.
    if (!Settings::HasPassedEntryPoint()) {
        SetupGameSettings();
    }
}

void EntryPoint::Start() {
    if (Settings::HasPassedEntryPoint()) {
        return;
    }
    if (_skipDependencyCheck) {
        StartRoutine(MenuReleaseRoutine());
        return;
    }
    // The check may finish after the scene is gone, so the callback holds a Ref and looks the
    // component up again instead of keeping `this`.
    Platform::Ref<EntryPoint> self(this);
    AnalyticsDependencies::CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        // On the SDK's thread: only the follow-up goes to the main thread.
        MainThreadDispatcher::Enqueue([self, status] {
            EntryPoint* entry = self.Get();
            // The flag then stays unset, and the next EntryPoint to wake runs the set-up again.
            if (entry == nullptr) {
                return;
            }
            if (status != DependencyStatus::Available) {
                TsDebug::LogError(std::string("analytics: its dependencies are not available (") +
                                  ToString(status) + "); the game goes on without them");
            }
            entry->StartRoutine(entry->MenuReleaseRoutine());
        });
    });
}

Platform::Routine EntryPoint::MenuReleaseRoutine() {
    co_await Platform::WaitForEndOfFrame{};
    Settings::SetHasPassedEntryPoint(true);
    // The promotion step before the menu has nothing to show.
    _promoFinishedInit = true;
    StartRoutine(WaitingRoutine());
}

Platform::Routine EntryPoint::WaitingRoutine() {
    while (!_promoFinishedInit) {
        co_await Platform::NextFrame{};
    }
    // Existing() is asked first, so a scene without a UI manager gives a null menu and the steps
    // below skip it.
    UI::UIMenuScreen* menu = UI::UIManager::Existing() != nullptr
                                 ? UI::UIManager::Instance().GetScreen<UI::UIMenuScreen>()
                                 : nullptr;
    // The first-load mark is used up even when there is no menu to prompt. The prompt is set
    // before the preloader is hidden.
    if (Settings::IsFirstLoad()) {
        Settings::SetIsFirstLoad(false);
        if (menu != nullptr) {
            menu->SetShouldPromptTutorial(true);
        }
    }
    if (menu != nullptr) {
        menu->HidePreloader(true);
    }
    // Requested with or without a menu.
    AppController::AdsController().RequestRewardBasedVideo();
}

}  // namespace Tessaro::MobileExtensions
