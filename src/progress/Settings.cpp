// SPDX-License-Identifier: MIT
#include "progress/Settings.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "common/Constants.hpp"
#include "common/TsDebug.hpp"
#include "platform/storage/Preferences.hpp"

namespace Tessaro {
namespace {

using Platform::Storage::Preferences;

// Reads and writes the player's options through the preference store, holding no copy of a stored
// value, so two reads in a row both ask the store. Enumerations and volumes go through the helpers
// below, which guard both directions: a read falls back to a usable value, a write clamps a volume
// or throws for an undefined enumeration value. Setters with an event store first and raise
// second, so a handler that reads the setting back gets the new value. The menu type and game type
// share the enumeration check but live in static members and leave the store alone.
template <class E>
E LoadEnumeration(std::string_view key, E defaultValue) {
    const E value = Preferences::Get<E>(key, defaultValue);
    // The store can yield a number that matches no member of E, so the value is checked before a
    // caller switches on it or indexes with it.
    if (!IsDefined(value)) {
        TsDebug::LogWarning("Setting " + std::string(key) + " holds " + ToString(value) +
                            ", which names no option; using " + ToString(defaultValue));
        // The default is returned without being written back. The bad value stays in the store and
        // the warning comes again on each read, until a setter replaces it.
        return defaultValue;
    }
    return value;
}

// Serves the persisted setters through SaveEnumeration and the per-run setters directly; `what`
// only names the setting in the exception's text.
template <class E>
void RequireDefined(E value, std::string_view what) {
    if (!IsDefined(value)) {
        throw std::out_of_range(std::string(what) + " has no option " + ToString(value));
    }
}

template <class E>
void SaveEnumeration(std::string_view key, E value) {
    // Checking comes before storing, so a throw leaves the old value in place. It also leaves the
    // calling setter early, before that setter raises its event.
    RequireDefined(value, key);
    Preferences::Set<E>(key, value);
}

// A volume as it is stored: within 0-1, NaN as silence.
float KeptVolume(float value) {
    // NaN needs its own test: its comparisons are all false, so std::clamp would hand it back
    // unchanged. Other values go to the nearer bound: 1.7 becomes 1, -0.2 becomes 0 and positive
    // infinity becomes 1.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// Treats damage differently from a write: a stored NaN or infinity reads as full volume, while a
// NaN given to a setter is kept as silence. The setters store only values within 0-1, so a
// non-finite one did not come through them.
float LoadVolume(std::string_view key) {
    constexpr float defaultValue = 1.0f;
    const float value = Preferences::GetFloat(key, defaultValue);
    if (!std::isfinite(value)) {
        TsDebug::LogWarning("Setting " + std::string(key) +
                            " is not a finite number; using the full volume");
        return defaultValue;
    }
    // A finite value outside the range is clamped without a warning, so a stored 3.0 reads as 1.
    return KeptVolume(value);
}

}  // namespace

// Looks the key up in a fixed list by linear search. A new persisted setting needs its key here as
// well as its getter and setter, because the store leaves out keys this function refuses. The
// consent, advertising and rating keys are listed too, although this class has no accessors for
// them.
bool Settings::IsPreferenceKey(std::string_view key) {
    using Keys = Constants::Settings;
    for (const char* known : {Keys::FirstLoad,
                              Keys::HasPromptedForPushRegistration,
                              Keys::HasSentTenWinsEvent,
                              Keys::MusicOn,
                              Keys::SfxOn,
                              Keys::RotationMode,
                              Keys::HighlightFreeTiles,
                              Keys::AutoFit,
                              Keys::Tileset,
                              Keys::BackgroundStyle,
                              Keys::ChaptersPosition,
                              Keys::CurrentVersion,
                              Keys::ClassicSelectedPage,
                              Keys::AnalyticsLog,
                              Keys::MusicVolume,
                              Keys::SfxVolume,
                              Keys::ShowClock,
                              Keys::TextSize,
                              Keys::HighContrast,
                              Keys::FullScreen,
                              Constants::AdsStatusKey,
                              Constants::AttributionConsentGrantedKey,
                              Constants::AttributionPromptShownKey,
                              Constants::Rate::Launches,
                              Constants::Rate::Events,
                              Constants::Rate::InstallTime,
                              Constants::Rate::Shown,
                              Constants::Rate::Rated,
                              Constants::Rate::Declined,
                              Constants::Rate::PostponedUntil}) {
        // One side is a string_view, so this compares characters and not pointers; the match is
        // exact, including case.
        if (key == known) {
            return true;
        }
    }
    return false;
}

bool Settings::IsFirstLoad() {
    return Preferences::GetBool(Constants::Settings::FirstLoad, true);
}
void Settings::SetIsFirstLoad(bool value) {
    Preferences::SetBool(Constants::Settings::FirstLoad, value);
}

bool Settings::IsAnalyticsLogOn() {
    return Preferences::GetBool(Constants::Settings::AnalyticsLog, true);
}
void Settings::SetIsAnalyticsLogOn(bool value) {
    Preferences::SetBool(Constants::Settings::AnalyticsLog, value);
}

bool Settings::HasPromptedForPushRegistration() {
    return Preferences::GetBool(Constants::Settings::HasPromptedForPushRegistration, false);
}
void Settings::SetHasPromptedForPushRegistration(bool value) {
    Preferences::SetBool(Constants::Settings::HasPromptedForPushRegistration, value);
}

bool Settings::HasSentTenWinsEvent() {
    return Preferences::GetBool(Constants::Settings::HasSentTenWinsEvent, false);
}
void Settings::SetHasSentTenWinsEvent(bool value) {
    Preferences::SetBool(Constants::Settings::HasSentTenWinsEvent, value);
}

bool Settings::IsMusicOn() {
    return Preferences::GetBool(Constants::Settings::MusicOn, true);
}
void Settings::SetIsMusicOn(bool value) {
    Preferences::SetBool(Constants::Settings::MusicOn, value);
    OnMusicChanged.Raise();
}

bool Settings::IsSfxOn() {
    return Preferences::GetBool(Constants::Settings::SfxOn, true);
}
void Settings::SetIsSfxOn(bool value) {
    Preferences::SetBool(Constants::Settings::SfxOn, value);
    OnSfxChanged.Raise();
}

float Settings::MusicVolume() {
    return LoadVolume(Constants::Settings::MusicVolume);
}
void Settings::SetMusicVolume(float value) {
    // The clamped value is what gets stored, so a handler of the event reads back 1 after a write
    // of 1.7.
    Preferences::SetFloat(Constants::Settings::MusicVolume, KeptVolume(value));
    OnMusicChanged.Raise();
}

float Settings::SfxVolume() {
    return LoadVolume(Constants::Settings::SfxVolume);
}
void Settings::SetSfxVolume(float value) {
    Preferences::SetFloat(Constants::Settings::SfxVolume, KeptVolume(value));
    OnSfxChanged.Raise();
}

RotationMode Settings::SelectedRotationMode() {
    return LoadEnumeration(Constants::Settings::RotationMode, RotationMode::Auto);
}
void Settings::SetSelectedRotationMode(RotationMode value) {
    // No event follows this write, so code that already holds the mode has to read it again to
    // notice the change.
    SaveEnumeration(Constants::Settings::RotationMode, value);
}

bool Settings::IsHighlightFreeTilesOn() {
    return Preferences::GetBool(Constants::Settings::HighlightFreeTiles, true);
}
void Settings::SetIsHighlightFreeTilesOn(bool value) {
    Preferences::SetBool(Constants::Settings::HighlightFreeTiles, value);
}

bool Settings::IsAutoFitOn() {
    return Preferences::GetBool(Constants::Settings::AutoFit, true);
}
void Settings::SetIsAutoFitOn(bool value) {
    Preferences::SetBool(Constants::Settings::AutoFit, value);
}

bool Settings::IsClockShown() {
    return Preferences::GetBool(Constants::Settings::ShowClock, true);
}
void Settings::SetIsClockShown(bool value) {
    Preferences::SetBool(Constants::Settings::ShowClock, value);
}

// The enumeration is written with its namespace because inside Settings the plain name TextSize
// finds this method. Tileset, BackgroundStyle, MenuType and GameType need the same.
Tessaro::TextSize Settings::TextSize() {
    return LoadEnumeration(Constants::Settings::TextSize, Tessaro::TextSize::Normal);
}
void Settings::SetTextSize(Tessaro::TextSize value) {
    SaveEnumeration(Constants::Settings::TextSize, value);
    OnTextSizeChanged.Raise();
}

// Turns the option into a multiplier: a text of size 20 is drawn at 20, 23 or 26 for Normal, Large
// and Larger.
float Settings::TextScale(Tessaro::TextSize value) {
    switch (value) {
        case Tessaro::TextSize::Large:
            return 1.15f;
        case Tessaro::TextSize::Larger:
            return 1.3f;
        // Normal leaves the switch for the return below, which also serves a value that names no
        // member. With no default label, compilers that check enumeration switches can point out a
        // new member that has no case.
        case Tessaro::TextSize::Normal:
            break;
    }
    return 1.0f;
}

bool Settings::IsHighContrastOn() {
    return Preferences::GetBool(Constants::Settings::HighContrast, false);
}
void Settings::SetIsHighContrastOn(bool value) {
    Preferences::SetBool(Constants::Settings::HighContrast, value);
}

bool Settings::IsFullScreenOn() {
    return Preferences::GetBool(Constants::Settings::FullScreen, false);
}
void Settings::SetIsFullScreenOn(bool value) {
    Preferences::SetBool(Constants::Settings::FullScreen, value);
    // Raised even when the window already has this state, so a handler has to cope with being told
    // the same value twice.
    OnFullScreenChanged.Raise();
}

Tessaro::Tileset Settings::Tileset() {
    return LoadEnumeration(Constants::Settings::Tileset, Tessaro::Tileset::Default);
}
void Settings::SetTileset(Tessaro::Tileset value) {
    SaveEnumeration(Constants::Settings::Tileset, value);
}

Tessaro::BackgroundStyle Settings::BackgroundStyle() {
    return LoadEnumeration(Constants::Settings::BackgroundStyle, Tessaro::BackgroundStyle::Red);
}
void Settings::SetBackgroundStyle(Tessaro::BackgroundStyle value) {
    SaveEnumeration(Constants::Settings::BackgroundStyle, value);
    OnBackgroundStyleChanged.Raise();
}

float Settings::ChaptersPosition() {
    constexpr float defaultValue = 1.0f;
    const float value = Preferences::GetFloat(Constants::Settings::ChaptersPosition, defaultValue);
    // Only NaN and the infinities are replaced. A finite position outside 0-1 is returned as
    // stored, with no clamping as the volumes have.
    if (!std::isfinite(value)) {
        TsDebug::LogWarning("Setting " + std::string(Constants::Settings::ChaptersPosition) +
                            " is not a finite number; using the top of the list");
        return defaultValue;
    }
    return value;
}
void Settings::SetChaptersPosition(float value) {
    // Stores the position as given; the finite check happens on reading.
    Preferences::SetFloat(Constants::Settings::ChaptersPosition, value);
}

std::string Settings::CurrentVersion() {
    // An absent key gives DefaultVersion, so the caller cannot tell a store without a version from
    // one that holds that very text.
    return Preferences::GetString(Constants::Settings::CurrentVersion,
                                  Constants::Settings::DefaultVersion);
}
void Settings::SetCurrentVersion(std::string_view value) {
    Preferences::SetString(Constants::Settings::CurrentVersion, value);
}

int32_t Settings::ClassicSelectedPage() {
    // The number comes back as stored, with no range applied here; how many pages exist is known
    // only to the caller.
    return Preferences::GetInt(Constants::Settings::ClassicSelectedPage, 0);
}
void Settings::SetClassicSelectedPage(int32_t value) {
    Preferences::SetInt(Constants::Settings::ClassicSelectedPage, value);
}

void Settings::SetMenuType(Tessaro::MenuType value) {
    // The name is passed as a literal because a per-run value has no preference key. When the
    // check throws, the previous menu type stays in force.
    RequireDefined(value, "MenuType");
    _menuType = value;
}

void Settings::SetGameType(Tessaro::GameType value) {
    RequireDefined(value, "GameType");
    _gameType = value;
}

}  // namespace Tessaro
