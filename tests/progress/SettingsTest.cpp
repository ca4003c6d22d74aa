// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/storage/StorageFixture.hpp"
#include "progress/Settings.hpp"

using Platform::Log::Capture;
using Platform::Log::Severity;
using Platform::Storage::Preferences;
using Tessaro::BackgroundStyle;
using Tessaro::GameType;
using Tessaro::MenuType;
using Tessaro::RotationMode;
using Tessaro::Settings;
using Tessaro::TextSize;
using Tessaro::Tileset;

namespace {

// The per-run values as this process started, before any test touched them.
const bool startHasPassedEntryPoint = Settings::HasPassedEntryPoint();
// Read during static initialisation, before main runs, because tests change these values and a
// test cannot count on being the first to run.
const MenuType startMenuType = Settings::MenuType();
const GameType startGameType = Settings::GameType();

// Adds the path of the preferences file to the storage fixture. Tests use it to look at or change
// the file directly, past the Preferences layer.
class SettingsTest : public StorageTests::StorageTest {
protected:
    std::string StoreFile() const { return PathIn("Preferences.json"); }
};

// One persisted setting: its key, whether it reads its default, a write of another value, and
// how that value looks in the store.
struct Persisted {
    // The exact name in the file. Renaming a key would orphan values already stored, so the tests
    // spell each one out.
    const char* key;
    std::function<bool()> readsDefault;
    // Must write something other than the default; otherwise readsDefault and readsOther could
    // both hold and a lost write would go unnoticed.
    std::function<void()> writeOther;
    std::function<bool()> readsOther;
    // The JSON expected in the file, with enums as their numbers. Changing an enum's numbering
    // therefore changes the meaning of stored files and fails here.
    nlohmann::json stored;
};

// The table that the tests of defaults, writes and renamed keys run over. A new persisted setting
// is covered by those three once it has a row here.
std::vector<Persisted> AllPersisted() {
    // The fractions used, 0.25 and 0.5, are exact in binary, so they can be compared with == both
    // as floats and as JSON numbers.
    return {
        {"FirstLoad", [] { return Settings::IsFirstLoad(); },
         [] { Settings::SetIsFirstLoad(false); }, [] { return !Settings::IsFirstLoad(); }, false},
        {"HasPromptedForPushRegistration",
         [] { return !Settings::HasPromptedForPushRegistration(); },
         [] { Settings::SetHasPromptedForPushRegistration(true); },
         [] { return Settings::HasPromptedForPushRegistration(); }, true},
        {"HasSentTenWinsEvent", [] { return !Settings::HasSentTenWinsEvent(); },
         [] { Settings::SetHasSentTenWinsEvent(true); },
         [] { return Settings::HasSentTenWinsEvent(); }, true},
        {"MusicOn", [] { return Settings::IsMusicOn(); }, [] { Settings::SetIsMusicOn(false); },
         [] { return !Settings::IsMusicOn(); }, false},
        {"SoundOn", [] { return Settings::IsSfxOn(); }, [] { Settings::SetIsSfxOn(false); },
         [] { return !Settings::IsSfxOn(); }, false},
        {"RotationMode", [] { return Settings::SelectedRotationMode() == RotationMode::Auto; },
         [] { Settings::SetSelectedRotationMode(RotationMode::Landscape); },
         [] { return Settings::SelectedRotationMode() == RotationMode::Landscape; }, 2},
        {"HighlightFreeTiles", [] { return Settings::IsHighlightFreeTilesOn(); },
         [] { Settings::SetIsHighlightFreeTilesOn(false); },
         [] { return !Settings::IsHighlightFreeTilesOn(); }, false},
        {"AutoFit", [] { return Settings::IsAutoFitOn(); }, [] { Settings::SetIsAutoFitOn(false); },
         [] { return !Settings::IsAutoFitOn(); }, false},
        {"Tileset", [] { return Settings::Tileset() == Tileset::Default; },
         [] { Settings::SetTileset(Tileset::Letters); },
         [] { return Settings::Tileset() == Tileset::Letters; }, 5},
        {"BackgroundStyle", [] { return Settings::BackgroundStyle() == BackgroundStyle::Red; },
         [] { Settings::SetBackgroundStyle(BackgroundStyle::Violet); },
         [] { return Settings::BackgroundStyle() == BackgroundStyle::Violet; }, 7},
        {"ChaptersPosition", [] { return Settings::ChaptersPosition() == 1.0f; },
         [] { Settings::SetChaptersPosition(0.25f); },
         [] { return Settings::ChaptersPosition() == 0.25f; }, 0.25},
        {"CurrentVersion", [] { return Settings::CurrentVersion() == "1.0"; },
         [] { Settings::SetCurrentVersion("2.3.1"); },
         [] { return Settings::CurrentVersion() == "2.3.1"; }, "2.3.1"},
        {"ClassicSelectedPage", [] { return Settings::ClassicSelectedPage() == 0; },
         [] { Settings::SetClassicSelectedPage(-4); },
         [] { return Settings::ClassicSelectedPage() == -4; }, -4},
        {"MusicVolume", [] { return Settings::MusicVolume() == 1.0f; },
         [] { Settings::SetMusicVolume(0.25f); }, [] { return Settings::MusicVolume() == 0.25f; },
         0.25},
        {"SoundVolume", [] { return Settings::SfxVolume() == 1.0f; },
         [] { Settings::SetSfxVolume(0.5f); }, [] { return Settings::SfxVolume() == 0.5f; }, 0.5},
        {"ShowClock", [] { return Settings::IsClockShown(); },
         [] { Settings::SetIsClockShown(false); }, [] { return !Settings::IsClockShown(); }, false},
        {"TextSize", [] { return Settings::TextSize() == TextSize::Normal; },
         [] { Settings::SetTextSize(TextSize::Larger); },
         [] { return Settings::TextSize() == TextSize::Larger; }, 2},
        {"HighContrast", [] { return !Settings::IsHighContrastOn(); },
         [] { Settings::SetIsHighContrastOn(true); }, [] { return Settings::IsHighContrastOn(); },
         true},
        {"FullScreen", [] { return !Settings::IsFullScreenOn(); },
         [] { Settings::SetIsFullScreenOn(true); }, [] { return Settings::IsFullScreenOn(); },
         true},
    };
}

// Guards against getters that store their default as a side effect, which would later be
// indistinguishable from a choice the player made.
TEST_F(SettingsTest, AFreshStoreReadsEveryDefaultAndWritesNothing) {
    for (const Persisted& setting : AllPersisted()) {
        SCOPED_TRACE(setting.key);
        EXPECT_TRUE(setting.readsDefault());
        // Checked after the read, since it is the read that must not create the key.
        EXPECT_FALSE(Preferences::HasKey(setting.key));
    }
    // Even after every getter has run, no file may have been created.
    EXPECT_FALSE(Exists(StoreFile()));
}

TEST_F(SettingsTest, EachWriteStoresOnlyItsOwnKeyAndSurvivesARestart) {
    // Grows by one key per pass and is compared with the whole file. After the second row it holds
    // FirstLoad and HasPromptedForPushRegistration, so a setter that writes another key, or drops
    // an earlier one, fails at once.
    nlohmann::json expected = nlohmann::json::object();
    for (const Persisted& setting : AllPersisted()) {
        SCOPED_TRACE(setting.key);
        setting.writeOther();
        expected[setting.key] = setting.stored;
        // On disk at once, under its key, and no other key touched.
        EXPECT_EQ(ReadJson(StoreFile()), expected);
        Preferences::Reset();  // as at the next start
        // After the reset the value has to come from the file, which shows that the write did not
        // stay in memory.
        EXPECT_TRUE(setting.readsOther());
    }
    // Clearing the store brings every default back.
    Preferences::DeleteAll();
    // Resetting after the deletion makes sure the file itself was cleared, and not just the values
    // in memory.
    Preferences::Reset();
    for (const Persisted& setting : AllPersisted()) {
        SCOPED_TRACE(setting.key);
        EXPECT_TRUE(setting.readsDefault());
    }
}

// Damages one key name at a time while leaving the file valid JSON. The loader has to notice that
// a known key is missing, report it, set the file aside and take every setting from the backup,
// instead of quietly falling back to a default.
TEST_F(SettingsTest, ASettingUnderAChangedNameIsNotLost) {
    const auto writeAll = [] {
        for (const Persisted& setting : AllPersisted()) {
            setting.writeOther();
        }
        // Once more, so that the last good copy holds every setting too.
        Settings::SetIsFirstLoad(false);
    };
    // Each entry pairs a description for the trace with a function that takes the file's text and
    // returns the damaged text.
    std::vector<std::pair<std::string, std::function<std::string(std::string)>>> damages;
    for (const Persisted& setting : AllPersisted()) {
        const std::string key = setting.key;
        // SoundOn gets a fixed misspelling. For the other keys the next line flips the lowest bit
        // of the third character: MusicOn becomes MuricOn and Tileset becomes Timeset.
        std::string name = key == "SoundOn" ? "SoDndOn" : key;
        name[2] = name == key ? static_cast<char>(name[2] ^ 0x01) : name[2];
        damages.emplace_back(key + " named " + name, [key, name](std::string text) {
            // The quotes are part of the search so that just a whole key matches, and the + 2
            // counts them: for MusicOn, 9 characters are replaced.
            return text.replace(text.find("\"" + key + "\""), key.size() + 2, "\"" + name + "\"");
        });
    }
    damages.emplace_back("no key the game knows", [](std::string) { return "{\"x\": 1}"; });
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // A fresh fixture for each damage, so that the corrupt file counted below comes from this
        // pass alone.
        TearDown();
        SetUp();
        writeAll();
        // Kept from before the damage, to show at the end that recovery did not overwrite the
        // backup with the damaged file.
        const std::string backup = Read(StoreFile() + ".bak");
        // Changes the file behind the back of Preferences, which takes notice of it at the reset
        // below.
        Write(StoreFile(), damage(Read(StoreFile())));

        Capture log;
        Preferences::Reset();  // as at the next start
        // One error for the whole file, even in the last case, where every key is missing.
        EXPECT_EQ(log.Count(Severity::Error), 1u);
        EXPECT_TRUE(log.Contains("Preferences.json: it lacks"));
        for (const Persisted& setting : AllPersisted()) {
            EXPECT_TRUE(setting.readsOther()) << setting.key;
        }
        // The damaged file is kept under another name and not discarded, and just one such copy is
        // made.
        EXPECT_EQ(FilesStartingWith("Preferences.json.corrupt-").size(), 1u);
        EXPECT_EQ(Read(StoreFile() + ".bak"), backup) << "the damage is not the backup";
    }
}

