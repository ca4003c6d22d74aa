// SPDX-License-Identifier: MIT
#include "ui/SceneFade.hpp"

#include "common/Constants.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/Templates.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Tessaro {

namespace {

using Platform::Tweening::Tween;
using Platform::Tweening::Tweens;

// The overlay's opacity from where it is to `to`, on real time, default ease.
Tween FadeGroup(Platform::UI::CanvasGroup* group, float to, float duration) {
    // The tween can outlive the overlay, so both closures look the group up on each call: once it
    // is gone, the getter gives 0 and the setter does nothing.
    Platform::Ref<Platform::UI::CanvasGroup> ref(group);
    auto getter = [ref] {
        const Platform::UI::CanvasGroup* target = ref.Get();
        return target != nullptr ? target->Alpha() : 0.0f;
    };
    auto setter = [ref](float alpha) {
        if (Platform::UI::CanvasGroup* target = ref.Get()) {
            target->SetAlpha(alpha);
        }
    };
    return Tweens::To(getter, setter, 1.0f * to, duration).SetUpdate(true).SetTarget(group);
}

// Both flags change together: a blocking overlay takes the touches itself, otherwise they pass to
// what lies below. A missing group is ignored.
void SetBlocking(Platform::UI::CanvasGroup* group, bool blocking) {
    if (group != nullptr) {
        group->SetInteractable(blocking);
        group->SetBlocksRaycasts(blocking);
    }
}

}  // namespace

void SceneFade::Awake() {
    // The base runs first because it decides whether this copy is surplus; a surplus one must
    // return before it touches the overlay.
    SingletonComponent<SceneFade>::Awake();
    if (IsDestroyPending()) {
        return;  // a copy in a later scene: the instance goes on
    }
    // Created covering the display, so the first scene appears only once it is loaded.
    SetBlocking(_canvasGroup, true);
    if (_canvasGroup != nullptr) {
        _canvasGroup->SetAlpha(1.0f);
    }
}

// While enabled, the component hears every scene load, including those that its own LoadScene did
// not start.
void SceneFade::OnEnable() {
    Platform::SceneManager::SceneLoaded().Add(this, &SceneFade::HandleSceneLoaded);
}

void SceneFade::OnDisable() {
    Platform::SceneManager::SceneLoaded().Remove(this, &SceneFade::HandleSceneLoaded);
}

// Stops all three sequences where they are; the dots loop has no end of its own.
void SceneFade::OnDestroy() {
    SingletonComponent<SceneFade>::OnDestroy();
    _coverSequence.Kill(false);
    _uncoverSequence.Kill(false);
    _dotsSequence.Kill(false);
}

// Covers the old scene, holds, then loads the new one while the dots run. Further requests are
// dropped, not queued, until FinishUncover clears the flag.
void SceneFade::LoadScene(const std::string& scene) {
    if (_isLoading) {
        return;
    }
    // Kept in a member because the callback reads it only after the fade and the hold.
    _scene = scene;
    _isLoading = true;
    // Taps still reach the old scene while it is being covered; what must not react to them
    // asks IsLoading.
    SetBlocking(_canvasGroup, false);
    // A change asked for while the previous scene is still being uncovered: that uncover must
    // not end this change (its last step clears IsLoading), so it stops where it is.
    _uncoverSequence.Kill(false);
    _uncoverSequence = {};

    // The callback runs later, so it goes through a reference and loads nothing if this component
    // is gone by then.
    Platform::Ref<SceneFade> self(this);
    // The fade starts from the present opacity: after an uncover stopped at 0.4 it runs from 0.4
    // to 1.
    _coverSequence = Tweens::CreateSequence();
    _coverSequence.Append(FadeGroup(_canvasGroup, 1.0f, Constants::UI::ScreenLoad))
        .AppendInterval(CoverHold)
        .AppendCallback([self] {
            if (SceneFade* fade = self.Get()) {
                Platform::SceneManager::LoadScene(fade->_scene);
            }
        })
        .SetUpdate(true);

    // An earlier loop is stopped first, so that two loops do not write to the same label.
    _dotsSequence.Kill(false);
    _dotsSequence = Tweens::CreateSequence();
    Platform::Ref<Platform::UI::Label> dots(_dots);
    auto getter = [dots] {
        const Platform::UI::Label* label = dots.Get();
        return label != nullptr ? label->GetText() : std::string();
    };
    auto setter = [dots](const std::string& text) {
        if (Platform::UI::Label* label = dots.Get()) {
            label->SetText(text);
        }
    };
    // Each step moves the label to its text and then holds it, so one round lasts eight times
    // DotsDuration: four changes and four pauses.
    for (const char* step : {"", ".", "..", "..."}) {
        _dotsSequence
            .Append(Tweens::Text(getter, setter, step, Constants::UI::DotsDuration, true)
                        .SetEase(Platform::Tweening::Ease::Linear))
            .AppendInterval(Constants::UI::DotsDuration);
    }
    // With -1 the loop repeats until it is killed, by FinishUncover, the next LoadScene or
    // OnDestroy.
    _dotsSequence.SetLoops(-1, Platform::Tweening::LoopType::Restart).SetUpdate(true);
}

