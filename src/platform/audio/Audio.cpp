// SPDX-License-Identifier: MIT
#include "platform/audio/Audio.hpp"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <utility>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/tasks/MainThreadQueue.hpp"

namespace Platform::Audio {

namespace {

// What the device plays and what every clip is converted to.
constexpr int Channels = 2;
constexpr SDL_AudioFormat SampleFormat = AUDIO_S16SYS;
constexpr int BufferFrames = 1024;
constexpr size_t MaximumEffects = 256;
constexpr const char* SilentVariable = "TWINSTACK_AUDIO";

using Samples = std::vector<int16_t>;

// An Ogg Vorbis stream read from bytes in memory.
struct MemoryFile {
    const std::string* bytes = nullptr;
    size_t at = 0;
};

size_t ReadMemory(void* into, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    const size_t left = file->bytes->size() - file->at;
    const size_t take = size == 0 ? 0 : std::min(left / size, count);
    std::memcpy(into, file->bytes->data() + file->at, take * size);
    file->at += take * size;
    return take;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file->bytes->size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR) {
        to += static_cast<ogg_int64_t>(file->at);
    } else if (whence == SEEK_END) {
        to += size;
    }
    if (to < 0 || to > size) {
        return -1;
    }
    file->at = static_cast<size_t>(to);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->at);
}

const ov_callbacks MemoryCallbacks{ReadMemory, SeekMemory, nullptr, TellMemory};

// Opens an Ogg Vorbis stream on the bytes; false when they are not one.
bool OpenVorbis(OggVorbis_File& file, MemoryFile& source, const std::string& bytes) {
    source = {&bytes, 0};
    return ov_open_callbacks(&source, &file, nullptr, 0, MemoryCallbacks) == 0;
}

// Converts interleaved 16-bit samples of `channels` at `rate` to the device's format.
bool Convert(const int16_t* data, size_t bytes, int channels, int rate, int deviceRate,
             Samples& out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, SampleFormat,
                          Channels, deviceRate) < 0) {
        return false;
    }
    cvt.len = static_cast<int>(bytes);
    std::vector<Uint8> buffer(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        return false;
    }
    const size_t converted = cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : bytes;
    out.resize(converted / sizeof(int16_t));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(int16_t));
    return true;
}

// A whole clip decoded to the device's format; false (with the reason) when it cannot be.
bool DecodeWhole(const Clip& clip, int deviceRate, Samples& out, std::string& problem) {
    if (clip.FileFormat() == Clip::Format::Ogg) {
        OggVorbis_File file;
        MemoryFile source;
        if (!OpenVorbis(file, source, clip.Bytes())) {
            problem = "not an Ogg Vorbis stream";
            return false;
        }
        const vorbis_info* info = ov_info(&file, -1);
        Samples raw;
        char chunk[16384];
        int section = 0;
        for (;;) {
            const long got = ov_read(&file, chunk, sizeof chunk, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2,
                                     1, &section);
            if (got <= 0) {
                break;
            }
            const size_t at = raw.size();
            raw.resize(at + static_cast<size_t>(got) / 2);
            std::memcpy(raw.data() + at, chunk, static_cast<size_t>(got));
        }
        const int channels = info != nullptr ? info->channels : 0;
        const int rate = info != nullptr ? static_cast<int>(info->rate) : 0;
        ov_clear(&file);
        if (channels < 1 || rate < 1 ||
            !Convert(raw.data(), raw.size() * 2, channels, rate, deviceRate, out)) {
            problem = "cannot convert its samples";
            return false;
        }
        return true;
    }
    SDL_RWops* stream =
        SDL_RWFromConstMem(clip.Bytes().data(), static_cast<int>(clip.Bytes().size()));
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &spec, &data, &length) == nullptr) {
        problem = SDL_GetError();
        return false;
    }
    // Any sample format to 16 bits first, then rate and channels.
    SDL_AudioCVT cvt;
    bool converted = false;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels,
                          spec.freq) >= 0) {
        std::vector<Uint8> buffer(length * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(buffer.data(), data, length);
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
            const size_t bytes = cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : length;
            converted = Convert(reinterpret_cast<const int16_t*>(buffer.data()), bytes,
                                spec.channels, spec.freq, deviceRate, out);
        }
    }
    SDL_FreeWAV(data);
    if (!converted) {
        problem = "cannot convert its samples";
    }
    return converted;
}

}  // namespace