// Registers a handler for each change event, runs a list of writes and compares running totals
// after each. An event fires for every write of its setting, even when the value stays the same,
// and settings without an event must leave all totals alone.
TEST_F(SettingsTest, ChangeEventsFollowEveryWriteOfTheirSetting) {
    struct Counts {
        int music = 0;
        int sfx = 0;
        int background = 0;
        int textSize = 0;
        int fullScreen = 0;
        // Compares all five totals at once, so a write that fires another setting's event as well
        // is caught.
        bool operator==(const Counts&) const = default;
    };
    Counts counts;
    // What each handler saw: the value must already be stored when it runs.
    std::vector<std::string> seen;
    // The handlers capture local variables by reference, so the tokens are kept to remove the
    // handlers before those variables go out of scope.
    const auto musicToken = Settings::OnMusicChanged.Add([&] {
        ++counts.music;
        seen.push_back(std::string("music ") + (Settings::IsMusicOn() ? "on" : "off"));
    });
    const auto sfxToken = Settings::OnSfxChanged.Add([&] {
        ++counts.sfx;
        seen.push_back(std::string("sfx ") + (Settings::IsSfxOn() ? "on" : "off"));
    });
    const auto backgroundToken = Settings::OnBackgroundStyleChanged.Add([&] {
        ++counts.background;
        seen.push_back("background " + Tessaro::ToString(Settings::BackgroundStyle()));
    });
    const auto textSizeToken = Settings::OnTextSizeChanged.Add([&] {
        ++counts.textSize;
        seen.push_back("text " + Tessaro::ToString(Settings::TextSize()));
    });
    const auto fullScreenToken = Settings::OnFullScreenChanged.Add([&] {
        ++counts.fullScreen;
        seen.push_back(std::string("full screen ") + (Settings::IsFullScreenOn() ? "on" : "off"));
    });

    // Inside this test the name hides the Write helper that other tests use to write files.
    struct Write {
        const char* name;
        std::function<void()> write;
        // Totals since the start of the test, not the change made by this write. Fields left out
        // of the initialiser are 0, so {1, 0, 0} also expects no text size or full screen events.
        Counts after;
    };
    // The order matters because the totals add up. Writing music off twice gives 1 and then 2, and
    // writing sfx on while it is already on still counts. The tileset row repeats {3, 2, 2}, as no
    // event belongs to it, and the music volume row raises the music total from 3 to 4.
    const std::vector<Write> writes = {
        {"music off", [] { Settings::SetIsMusicOn(false); }, {1, 0, 0}},
        {"music off again", [] { Settings::SetIsMusicOn(false); }, {2, 0, 0}},
        {"music on", [] { Settings::SetIsMusicOn(true); }, {3, 0, 0}},
        {"sfx at its default", [] { Settings::SetIsSfxOn(true); }, {3, 1, 0}},
        {"sfx off", [] { Settings::SetIsSfxOn(false); }, {3, 2, 0}},
        {"background at its default",
         [] { Settings::SetBackgroundStyle(BackgroundStyle::Red); },
         {3, 2, 1}},
        {"background", [] { Settings::SetBackgroundStyle(BackgroundStyle::Yellow); }, {3, 2, 2}},
        {"tileset", [] { Settings::SetTileset(Tileset::Farm); }, {3, 2, 2}},
        {"autofit", [] { Settings::SetIsAutoFitOn(false); }, {3, 2, 2}},
        {"rotation", [] { Settings::SetSelectedRotationMode(RotationMode::Portrait); }, {3, 2, 2}},
        // The volumes are heard through the switches' events.
        {"music volume", [] { Settings::SetMusicVolume(0.5f); }, {4, 2, 2}},
        {"sfx volume", [] { Settings::SetSfxVolume(0.0f); }, {4, 3, 2}},
        {"text size", [] { Settings::SetTextSize(TextSize::Large); }, {4, 3, 2, 1}},
        {"text size again", [] { Settings::SetTextSize(TextSize::Large); }, {4, 3, 2, 2}},
        {"full screen", [] { Settings::SetIsFullScreenOn(true); }, {4, 3, 2, 2, 1}},
        {"clock", [] { Settings::SetIsClockShown(false); }, {4, 3, 2, 2, 1}},
        {"high contrast", [] { Settings::SetIsHighContrastOn(true); }, {4, 3, 2, 2, 1}},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        w.write();
        EXPECT_EQ(counts, w.after);
    }
    // One entry per event: 4 + 3 + 2 + 2 + 1 = 12. The volume writes show up as "music on" and
    // "sfx off" because the handlers read the switches, which a volume write leaves as they were.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"music off", "music off", "music on", "sfx on", "sfx off",
                                        "background Red", "background Yellow", "music on",
                                        "sfx off", "text Large", "text Large", "full screen on"}));

    // A true result means the token was still registered.
    EXPECT_TRUE(Settings::OnMusicChanged.Remove(musicToken));
    EXPECT_TRUE(Settings::OnSfxChanged.Remove(sfxToken));
    EXPECT_TRUE(Settings::OnBackgroundStyleChanged.Remove(backgroundToken));
    EXPECT_TRUE(Settings::OnTextSizeChanged.Remove(textSizeToken));
    EXPECT_TRUE(Settings::OnFullScreenChanged.Remove(fullScreenToken));
    // Each of these writes a value different from the present one, so the unchanged totals below
    // are due to the removed handlers.
    Settings::SetIsMusicOn(false);
    Settings::SetIsSfxOn(true);
    Settings::SetBackgroundStyle(BackgroundStyle::Blue);
    Settings::SetTextSize(TextSize::Normal);
    Settings::SetIsFullScreenOn(false);
    EXPECT_EQ(counts, (Counts{4, 3, 2, 2, 1}));
}

