#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/BiquadFilter.h"
#include "engine/core/Behaviour.h"

namespace Engine {

class AudioClip;

// Plays a clip on the engine mixer: volume, mute, loop, a play head (`time`) that can be read and set, a start at an
// exact time of the mixer's clock, one-shot sounds over the main one, pause and resume. Filters on the same game
// object (AudioLowPassFilter, AudioHighPassFilter) shape everything it plays. Plays at the clip's own pitch.
// Main thread.
class AudioSource : public Behaviour {
public:
    // The clip, or null when none is set or it was destroyed. Setting another clip stops the source.
    std::shared_ptr<AudioClip> clip() const;
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return _volume; }
    // Kept between 0 and 1; reaches the sounds playing now.
    void SetVolume(float volume);
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    float pitch() const { return 1.0f; }
    // Play the clip whenever the source is enabled (default true).
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // The play head in seconds: where the clip plays now, or where the next Play starts.
    float time() const;
    void SetTime(float seconds);
    // A voice of the clip is playing (or waiting for its scheduled start); false while paused.
    bool isPlaying() const;

    // Plays the clip from the play head (from the start when it is already playing).
    void Play();
    // Plays the clip from the play head once the mixer's clock reaches dspTime (at once for a time passed).
    void PlayScheduled(double dspTime);
    // Plays a clip once over whatever plays, at volume x volumeScale; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Ends every sound of the source; the play head goes back to 0.
    void Stop();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct OneShot {
        AudioMixer::VoiceId voice = 0;
        float scale = 1.0f;
    };

    // The mixer while the voices held are its own; null (and the voices forgotten) after a device reset.
    AudioMixer* LiveMixer() const;
    void StartMain(int64_t startFrame);
    float EffectiveVolume() const { return _mute ? 0.0f : _volume; }
    std::vector<BiquadFilter::Coefficients> FilterChain(int sampleRate) const;
    bool MainVoiceLive(AudioMixer& mixer) const;

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _paused = false;
    double _head = 0; // seconds, while no voice holds the play head
    mutable AudioMixer::VoiceId _voice = 0;
    mutable std::vector<OneShot> _oneShots;
    mutable uint64_t _generation = 0;
    std::vector<BiquadFilter::Coefficients> _sentFilters;
};

} // namespace Engine
