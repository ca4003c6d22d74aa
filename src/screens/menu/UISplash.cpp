// SPDX-License-Identifier: MIT
#include "screens/menu/UISplash.hpp"

#include <memory>

#include "common/Constants.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/Task.hpp"
#include "platform/ui/RectTransform.hpp"
#include "services/ConsentStep.hpp"
#include "ui/SceneFade.hpp"

namespace Tessaro::UI {

void UISplash::Start() {
    // The first scene shows itself from its first frame: no fade covers it.
    if (SceneFade::Instantiated()) {
        SceneFade::Instance().ShowUncovered();
    }
    if (_logo != nullptr) {
        Platform::Render::Color color = _logo->GetColor();
        color.a = 0.0f;
        _logo->SetColor(color);
    }
    if (!_logoAtlas.empty()) {
        Platform::Ref<UISplash> self(this);
        Platform::Tasks::Task::Run([self, atlas = _logoAtlas, name = _logoSprite] {
            // Handed over whole: the worker keeps no reference, so the atlas and its texture
            // are never let go of here, after the main thread has drawn them.
            auto loaded = Platform::Render::SpriteAtlas::Load(atlas);
            Platform::Tasks::MainThreadQueue::Post([self, loaded = std::move(loaded), name] {
                if (UISplash* splash = self.Get()) {
                    // A missing atlas has been logged; the splash goes on without its logo.
                    splash->ShowLogo(loaded != nullptr ? loaded->GetSprite(name) : nullptr);
                }
            });
        });
    }
    if (_prefetch) {
        _prefetch();
    }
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
        // The flag is tested before the first yield, so an answer given inside Prompt costs no
        // extra frame.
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
    // FitLogo stores the new size, which makes this test fail again until the next change; without
    // that the logo would be refitted every frame.
    if (rect != nullptr && rect->RectSize() != _lastSize) {
        FitLogo();
    }
}

void UISplash::ShowLogo(std::shared_ptr<Platform::Render::Sprite> picture) {
    _portraitLogo = std::move(picture);
    FitLogo();
    if (_logo == nullptr || _portraitLogo == nullptr) {
        return;
    }
    // The tween holds a Ref rather than the raw pointer: once the image is gone, the getter
    // reports full alpha and the setter does nothing.
    Platform::Ref<Platform::UI::Image> image(_logo);
    auto getter = [image] {
        const Platform::UI::Image* target = image.Get();
        return target != nullptr ? target->GetColor().a : 1.0f;
    };
    auto setter = [image](float alpha) {
        if (Platform::UI::Image* target = image.Get()) {
            Platform::Render::Color color = target->GetColor();
            color.a = alpha;
            target->SetColor(color);
        }
    };
    _logoFade = Platform::Tweening::Tweens::To(getter, setter, 1.0f, LogoFade).SetUpdate(true);
}

void UISplash::OnDestroy() {
    _logoFade.Kill(false);
}

void UISplash::FitLogo() {
    if (const Platform::UI::RectTransform* rect = Platform::UI::AsRect(GetTransform())) {
        _lastSize = rect->RectSize();
    }
    // The size is recorded even when there is no picture yet; ShowLogo calls here again once it
    // has one.
    if (_logo == nullptr || _portraitLogo == nullptr) {
        return;
    }
    // One picture serves both orientations, at its native size.
    _logo->SetSprite(_portraitLogo);
    _logo->SetNativeSize();
}

}  // namespace Tessaro::UI