// Covers values that live in memory for a single run of the game. They must have their defaults at
// process start, accept changes, and leave no trace in the store.
TEST_F(SettingsTest, PerRunValuesStartFreshAndAreNeverStored) {
    EXPECT_FALSE(startHasPassedEntryPoint);
    EXPECT_EQ(startMenuType, MenuType::Start);
    EXPECT_EQ(startGameType, GameType::Standard);

    Settings::SetHasPassedEntryPoint(true);
    Settings::SetMenuType(MenuType::Daily);
    Settings::SetGameType(GameType::Daily);
    EXPECT_TRUE(Settings::HasPassedEntryPoint());
    EXPECT_EQ(Settings::MenuType(), MenuType::Daily);
    EXPECT_EQ(Settings::GameType(), GameType::Daily);
    // Nothing reaches the store, so the next process cannot pick them up.
    EXPECT_TRUE(Preferences::File().Keys().empty());
    EXPECT_FALSE(Exists(StoreFile()));

    // No reset of the store brings these back, so they are restored by hand. A later test expects
    // MenuType::Start and GameType::Standard.
    Settings::SetHasPassedEntryPoint(false);
    Settings::SetMenuType(MenuType::Start);
    Settings::SetGameType(GameType::Standard);
}

// Stored values may come from an edited or damaged file, so every getter must check what it reads.
// An unusable value gives the default and one warning, and the file is left as it is.
TEST_F(SettingsTest, AStoredValueOutsideItsOptionsReadsTheDefault) {
    struct Damaged {
        const char* key;
        nlohmann::json stored;
        std::function<bool()> readsDefault;
    };
    const auto tileset = [] {
        return Settings::Tileset() == Tileset::Default;
    };
    const auto background = [] {
        return Settings::BackgroundStyle() == BackgroundStyle::Red;
    };
    const auto rotation = [] {
        return Settings::SelectedRotationMode() == RotationMode::Auto;
    };
    const auto position = [] {
        return Settings::ChaptersPosition() == 1.0f;
    };
    const auto textSize = [] {
        return Settings::TextSize() == TextSize::Normal;
    };
    // Reads both volumes although a case damages just one. Together with the single warning
    // expected below, this shows that the other volume is unaffected.
    const auto volumes = [] {
        return Settings::MusicVolume() == 1.0f && Settings::SfxVolume() == 1.0f;
    };
    // The enum cases sit just outside the range where possible: Tileset ends at 5, so 6 and -1 are
    // tried. JSON has no literal for NaN or infinity, which is why those are stored as text.
    const std::vector<Damaged> cases = {
        {"Tileset", 6, tileset},
        {"Tileset", -1, tileset},
        {"BackgroundStyle", 9, background},
        {"BackgroundStyle", std::numeric_limits<int32_t>::min(), background},
        {"RotationMode", 3, rotation},
        {"ChaptersPosition", "NaN", position},
        {"ChaptersPosition", "Infinity", position},
        {"TextSize", 3, textSize},
        {"TextSize", -1, textSize},
        {"MusicVolume", "NaN", volumes},
        {"SoundVolume", "-Infinity", volumes},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.dump());
        Write(StoreFile(), nlohmann::json{{c.key, c.stored}}.dump());
        // Makes the next read use the new file. The capture opens after it, so the single warning
        // counted is the one given by the getter.
        Preferences::Reset();
        Capture capture;
        EXPECT_TRUE(c.readsDefault());
        EXPECT_EQ(capture.Count(Severity::Warning), 1u);
        EXPECT_TRUE(capture.Contains(c.key));
        // Reading does not repair or remove what is stored.
        EXPECT_TRUE(Preferences::HasKey(c.key));
    }

    // The last member of each is still read as itself.
    Write(StoreFile(), R"({"Tileset": 5, "BackgroundStyle": 8, "RotationMode": 2, "TextSize": 2})");
    Preferences::Reset();
    // The counterpart of the cases above: 5 is accepted where 6 was refused, which pins the upper
    // bound exactly.
    EXPECT_EQ(Settings::Tileset(), Tileset::Letters);
    EXPECT_EQ(Settings::BackgroundStyle(), BackgroundStyle::Yellow);
    EXPECT_EQ(Settings::SelectedRotationMode(), RotationMode::Landscape);
    EXPECT_EQ(Settings::TextSize(), TextSize::Larger);

    // A volume edited past its ends is heard at the end it passed.
    Write(StoreFile(), R"({"MusicVolume": 7.5, "SoundVolume": -2})");
    Preferences::Reset();
    EXPECT_EQ(Settings::MusicVolume(), 1.0f);
    EXPECT_EQ(Settings::SfxVolume(), 0.0f);
}

