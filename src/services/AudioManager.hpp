// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/SingletonComponent.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Event.hpp"

namespace Tessaro {

// Plays the game's short effects by name ("Tile", "Wrong", "Match", "Undo", "Hint", "Layer",
// "Shuffle", "Win", "Button") and keeps one looping music track at the volume the player's
// settings give: each volume is its slider's (0 to 1) while its switch is on, else 0. Turning
// music off, or its slider down, silences the track without stopping it, so turning it up
// again resumes where the loop has got to.
//
// Created from the template "Singletons/AudioManager" (RegisterAudioManagerTemplate), which is
// persistent: the music goes on across scene changes.
class AudioManager : public SingletonComponent<AudioManager> {
public:
    static constexpr const char* TemplateName = "AudioManager";
    static constexpr const char* TypeName = "AudioManager";

    // Set by the template before the object wakes: every effect, and the music track.
    std::vector<std::shared_ptr<Platform::Audio::Clip>> _audioClips;
    std::shared_ptr<Platform::Audio::Clip> _musicClip;

    void Touch() override {}
    // Plays the clip registered under `name` once; effects may overlap. An unknown name is
    // logged once and otherwise ignored.
    void PlaySfx(std::string_view name);
    void PlaySfx(const std::shared_ptr<Platform::Audio::Clip>& clip);
    // Silences effects and music (while a full-screen video is shown).
    void Mute();
    // Back to the settings: EffectsVolume and MusicVolume.
    void UnMute();

    // The volumes the settings ask for: the slider's while the switch is on, else 0.
    static float EffectsVolume();
    static float MusicVolume();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleSfxChanged();
    void HandleMusicChanged();

    std::map<std::string, std::shared_ptr<Platform::Audio::Clip>, std::less<>> _audioLibrary;
    std::vector<std::string> _reportedMissing;
};

// Registers "Singletons/AudioManager": a persistent object whose effects are the clips of the
// content folder "Sounds" and whose music is "Music/Main", looping.
void RegisterAudioManagerTemplate();

}  // namespace Tessaro
