// SPDX-License-Identifier: MIT
#include "screens/game/UIWinScreenBase.hpp"

#include <algorithm>
#include <memory>

#include "common/Constants.hpp"
#include "common/StringExtension.hpp"
#include "platform/core/Templates.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "progress/Settings.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "services/NotificationController.hpp"
#include "services/RateController.hpp"
#include "services/SocialController.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

namespace {

using Platform::Tweening::Ease;
using Platform::Tweening::Sequence;
using Platform::Tweening::Tween;
using Platform::Tweening::Tweens;
namespace Tw = Platform::Tweening;

// Holds the group through a Ref and looks it up again on each read and write, so the tween can
// outlive the group: writes then do nothing and the getter repeats the last alpha it saw.
Tween FadeGroup(Platform::UI::CanvasGroup& group, float to, float duration) {
    Platform::Ref<Platform::UI::CanvasGroup> ref(&group);
    auto getter = [ref, last = group.Alpha()]() mutable {
        if (Platform::UI::CanvasGroup* target = ref.Get()) {
            last = target->Alpha();
        }
        return last;
    };
    auto setter = [ref](float value) {
        if (Platform::UI::CanvasGroup* target = ref.Get()) {
            target->SetAlpha(value);
        }
    };
    return Tweens::To(getter, setter, to, duration).SetEase(Ease::Linear).SetTarget(&group);
}

Tween Scale(Platform::GameObject& object, float to, float duration) {
    return Tw::Scale(object, to, duration).SetEase(Ease::Linear);
}

// Keeps a Ref to the game object and looks up its RectTransform on each call. Once the object is
// gone, the getter returns the last position read and the setter does nothing. No ease is set
// here; the star flight chains its own.
Tween MoveAnchored(Platform::UI::RectTransform& rect, Platform::Vector2 to, float duration) {
    Platform::Ref<Platform::GameObject> ref(&rect.GetGameObject());
    auto getter = [ref, last = rect.AnchoredPosition()]() mutable {
        if (Platform::GameObject* target = ref.Get()) {
            if (Platform::UI::RectTransform* r = Platform::UI::AsRect(target->GetTransform())) {
                last = r->AnchoredPosition();
            }
        }
        return last;
    };
    auto setter = [ref](const Platform::Vector2& value) {
        if (Platform::GameObject* target = ref.Get()) {
            if (Platform::UI::RectTransform* r = Platform::UI::AsRect(target->GetTransform())) {
                r->SetAnchoredPosition(value);
            }
        }
    };
    return Tweens::To(getter, setter, to, duration).SetTarget(&rect.GetGameObject());
}

// Stays silent when there is neither a live AudioManager nor a template for it under Singletons/.
// The check comes first, so Instance() is reached only when one of the two exists.
void PlaySfx(const char* name) {
    if (!AudioManager::Instantiated() &&
        !Platform::Templates::Exists(std::string("Singletons/") + AudioManager::TemplateName)) {
        return;
    }
    AudioManager::Instance().PlaySfx(name);
}

constexpr float Instant = Constants::Animations::MinimumDuration;

}  // namespace

// The gap grows by one stagger with each star. With s for StarStagger, star 0 leaves at 1.35, star
// 1 at 1.35 + s, star 2 at 1.35 + 3s and star 3 at 1.35 + 6s. An index of zero or less gives
// MainDuration.
float UIWinScreenBase::StarDelay(int32_t index) {
    float delay = MainDuration;
    for (int32_t i = 0; i < index; ++i) {
        delay += static_cast<float>(i + 1) * Constants::UI::StarStagger;
    }
    return delay;
}

void UIWinScreenBase::SetParts(const Parts& parts) {
    _parts = parts;
}

// The first hidden state comes from the same delayed reset that Close uses. If the screen opens
// before that delay is over, Open applies the hidden values itself.
void UIWinScreenBase::Initialize() {
    UIScreen::Initialize();
    ResetCelebration();
}

void UIWinScreenBase::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    UIScreen::Open(std::move(done));
    _isLeaving = false;
    // A reset still waiting for the slide-out of the last close ends now, so the new
    // celebration starts from nothing.
    if (_resetSequence.IsActive()) {
        // Killing the sequence drops its final callback, so ApplyHidden has to be called here.
        // Left running, the old reset would hide the parts of the celebration that is about to
        // start.
        _resetSequence.Kill(false);
        ApplyHidden();
    }
    // Has to stay last: RecordWin starts the celebration, and ApplyHidden must not run over it.
    RecordWin();
}

void UIWinScreenBase::Close(Done done) {
    if (!IsOpened()) {
        return;
    }
    ResetCelebration();
    UIScreen::Close(std::move(done));
}