// The setter limits a volume to 0 through 1 before storing it, so the file never receives a number
// that the getter would have to correct.
TEST_F(SettingsTest, AVolumeIsStoredWithinItsRange) {
    // Infinity is treated as too loud and becomes 1, while NaN becomes 0. That differs from
    // reading: a NaN found in the file gives the default of 1.
    const std::vector<std::pair<float, float>> cases = {
        {0.4f, 0.4f},
        {1.5f, 1.0f},
        {-0.25f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const auto& [written, kept] : cases) {
        SCOPED_TRACE(written);
        Settings::SetMusicVolume(written);
        Settings::SetSfxVolume(written);
        // Read back as a float because JSON numbers are doubles: 0.4f widened to a double is not
        // equal to 0.4, but it converts back to the same float.
        EXPECT_EQ(ReadJson(StoreFile())["MusicVolume"].get<float>(), kept);
        // Without the reset the getters could answer from memory and the check of the stored value
        // would prove less.
        Preferences::Reset();
        EXPECT_EQ(Settings::MusicVolume(), kept);
        EXPECT_EQ(Settings::SfxVolume(), kept);
    }
}

// A damaged file is tolerated when read, but a bad value passed to a setter is a programming
// error, so the setter throws.
TEST_F(SettingsTest, WritingAValueOutsideItsOptionsIsRejected) {
    int backgroundEvents = 0;
    const auto token = Settings::OnBackgroundStyleChanged.Add([&] { ++backgroundEvents; });
    // Each cast makes a value just outside its enum, such as Tileset 6 when the last member is 5.
    // Both stored and per-run settings are included.
    const std::vector<std::function<void()>> writes = {
        [] { Settings::SetTileset(static_cast<Tileset>(6)); },
        [] { Settings::SetBackgroundStyle(static_cast<BackgroundStyle>(-1)); },
        [] { Settings::SetSelectedRotationMode(static_cast<RotationMode>(3)); },
        [] { Settings::SetMenuType(static_cast<MenuType>(4)); },
        [] { Settings::SetGameType(static_cast<GameType>(2)); },
        [] { Settings::SetTextSize(static_cast<TextSize>(3)); },
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(writes[i](), std::out_of_range);
    }
    // The check must come before the write and before the event: after the throws no handler has
    // run and no file exists.
    EXPECT_EQ(backgroundEvents, 0);
    EXPECT_FALSE(Exists(StoreFile()));
    // For the per-run values, which have no file to look at, the getter shows that the refused
    // write changed nothing.
    EXPECT_EQ(Settings::MenuType(), MenuType::Start);
    EXPECT_EQ(Settings::GameType(), GameType::Standard);
    // The handler refers to a local counter, so it must not stay registered after the test ends.
    Settings::OnBackgroundStyleChanged.Remove(token);
}

}  // namespace