namespace Detail {

// What the real backend decoded from a clip: an effect's samples in the device's format, made
// on first use and released when the clip goes or the system shuts down. A failed decode is
// remembered so that it is logged once.
struct Decoded {
    explicit Decoded(Clip& owner);
    ~Decoded();
    void Release();
    std::shared_ptr<const Samples> Effect(int deviceRate);

    Clip& clip;
    std::shared_ptr<const Samples> samples;
    int rate = 0;
    bool failed = false;
};

}  // namespace Detail

namespace {

// An effect being mixed: the samples are shared, so a clip released while it plays leaves
// them to the voice.
struct Voice {
    std::shared_ptr<const Samples> samples;
    size_t at = 0;  // samples mixed so far
    float volume = 1.0f;
};

// The music track as the mixer plays it: decoded as it plays (Ogg Vorbis) or whole (WAV), in
// the device's format.
struct Track {
    std::shared_ptr<Clip> clip;  // keeps the bytes the stream reads
    bool loop = false;
    bool ended = false;
    bool ogg = false;
    OggVorbis_File file{};
    MemoryFile source;
    int rate = 0;                       // of the file
    int64_t frames = 0;                 // of the file, per loop (0: unknown)
    SDL_AudioStream* stream = nullptr;  // file's format to the device's
    Samples whole;                      // WAV
    size_t at = 0;                      // WAV: samples played in this loop