void UIWinScreenBase::OnDestroy() {
    // The handler sits on the application's notification controller, not on this screen, so it has
    // to be taken off here. The token is set only while the answer to a push prompt is awaited.
    if (_pushToken) {
        MobileExtensions::AppController::NotificationController().OnPromptFinished().Remove(
            _pushToken);
        _pushToken = {};
    }
    StopCelebration();
    _resetSequence.Kill(false);
    UIScreen::OnDestroy();
}

// --- The celebration ------------------------------------------------------------------------

void UIWinScreenBase::StopCelebration() {
    _mainSequence.Kill(false);
    _starsSequence.Kill(false);
    _mainSequence = {};
    _starsSequence = {};
}

// Works in two stages. The celebration's sequences and the firework stop at once; the other parts
// keep their look until ScreenMove has passed and only then take their hidden values. Those values
// are written again in ApplyHidden, so the two methods have to change together.
void UIWinScreenBase::ResetCelebration() {
    StopCelebration();
    if (UIWinFirework* firework = _parts.firework) {
        firework->Stop();
        firework->GetGameObject().SetActive(false);
    }
    _resetSequence.Kill(false);
    Platform::Ref<UIWinScreenBase> self(this);
    _resetSequence = Tweens::CreateSequence();
    _resetSequence.AppendInterval(Constants::UI::ScreenMove);
    const float at = Constants::UI::ScreenMove;
    // Insert places a step at an absolute time on the sequence, so all the parts are hidden side
    // by side at `at` instead of one after another.
    auto hide = [&](Platform::UI::CanvasGroup* group, float scale) {
        if (group == nullptr) {
            return;
        }
        _resetSequence.Insert(at, FadeGroup(*group, 0.0f, Instant));
        _resetSequence.Insert(at, Scale(group->GetGameObject(), scale, Instant));
    };
    hide(_parts.topBar, 0.0f);
    hide(_parts.time, 0.0f);
    hide(_parts.light, 0.5f);
    for (size_t i = 0; i < _parts.stars.size(); ++i) {
        Platform::UI::CanvasGroup* star = _parts.stars[i];
        if (star == nullptr) {
            continue;
        }
        Platform::GameObject& object = star->GetGameObject();
        const float spotZ = i < _parts.spots.size() && _parts.spots[i] != nullptr
                                ? _parts.spots[i]->LocalEulerAngles().z
                                : 0.0f;
        const float index = static_cast<float>(i);
        if (Platform::UI::RectTransform* rect = Platform::UI::AsRect(object.GetTransform())) {
            _resetSequence.Insert(at, MoveAnchored(*rect, {0.0f, 0.0f}, Instant));
        }
        _resetSequence.Insert(at, Scale(object, 7.0f, Instant));
        // The starting turn depends on the star's index and its spot. For a spot at 15 degrees,
        // star 0 gets -(0 + 2) * 15 - 0 = -30 and star 1 gets -(1 + 2) * 15 - 1 = -46. For a spot
        // at 350 degrees star 1 gets -1051, beyond two full turns, hence the Beyond360 mode.
        _resetSequence.Insert(at, Tw::Rotate(object, {0.0f, 0.0f, -(index + 2.0f) * spotZ - index},
                                             Instant, Tw::RotateMode::Beyond360));
        _resetSequence.Insert(at, FadeGroup(*star, 0.0f, Instant));
    }
    // Steps this short may end a rounding error short of their values: the end is exact.
    _resetSequence.AppendCallback([self] {
        if (UIWinScreenBase* screen = self.Get()) {
            screen->ApplyHidden();
        }
    });
}

// Writes the hidden values directly, without tweens. It runs at the end of the delayed reset and
// from Open when that reset is cut short. Parts that are not set are skipped, and a star without a
// spot is treated as having a spot rotation of 0.
void UIWinScreenBase::ApplyHidden() {
    auto hide = [](Platform::UI::CanvasGroup* group, float scale) {
        if (group != nullptr) {
            group->SetAlpha(0.0f);
            group->GetTransform().SetLocalScale({scale, scale, scale});
        }
    };
    hide(_parts.topBar, 0.0f);
    hide(_parts.time, 0.0f);
    hide(_parts.light, 0.5f);
    for (size_t i = 0; i < _parts.stars.size(); ++i) {
        Platform::UI::CanvasGroup* star = _parts.stars[i];
        if (star == nullptr) {
            continue;
        }
        const float spotZ = i < _parts.spots.size() && _parts.spots[i] != nullptr
                                ? _parts.spots[i]->LocalEulerAngles().z
                                : 0.0f;
        const float index = static_cast<float>(i);
        star->SetAlpha(0.0f);
        star->GetTransform().SetLocalScale({7.0f, 7.0f, 7.0f});
        star->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -(index + 2.0f) * spotZ - index});
        if (Platform::UI::RectTransform* rect = Platform::UI::AsRect(star->GetTransform())) {
            rect->SetAnchoredPosition({0.0f, 0.0f});
        }
    }
}