// Clears the overlay at once, without a fade. During a change it does nothing, because the cover
// must stay until the new scene is there.
void SceneFade::ShowUncovered() {
    if (_isLoading) {
        return;
    }
    // A running uncover would go on writing the opacity, so it is stopped before the value is set.
    _uncoverSequence.Kill(false);
    _uncoverSequence = {};
    if (_canvasGroup != nullptr) {
        _canvasGroup->SetAlpha(0.0f);
    }
    SetBlocking(_canvasGroup, false);
}

// Fades the overlay out over the new scene and then lets FinishUncover end the change; IsLoading
// stays true until that last step. A load that arrives during an uncover replaces it, so only the
// latest one finishes.
void SceneFade::HandleSceneLoaded(const std::string& /*scene*/) {
    Platform::Ref<SceneFade> self(this);
    _uncoverSequence.Kill(false);
    _uncoverSequence = Tweens::CreateSequence();
    _uncoverSequence.Append(FadeGroup(_canvasGroup, 0.0f, Constants::UI::ScreenLoad))
        .AppendInterval(Constants::UI::DotsDuration)
        .AppendCallback([self] {
            if (SceneFade* fade = self.Get()) {
                fade->FinishUncover();
            }
        })
        .SetUpdate(true);
}

void SceneFade::FinishUncover() {
    // The loop is stopped before the label is emptied, or it would write the dots again.
    _dotsSequence.Kill(false);
    _dotsSequence = {};
    if (_dots != nullptr) {
        _dots->SetText("");
    }
    _isLoading = false;
    // Matters for the first scene: Awake made the overlay blocking, and no LoadScene has lifted
    // that yet.
    SetBlocking(_canvasGroup, false);
}

// Registers a builder for the overlay's object tree: a canvas, a stretched image with the group
// that fades it, and the dots label.
void RegisterSceneFadeTemplate() {
    Platform::Templates::Register("Singletons/SceneFade", [](Platform::GameObject& root) {
        root.UseTransform<Platform::UI::RectTransform>();
        auto* canvas = root.AddComponent<Platform::UI::Canvas>();
        canvas->SetSortingOrder(SceneFade::SortingOrder);

        Platform::UI::RectTransform& overlay = Platform::UI::CreateRect("Overlay", &root);
        overlay.Stretch();
        auto* group = overlay.GetGameObject().AddComponent<Platform::UI::CanvasGroup>();
        auto* image = overlay.GetGameObject().AddComponent<Platform::UI::Image>();
        image->SetColor({0.08f, 0.09f, 0.12f, 1.0f});

        // The dots sit under the overlay, so the group's opacity fades them together with the
        // image.
        Platform::UI::RectTransform& dotsRect =
            Platform::UI::CreateRect("Dots", &overlay.GetGameObject());
        dotsRect.SetSizeDelta({240.0f, 120.0f});
        auto* dots = dotsRect.GetGameObject().AddComponent<Platform::UI::Label>();
        dots->SetFontSize(96.0f);
        dots->SetAlignment(Platform::Render::TextAlign::Center);
        dots->SetWrap(false);

        auto* fade = root.AddComponent<SceneFade>();
        // The object has to outlive the scene change, since it covers the old scene and uncovers
        // the new one.
        fade->Persistent = true;
        fade->_canvasGroup = group;
        fade->_dots = dots;
    });
}

}  // namespace Tessaro

namespace Staff {

// Loads directly, without the cover or the dots; an enabled SceneFade then runs only its uncover.
void UICommands::LoadScene(const std::string& name) {
    Platform::SceneManager::LoadScene(name);
}

// A command without a target does nothing, here and in ActivateObject.
void UICommands::DeactivateObject(Platform::GameObject* object) {
    if (object != nullptr) {
        object->SetActive(false);
    }
}

void UICommands::ActivateObject(Platform::GameObject* object) {
    if (object != nullptr) {
        object->SetActive(true);
    }
}

}  // namespace Staff