    ~Track() {
        if (ogg) {
            ov_clear(&file);
        }
        if (stream != nullptr) {
            SDL_FreeAudioStream(stream);
        }
    }
};

// What the device's callback reads; the main thread changes it with the device locked.
struct Mixer {
    std::vector<Voice> voices;
    std::unique_ptr<Track> track;
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
    std::vector<int32_t> sum;
    std::vector<int16_t> chunk;
    // Frames mixed since something was last heard, and whether the main thread was told.
    int64_t silentFrames = 0;
    int64_t idleFrames = 0;  // that many silent frames close the device
    bool sleepAsked = false;
};

// The device being opened on the opener thread. What the thread writes (problem, device) is
// read by the main thread only after `done` says so, or after joining.
struct Opening {
    std::thread thread;
    std::atomic<bool> done{false};
    std::string problem;
    SDL_AudioDeviceID device = 0;
    int rate = 0;
    Options options;
};

struct State {
    Backend backend = Backend::None;
    std::unique_ptr<Opening> opening;
    bool sdlAudioStarted = false;
    Options options;
    SDL_AudioDeviceID device = 0;
    int rate = 44100;  // the device's
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
    std::shared_ptr<Clip> music;
    bool musicLoop = false;
    bool silentMusicPlaying = false;
    // The device was closed while nothing was heard: where the track was then (in frames of
    // its file) and when, so that it goes on as if it had played on.
    bool asleep = false;
    int64_t trackFrameAtSleep = 0;
    std::chrono::steady_clock::time_point sleptAt{};
    Mixer mixer;
    // Each living Decoded, entered by its constructor and removed by its destructor, so that
    // Shutdown can reach clips it does not own.
    std::set<Detail::Decoded*> decoded;
    std::vector<PlayRecord> played;
};

// Never destroyed, so that clips held in other static objects can still unregister at exit.
State& S() {
    static State* state = new State();
    return *state;
}

void Record(PlayKind kind, std::string name, float volume, float group = 1.0f, bool loop = false) {
    PlayRecord record;
    record.time = Time::RealtimeExact();
    record.kind = kind;
    record.name = std::move(name);
    record.volume = volume;
    record.groupVolume = group;
    record.loop = loop;
    std::vector<PlayRecord>& played = S().played;
    if (played.size() >= PlayRecordLimit) {
        // A long session plays without end: the older half goes, so the record never grows
        // past the limit and keeps at least the last half of it.
        played.erase(played.begin(), played.begin() + PlayRecordLimit / 2);
    }
    played.push_back(std::move(record));
}

std::string CurrentMusicName() {
    return S().music ? S().music->Name() : std::string();
}

bool SilentRequested(const Options& options) {
    if (options.forceSilent) {
        return true;
    }
    const char* value = std::getenv(SilentVariable);
    return value != nullptr && std::string_view(value) == "silent";
}

bool HasPrefix(const std::string& bytes, size_t at, std::string_view magic) {
    return bytes.size() >= at + magic.size() && bytes.compare(at, magic.size(), magic) == 0;
}

// ---- The track ----

// The track made ready to play from its start; none (logged) when it cannot be decoded.
std::unique_ptr<Track> MakeTrack(const std::shared_ptr<Clip>& clip, bool loop, int deviceRate) {
    auto track = std::make_unique<Track>();
    track->clip = clip;
    track->loop = loop;
    if (clip->FileFormat() == Clip::Format::Ogg) {
        if (!OpenVorbis(track->file, track->source, clip->Bytes())) {
            Log::Write(Log::Severity::Error,
                       "Audio clip \"" + clip->Path() + "\": cannot decode as music");
            return nullptr;
        }
        track->ogg = true;
        const vorbis_info* info = ov_info(&track->file, -1);
        track->rate = info != nullptr ? static_cast<int>(info->rate) : 0;
        const ogg_int64_t total = ov_pcm_total(&track->file, -1);
        track->frames = total > 0 ? total : 0;
        track->stream = info != nullptr
                            ? SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                                 track->rate, SampleFormat, Channels, deviceRate)
                            : nullptr;
        if (track->stream == nullptr) {
            Log::Write(Log::Severity::Error,
                       "Audio clip \"" + clip->Path() + "\": cannot convert as music");
            return nullptr;
        }
        return track;
    }
    std::string problem;
    if (!DecodeWhole(*clip, deviceRate, track->whole, problem)) {
        Log::Write(Log::Severity::Error,
                   "Audio clip \"" + clip->Path() + "\": cannot decode as music: " + problem);
        return nullptr;
    }
    track->rate = deviceRate;
    track->frames = static_cast<int64_t>(track->whole.size() / Channels);
    return track;
}

// Where the track is, in frames of its file.
int64_t TrackFrame(Track& track) {
    if (track.ogg) {
        const ogg_int64_t at = ov_pcm_tell(&track.file);
        return at > 0 ? at : 0;
    }
    return static_cast<int64_t>(track.at / Channels);
}

// Moves the track to that frame of its file (past the end: around again, or ended).
void SeekTrack(Track& track, int64_t frame) {
    if (track.frames > 0 && frame >= track.frames) {
        if (!track.loop) {
            track.ended = true;
            return;
        }
        frame %= track.frames;
    }
    if (track.ogg) {
        ov_pcm_seek(&track.file, frame);
        SDL_AudioStreamClear(track.stream);
    } else {
        track.at = static_cast<size_t>(frame) * Channels;
    }
}

