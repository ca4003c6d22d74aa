// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Event.hpp"
#include "progress/Enumerations.hpp"

// The player's options and a few once-only flags, one value per key in the preference store,
// plus three per-run values that tell the scenes how they were entered. Main thread only.
//
// Each persisted read returns the stored value, or the default when the key is absent, without
// storing it; each write stores the value (the store writes it to disk at once). A stored
// enumeration that names no member, or a scroll position that is not a finite number (a file
// edited or damaged outside the game), reads as the default and is logged as a warning: the
// screens index their picture lists with these values. Writing an enumeration value that names
// no member is a programming error (std::out_of_range); nothing is stored.
namespace Tessaro {

class Settings {
public:
    Settings() = delete;

    // True for the keys of the preference store the game keeps: the settings below and the
    // consent status. The start-up hands it to the store, which leaves other keys out.
    static bool IsPreferenceKey(std::string_view key);

    // Persisted.
    static bool IsFirstLoad();  // default true
    static void SetIsFirstLoad(bool value);
    static bool HasPromptedForPushRegistration();  // default false
    static void SetHasPromptedForPushRegistration(bool value);
    static bool HasSentTenWinsEvent();  // default false
    static void SetHasSentTenWinsEvent(bool value);
    static bool IsMusicOn();  // default true; a write raises OnMusicChanged
    static void SetIsMusicOn(bool value);
    static bool IsSfxOn();  // default true; a write raises OnSfxChanged
    static void SetIsSfxOn(bool value);
    // The volume sliders beside the two switches, 0 (silent) to 1 (full); default 1. The volume
    // heard is the slider's while its switch is on. A write raises OnMusicChanged or
    // OnSfxChanged; a value outside 0-1 is stored within it (NaN as 0), and a stored value
    // that is not a finite number reads as the default and is logged.
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SfxVolume();
    static void SetSfxVolume(float value);
    static Tessaro::RotationMode SelectedRotationMode();  // default Auto
    static void SetSelectedRotationMode(Tessaro::RotationMode value);
    static bool IsHighlightFreeTilesOn();  // default true
    static void SetIsHighlightFreeTilesOn(bool value);
    static bool IsAutoFitOn();  // default true
    static void SetIsAutoFitOn(bool value);
    // Whether the HUD shows the clock and its time bar; default true. A hidden clock still
    // counts the time (the stars depend on it).
    static bool IsClockShown();
    static void SetIsClockShown(bool value);
    // How large the interface draws its texts; default Normal; a write raises
    // OnTextSizeChanged. TextScale is its factor on every text's size.
    static Tessaro::TextSize TextSize();
    static void SetTextSize(Tessaro::TextSize value);
    static float TextScale(Tessaro::TextSize value);
    // Tiles drawn for low vision: blocked tiles darkened much more strongly than free-tile
    // highlighting does (read once per game scene); default false.
    static bool IsHighContrastOn();
    static void SetIsHighContrastOn(bool value);
    // The desktop window fills the screen; default false; a write raises OnFullScreenChanged.
    static bool IsFullScreenOn();
    static void SetIsFullScreenOn(bool value);
    static Tessaro::Tileset Tileset();  // default Default
    static void SetTileset(Tessaro::Tileset value);
    // Default Red; a write raises OnBackgroundStyleChanged.
    static Tessaro::BackgroundStyle BackgroundStyle();
    static void SetBackgroundStyle(Tessaro::BackgroundStyle value);
    static float ChaptersPosition();  // normalised scroll position, 1 = top; default 1
    static void SetChaptersPosition(float value);
    static std::string CurrentVersion();  // default "1.0"
    static void SetCurrentVersion(std::string_view value);
    static int32_t ClassicSelectedPage();  // default 0
    static void SetClassicSelectedPage(int32_t value);
    // Whether the game keeps its local event log (analytics events); default true.
    static bool IsAnalyticsLogOn();
    static void SetIsAnalyticsLogOn(bool value);

    // Per run: in memory only, so every process starts with false, Start and Standard.
    static bool HasPassedEntryPoint() { return _hasPassedEntryPoint; }
    static void SetHasPassedEntryPoint(bool value) { _hasPassedEntryPoint = value; }
    static Tessaro::MenuType MenuType() { return _menuType; }
    static void SetMenuType(Tessaro::MenuType value);
    static Tessaro::GameType GameType() { return _gameType; }
    static void SetGameType(Tessaro::GameType value);

    // Raised after the value has been stored, on every write, also when it did not change.
    static inline Platform::Event<> OnMusicChanged;
    static inline Platform::Event<> OnSfxChanged;
    static inline Platform::Event<> OnBackgroundStyleChanged;
    static inline Platform::Event<> OnTextSizeChanged;
    static inline Platform::Event<> OnFullScreenChanged;

private:
    static inline bool _hasPassedEntryPoint = false;
    static inline Tessaro::MenuType _menuType = Tessaro::MenuType::Start;
    static inline Tessaro::GameType _gameType = Tessaro::GameType::Standard;
};

}  // namespace Tessaro
