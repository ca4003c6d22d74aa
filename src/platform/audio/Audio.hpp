// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Sound effects and one music track, mixed here onto SDL's audio device (16-bit stereo);
// WAV files are read by SDL, Ogg Vorbis files by libvorbisfile (music decoded as it plays).
//
// Clips are loaded by resource path without extension ("Sounds/Tile"). The file is
// "<path>.ogg" when that exists, otherwise "<path>.wav"; the first one found is used, so a
// designer can replace a WAV by an OGG of the same name without touching code.
//
// Two backends play them:
//   Real   — a device opened. It is closed again once nothing has been heard for a while
//            (Options::idleSeconds: no effect playing, and the track stopped, ended or at
//            volume 0), so that a silent game costs nothing, and opened again, beside the
//            frame, when something is to be heard; the track goes on meanwhile as if it had
//            played (a muted track resumes where it has got to).
//   Silent — no device could be opened, or silence was asked for (Options::forceSilent or the
//            environment variable TWINSTACK_AUDIO=silent). Nothing is heard; everything else,
//            including the record of what was played, behaves the same.
// Both backends keep the same record of the latest plays and volume changes (Played()), which
// tests read.
//
// Volumes are 0..1; values outside are clamped and NaN counts as 0. Effects overlap freely
// (up to 256 at once). The effects volume scales every effect, also the ones already playing;
// the music volume applies to the track at once without restarting it. Main thread only.
namespace Platform::Audio {

namespace Detail {
struct Decoded;
}

// The bytes of one sound file plus what the real backend decoded from them. Shared by
// std::shared_ptr; a clip may outlive the audio system (its decoded data is released when the
// system shuts down and rebuilt on the next play).
class Clip {
public:
    enum class Format { Wav, Ogg };

    Clip(std::string path, Format format, std::string bytes);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // The asset name: the last component of the path ("Sounds/Tile" -> "Tile").
    const std::string& Name() const { return _name; }
    const std::string& Path() const { return _path; }
    Format FileFormat() const { return _format; }
    const std::string& Bytes() const { return _bytes; }

    // The backend's decoded copy; not for callers.
    Detail::Decoded& DecodedData() const { return *_decoded; }

private:
    std::string _path;
    std::string _name;
    Format _format;
    std::string _bytes;
    std::unique_ptr<Detail::Decoded> _decoded;
};

// Extension rule above. A missing file or one that is neither a RIFF/WAVE nor an Ogg stream
// yields nullptr and one error line naming the path. Each call reads the file again: keep the
// clip rather than loading it per play.
std::shared_ptr<Clip> LoadClip(std::string_view path);

enum class Backend { None, Real, Silent };
const char* ToString(Backend backend);

struct Options {
    bool forceSilent = false;
    int frequency = 44100;
    // Effects the mixer has room for at first; more is made when they are all playing.
    int channels = 16;
    // Seconds of nothing heard after which the device is closed (0: never).
    float idleSeconds = 2.0f;
};

// Opens the audio system: the real backend when a device opens, else the silent one (with a
// log line saying why). Calling it again while open first shuts the system down.
Backend Init(const Options& options = {});
// The same, with the device opened on a short-lived thread of its own, since opening one can
// take a tenth of a second: the caller goes on at once (to its first frame). Until the device
// is open the system plays silently (the record is kept as always); then a music track that
// is playing starts for real. The thread posts the end of the opening to the main-thread
// queue; any audio call that finds the device open finishes it too. Returns Silent when
// silence was asked for, else None (opening).
Backend InitInBackground(const Options& options = {});
// True while the device is being opened by InitInBackground.
bool IsOpening();
// Whether a device is open now (the real backend closes it while nothing is heard).
bool IsDeviceOpen();
// Stops everything, frees what was decoded and closes the device. The record is kept.
void Shutdown();
Backend CurrentBackend();

// Plays the clip once, overlapping whatever plays already. A null clip is logged and ignored.
void PlayEffect(const std::shared_ptr<Clip>& clip, float volume = 1.0f);
void SetEffectsVolume(float volume);
float EffectsVolume();
// Stops every effect that is still playing.
void StopEffects();
// How many effects the real backend is mixing now (0 for the silent one).
size_t PlayingEffects();

// Starts the clip as the music track from its beginning, replacing the current track.
void PlayMusic(const std::shared_ptr<Clip>& clip, bool loop, float volume = 1.0f);
void StopMusic();
void SetMusicVolume(float volume);
float MusicVolume();
// True while a track plays (at any volume, 0 included). The silent backend has no clock of
// its own: a track counts as playing until StopMusic or another PlayMusic.
bool IsMusicPlaying();
// The clip of the current track, or nullptr.
std::shared_ptr<Clip> CurrentMusic();

enum class PlayKind { Effect, Music, MusicStopped, MusicVolume, EffectsVolume };
const char* ToString(PlayKind kind);

// One entry of the record. time is Platform::Time::RealtimeExact() when it happened; name is
// the clip's (for volume changes and stops: the current track's, or empty); volume is the
// volume asked for after clamping (for effects the one-shot volume; the effects volume at that
// moment is in groupVolume, and what is heard is their product).
struct PlayRecord {
    double time = 0.0;
    PlayKind kind = PlayKind::Effect;
    std::string name;
    float volume = 0.0f;
    float groupVolume = 1.0f;
    bool loop = false;
};

// The record holds the latest plays and changes only: once it holds PlayRecordLimit entries,
// the older half of them is dropped before the next is added.
constexpr size_t PlayRecordLimit = 2048;
const std::vector<PlayRecord>& Played();
void ClearPlayed();

// Clamps to 0..1; NaN gives 0.
float ClampVolume(float volume);

}  // namespace Platform::Audio
