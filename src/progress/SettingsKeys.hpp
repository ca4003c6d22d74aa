/*
 * Fixes the stored spelling of each settings key at compile time. The texts are part of the saved
 * data: once one is changed, a value written under the old text is no longer found by a lookup
 * with the constant.
 */
#pragma once

#include <string_view>

// The preference-store keys of the settings, and the version assumed before any was recorded.
namespace Tessaro {

struct SettingsKeys {
    static constexpr std::string_view FirstLoad = "FirstLoad";
    static constexpr std::string_view HasPromptedForPushRegistration =
        "HasPromptedForPushRegistration";
    static constexpr std::string_view HasSentTenWinsEvent = "HasSentTenWinsEvent";
    static constexpr std::string_view MusicOn = "MusicOn";
    // The one key whose text differs from its constant's name. Making the two match would cut off
    // choices already stored under "SoundOn".
    static constexpr std::string_view SfxOn = "SoundOn";
    static constexpr std::string_view RotationMode = "RotationMode";
    static constexpr std::string_view HighlightFreeTiles = "HighlightFreeTiles";
    static constexpr std::string_view AutoFit = "AutoFit";
    static constexpr std::string_view Tileset = "Tileset";
    static constexpr std::string_view BackgroundStyle = "BackgroundStyle";
    static constexpr std::string_view ChaptersPosition = "ChaptersPosition";
    static constexpr std::string_view CurrentVersion = "CurrentVersion";
    static constexpr std::string_view ClassicSelectedPage = "ClassicSelectedPage";

    static constexpr std::string_view DefaultVersion = "1.0";
};

}  // namespace Tessaro
