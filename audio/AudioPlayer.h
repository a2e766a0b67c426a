#pragma once

#include <memory>

#include "audio/TolAudio.h"
#include "engine/core/Behaviour.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AudioClip;
}

namespace Tolvex::Audio {

// Plays one engine audio clip through the native output, without sounds, tracks or a sequencer: when the object
// starts, the clip becomes a sound handle (its size is logged) and, with playOnAwake, plays at once. The handle is
// released when the player is destroyed. Mute and loop are kept for the scene's authors but change nothing.
class AudioPlayer : public ::Engine::Behaviour {
public:
    const std::shared_ptr<::Engine::AudioClip>& audioClip() const { return _audioClip; }
    void SetAudioClip(std::shared_ptr<::Engine::AudioClip> clip) { _audioClip = std::move(clip); }
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float volume() const { return _volume; }
    void SetVolume(float volume) { _volume = volume; }
    // The clip's handle; null until loaded.
    TolAudio::Handle audioData() const { return _audioData; }

    // Starts a new voice of the clip on a channel of the output's choice; voices overlap and are not kept.
    void Play();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    ::Engine::Task<> StartAsync();
    static ::Engine::Task<TolAudio::Handle> LoadAudio(std::shared_ptr<::Engine::AudioClip> clip);

    std::shared_ptr<::Engine::AudioClip> _audioClip;
    bool _mute = false;
    bool _playOnAwake = false;
    bool _loop = false;
    float _volume = 1.0f;
    TolAudio::Handle _audioData = TolAudio::NullAudio();
};

} // namespace Tolvex::Audio
