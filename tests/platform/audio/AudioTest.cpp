// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioFixture.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/tasks/MainThreadQueue.hpp"

namespace AudioTests {
namespace {

namespace Audio = Platform::Audio;
using Audio::Backend;
using Audio::PlayKind;
using Platform::Log::Capture;

// Blocks on real time, which only the tests on the real backend need, since its mixer runs on a
// thread of its own. Tests on the silent backend move time with Engine::Step instead and never
// sleep.
void SleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Waits for a condition that depends on the mixer's own thread; a minute stands for never.
template <class Condition>
bool Eventually(Condition condition) {
    // A steady clock keeps the deadline right even if the system time is changed during the wait.
    // The long limit costs nothing when a test passes, because the loop returns on the first check
    // that holds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) {
            return true;
        }
        SleepSeconds(0.01);
    }
    // One last check after the deadline, so that a condition which came true during the final
    // sleep still counts.
    return condition();
}

// Record times come from the engine's stepped clock, so they are exact: three plays after the step
// of 0.5 share that time, and the one after a further 0.25 lands at 0.75. That last play passes no
// volume and is expected at 1.0, the default.
TEST_F(AudioTest, SilentBackendRecordsOverlappingEffectsWithTimesAndVolumes) {
    ASSERT_EQ(Audio::Init({.forceSilent = true}), Backend::Silent);
    auto tile = Audio::LoadClip("Sounds/Tile");
    auto match = Audio::LoadClip("Sounds/Match");
    ASSERT_TRUE(tile && match);

    Platform::Engine::Step(0.5f);
    Audio::PlayEffect(tile, 1.0f);
    Audio::PlayEffect(match, 0.5f);
    Audio::PlayEffect(tile, 0.25f);  // the same clip again, over the first
    Platform::Engine::Step(0.25f);
    Audio::PlayEffect(match);

    const auto& played = Audio::Played();
    ASSERT_EQ(played.size(), 4u);
    const struct {
        double time;
        const char* name;
        float volume;
    } expected[] = {
        {0.5, "Tile", 1.0f}, {0.5, "Match", 0.5f}, {0.5, "Tile", 0.25f}, {0.75, "Match", 1.0f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].kind, PlayKind::Effect);
        EXPECT_NEAR(played[i].time, expected[i].time, 1e-6);
        EXPECT_EQ(played[i].name, expected[i].name);
        EXPECT_FLOAT_EQ(played[i].volume, expected[i].volume);
        EXPECT_FLOAT_EQ(played[i].groupVolume, 1.0f);
    }
}

// A session of a thousand games plays effects without end; the record keeps only the latest.
TEST_F(AudioTest, TheRecordOfALongSessionKeepsItsLatestPlaysWithinItsLimit) {
    ASSERT_EQ(Audio::Init({.forceSilent = true}), Backend::Silent);
    auto tile = Audio::LoadClip("Sounds/Tile");
    ASSERT_TRUE(tile);
    // Runs past the limit several times over, so old records have to be dropped repeatedly. The
    // odd 7 makes the session end away from a whole multiple of the limit.
    const size_t plays = 3 * Audio::PlayRecordLimit + 7;
    for (size_t i = 0; i < plays; ++i) {
        // The volume doubles as a tag for the play: play 250 gets 0.50 and play 306 gets 0.06. The
        // order of the surviving records can then be read back from their volumes.
        Audio::PlayEffect(tile, static_cast<float>(i % 100) / 100.0f);
        EXPECT_LE(Audio::Played().size(), Audio::PlayRecordLimit);
    }
    const auto& played = Audio::Played();
    // The lower bound leaves room for dropping old records in blocks rather than one at a time,
    // but not for throwing away more than half of the limit.
    ASSERT_GE(played.size(), Audio::PlayRecordLimit / 2);
    // Oldest first, the last play last, none left out in between.
    for (size_t i = 0; i < played.size(); ++i) {
        // Turns an index in the record into the number of the play it must hold. With a limit of
        // 100 there would be 307 plays; if 57 records were left, record 0 would be play 250 and
        // record 56 play 306, the last one.
        const size_t play = plays - played.size() + i;
        ASSERT_FLOAT_EQ(played[i].volume, static_cast<float>(play % 100) / 100.0f) << i;
    }
}

