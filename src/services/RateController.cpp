// SPDX-License-Identifier: MIT
#include "services/RateController.hpp"

#include <chrono>
#include <string>

#include "common/Constants.hpp"
#include "common/TsDebug.hpp"
#include "platform/core/Clock.hpp"
#include "platform/storage/Preferences.hpp"
#include "services/AppController.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

// Shows the rate dialog, turns its answer into a stored outcome, and decides from stored
// statistics whether to ask again. A button records its answer and closes the screen; Close then
// passes that answer to RateController, which saves it and logs it. Init must run once per launch,
// since it counts the launch and starts the clocks ShouldPrompt reads. The counts, flags and times
// live in Preferences and so carry over between launches.
void UIRateScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    _answer = Answer::None;
    UIScreen::Open(std::move(done));
}

// The answer is handled after the base class has closed the screen. A close with no button pressed
// leaves None, which postpones just as Later does. A screen that isn't open returns early, so no
// answer is logged twice.
void UIRateScreen::Close(Done done) {
    if (!IsOpened()) {
        return;
    }
    UIScreen::Close(std::move(done));
    MobileExtensions::RateController& rate = MobileExtensions::RateController::Instance();
    switch (_answer) {
        case Answer::Rate:
            rate.HandleUserAttemptToRate();
            break;
        case Answer::No:
            rate.HandleUserDeclinedToRate();
            break;
        case Answer::Later:
        case Answer::None:
            rate.HandleUserWantReminderToRate();
            break;
    }
}

void UIRateScreen::HandleRateButtonClicked() {
    // Set before closing, because Close reads it to choose the handler; the other two buttons keep
    // the same order.
    _answer = Answer::Rate;
    UIManager::Instance().CloseActiveScreen();
}

void UIRateScreen::HandleLaterButtonClicked() {
    _answer = Answer::Later;
    UIManager::Instance().CloseActiveScreen();
}

void UIRateScreen::HandleNoButtonClicked() {
    _answer = Answer::No;
    UIManager::Instance().CloseActiveScreen();
}

}  // namespace Tessaro::UI

namespace Tessaro::MobileExtensions {

namespace {

using Platform::Storage::Preferences;
using Keys = Tessaro::Constants::Rate;

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               Platform::Clock::Now().time_since_epoch())
        .count();
}

// Times are stored as decimal seconds since the epoch (a float would lose minutes).
int64_t StoredTime(const char* key) {
    // Zero stands for "no time" throughout: callers get it for a missing key and for unreadable
    // text alike.
    const std::string text = Preferences::GetString(key, "");
    if (text.empty()) {
        return 0;
    }
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        // stoll stops at the first non-digit, so "123abc" gives 123 with used at 3 of 6
        // characters; the comparison rejects such text. Text with no number, or one out of range,
        // throws instead and ends at the same warning.
        if (used == text.size()) {
            return value;
        }
    } catch (const std::exception&) {
    }
    TsDebug::LogWarning(std::string("Preferences: ") + key + " \"" + text +
                        "\" is not a time; read as none");
    return 0;
}

void StoreTime(const char* key, int64_t seconds) {
    Preferences::SetString(key, std::to_string(seconds));
}

void LogRate(const char* result) {
    AppController::AnalyticsController().LogEvent(
        Tessaro::Constants::Analytics::Rate,
        {{Tessaro::Constants::Analytics::ResultParameter, result}});
}

}  // namespace

RateController& RateController::Instance() {
    static RateController instance;
    return instance;
}

// Before Init there is no copy of the profile here, so the conditions come from AppController's.
const RateConditions& RateController::Conditions() const {
    return _profile ? _profile->_rateConditions : AppController::Profile()._rateConditions;
}

void RateController::Init(const ProjectProfile& profile) {
    _profile = profile;
    _launchTime = NowSeconds();
    Preferences::SetInt(Keys::Launches, LaunchCount() + 1);
    // Later launches keep the first time. Text that can't be read also counts as none and is
    // replaced, which restarts the wait since installation.
    if (StoredTime(Keys::InstallTime) == 0) {
        StoreTime(Keys::InstallTime, _launchTime);
    }
}

