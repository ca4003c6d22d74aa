// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/testing/Headless.hpp"
#include "progress/Settings.hpp"
#include "services/AudioManager.hpp"

namespace {

namespace fs = std::filesystem;
using Platform::Audio::PlayKind;
using Tessaro::AudioManager;
using Tessaro::Settings;

// A short, silent 16-bit mono WAV file.
void WriteWav(const fs::path& path) {
    // An output stream creates the file but not its folders, so without this the open would fail
    // and nothing would be written.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the value as it lies in memory, which on a little-endian host is the byte
    // order WAV fields use.
    auto u32 = [&](uint32_t v) {
        out.write(reinterpret_cast<const char*>(&v), 4);
    };
    auto u16 = [&](uint16_t v) {
        out.write(reinterpret_cast<const char*>(&v), 2);
    };
    const uint32_t samples = 64;
    out.write("RIFF", 4);
    // This size counts what follows the field itself: 36 bytes of header and 64 samples of 2
    // bytes, so 164 for a file of 172 bytes.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, 44100 samples a second, 88200 bytes a
    // second, 2 bytes a frame and 16 bits a sample. The values depend on each other, so a second
    // channel would change the byte rate and the frame size too.
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        u16(0);
    }
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from writing into, or
        // deleting, each other's folder.
        _content = fs::temp_directory_path() / ("twinstack-audio-" + std::to_string(::getpid()));
        for (const char* name : {"Tile", "Match", "Button"}) {
            WriteWav(_content / "Sounds" / (std::string(name) + ".wav"));
        }
        WriteWav(_content / "Music" / "Main.wav");
        // The files are in place before the runner is given their folder as its content root.
        Platform::Testing::HeadlessOptions options;
        options.contentRoot = _content.string();
        _runner = std::make_unique<Platform::Testing::HeadlessRunner>(options);
        Platform::Audio::Init({.forceSilent = true});
        // The play records belong to the audio system, not to the fixture; a track left over from
        // an earlier test would upset the count of music records below.
        Platform::Audio::ClearPlayed();
        Tessaro::RegisterAudioManagerTemplate();
    }
    void TearDown() override {
        // The runner goes before the audio system, and the folder goes last, once neither is left
        // that could read from it.
        _runner.reset();
        Platform::Audio::Shutdown();
        fs::remove_all(_content);
    }

    // The last record of a kind, or a record of kind Effect with an empty name.
    static Platform::Audio::PlayRecord Last(PlayKind kind) {
        Platform::Audio::PlayRecord found;
        found.name.clear();
        for (const auto& record : Platform::Audio::Played()) {
            if (record.kind == kind) {
                found = record;
            }
        }
        return found;
    }

    fs::path _content;
    std::unique_ptr<Platform::Testing::HeadlessRunner> _runner;
};

TEST_F(AudioManagerTest, PlaysEffectsByNameAndStartsTheLoopingMusic) {
    // The manager has to be fetched before the step, because its Start, which begins the music,
    // runs within that first frame.
    AudioManager& audio = AudioManager::Instance();
    _runner->Step();  // Start: volumes from the settings, music on
    const auto music = Last(PlayKind::Music);
    EXPECT_EQ(music.name, "Main");
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(Platform::Audio::MusicVolume(), 1.0f);

    audio.PlaySfx("Tile");
    audio.PlaySfx("Match");
    EXPECT_EQ(Last(PlayKind::Effect).name, "Match");
    Platform::Log::Capture log;
    // An unknown name is reported once however often it is asked for: two calls, one warning. It
    // leaves no play record either, so the last effect is still "Match".
    audio.PlaySfx("Nope");
    audio.PlaySfx("Nope");
    EXPECT_EQ(log.Count(Platform::Log::Severity::Warning), 1u);
    EXPECT_EQ(Last(PlayKind::Effect).name, "Match");
}

