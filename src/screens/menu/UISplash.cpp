#include "screens/menu/UISplash.hpp"

#include <memory>

#include "common/Constants.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"
#include "services/ConsentStep.hpp"

namespace Tessaro::UI {

void UISplash::Start() {
    FitLogo();
    StartRoutine(Show());
}

Platform::Routine UISplash::Show() {
    co_await Platform::WaitForEndOfFrame{};
    co_await Platform::WaitForSeconds{_splashScreenDelay};
    IConsentStep& consent = ConsentStep::Current();
    if (consent.CheckShouldPrompt()) {
        // The answer may come after the splash has gone: it is kept apart from the routine.
        auto answered = std::make_shared<bool>(false);
        consent.Prompt([answered] { *answered = true; });
        while (!*answered) {
            co_await Platform::NextFrame{};
        }
        consent.ConsentPromptShown();
    }
    consent.EnableTrackingPermissionRequest();
    _finished = true;
    Platform::SceneManager::LoadScene(Constants::Scenes::Menu);
}

void UISplash::LateUpdate() {
    const Platform::UI::RectTransform* rect = Platform::UI::AsRect(GetTransform());
    if (rect != nullptr && rect->RectSize() != _lastSize) {
        FitLogo();
    }
}

void UISplash::FitLogo() {
    if (const Platform::UI::RectTransform* rect = Platform::UI::AsRect(GetTransform())) {
        _lastSize = rect->RectSize();
    }
    if (_logo == nullptr) {
        return;
    }
    // One picture serves both orientations, at its native size.
    _logo->SetSprite(_portraitLogo);
    _logo->SetNativeSize();
}

}  // namespace Tessaro::UI