TEST_F(AudioTest, EveryVolumeIsClampedToZeroToOne) {
    ASSERT_EQ(Audio::Init({.forceSilent = true}), Backend::Silent);
    auto tile = Audio::LoadClip("Sounds/Tile");
    auto music = Audio::LoadClip("Sounds/Music");
    ASSERT_TRUE(tile && music);
    const float inf = std::numeric_limits<float>::infinity();
    // Each row pairs a volume passed in with the one that must be kept. NaN has its own row
    // because it compares false with both bounds, so a clamp made of plain comparisons would let
    // it through; here it has to become 0.
    const struct {
        float given;
        float kept;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f},
                 {1.5f, 1.0f},  {inf, 1.0f},  {-inf, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // Empties the record so that the count below covers this case alone.
        Audio::ClearPlayed();
        Audio::PlayEffect(tile, c.given);
        // From the second case on, a track is already playing here. Starting it again replaces it
        // without a MusicStopped record, otherwise the count below would be five.
        Audio::PlayMusic(music, true, c.given);
        EXPECT_FLOAT_EQ(Audio::MusicVolume(), c.kept);
        Audio::SetMusicVolume(c.given);
        EXPECT_FLOAT_EQ(Audio::MusicVolume(), c.kept);
        Audio::SetEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(Audio::EffectsVolume(), c.kept);
        // Four calls, four records: the effect, the track and the two volume changes. Each one
        // stores the clamped value, not the one passed in.
        ASSERT_EQ(Audio::Played().size(), 4u);
        for (const auto& record : Audio::Played()) {
            EXPECT_FLOAT_EQ(record.volume, c.kept) << Audio::ToString(record.kind);
        }
    }
}

// Muting the effects group must not swallow the plays themselves. Volume changes are recorded too,
// so the record alternates: change at 0, effect at 1, change at 2, effect at 3.
TEST_F(AudioTest, EffectsStillPlayAtZeroEffectsVolume) {
    ASSERT_EQ(Audio::Init({.forceSilent = true}), Backend::Silent);
    auto tile = Audio::LoadClip("Sounds/Tile");
    Audio::SetEffectsVolume(0.0f);
    Audio::PlayEffect(tile);
    Audio::SetEffectsVolume(1.0f);
    Audio::PlayEffect(tile);

    const auto& played = Audio::Played();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[1].kind, PlayKind::Effect);
    // groupVolume is the effects volume at the moment of the play, so raising it later to 1 leaves
    // this earlier record at 0.
    EXPECT_FLOAT_EQ(played[1].groupVolume, 0.0f);
    EXPECT_EQ(played[3].kind, PlayKind::Effect);
    EXPECT_FLOAT_EQ(played[3].groupVolume, 1.0f);
}

// The record is the proof here: play, volume 0, volume 1, stop, play. A volume change that
// restarted the track would add another Music entry between the first play and the stop.
TEST_F(AudioTest, MusicKeepsItsLoopFlagAndVolumeChangesDoNotRestartIt) {
    ASSERT_EQ(Audio::Init({.forceSilent = true}), Backend::Silent);
    auto music = Audio::LoadClip("Sounds/Music");
    EXPECT_FALSE(Audio::IsMusicPlaying());

    Audio::PlayMusic(music, true, 1.0f);
    EXPECT_TRUE(Audio::IsMusicPlaying());
    EXPECT_EQ(Audio::CurrentMusic(), music);
    Audio::SetMusicVolume(0.0f);
    EXPECT_TRUE(Audio::IsMusicPlaying()) << "silencing the track must not stop it";
    Audio::SetMusicVolume(1.0f);
    Audio::StopMusic();
    EXPECT_FALSE(Audio::IsMusicPlaying());
    // Stopping also lets go of the track, so CurrentMusic returns null rather than the last clip
    // played.
    EXPECT_EQ(Audio::CurrentMusic(), nullptr);
    Audio::PlayMusic(music, false, 0.5f);

    const auto& played = Audio::Played();
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played[0].kind, PlayKind::Music);
    EXPECT_TRUE(played[0].loop);
    EXPECT_EQ(played[0].name, "Music");
    EXPECT_EQ(played[1].kind, PlayKind::MusicVolume);
    EXPECT_FLOAT_EQ(played[1].volume, 0.0f);
    // A volume change is recorded under the name of the track playing at the time.
    EXPECT_EQ(played[1].name, "Music");
    EXPECT_EQ(played[2].kind, PlayKind::MusicVolume);
    EXPECT_EQ(played[3].kind, PlayKind::MusicStopped);
    EXPECT_EQ(played[4].kind, PlayKind::Music);
    EXPECT_FALSE(played[4].loop);
    EXPECT_FLOAT_EQ(played[4].volume, 0.5f);
}

