// SPDX-License-Identifier: MIT
#include "services/ConsentDialog.hpp"

#include <utility>

#include "platform/device/Links.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::Consent {

namespace {

using Platform::Tweening::Ease;
using Platform::Tweening::Tween;
using Platform::Tweening::Tweens;

void SetText(Platform::UI::Label* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

// Animates the alpha alone. The colour is read afresh at each step, so a tint changed during the
// fade is kept, and an image destroyed midway is skipped.
Tween FadeImage(Platform::UI::Image* image, float to, float duration) {
    Platform::Ref<Platform::UI::Image> ref(image);
    return Tweens::To(
        [ref] {
            const Platform::UI::Image* target = ref.Get();
            return target != nullptr ? target->GetColor().a : 0.0f;
        },
        [ref](float alpha) {
            if (Platform::UI::Image* target = ref.Get()) {
                Platform::Render::Color color = target->GetColor();
                color.a = alpha;
                target->SetColor(color);
            }
        },
        to, duration);
}

}  // namespace

// ---- OpenHyperlinks ----

std::string OpenHyperlinks::StripLinks(std::string_view marked, std::vector<Link>& links) {
    static constexpr std::string_view Open = "<link=\"";
    static constexpr std::string_view Close = "</link>";
    std::string plain;
    size_t at = 0;
    while (at < marked.size()) {
        const size_t start = marked.find(Open, at);
        if (start == std::string_view::npos) {
            break;
        }
        const size_t urlEnd = marked.find("\">", start + Open.size());
        // A missing end of the address is passed on as npos, so the single test below covers both
        // kinds of unclosed tag.
        const size_t end = urlEnd == std::string_view::npos ? urlEnd : marked.find(Close, urlEnd);
        if (end == std::string_view::npos) {
            break;
        }
        plain.append(marked.substr(at, start - at));
        Link link;
        link.url = std::string(marked.substr(start + Open.size(), urlEnd - start - Open.size()));
        link.text = std::string(marked.substr(urlEnd + 2, end - urlEnd - 2));
        plain += link.text;
        links.push_back(std::move(link));
        at = end + Close.size();
    }
    // After a break, the position still lies before the unclosed tag, so the tag and all that
    // follows are copied as they stand. Links found earlier remain converted.
    plain.append(marked.substr(at));
    return plain;
}

void OpenHyperlinks::SetText(std::string_view marked) {
    // A chip knows its link only by index, so the old chips go together with the old list.
    for (auto& chip : _chips) {
        if (Platform::GameObject* object = chip.Get()) {
            Platform::Destroy(object);
        }
    }
    _chips.clear();
    _links.clear();
    const std::string plain = StripLinks(marked, _links);
    if (Platform::UI::Label* label = _label.Get()) {
        label->SetText(plain);
    }
    // Without a factory the text still loses its markup and the links stay listed, but there is
    // nothing to tap.
    if (!_chipFactory) {
        return;
    }
    for (size_t i = 0; i < _links.size(); ++i) {
        Platform::UI::Button* chip = _chipFactory(_links[i], static_cast<int>(i));
        if (chip == nullptr) {
            continue;
        }
        _chips.emplace_back(&chip->GetGameObject());
        Platform::Ref<OpenHyperlinks> self(this);
        // The index is the link's place in the list, not the chip's, so a link for which the
        // factory gave no chip does not shift the later ones.
        const int index = static_cast<int>(i);
        chip->OnClick().Add([self, index] {
            if (const OpenHyperlinks* links = self.Get()) {
                links->OpenLink(index);
            }
        });
    }
}

void OpenHyperlinks::OpenLink(int index) const {
    // The negative case is tested first, because the cast would turn it into a huge unsigned
    // number.
    if (index >= 0 && static_cast<size_t>(index) < _links.size()) {
        Platform::Device::OpenUrl(_links[static_cast<size_t>(index)].url);
    }
}

// ---- ConsentView ----

void ConsentView::Show(const ConsentModel& model) {
    SetText(_parts.title, model.Title);
    SetText(_parts.description, model.Description);
    SetText(_parts.adsTitle, model.AdsTitle);
    SetText(_parts.adsDescription, model.AdsDescription);
    SetText(_parts.agree, model.Agree);
    if (_parts.details != nullptr) {
        _parts.details->SetText(model.Details);
    }
    GetGameObject().SetActive(true);
    Platform::Ref<ConsentView> self(this);
    // The steps are added inside the callback because CompleteSequence replaces the sequence
    // first; steps added before the call would land in the old one. The 0.2 s fade runs first and
    // the 0.75 s scale follows it.
    CompleteSequence([self] {
        ConsentView* view = self.Get();
        if (view == nullptr) {
            return;
        }
        if (view->_parts.background != nullptr) {
            view->_sequence.Append(
                FadeImage(view->_parts.background, Constants::FadeInAlpha, Constants::FadeDuration)
                    .SetEase(Ease::Linear));
        }
        if (view->_parts.window != nullptr) {
            view->_sequence.Append(
                Platform::Tweening::Scale(view->_parts.window->GetGameObject(), 1.0f,
                                          Constants::ScaleDuration)
                    .SetEase(Ease::OutElastic, Constants::InAmplitude, Constants::InPeriod));
        }
    });
}

void ConsentView::Hide(std::function<void()> done) {
    Platform::Ref<ConsentView> self(this);
    CompleteSequence([self, done = std::move(done)] {
        ConsentView* view = self.Get();
        if (view == nullptr) {
            return;
        }
        if (view->_parts.window != nullptr) {
            view->_sequence.Append(
                Platform::Tweening::Scale(view->_parts.window->GetGameObject(), 0.0f,
                                          Constants::ScaleDuration)
                    .SetEase(Ease::InElastic, Constants::OutAmplitude, Constants::OutPeriod));
        } else {
            // Without a window, a pause of the same length keeps the fade below and the completion
            // at their usual times.
            view->_sequence.AppendInterval(Constants::ScaleDuration);
        }
        // Starts at 0.75 - 0.2 = 0.55 s, so the fade and the shrinking panel end together.
        if (view->_parts.background != nullptr) {
            view->_sequence.Insert(
                Constants::ScaleDuration - Constants::FadeDuration,
                FadeImage(view->_parts.background, Constants::FadeOutAlpha, Constants::FadeDuration)
                    .SetEase(Ease::Linear));
        }
        // The view is deactivated before done is called, so a continuation that shows it again is
        // not undone.
        view->_sequence.OnComplete([self, done] {
            if (ConsentView* hidden = self.Get()) {
                hidden->GetGameObject().SetActive(false);
            }
            if (done) {
                done();
            }
        });
    });
}

// The function passed in is not a completion callback: it runs at once, to fill the fresh
// sequence. Finishing the old sequence with its callbacks means that a hide cut short still
// delivers its done.
void ConsentView::CompleteSequence(const std::function<void()>& done) {
    if (_sequence.IsActive()) {
        _sequence.Complete(true);
        _sequence.Kill();
    }
    // Real time: the dialog may show while the game clock is paused.
    _sequence = Tweens::CreateSequence();
    _sequence.SetUpdate(true);
    if (done) {
        done();
    }
}

void ConsentView::OnDestroy() {
    _sequence.Kill();
}

// ---- ConsentDialog ----

void ConsentDialog::Awake() {
    SingletonComponent<ConsentDialog>::Awake();
    if (UI::UISwitch* toggle = _toggle.Get()) {
        // Only Accepted turns the switch on; Unknown, Declined and NotRequired all show it off.
        toggle->SetInitialState(ConsentBehaviour::AdsStatus() == PersonalizedAdsStatus::Accepted);
    }
}

void ConsentDialog::OnDestroy() {
    // A dialog destroyed while prompting must give the back key up here, or the hold would outlast
    // it. The flag pairs one hold with one release.
    if (_holdsBackKey) {
        _holdsBackKey = false;
        UI::UIManager::HoldBackKey(false);
    }
    SingletonComponent<ConsentDialog>::OnDestroy();
}

bool ConsentDialog::IsShowing() const {
    const ConsentView* view = _view.Get();
    return view != nullptr && view->IsShown();
}

void ConsentDialog::Prompt(std::function<void()> done) {
    _onAgree = std::move(done);
    _answering = false;
    if (UI::UISwitch* toggle = _toggle.Get()) {
        // Shows the stored answer without an animation (a switch event has no listener here).
        toggle->SetOn(ConsentBehaviour::AdsStatus() == PersonalizedAdsStatus::Accepted, false);
    }
    // A second prompt before the answer takes no second hold, since only one release follows.
    if (!_holdsBackKey) {
        _holdsBackKey = true;
        UI::UIManager::HoldBackKey(true);
    }
    if (ConsentView* view = _view.Get()) {
        view->Show(LoadConsentModel());
    }
}

// Flips the switch only; nothing is stored until the player agrees.
void ConsentDialog::HandleAdsClicked() {
    if (UI::UISwitch* toggle = _toggle.Get()) {
        toggle->SetOn(!toggle->IsOn(), true);
    }
}

void ConsentDialog::HandleAgreeClicked() {
    // The view stays active during the hide animation, so IsShowing alone would let a second press
    // through; _answering covers that time.
    if (_answering || !IsShowing()) {
        return;
    }
    _answering = true;
    Platform::Ref<ConsentDialog> self(this);
    const auto answer = [self] {
        ConsentDialog* dialog = self.Get();
        if (dialog == nullptr) {
            return;
        }
        // Read when the hide has ended, not at the press. A missing switch counts as off, and a
        // player who never touched it from Unknown is stored as Declined.
        const UI::UISwitch* toggle = dialog->_toggle.Get();
        const bool on = toggle != nullptr && toggle->IsOn();
        ConsentBehaviour::SetAdsStatus(on ? PersonalizedAdsStatus::Accepted
                                          : PersonalizedAdsStatus::Declined);
        AttributionTracker::SetConsentGranted(on);
        // The back key and the answering flag are reset before the continuation runs, so that a
        // new prompt made from it takes its own hold and accepts its own press.
        if (dialog->_holdsBackKey) {
            dialog->_holdsBackKey = false;
            UI::UIManager::HoldBackKey(false);
        }
        dialog->_answering = false;
        // The continuation may prompt again: take it out first.
        std::function<void()> done = std::move(dialog->_onAgree);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        dialog->_onAgree = nullptr;
        if (done) {
            done();
        }
    };
    if (ConsentView* view = _view.Get()) {
        view->Hide(answer);
    } else {
        answer();
    }
}

}  // namespace Tessaro::Consent
