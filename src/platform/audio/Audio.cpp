// SPDX-License-Identifier: MIT
#include "platform/audio/Audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>
#include <utility>

#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/tasks/MainThreadQueue.hpp"

namespace Platform::Audio {

namespace Detail {

// What the real backend decoded from a clip's bytes, made on first use and released when the
// clip goes or the system shuts down. A failed decode is remembered so that it is logged once.
struct Decoded {
    explicit Decoded(Clip& owner);
    ~Decoded();
    void Release();
    Mix_Chunk* Chunk();
    Mix_Music* Music();

    Clip& clip;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    bool chunkFailed = false;
    bool musicFailed = false;
};

}  // namespace Detail

namespace {

constexpr int MaximumChannels = 256;
constexpr const char* SilentVariable = "TWINSTACK_AUDIO";

// The device being opened on the opener thread. What the thread writes (problem) is read by
// the main thread only after `done` says so, or after joining.
struct Opening {
    std::thread thread;
    std::atomic<bool> done{false};
    std::string problem;
    Options options;
};

struct State {
    Backend backend = Backend::None;
    std::unique_ptr<Opening> opening;
    bool sdlAudioStarted = false;
    int channels = 0;
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
    std::shared_ptr<Clip> music;
    bool musicLoop = false;
    bool silentMusicPlaying = false;
    std::set<Detail::Decoded*> decoded;
    std::vector<PlayRecord> played;
};

// Never destroyed, so that clips held in other static objects can still unregister at exit.
State& S() {
    static State* state = new State();
    return *state;
}

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME));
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

// A free channel, growing the channel count when every one is busy; -1 when none can be had.
int FreeChannel() {
    State& state = S();
    for (;;) {
        for (int channel = 0; channel < state.channels; ++channel) {
            if (Mix_Playing(channel) == 0) {
                return channel;
            }
        }
        if (state.channels >= MaximumChannels) {
            return -1;
        }
        state.channels = Mix_AllocateChannels(std::min(MaximumChannels, state.channels * 2));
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
    if (chunk != nullptr) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    if (music != nullptr) {
        Mix_FreeMusic(music);
        music = nullptr;
    }
    chunkFailed = false;
    musicFailed = false;
}

Mix_Chunk* Decoded::Chunk() {
    if (chunk == nullptr && !chunkFailed) {
        const std::string& bytes = clip.Bytes();
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
        if (chunk == nullptr) {
            chunkFailed = true;
            Log::Write(Log::Severity::Error,
                       "Audio clip \"" + clip.Path() + "\": cannot decode: " + Mix_GetError());
        }
    }
    return chunk;
}

Mix_Music* Decoded::Music() {
    if (music == nullptr && !musicFailed) {
        // The track streams from the clip's bytes, which live as long as the clip (and so
        // longer than this decoded copy).
        const std::string& bytes = clip.Bytes();
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        music = source != nullptr ? Mix_LoadMUS_RW(source, 1) : nullptr;
        if (music == nullptr) {
            musicFailed = true;
            Log::Write(Log::Severity::Error, "Audio clip \"" + clip.Path() +
                                                 "\": cannot decode as music: " + Mix_GetError());
        }
    }
    return music;
}

}  // namespace Detail

Clip::Clip(std::string path, Format format, std::string bytes)
    : _path(std::move(path)), _format(format), _bytes(std::move(bytes)) {
    const size_t slash = _path.find_last_of('/');
    _name = slash == std::string::npos ? _path : _path.substr(slash + 1);
    _decoded = std::make_unique<Detail::Decoded>(*this);
}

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
    if (std::isnan(volume)) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

namespace {

// Starts SDL's audio and opens the mixer's device; the reason when it cannot.
std::string OpenDevice(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return SDL_GetError();
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string problem = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return problem.empty() ? "the mixer did not open" : problem;
    }
    return "";
}

// Takes the result of opening the device: the real backend, or the silent one.
Backend Opened(const std::string& problem, const Options& options) {
    State& state = S();
    if (!problem.empty()) {
        state.backend = Backend::Silent;
        Log::Write(Log::Severity::Warning,
                   "Audio: no audio device (" + problem + "); playing silently");
        return state.backend;
    }
    state.sdlAudioStarted = true;
    state.backend = Backend::Real;
    state.channels = Mix_AllocateChannels(std::clamp(options.channels, 1, MaximumChannels));
    Mix_MasterVolume(MixerVolume(state.effectsVolume));
    Mix_VolumeMusic(MixerVolume(state.musicVolume));
    return state.backend;
}