// Both sequences are created here and count from the same moment, so the star delays and the main
// steps share one timeline. Sequences left from an earlier start are killed first, otherwise two
// sets of tweens would drive the same parts.
void UIWinScreenBase::StartCelebration(int32_t stars) {
    StopCelebration();
    if (UIWinFirework* firework = _parts.firework) {
        firework->GetGameObject().SetActive(true);
    }

    _mainSequence = Tweens::CreateSequence();
    Sequence& main = _mainSequence;
    main.AppendInterval(Constants::UI::ScreenMove);
    const float fadeDuration = 0.2f;
    const float fadeAt = 0.2f;
    // The steps are chained by time: the bars grow at ScreenMove, the caption is punched when they
    // are done, and the glow starts when the punch is over. MainDuration is a literal in the
    // header, so changing ScreenMove, WinDuration or ShakeDuration means adjusting it too. The
    // bars' fade is apart from this chain and runs from 0.2 to 0.4 s.
    const float growAt = Constants::UI::ScreenMove;
    const float punchAt = growAt + Constants::UI::WinDuration;
    const float lightAt = punchAt + Constants::UI::ShakeDuration;
    for (Platform::UI::CanvasGroup* group : {_parts.topBar, _parts.time}) {
        if (group != nullptr) {
            main.Insert(fadeAt, FadeGroup(*group, 1.0f, fadeDuration));
            main.Insert(growAt, Scale(group->GetGameObject(), 1.0f, Constants::UI::WinDuration));
        }
    }
    main.InsertCallback(growAt, [] { PlaySfx("Win"); });
    if (Platform::UI::RectTransform* caption = _parts.winLabel) {
        main.Insert(punchAt, Tw::PunchScale(caption->GetGameObject(), {0.2f, 0.2f, 0.2f},
                                            Constants::UI::ShakeDuration, 1, 1.0f)
                                 .SetEase(Ease::InOutExpo));
    }
    if (Platform::UI::CanvasGroup* light = _parts.light) {
        main.Insert(lightAt, Scale(light->GetGameObject(), 1.0f, Constants::UI::WinDuration));
        main.Insert(lightAt, FadeGroup(*light, 1.0f, fadeDuration));
    }
    // The main part ends with the glow's growth; the firework goes off then.
    Platform::Ref<UIWinFirework> firework(_parts.firework);
    // The callback fires much later than this call, so it goes through the Ref in case the
    // firework has been destroyed by then.
    main.InsertCallback(MainDuration, [firework] {
        if (UIWinFirework* target = firework.Get()) {
            target->Play();
        }
    });

    _starsSequence = Tweens::CreateSequence();
    Sequence& flight = _starsSequence;
    // Negative counts are raised to 0 before the cast, since -1 as size_t would be huge and select
    // every star. The upper bound is the number of star parts: 5 earned stars with 3 parts fly 3.
    const auto count =
        std::min<size_t>(static_cast<size_t>(std::max(stars, 0)), _parts.stars.size());
    for (size_t i = 0; i < count; ++i) {
        Platform::UI::CanvasGroup* star = _parts.stars[i];
        Platform::UI::RectTransform* spot = i < _parts.spots.size() ? _parts.spots[i] : nullptr;
        // A star without a spot has nowhere to land and stays hidden.
        if (star == nullptr || spot == nullptr) {
            continue;
        }
        // Uses the star's own index, so a skipped star leaves its gap in the timing and the later
        // ones keep their times.
        const float at = StarDelay(static_cast<int32_t>(i));
        Platform::GameObject& object = star->GetGameObject();
        // Position, size, rotation and alpha share one start and one duration, so they all reach
        // their final values together.
        const float duration = Constants::UI::StarDuration;
        if (Platform::UI::RectTransform* rect = Platform::UI::AsRect(object.GetTransform())) {
            flight.Insert(
                at,
                MoveAnchored(*rect, spot->AnchoredPosition(), duration).SetEase(Ease::InOutCubic));
        }
        flight.Insert(at, Scale(object, 1.0f, duration));
        flight.Insert(
            at, Tw::Rotate(object, spot->LocalEulerAngles(), duration, Tw::RotateMode::Beyond360)
                    .SetEase(Ease::Linear));
        flight.Insert(at, FadeGroup(*star, 1.0f, duration));
    }
}