// Adds up to `count` samples of the track into `out` (device format); what the track gives.
size_t ReadTrack(Track& track, int16_t* out, size_t count) {
    if (track.ended) {
        return 0;
    }
    if (!track.ogg) {
        size_t given = 0;
        while (given < count && !track.whole.empty()) {
            if (track.at >= track.whole.size()) {
                if (!track.loop) {
                    track.ended = true;
                    break;
                }
                track.at = 0;
            }
            const size_t take = std::min(count - given, track.whole.size() - track.at);
            std::memcpy(out + given, track.whole.data() + track.at, take * sizeof(int16_t));
            track.at += take;
            given += take;
        }
        return given;
    }
    size_t given = 0;
    char decoded[4096];
    bool restarted = false;  // a loop that gives nothing from its start ends
    while (given < count) {
        const int got = SDL_AudioStreamGet(track.stream, out + given,
                                           static_cast<int>((count - given) * sizeof(int16_t)));
        if (got > 0) {
            given += static_cast<size_t>(got) / sizeof(int16_t);
            continue;
        }
        int section = 0;
        const long read = ov_read(&track.file, decoded, sizeof decoded,
                                  SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (read > 0) {
            SDL_AudioStreamPut(track.stream, decoded, static_cast<int>(read));
            restarted = false;
        } else if (track.loop && track.frames > 0 && !restarted) {
            ov_pcm_seek(&track.file, 0);
            restarted = true;
        } else {
            SDL_AudioStreamFlush(track.stream);
            const int rest = SDL_AudioStreamGet(
                track.stream, out + given, static_cast<int>((count - given) * sizeof(int16_t)));
            given += rest > 0 ? static_cast<size_t>(rest) / sizeof(int16_t) : 0;
            track.ended = true;
            break;
        }
    }
    return given;
}

// ---- The device ----

void SleepWhenSilent();

// SDL's audio thread: the effects and the track, mixed, each at its volume. After a while of
// nothing to hear, it asks the main thread to close the device (then nothing wakes for it).
void Mix(void* /*user*/, Uint8* stream, int length) {
    Mixer& mixer = S().mixer;
    const size_t count = static_cast<size_t>(length) / sizeof(int16_t);
    mixer.sum.assign(count, 0);
    bool heard = false;
    if (mixer.track && !mixer.track->ended) {
        mixer.chunk.resize(count);
        const size_t given = ReadTrack(*mixer.track, mixer.chunk.data(), count);
        const auto volume = static_cast<int32_t>(std::lround(mixer.musicVolume * 256.0f));
        if (volume > 0) {
            for (size_t i = 0; i < given; ++i) {
                mixer.sum[i] += mixer.chunk[i] * volume / 256;
            }
            heard = given > 0;
        }
    }
    const auto group = static_cast<int32_t>(std::lround(mixer.effectsVolume * 256.0f));
    for (Voice& voice : mixer.voices) {
        const Samples& samples = *voice.samples;
        const size_t take = std::min(count, samples.size() - voice.at);
        const auto volume = static_cast<int32_t>(std::lround(voice.volume * 256.0f)) * group / 256;
        if (volume > 0) {
            for (size_t i = 0; i < take; ++i) {
                mixer.sum[i] += samples[voice.at + i] * volume / 256;
            }
        }
        voice.at += take;
        heard = true;  // a voice at volume 0 still plays (and ends) in time
    }
    std::erase_if(mixer.voices,
                  [](const Voice& voice) { return voice.at >= voice.samples->size(); });
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(mixer.sum[i], -32768, 32767));
    }
    mixer.silentFrames = heard ? 0 : mixer.silentFrames + static_cast<int64_t>(count / Channels);
    if (!heard && mixer.idleFrames > 0 && mixer.silentFrames >= mixer.idleFrames &&
        !mixer.sleepAsked) {
        mixer.sleepAsked = true;
        Tasks::MainThreadQueue::Post([] { SleepWhenSilent(); });
    }
}

// Starts SDL's audio and opens a device; the reason when it cannot.
std::string OpenDevice(const Options& options, SDL_AudioDeviceID& device, int& rate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return SDL_GetError();
    }
    SDL_AudioSpec wanted{};
    wanted.freq = options.frequency;
    wanted.format = SampleFormat;
    wanted.channels = Channels;
    wanted.samples = BufferFrames;
    wanted.callback = Mix;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        std::string problem = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return problem.empty() ? "the device did not open" : problem;
    }
    rate = obtained.freq;
    return "";
}