// Main thread: once the opener is done (or, waiting, after it ended), the backend takes over;
// a track that played silently meanwhile starts for real.
void FinishOpening(bool wait) {
    State& state = S();
    if (!state.opening || (!wait && !state.opening->done.load(std::memory_order_acquire))) {
        return;
    }
    std::unique_ptr<Opening> opening = std::move(state.opening);
    opening->thread.join();
    Opened(opening->problem, opening->options);
    if (state.backend == Backend::Real && state.music && state.silentMusicPlaying) {
        if (Mix_Music* music = state.music->DecodedData().Music()) {
            Mix_VolumeMusic(MixerVolume(state.musicVolume));
            Mix_PlayMusic(music, state.musicLoop ? -1 : 0);
        }
    }
    state.silentMusicPlaying = false;
}

void FinishOpening() {
    FinishOpening(false);
}

}  // namespace

Backend Init(const Options& options) {
    if (S().backend != Backend::None || S().opening) {
        Shutdown();
    }
    State& state = S();
    if (SilentRequested(options)) {
        state.backend = Backend::Silent;
        Log::Write(Log::Severity::Log, "Audio: silent backend (asked for)");
        return state.backend;
    }
    return Opened(OpenDevice(options), options);
}

Backend InitInBackground(const Options& options) {
    if (S().backend != Backend::None || S().opening) {
        Shutdown();
    }
    State& state = S();
    if (SilentRequested(options)) {
        state.backend = Backend::Silent;
        Log::Write(Log::Severity::Log, "Audio: silent backend (asked for)");
        return state.backend;
    }
    // The queue exists before the thread can post to it (it is torn down after the thread).
    Tasks::MainThreadQueue::PendingCount();
    state.opening = std::make_unique<Opening>();
    state.opening->options = options;
    Opening* opening = state.opening.get();
    // Thread: opens the audio device and ends; its result is taken on the main thread.
    opening->thread = std::thread([opening] {
        opening->problem = OpenDevice(opening->options);
        // SDL keeps per-thread data (its error text) for threads it did not create until told
        // to let it go.
        SDL_TLSCleanup();
        opening->done.store(true, std::memory_order_release);
        Tasks::MainThreadQueue::Post([] { FinishOpening(); });
    });
    return Backend::None;
}

bool IsOpening() {
    FinishOpening();
    return S().opening != nullptr;
}

void Shutdown() {
    FinishOpening(true);
    State& state = S();
    if (state.backend == Backend::Real) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (Detail::Decoded* decoded : state.decoded) {
            decoded->Release();
        }
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (state.sdlAudioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state.sdlAudioStarted = false;
    }
    state.backend = Backend::None;
    state.channels = 0;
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
    Mix_Chunk* chunk = clip->DecodedData().Chunk();
    if (chunk == nullptr) {
        return;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Write(Log::Severity::Warning,
                   "Audio: every channel is busy; effect \"" + clip->Path() + "\" dropped");
        return;
    }
    Mix_Volume(channel, MixerVolume(clamped));
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        Log::Write(Log::Severity::Warning,
                   "Audio: cannot play \"" + clip->Path() + "\": " + Mix_GetError());
    }
}

void SetEffectsVolume(float volume) {
    FinishOpening();
    State& state = S();
    state.effectsVolume = ClampVolume(volume);
    Record(PlayKind::EffectsVolume, std::string(), state.effectsVolume);
    if (state.backend == Backend::Real) {
        Mix_MasterVolume(MixerVolume(state.effectsVolume));
    }
}

float EffectsVolume() {
    return S().effectsVolume;
}

void StopEffects() {
    if (S().backend == Backend::Real) {
        Mix_HaltChannel(-1);
    }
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
    if (state.backend != Backend::Real) {
        state.music = clip;
        state.silentMusicPlaying = true;
        return;
    }
    Mix_HaltMusic();
    state.music = clip;
    Mix_Music* music = clip->DecodedData().Music();
    if (music == nullptr) {
        return;
    }
    Mix_VolumeMusic(MixerVolume(state.musicVolume));
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        Log::Write(Log::Severity::Warning,
                   "Audio: cannot play music \"" + clip->Path() + "\": " + Mix_GetError());
    }
}

void StopMusic() {
    FinishOpening();
    State& state = S();
    Record(PlayKind::MusicStopped, CurrentMusicName(), state.musicVolume);
    if (state.backend == Backend::Real) {
        Mix_HaltMusic();
    }
    state.silentMusicPlaying = false;
    state.music.reset();
}

void SetMusicVolume(float volume) {
    FinishOpening();
    State& state = S();
    state.musicVolume = ClampVolume(volume);
    Record(PlayKind::MusicVolume, CurrentMusicName(), state.musicVolume, 1.0f, state.musicLoop);
    if (state.backend == Backend::Real) {
        Mix_VolumeMusic(MixerVolume(state.musicVolume));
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
    if (state.backend == Backend::Real) {
        return Mix_PlayingMusic() != 0;
    }
    return state.silentMusicPlaying;
}

std::shared_ptr<Clip> CurrentMusic() {
    return S().music;
}

const std::vector<PlayRecord>& Played() {
    return S().played;
}

void ClearPlayed() {
    S().played.clear();
}

}  // namespace Platform::Audio
