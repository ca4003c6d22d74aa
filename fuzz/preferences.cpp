// SPDX-License-Identifier: MIT
// The preference store: any file under it reads as settings without a crash (each setting its
// stored value or its default), and a setting written is read back after the store reopens.

#include "platform/storage/Preferences.hpp"

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "progress/Settings.hpp"

namespace {

using Platform::Storage::Preferences;
using Tessaro::Settings;

// Read fills this by position, so the order of the members must match the order of its
// initialisers. Two bools swapped in one place would still compile and mix up two settings.
struct Snapshot {
    bool firstLoad, prompted, tenWins, music, sfx, highlight, autoFit;
    Tessaro::RotationMode rotation;
    Tessaro::Tileset tileset;
    Tessaro::BackgroundStyle background;
    float chapters;
    std::string version;
    int32_t page;

    bool operator==(const Snapshot&) const = default;
};

Snapshot Read() {
    return {Settings::IsFirstLoad(),
            Settings::HasPromptedForPushRegistration(),
            Settings::HasSentTenWinsEvent(),
            Settings::IsMusicOn(),
            Settings::IsSfxOn(),
            Settings::IsHighlightFreeTilesOn(),
            Settings::IsAutoFitOn(),
            Settings::SelectedRotationMode(),
            Settings::Tileset(),
            Settings::BackgroundStyle(),
            Settings::ChaptersPosition(),
            Settings::CurrentVersion(),
            Settings::ClassicSelectedPage()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    // Installed once for the process, before the first input. The test function checks the keys it
    // reads against this same condition, so the two must change together.
    Preferences::SetKeyFilter([](std::string_view key) {
        return key == Platform::Runtime::LanguageKey || Settings::IsPreferenceKey(key);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::PlaceInput(std::string(Preferences::FileName), data, size);
    // Must follow PlaceInput: the store is reopened on the new file, so nothing held from the
    // previous input answers the reads below.
    Preferences::Reset();
    Snapshot before = Read();
    (void)Preferences::GetString(Platform::Runtime::LanguageKey, "");
    for (const std::string& key : Preferences::File().Keys()) {
        Fuzz::Check(key == Platform::Runtime::LanguageKey || Settings::IsPreferenceKey(key),
                    "a key the store does not keep was read: " + key);
    }

    // Writing the opposite of what was read makes this a real change whatever the file held. If
    // music read as true, false is stored and expected back, while the other twelve fields must
    // stay as they were.
    Settings::SetIsMusicOn(!before.music);
    before.music = !before.music;
    // Without this second reset the comparison could be answered from memory and prove nothing
    // about the file.
    Preferences::Reset();
    Fuzz::Check(Read() == before, "the settings changed when the store was opened again");
    return 0;
}