// LoadClip takes a path without an extension and finds the file itself. No backend is started in
// this test, so loading and its checks have to work without one.
TEST_F(AudioTest, MissingOrMalformedClipsYieldNoneAndNameThePath) {
    Write("Sounds/Broken.wav", "this is not a sound");
    // The content starts like a WAVE file but the extension says Ogg. The extension decides which
    // header is expected, so this is refused as a bad Ogg stream.
    Write("Sounds/Fake.ogg", "RIFF....WAVE");
    const struct {
        const char* path;
        const char* problem;
    } cases[] = {{"Sounds/Nothing", "missing"},
                 {"Sounds/Broken", "not a RIFF/WAVE file"},
                 {"Sounds/Fake", "not an Ogg stream"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh capture for each path, so that the count of exactly one error belongs to this
        // load alone.
        Capture log;
        EXPECT_EQ(Audio::LoadClip(c.path), nullptr);
        ASSERT_EQ(log.Count(Platform::Log::Severity::Error), 1u);
        EXPECT_TRUE(log.Contains(c.path));
        EXPECT_TRUE(log.Contains(c.problem));
    }
}

TEST_F(AudioTest, AnOggFileWinsOverAWavFileOfTheSameName) {
    Write("Sounds/Both.wav", WavBytes(0.01));
    // Only the OggS tag that opens an Ogg page, followed by zeros. That is enough because loading
    // looks at the header and leaves decoding until the clip is played.
    Write("Sounds/Both.ogg", std::string("OggS") + std::string(60, '\0'));
    auto both = Audio::LoadClip("Sounds/Both");
    auto wav = Audio::LoadClip("Sounds/Tile");
    ASSERT_TRUE(both && wav);
    EXPECT_EQ(both->FileFormat(), Audio::Clip::Format::Ogg);
    EXPECT_EQ(both->Name(), "Both");
    // Path is what the caller asked for, without the extension; the chosen file shows only in
    // FileFormat.
    EXPECT_EQ(both->Path(), "Sounds/Both");
    EXPECT_EQ(wav->FileFormat(), Audio::Clip::Format::Wav);
}

TEST_F(AudioTest, NullClipsAreLoggedAndPlayNothing) {
    Audio::Init({.forceSilent = true});
    Capture log;
    Audio::PlayEffect(nullptr);
    Audio::PlayMusic(nullptr, true);
    EXPECT_TRUE(Audio::Played().empty());
    // One warning for each of the two calls. A null clip is turned away before anything is
    // recorded, unlike an undecodable one, which still leaves its record.
    EXPECT_EQ(log.Count(Platform::Log::Severity::Warning), 2u);
    EXPECT_FALSE(Audio::IsMusicPlaying());
}

TEST_F(AudioTest, TheEnvironmentCanAskForSilence) {
    // The variable has to be set before Init, which is called without options here. The same call
    // gives the real backend in other tests, so the silence can only come from the variable.
    setenv("TWINSTACK_AUDIO", "silent", 1);
    const Backend backend = Audio::Init();
    // Cleared before the first check, so that the setting does not reach later tests in the same
    // process.
    unsetenv("TWINSTACK_AUDIO");
    EXPECT_EQ(backend, Backend::Silent);
    EXPECT_EQ(Audio::CurrentBackend(), Backend::Silent);
}

// The real backend on SDL's dummy device: the mixer runs, nothing reaches a speaker.
TEST_F(AudioTest, RealBackendOverlapsEffectsBeyondItsFirstChannels) {
    // Room for two channels at first, so that five overlapping effects must go beyond it.
    ASSERT_EQ(Audio::Init({.channels = 2}), Backend::Real) << "the dummy audio driver should open";
    // Two seconds is long enough for all five effects to be still playing when they are counted.
    Write("Sounds/Long.wav", WavBytes(2.0));
    auto longClip = Audio::LoadClip("Sounds/Long");
    for (int i = 0; i < 5; ++i) {
        // Volumes run from 0 to 0.8. The first effect is silent and still counts as playing.
        Audio::PlayEffect(longClip, 0.2f * static_cast<float>(i));
    }
    EXPECT_EQ(Audio::PlayingEffects(), 5u) << "every effect is mixed, beyond the first room";
    EXPECT_EQ(Audio::Played().size(), 5u);
    Audio::SetEffectsVolume(0.5f);
    EXPECT_EQ(Audio::EffectsVolume(), 0.5f);
    Audio::StopEffects();
    EXPECT_EQ(Audio::PlayingEffects(), 0u);
}

TEST_F(AudioTest, RealBackendLoopsTheTrackOrLetsItEnd) {
    ASSERT_EQ(Audio::Init(), Backend::Real);
    auto music = Audio::LoadClip("Sounds/Music");  // 0.2 s

    Audio::PlayMusic(music, false, 1.0f);
    EXPECT_TRUE(Audio::IsMusicPlaying());
    EXPECT_TRUE(Eventually([] { return !Audio::IsMusicPlaying(); })) << "a single play ends";

    Audio::PlayMusic(music, true, 0.0f);
    EXPECT_EQ(Audio::MusicVolume(), 0.0f);
    // More than two lengths of the 0.2 s track, so without looping it would have ended by now.
    SleepSeconds(0.5);
    EXPECT_TRUE(Audio::IsMusicPlaying()) << "a looping track plays on, silent or not";
    Audio::SetMusicVolume(1.0f);
    EXPECT_EQ(Audio::MusicVolume(), 1.0f);
    Audio::StopMusic();
    EXPECT_FALSE(Audio::IsMusicPlaying());

    // Two plays, one volume change and one stop. The first track ended by itself and left no
    // record, which is why the second play sits at index 1.
    ASSERT_EQ(Audio::Played().size(), 4u);
    EXPECT_FALSE(Audio::Played()[0].loop);
    EXPECT_TRUE(Audio::Played()[1].loop);
}

TEST_F(AudioTest, RealBackendLogsAnUndecodableClipOnce) {
    ASSERT_EQ(Audio::Init(), Backend::Real);
    // A RIFF tag, four size bytes and the WAVE tag are all that loading checks; what follows is no
    // valid chunk, so the failure comes only when the clip is decoded for playing.
    Write("Sounds/Hollow.wav", "RIFF\x10\x01\x01\x01WAVEjunkjunkjunk");
    auto hollow = Audio::LoadClip("Sounds/Hollow");
    ASSERT_NE(hollow, nullptr) << "the header looks right; decoding tells";
    Capture log;
    Audio::PlayEffect(hollow);
    Audio::PlayEffect(hollow);
    // The second play fails as well but must stay quiet, or an effect played often would flood the
    // log.
    EXPECT_EQ(log.Count(Platform::Log::Severity::Error), 1u);
    EXPECT_TRUE(log.Contains("Sounds/Hollow"));
    EXPECT_EQ(Audio::Played().size(), 2u) << "the record still shows what was asked for";
}

// The device opens on its own thread; what is asked meanwhile is recorded, and a track asked
// for before the device was there plays once it is.
TEST_F(AudioTest, OpeningInTheBackgroundPlaysTheTrackAskedForMeanwhile) {
    auto music = Audio::LoadClip("Sounds/Music");
    auto tile = Audio::LoadClip("Sounds/Tile");
    // The call returns while the device is still opening, so there is no backend to report yet.
    EXPECT_EQ(Audio::InitInBackground(), Backend::None);
    Audio::PlayMusic(music, true, 0.5f);
    Audio::PlayEffect(tile);
    // The opener posts its end to the main-thread queue; a frame would run it.
    ASSERT_TRUE(Eventually([] {
        // The queue must be run inside the wait: the end of the opening takes effect only there,
        // and without it IsOpening would stay true until the deadline.
        Platform::Tasks::MainThreadQueue::RunPending();
        return !Audio::IsOpening();
    }));
    EXPECT_EQ(Audio::CurrentBackend(), Backend::Real);
    EXPECT_TRUE(Audio::IsDeviceOpen());
    EXPECT_TRUE(Audio::IsMusicPlaying()) << "the track went on to the device";
    EXPECT_EQ(Audio::MusicVolume(), 0.5f);
    // Handing the waiting track to the device is not a new play, so the record still holds just
    // the two requests.
    ASSERT_EQ(Audio::Played().size(), 2u);
    EXPECT_EQ(Audio::Played()[0].kind, PlayKind::Music);
    EXPECT_EQ(Audio::Played()[1].kind, PlayKind::Effect);

    // Shutting down while the device is still opening waits for the opener.
    Audio::InitInBackground();
    Audio::Shutdown();
    EXPECT_EQ(Audio::CurrentBackend(), Backend::None);
    EXPECT_FALSE(Audio::IsOpening());
    // Silence needs no device, so the backend is there as soon as the call returns. This also
    // shows that the system can start again after a shutdown in the middle of opening.
    EXPECT_EQ(Audio::InitInBackground({.forceSilent = true}), Backend::Silent);
}

// Clips belong to whoever holds them and not to the mixer. They are loaded before the first Init
// here, and the same objects play again on the mixer opened after a Shutdown.
TEST_F(AudioTest, ClipsSurviveTheSystemClosingAndOpeningAgain) {
    auto tile = Audio::LoadClip("Sounds/Tile");
    auto music = Audio::LoadClip("Sounds/Music");
    ASSERT_EQ(Audio::Init(), Backend::Real);
    Audio::PlayEffect(tile);
    Audio::PlayMusic(music, true);
    Audio::Shutdown();
    EXPECT_EQ(Audio::CurrentBackend(), Backend::None);
    EXPECT_FALSE(Audio::IsMusicPlaying());

    ASSERT_EQ(Audio::Init(), Backend::Real);
    Audio::PlayEffect(tile);
    EXPECT_EQ(Audio::PlayingEffects(), 1u);
    Audio::PlayMusic(music, true);
    EXPECT_TRUE(Audio::IsMusicPlaying());
    music.reset();  // the system keeps the playing track alive
    EXPECT_TRUE(Audio::IsMusicPlaying());
    Audio::Shutdown();
    tile.reset();  // released after the mixer closed
}

// Nothing to hear for a while closes the device (no audio thread waking while the game is
// silent); an effect opens it again, and a muted track goes on meanwhile as if it had played.
TEST_F(AudioTest, TheDeviceClosesWhileNothingIsHeardAndOpensForTheNextSound) {
    // Wraps Eventually and runs the main-thread queue before each check, as a frame would, because
    // the opener posts its end there.
    const auto pumped = [](auto condition) {
        return Eventually([&] {
            Platform::Tasks::MainThreadQueue::RunPending();
            return condition();
        });
    };
    // A short idle time keeps the test quick.
    ASSERT_EQ(Audio::Init({.idleSeconds = 0.1f}), Backend::Real);
    Write("Sounds/Loop.wav", WavBytes(1.0));
    auto music = Audio::LoadClip("Sounds/Loop");
    auto tile = Audio::LoadClip("Sounds/Tile");
    Audio::PlayMusic(music, true, 1.0f);
    // Three idle periods long, so a device that ignored the audible track would have had time to
    // close.
    SleepSeconds(0.3);
    EXPECT_TRUE(Audio::IsDeviceOpen()) << "a track heard keeps it open";

    Audio::SetMusicVolume(0.0f);  // music switched off: the track plays on, silently
    ASSERT_TRUE(pumped([] { return !Audio::IsDeviceOpen(); }));
    EXPECT_TRUE(Audio::IsMusicPlaying());

    // The device is closed at this point. The effect is held and already counts as playing, and
    // asking for it is what opens the device again.
    Audio::PlayEffect(tile);
    EXPECT_EQ(Audio::PlayingEffects(), 1u) << "waiting for the device";
    ASSERT_TRUE(pumped([] { return Audio::IsDeviceOpen(); }));
    ASSERT_TRUE(pumped([] { return Audio::PlayingEffects() == 0; })) << "it was played";
    ASSERT_TRUE(pumped([] { return !Audio::IsDeviceOpen(); })) << "and then nothing again";

    // A single play ends in its time, device or none.
    Audio::PlayMusic(music, false, 0.0f);
    // The track is muted and the device closed, so no mixer is there to report the end of this 1 s
    // track; its playing time has to be followed without one.
    EXPECT_TRUE(Audio::IsMusicPlaying());
    ASSERT_TRUE(pumped([] { return !Audio::IsMusicPlaying(); }));
    Audio::Shutdown();
}

}  // namespace
}  // namespace AudioTests