TEST_F(AudioManagerTest, SettingsTakeEffectAtOnceAndUnMuteFollowsThem) {
    AudioManager& audio = AudioManager::Instance();
    _runner->Step();
    // No frame is stepped between a setting and its check, so the change has to reach the audio
    // volumes within the setter call itself.
    Settings::SetIsSfxOn(false);
    EXPECT_EQ(Platform::Audio::EffectsVolume(), 0.0f);
    audio.PlaySfx("Tile");  // still played, at volume 0
    EXPECT_EQ(Last(PlayKind::Effect).groupVolume, 0.0f);
    Settings::SetIsSfxOn(true);
    EXPECT_EQ(Platform::Audio::EffectsVolume(), 1.0f);

    Settings::SetIsMusicOn(false);
    EXPECT_EQ(Platform::Audio::MusicVolume(), 0.0f);
    EXPECT_TRUE(Platform::Audio::IsMusicPlaying());  // silenced, not stopped
    // Muting here starts from effects on and music off. UnMute must go back to what the settings
    // say: raising both groups to full would pass the effects check but fail the music one.
    audio.Mute();
    EXPECT_EQ(Platform::Audio::EffectsVolume(), 0.0f);
    audio.UnMute();
    EXPECT_EQ(Platform::Audio::EffectsVolume(), 1.0f);
    EXPECT_EQ(Platform::Audio::MusicVolume(), 0.0f);  // music stays off
}

TEST_F(AudioManagerTest, TheSlidersSetTheVolumesHeardWhileTheirSwitchesAreOn) {
    AudioManager& audio = AudioManager::Instance();
    _runner->Step();
    struct Step {
        const char* what;
        std::function<void()> change;
        float effects;
        float music;
    };
    // The rows build on each other, since nothing is reset between them. The effects slider moved
    // to 0.8 while its switch is off is heard as 0, and the same 0.8 appears once the switch is on
    // again and once more after the video. Moving a row changes what the later ones should expect.
    const std::vector<Step> steps = {
        {"effects slider", [] { Settings::SetSfxVolume(0.4f); }, 0.4f, 1.0f},
        {"music slider", [] { Settings::SetMusicVolume(0.25f); }, 0.4f, 0.25f},
        {"effects off", [] { Settings::SetIsSfxOn(false); }, 0.0f, 0.25f},
        {"effects slider while off", [] { Settings::SetSfxVolume(0.8f); }, 0.0f, 0.25f},
        {"effects on again", [] { Settings::SetIsSfxOn(true); }, 0.8f, 0.25f},
        {"music slider down", [] { Settings::SetMusicVolume(0.0f); }, 0.8f, 0.0f},
        {"a video mutes", [&audio] { audio.Mute(); }, 0.0f, 0.0f},
        {"the video ends", [&audio] { audio.UnMute(); }, 0.8f, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The change is made first and both groups are then checked, so a row also shows that the
        // group it leaves alone kept its volume.
        step.change();
        EXPECT_FLOAT_EQ(Platform::Audio::EffectsVolume(), step.effects);
        EXPECT_FLOAT_EQ(Platform::Audio::MusicVolume(), step.music);
    }
    // Still the one track, never restarted by a volume.
    int tracks = 0;
    for (const auto& record : Platform::Audio::Played()) {
        tracks += record.kind == PlayKind::Music ? 1 : 0;
    }
    EXPECT_EQ(tracks, 1);
    audio.PlaySfx("Tile");
    EXPECT_FLOAT_EQ(Last(PlayKind::Effect).groupVolume, 0.8f);
}

TEST_F(AudioManagerTest, SurvivesASceneChange) {
    Platform::SceneManager::Register("Other", [] {});
    // The address is kept from before the load and compared afterwards, because Instance() still
    // returning some manager would not show that it is the same one.
    AudioManager* before = &AudioManager::Instance();
    _runner->Step();
    Platform::SceneManager::LoadScene("Other");
    _runner->Step(2);
    EXPECT_EQ(&AudioManager::Instance(), before);
    EXPECT_TRUE(AudioManager::Instantiated());
}

}  // namespace
