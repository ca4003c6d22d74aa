// SPDX-License-Identifier: MIT
#include "services/AudioManager.hpp"

#include <algorithm>

#include "common/TsDebug.hpp"
#include "platform/core/Templates.hpp"
#include "platform/resources/Resources.hpp"
#include "progress/Settings.hpp"

namespace Tessaro {

// Maps sound names to loaded clips and keeps the engine's effects and music volumes in step with
// the player's settings. The template loads the clips before Awake, which subscribes to the
// settings events and builds the name library; Start then applies both volumes and begins the
// music. Later changes arrive through the two handlers until OnDestroy unsubscribes.
void AudioManager::Awake() {
    SingletonComponent<AudioManager>::Awake();
    Settings::OnSfxChanged.Add(this, &AudioManager::HandleSfxChanged);
    Settings::OnMusicChanged.Add(this, &AudioManager::HandleMusicChanged);
    for (const auto& clip : _audioClips) {
        if (clip) {
            // The key is the clip's own name, and emplace keeps the first clip when two share one.
            _audioLibrary.emplace(clip->Name(), clip);
        }
    }
}

void AudioManager::Start() {
    SingletonComponent<AudioManager>::Start();
    HandleSfxChanged();
    HandleMusicChanged();
    // The track starts with the manager and loops for the whole process.
    if (_musicClip) {
        // Comes after HandleMusicChanged so that the track starts at the volume from the settings.
        // With music switched off that is 0, and the track still starts, silently.
        Platform::Audio::PlayMusic(_musicClip, true, Platform::Audio::MusicVolume());
    }
}

void AudioManager::OnDestroy() {
    // Without the removal the settings events would go on calling a destroyed object.
    Settings::OnSfxChanged.Remove(this, &AudioManager::HandleSfxChanged);
    Settings::OnMusicChanged.Remove(this, &AudioManager::HandleMusicChanged);
    SingletonComponent<AudioManager>::OnDestroy();
}

void AudioManager::PlaySfx(std::string_view name) {
    const auto found = _audioLibrary.find(name);
    if (found == _audioLibrary.end()) {
        if (std::find(_reportedMissing.begin(), _reportedMissing.end(), name) ==
            _reportedMissing.end()) {
            _reportedMissing.emplace_back(name);
            TsDebug::LogWarning("AudioManager: no sound \"" + std::string(name) + "\"");
        }
        return;
    }
    PlaySfx(found->second);
}

void AudioManager::PlaySfx(const std::shared_ptr<Platform::Audio::Clip>& clip) {
    Platform::Audio::PlayEffect(clip);
}

void AudioManager::Mute() {
    Platform::Audio::SetEffectsVolume(0.0f);
    Platform::Audio::SetMusicVolume(0.0f);
}

// Computes the volumes afresh instead of restoring saved ones: with effects at 0.6 and music
// switched off, the result is 0.6 and 0.
void AudioManager::UnMute() {
    HandleSfxChanged();
    HandleMusicChanged();
}

float AudioManager::EffectsVolume() {
    return Settings::IsSfxOn() ? Settings::SfxVolume() : 0.0f;
}

float AudioManager::MusicVolume() {
    return Settings::IsMusicOn() ? Settings::MusicVolume() : 0.0f;
}

void AudioManager::HandleSfxChanged() {
    Platform::Audio::SetEffectsVolume(EffectsVolume());
}

void AudioManager::HandleMusicChanged() {
    Platform::Audio::SetMusicVolume(MusicVolume());
}

void RegisterAudioManagerTemplate() {
    Platform::Templates::Register("Singletons/AudioManager", [](Platform::GameObject& root) {
        auto* manager = root.AddComponent<AudioManager>();
        manager->Persistent = true;
        std::vector<std::string> names = Platform::Resources::ListFolder("Sounds", ".wav");
        for (std::string& name : Platform::Resources::ListFolder("Sounds", ".ogg")) {
            names.push_back(std::move(name));
        }
        // unique drops only neighbouring duplicates, so the merged list is sorted first; a name
        // present in both listings is then loaded once.
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const std::string& name : names) {
            if (auto clip = Platform::Audio::LoadClip("Sounds/" + name)) {
                manager->_audioClips.push_back(std::move(clip));
            }
        }
        manager->_musicClip = Platform::Audio::LoadClip("Music/Main");
    });
}

}  // namespace Tessaro
