// SPDX-License-Identifier: MIT
#include "ui/UINotice.hpp"

#include "platform/localization/LocalizationManager.hpp"

namespace Tessaro::UI {

namespace {

// Shows one line of text at a time by running a canvas group's alpha through a tween sequence:
// fade in, hold, fade out, then a callback that clears the showing flag. Show kills the running
// sequence before it builds the next, so the end of an older notice cannot clear the flag of a
// newer one. The group and the notice are looked up through a Ref at each step, and a step whose
// object is gone does nothing.
Platform::Tweening::Tween FadeGroup(Platform::UI::CanvasGroup* group, float to, float duration) {
    Platform::Ref<Platform::UI::CanvasGroup> ref(group);
    return Platform::Tweening::Tweens::To(
        [ref] {
            const Platform::UI::CanvasGroup* target = ref.Get();
            return target != nullptr ? target->Alpha() : 0.0f;
        },
        [ref](float alpha) {
            if (Platform::UI::CanvasGroup* target = ref.Get()) {
                target->SetAlpha(alpha);
            }
        },
        to, duration);
}

}  // namespace

void UINotice::Show(std::string_view text) {
    Show(text, ShowSeconds);
}

void UINotice::Show(std::string_view text, float seconds) {
    using Platform::Localization::LocalizationManager;
    const std::string shown = LocalizationManager::HasTerm(text)
                                  ? LocalizationManager::GetTranslation(text)
                                  : std::string(text);
    if (Platform::UI::Label* label = _label.Get()) {
        label->SetText(shown);
    }
    Platform::UI::CanvasGroup* group = _group.Get();
    _sequence.Kill();
    _showing = true;
    _sequence = Platform::Tweening::Tweens::CreateSequence();
    _sequence.SetUpdate(true);
    if (group != nullptr) {
        _sequence.Append(FadeGroup(group, 1.0f, FadeSeconds));
        _sequence.AppendInterval(seconds);
        _sequence.Append(FadeGroup(group, 0.0f, FadeSeconds));
    } else {
        // With no group to fade, the wait alone covers the same time, 2.0 + 2 * 0.2 = 2.4 seconds
        // by default, so IsShowing stays true as long.
        _sequence.AppendInterval(seconds + 2 * FadeSeconds);
    }
    Platform::Ref<UINotice> self(this);
    _sequence.AppendCallback([self] {
        if (UINotice* notice = self.Get()) {
            notice->_showing = false;
        }
    });
}

std::string UINotice::Text() const {
    const Platform::UI::Label* label = _label.Get();
    // The label keeps its last text after the fade, so the flag decides whether that text still
    // counts.
    return _showing && label != nullptr ? label->GetText() : std::string();
}

bool UINotice::IsShowing() const {
    return _showing;
}

void UINotice::OnDestroy() {
    _sequence.Kill();
    SingletonComponent<UINotice>::OnDestroy();
}

}  // namespace Tessaro::UI