// `previous` has to be the best time from before this win. With 80 against 95 the best label shows
// 80 and the badge appears; with 95 against 95 the best stays 95 and there is no badge, as a tie
// does not count.
void UIWinScreenBase::ShowTimes(float time, float previous) {
    if (Platform::UI::Label* current = _parts.currentTime) {
        current->SetText(StringExtension::GetFormattedTime(time));
    }
    if (Platform::UI::Label* best = _parts.bestTime) {
        best->SetText(StringExtension::GetFormattedTime(std::min(time, previous)));
    }
    if (Platform::GameObject* badge = _parts.newBadge) {
        badge->SetActive(time < previous);
    }
}

void UIWinScreenBase::PromptForRating() {
    MobileExtensions::RateController& rate = MobileExtensions::AppController::RateController();
    // Never over another dialog.
    if (rate.ShouldPrompt() && UIManager::Instance().TopScreen() == this) {
        // HandleDoneButtonClicked reads this flag and then skips the push question, so the player
        // does not get both prompts.
        _isRateUsDisplayed = true;
        rate.Prompt();
    }
}

// --- Buttons --------------------------------------------------------------------------------

bool UIWinScreenBase::LoadScene(const char* scene) {
    // The first accepted request sets the flag and later ones return false. Open clears it, so a
    // reopened screen accepts buttons again.
    if (_isLeaving) {
        return false;
    }
    _isLeaving = true;
    SceneFade::Instance().LoadScene(scene);
    return true;
}

void UIWinScreenBase::CloseSelf() {
    UIManager& manager = UIManager::Instance();
    // CloseActiveScreen acts on the top screen, so without this check a dialog lying over the win
    // screen would be closed in its place.
    if (manager.TopScreen() != this) {
        return;
    }
    SetEscapable(true);
    manager.CloseActiveScreen();
    SetEscapable(false);
}

void UIWinScreenBase::BringToFront(UIScreen& screen) {
    if (UIFade* backdrop = screen.Fade()) {
        // The backdrop moves first and the screen second, which leaves the screen as the last
        // sibling, above its own backdrop. The other order would cover it.
        backdrop->GetTransform().SetAsLastSibling();
    }
    screen.GetTransform().SetAsLastSibling();
}

void UIWinScreenBase::HandleMenuButtonClicked() {
    // LoadScene has its own check, but it would come too late here: the menu type would already be
    // changed for a scene change under way.
    if (_isLeaving) {
        return;
    }
    Settings::SetMenuType(MenuType::Levels);
    LoadScene(Constants::Scenes::Menu);
}

void UIWinScreenBase::HandleShareButtonClicked() {
    using Platform::Localization::LocalizationManager;
    MobileExtensions::AppController::AnalyticsController().LogEvent(
        Constants::Analytics::ShareResult);
    MobileExtensions::SocialController& social =
        MobileExtensions::AppController::SocialController();
    const std::string appName =
        LocalizationManager::GetTranslation(Constants::Localization::AppName);
    const std::string pattern = LocalizationManager::GetTranslation(ShareTerm());
    // Taken from the label, so the message carries the time exactly as shown; without a label it
    // is empty. In the translated pattern {0} is the app name, {1} the link and {2} the time.
    const std::string time = _parts.currentTime != nullptr ? _parts.currentTime->GetText() : "";
    const std::string& link = social.ShareLink();
    social.ShareDialog(appName, Platform::Localization::Format(pattern, appName, link, time));
}

void UIWinScreenBase::HandleDoneButtonClicked() {
    if (_isLeaving) {
        return;
    }
    StopCelebration();
    NotificationController& notifications =
        MobileExtensions::AppController::NotificationController();
    if (_isRateUsDisplayed || !notifications.ShouldPromptForPushRegistration()) {
        GoToMenu();
        return;
    }
    if (_pushToken) {
        // Already waiting for the answer of a prompt asked by an earlier tap.
        return;
    }
    Platform::Ref<UIWinScreenBase> self(this);
    // The handler has to remove itself but is built before Add returns its token. The shared token
    // gives it a place to read the value that is filled in afterwards.
    auto token = std::make_shared<Platform::EventToken>();
    *token = notifications.OnPromptFinished().Add([self, token] {
        MobileExtensions::AppController::NotificationController().OnPromptFinished().Remove(*token);
        if (UIWinScreenBase* screen = self.Get()) {
            screen->_pushToken = {};
            screen->GoToMenu();
        }
    });
    // Stored before the prompt is asked, because the handler clears it. If the answer came during
    // the call below, storing it later would leave a token for a handler already removed.
    _pushToken = *token;
    notifications.PromptForPushRegistration();
}

}  // namespace Tessaro::UI