// The device opened: the mixer starts on it, the track going on where it would be by now.
void StartDevice(SDL_AudioDeviceID device, int rate) {
    State& state = S();
    state.device = device;
    state.rate = rate;
    Mixer& mixer = state.mixer;
    mixer.effectsVolume = state.effectsVolume;
    mixer.musicVolume = state.musicVolume;
    mixer.idleFrames =
        state.options.idleSeconds > 0.0f
            ? static_cast<int64_t>(state.options.idleSeconds * static_cast<float>(rate))
            : 0;
    mixer.silentFrames = 0;
    mixer.sleepAsked = false;
    if (state.asleep && mixer.track && mixer.track->rate > 0) {
        const double slept =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - state.sleptAt).count();
        SeekTrack(*mixer.track,
                  state.trackFrameAtSleep + static_cast<int64_t>(slept * mixer.track->rate));
    }
    state.asleep = false;
    SDL_PauseAudioDevice(device, 0);
}

// Takes the result of opening the device: the real backend, or the silent one.
Backend Opened(const std::string& problem, SDL_AudioDeviceID device, int rate) {
    State& state = S();
    if (!problem.empty()) {
        state.backend = Backend::Silent;
        Log::Write(Log::Severity::Warning,
                   "Audio: no audio device (" + problem + "); playing silently");
        return state.backend;
    }
    state.sdlAudioStarted = true;
    state.backend = Backend::Real;
    StartDevice(device, rate);
    return state.backend;
}

void OpenOnThread(bool firstTime);

// Main thread: once the opener is done (or, waiting, after it ended), the device takes over;
// a track that played silently meanwhile starts for real.
void FinishOpening(bool wait) {
    State& state = S();
    if (!state.opening || (!wait && !state.opening->done.load(std::memory_order_acquire))) {
        return;
    }
    std::unique_ptr<Opening> opening = std::move(state.opening);
    opening->thread.join();
    if (state.backend == Backend::Real) {
        // Woken from its sleep: the system is open already.
        if (opening->problem.empty()) {
            StartDevice(opening->device, opening->rate);
        } else {
            Log::Write(Log::Severity::Warning,
                       "Audio: the device did not open again (" + opening->problem + ")");
        }
        return;
    }
    Opened(opening->problem, opening->device, opening->rate);
    if (state.backend == Backend::Real && state.music && state.silentMusicPlaying) {
        SDL_LockAudioDevice(state.device);
        state.mixer.track = MakeTrack(state.music, state.musicLoop, state.rate);
        SDL_UnlockAudioDevice(state.device);
    }
    state.silentMusicPlaying = false;
}

void FinishOpening() {
    FinishOpening(false);
}

// Opens the device on a short-lived thread of its own; its end is posted to the main thread.
void OpenOnThread(bool /*firstTime*/) {
    State& state = S();
    // The queue exists before the thread can post to it (it is torn down after the thread).
    Tasks::MainThreadQueue::PendingCount();
    state.opening = std::make_unique<Opening>();
    state.opening->options = state.options;
    Opening* opening = state.opening.get();
    opening->thread = std::thread([opening] {
        opening->problem = OpenDevice(opening->options, opening->device, opening->rate);
        // SDL keeps per-thread data (its error text) for threads it did not create until told
        // to let it go.
        SDL_TLSCleanup();
        opening->done.store(true, std::memory_order_release);
        Tasks::MainThreadQueue::Post([] { FinishOpening(); });
    });
}

// Something is to be heard: a device that was closed for silence opens again (beside the
// frame; what was asked for meanwhile is mixed once it is open).
void Wake() {
    State& state = S();
    if (state.backend == Backend::Real && state.asleep && !state.opening) {
        OpenOnThread(false);
    }
}

// Whether the mixer has anything to be heard.
bool Audible(const Mixer& mixer) {
    return !mixer.voices.empty() ||
           (mixer.track && !mixer.track->ended && mixer.musicVolume > 0.0f);
}