void RateController::LogEvent() {
    Preferences::SetInt(Keys::Events, EventCount() + 1);
}

bool RateController::ShouldPrompt() const {
    if (_shouldPromptOverride) {
        return *_shouldPromptOverride;
    }
    if (IsRated() || IsDeclined()) {
        return false;
    }
    const RateConditions& c = Conditions();
    // Both minimums are inclusive: with the default of 3 launches, the third passes and the second
    // doesn't.
    if (LaunchCount() < c._minLaunches || EventCount() < c._minEvents) {
        return false;
    }
    const int64_t now = NowSeconds();
    const auto hours = [now](int64_t since) {
        // Dividing as double keeps part hours: 5400 seconds are 1.5 hours.
        return static_cast<double>(now - since) / 3600.0;
    };
    const int64_t installed = StoredTime(Keys::InstallTime);
    // An unknown install time skips this wait rather than blocking the prompt for good; an unset
    // launch time below is treated the same way.
    if (installed != 0 && hours(installed) < c._hoursSinceInstall) {
        return false;
    }
    if (_launchTime != 0 && hours(_launchTime) < c._hoursSinceLaunch) {
        return false;
    }
    // With no postponement stored this compares against 0 and passes.
    if (now < StoredTime(Keys::PostponedUntil)) {
        return false;
    }
    return !c._requireInternet || AppController::HasInternetConnection();
}

bool RateController::Prompt() {
    // Counts requests, including those that open nothing.
    ++_promptCount;
    UI::UIManager* manager = UI::UIManager::Existing();
    UI::UIRateScreen* screen =
        manager != nullptr ? manager->GetScreen<UI::UIRateScreen>() : nullptr;
    // An open screen is left as it is, so its pending answer isn't disturbed.
    if (screen == nullptr || manager->IsScreenOpen(screen)) {
        return false;
    }
    Preferences::SetBool(Keys::Shown, true);
    manager->OpenScreen(screen);
    return true;
}

void RateController::HandleUserAttemptToRate() {
    // Stored before the page is opened, so the player counts as having rated even if the link is
    // empty or refused.
    Preferences::SetBool(Keys::Rated, true);
    LogRate("OK");
    // The store page, outside the app.
    AppController::SocialController().OpenPage(AppController::SocialController().ShareLink());
}

void RateController::HandleUserWantReminderToRate() {
    // The end of the wait is stored, not its start: 24 hours add 86400 seconds. Changing
    // _postponeHours later doesn't move a wait already stored.
    StoreTime(Keys::PostponedUntil,
              NowSeconds() + static_cast<int64_t>(Conditions()._postponeHours * 3600.0f));
    LogRate("Remind");
}

void RateController::HandleUserDeclinedToRate() {
    Preferences::SetBool(Keys::Declined, true);
    LogRate("Cancel");
}

int32_t RateController::LaunchCount() const {
    return Preferences::GetInt(Keys::Launches, 0);
}

int32_t RateController::EventCount() const {
    return Preferences::GetInt(Keys::Events, 0);
}

bool RateController::WasShown() const {
    return Preferences::GetBool(Keys::Shown, false);
}

bool RateController::IsRated() const {
    return Preferences::GetBool(Keys::Rated, false);
}

bool RateController::IsDeclined() const {
    return Preferences::GetBool(Keys::Declined, false);
}

void RateController::Reset() {
    // A new preference key must be added to this list, or its value survives the reset.
    for (const char* key : {Keys::Launches, Keys::Events, Keys::InstallTime, Keys::Shown,
                            Keys::Rated, Keys::Declined, Keys::PostponedUntil}) {
        Preferences::DeleteKey(key);
    }
    _profile.reset();
    _launchTime = 0;
    _promptCount = 0;
    _shouldPromptOverride.reset();
}

}  // namespace Tessaro::MobileExtensions