// Main thread, asked by the mixer: closes the device if nothing is to be heard still.
void SleepWhenSilent() {
    State& state = S();
    if (state.backend != Backend::Real || state.device == 0) {
        return;
    }
    SDL_LockAudioDevice(state.device);
    Mixer& mixer = state.mixer;
    const bool silent = !Audible(mixer);
    mixer.sleepAsked = false;
    mixer.silentFrames = 0;
    if (silent && mixer.track) {
        state.trackFrameAtSleep = TrackFrame(*mixer.track);
    }
    SDL_UnlockAudioDevice(state.device);
    if (!silent) {
        return;
    }
    SDL_CloseAudioDevice(state.device);
    state.device = 0;
    state.asleep = true;
    state.sleptAt = std::chrono::steady_clock::now();
}

// Runs the change with the mixer's device locked (or at once when no device is open).
template <class Change>
void WithMixer(Change&& change) {
    State& state = S();
    if (state.device != 0) {
        SDL_LockAudioDevice(state.device);
    }
    change(state.mixer);
    if (state.device != 0) {
        SDL_UnlockAudioDevice(state.device);
    }
}

}  // namespace

namespace Detail {

Decoded::Decoded(Clip& owner) : clip(owner) {
    S().decoded.insert(this);
}

Decoded::~Decoded() {
    Release();
    S().decoded.erase(this);
}

void Decoded::Release() {
    samples.reset();
    rate = 0;
    failed = false;
}

std::shared_ptr<const Samples> Decoded::Effect(int deviceRate) {
    if (samples != nullptr && rate == deviceRate) {
        return samples;
    }
    if (failed) {
        return nullptr;
    }
    auto decoded = std::make_shared<Samples>();
    std::string problem;
    if (!DecodeWhole(clip, deviceRate, *decoded, problem)) {
        failed = true;
        Log::Write(Log::Severity::Error,
                   "Audio clip \"" + clip.Path() + "\": cannot decode: " + problem);
        return nullptr;
    }
    samples = std::move(decoded);
    rate = deviceRate;
    return samples;
}

}  // namespace Detail

Clip::Clip(std::string path, Format format, std::string bytes)
    : _path(std::move(path)), _format(format), _bytes(std::move(bytes)) {
    const size_t slash = _path.find_last_of('/');
    _name = slash == std::string::npos ? _path : _path.substr(slash + 1);
    // `_decoded` is the last member of Clip and so destroyed first, while `_bytes`, from which a
    // track may still be streaming, exists. Moving it up in the class would break that.
    _decoded = std::make_unique<Detail::Decoded>(*this);
}

// Defined here because the unique_ptr needs the complete Decoded to delete it.
Clip::~Clip() = default;

std::shared_ptr<Clip> LoadClip(std::string_view path) {
    struct Candidate {
        std::string_view extension;
        Clip::Format format;
    };
    for (const Candidate candidate :
         {Candidate{".ogg", Clip::Format::Ogg}, Candidate{".wav", Clip::Format::Wav}}) {
        std::optional<std::string> bytes = Resources::ReadBytes(path, candidate.extension);
        if (!bytes) {
            continue;
        }
        const bool valid = candidate.format == Clip::Format::Ogg
                               ? HasPrefix(*bytes, 0, "OggS")
                               : HasPrefix(*bytes, 0, "RIFF") && HasPrefix(*bytes, 8, "WAVE");
        // A file of the wrong kind ends the search: a broken .ogg is reported and the .wav beside
        // it is not tried. Only a failed read leads on to the next extension.
        if (!valid) {
            Resources::Detail::LogProblem(path, candidate.extension,
                                          candidate.format == Clip::Format::Ogg
                                              ? "not an Ogg stream"
                                              : "not a RIFF/WAVE file");
            return nullptr;
        }
        return std::make_shared<Clip>(std::string(path), candidate.format, std::move(*bytes));
    }
    Log::Write(Log::Severity::Error, "Audio clip \"" + std::string(path) + "\" (" +
                                         Resources::FilePath(path, ".ogg") + " or .wav): missing");
    return nullptr;
}

const char* ToString(Backend backend) {
    switch (backend) {
        case Backend::None:
            return "None";
        case Backend::Real:
            return "Real";
        case Backend::Silent:
            return "Silent";
    }
    return "None";
}

const char* ToString(PlayKind kind) {
    switch (kind) {
        case PlayKind::Effect:
            return "Effect";
        case PlayKind::Music:
            return "Music";
        case PlayKind::MusicStopped:
            return "MusicStopped";
        case PlayKind::MusicVolume:
            return "MusicVolume";
        case PlayKind::EffectsVolume:
            return "EffectsVolume";
    }
    return "Effect";
}

float ClampVolume(float volume) {
    // std::clamp would hand a NaN back unchanged, as both of its comparisons are false.
    if (std::isnan(volume)) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

Backend Init(const Options& options) {
    if (S().backend != Backend::None || S().opening) {
        Shutdown();
    }
    State& state = S();
    state.options = options;
    state.mixer.voices.reserve(static_cast<size_t>(std::clamp(options.channels, 1, 256)));
    if (SilentRequested(options)) {
        state.backend = Backend::Silent;
        Log::Write(Log::Severity::Log, "Audio: silent backend (asked for)");
        return state.backend;
    }
    SDL_AudioDeviceID device = 0;
    int rate = 0;
    const std::string problem = OpenDevice(options, device, rate);
    return Opened(problem, device, rate);
}

Backend InitInBackground(const Options& options) {
    if (S().backend != Backend::None || S().opening) {
        Shutdown();
    }
    State& state = S();
    state.options = options;
    state.mixer.voices.reserve(static_cast<size_t>(std::clamp(options.channels, 1, 256)));
    if (SilentRequested(options)) {
        state.backend = Backend::Silent;
        Log::Write(Log::Severity::Log, "Audio: silent backend (asked for)");
        return state.backend;
    }
    OpenOnThread(true);
    return Backend::None;
}

bool IsOpening() {
    FinishOpening();
    return S().opening != nullptr && S().backend == Backend::None;
}

bool IsDeviceOpen() {
    FinishOpening();
    return S().device != 0;
}

void Shutdown() {
    FinishOpening(true);
    State& state = S();
    if (state.device != 0) {
        SDL_CloseAudioDevice(state.device);
        state.device = 0;
    }
    state.mixer.voices.clear();
    state.mixer.track.reset();
    for (Detail::Decoded* decoded : state.decoded) {
        decoded->Release();
    }
    if (state.sdlAudioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state.sdlAudioStarted = false;
    }
    state.backend = Backend::None;
    state.asleep = false;
    state.music.reset();
    state.musicLoop = false;
    state.silentMusicPlaying = false;
    state.effectsVolume = 1.0f;
    state.musicVolume = 1.0f;
}

Backend CurrentBackend() {
    FinishOpening();
    return S().backend;
}

void PlayEffect(const std::shared_ptr<Clip>& clip, float volume) {
    FinishOpening();
    if (!clip) {
        Log::Write(Log::Severity::Warning, "Audio: PlayEffect without a clip; nothing played");
        return;
    }
    State& state = S();
    const float clamped = ClampVolume(volume);
    Record(PlayKind::Effect, clip->Name(), clamped, state.effectsVolume);
    if (state.backend != Backend::Real) {
        return;
    }
    std::shared_ptr<const Samples> samples = clip->DecodedData().Effect(state.rate);
    if (samples == nullptr || samples->empty()) {
        return;
    }
    bool dropped = false;
    WithMixer([&](Mixer& mixer) {
        if (mixer.voices.size() >= MaximumEffects) {
            dropped = true;
            return;
        }
        mixer.voices.push_back({std::move(samples), 0, clamped});
    });
    if (dropped) {
        Log::Write(Log::Severity::Warning,
                   "Audio: every channel is busy; effect \"" + clip->Path() + "\" dropped");
        return;
    }
    Wake();
}

void SetEffectsVolume(float volume) {
    FinishOpening();
    State& state = S();
    state.effectsVolume = ClampVolume(volume);
    Record(PlayKind::EffectsVolume, std::string(), state.effectsVolume);
    WithMixer([&](Mixer& mixer) { mixer.effectsVolume = state.effectsVolume; });
}

float EffectsVolume() {
    return S().effectsVolume;
}

void StopEffects() {
    WithMixer([](Mixer& mixer) { mixer.voices.clear(); });
}

size_t PlayingEffects() {
    size_t count = 0;
    WithMixer([&](Mixer& mixer) { count = mixer.voices.size(); });
    return count;
}

void PlayMusic(const std::shared_ptr<Clip>& clip, bool loop, float volume) {
    FinishOpening();
    if (!clip) {
        Log::Write(Log::Severity::Warning, "Audio: PlayMusic without a clip; nothing played");
        return;
    }
    State& state = S();
    state.musicVolume = ClampVolume(volume);
    state.musicLoop = loop;
    Record(PlayKind::Music, clip->Name(), state.musicVolume, 1.0f, loop);
    state.music = clip;
    if (state.backend != Backend::Real) {
        state.silentMusicPlaying = true;
        return;
    }
    std::unique_ptr<Track> track = MakeTrack(clip, loop, state.rate);
    std::unique_ptr<Track> old;
    WithMixer([&](Mixer& mixer) {
        old = std::move(mixer.track);
        mixer.track = std::move(track);
        mixer.musicVolume = state.musicVolume;
    });
    // A new track starts from its beginning, also after a sleep.
    state.trackFrameAtSleep = 0;
    state.sleptAt = std::chrono::steady_clock::now();
    if (state.musicVolume > 0.0f) {
        Wake();
    }
}

void StopMusic() {
    FinishOpening();
    State& state = S();
    Record(PlayKind::MusicStopped, CurrentMusicName(), state.musicVolume);
    std::unique_ptr<Track> old;
    WithMixer([&](Mixer& mixer) { old = std::move(mixer.track); });
    state.silentMusicPlaying = false;
    state.music.reset();
}

void SetMusicVolume(float volume) {
    FinishOpening();
    State& state = S();
    state.musicVolume = ClampVolume(volume);
    Record(PlayKind::MusicVolume, CurrentMusicName(), state.musicVolume, 1.0f, state.musicLoop);
    WithMixer([&](Mixer& mixer) { mixer.musicVolume = state.musicVolume; });
    if (state.musicVolume > 0.0f && state.music) {
        Wake();
    }
}

float MusicVolume() {
    return S().musicVolume;
}

bool IsMusicPlaying() {
    FinishOpening();
    State& state = S();
    if (!state.music) {
        return false;
    }
    if (state.backend != Backend::Real) {
        return state.silentMusicPlaying;
    }
    bool playing = false;
    WithMixer([&](Mixer& mixer) { playing = mixer.track && !mixer.track->ended; });
    if (playing && state.asleep && state.mixer.track && state.mixer.track->frames > 0 &&
        !state.mixer.track->loop) {
        // Closed for silence: a single play ends when its time is up.
        const double slept =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - state.sleptAt).count();
        playing = state.trackFrameAtSleep + static_cast<int64_t>(slept * state.mixer.track->rate) <
                  state.mixer.track->frames;
    }
    return playing;
}

std::shared_ptr<Clip> CurrentMusic() {
    return S().music;
}

const std::vector<PlayRecord>& Played() {
    // Refers to the live record: later calls append to it, which can invalidate references to its
    // entries.
    return S().played;
}

void ClearPlayed() {
    S().played.clear();
}

}  // namespace Platform::Audio
