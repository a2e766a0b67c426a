/*
 * Drives one main voice and a list of one-shot voices on the shared mixer. The voice ids mean
 * something only for the device generation they were started on, so methods reach their voices
 * through LiveMixer, which forgets them once the generation has changed. Play and PlayScheduled
 * both end in StartMain, which replaces the main voice. The play head is kept here in seconds
 * while no voice runs and is read from the mixer while one does. Filter changes are picked up once
 * per LateUpdate.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioSettings.h"

namespace Engine {

namespace {

// Compares bytes, so at worst an equal chain is sent once more. The empty case is settled first
// because data() may then be null, which memcmp must not be given.
bool SameChain(const std::vector<BiquadFilter::Coefficients>& a, const std::vector<BiquadFilter::Coefficients>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(BiquadFilter::Coefficients)) == 0);
}

} // namespace

std::shared_ptr<AudioClip> AudioSource::clip() const {
    return _clip != nullptr && _clip->IsAlive() ? _clip : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) {
        return;
    }
    // Must run before the clip changes, as it ends the old clip's voice and returns the play head
    // to 0.
    Stop();
    _clip = std::move(clip);
}

// Leaves the generation as it is on a mismatch; StartMain and PlayOneShot take on the new one. A
// source that has not yet played gets null here too, so setting its volume or loop does not open
// the device.
AudioMixer* AudioSource::LiveMixer() const {
    if (_generation != AudioSettings::deviceGeneration()) {
        // The device was reopened: every voice of the old one has stopped.
        _voice = 0;
        _oneShots.clear();
        return nullptr;
    }
    return AudioSettings::mixer();
}

bool AudioSource::MainVoiceLive(AudioMixer& mixer) const {
    return _voice != 0 && !mixer.HasEnded(_voice);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (AudioMixer* mixer = LiveMixer()) {
        mixer->SetVolume(_voice, EffectiveVolume());
        for (const OneShot& shot : _oneShots) {
            mixer->SetVolume(shot.voice, EffectiveVolume() * shot.scale);
        }
    }
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    // Sends the effective volume again, 0 while muted, and leaves the stored volume unchanged for
    // unmuting.
    SetVolume(_volume);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (AudioMixer* mixer = LiveMixer()) {
        mixer->SetLoop(_voice, loop);
    }
}

float AudioSource::time() const {
    AudioMixer* mixer = LiveMixer();
    if (mixer != nullptr && _voice != 0) {
        if (!mixer->HasEnded(_voice)) {
            return static_cast<float>(static_cast<double>(mixer->Position(_voice)) / mixer->rate());
        }
        _voice = 0; // played to its end: the play head is back at the start
        return 0.0f;
    }
    return static_cast<float>(_head);
}

void AudioSource::SetTime(float seconds) {
    const std::shared_ptr<AudioClip> current = clip();
    const double length = current != nullptr ? current->length() : 0.0;
    // With a clip of 10 s, 12 becomes 10; without a clip the length is 0, so the head is 0.
    const double head = std::isfinite(seconds) ? std::clamp<double>(seconds, 0.0, length) : 0.0;
    AudioMixer* mixer = LiveMixer();
    if (mixer != nullptr && MainVoiceLive(*mixer)) {
        mixer->Seek(_voice, std::llround(head * mixer->rate()));
        return;
    }
    _head = head;
}

bool AudioSource::isPlaying() const {
    AudioMixer* mixer = LiveMixer();
    return mixer != nullptr && !_paused && MainVoiceLive(*mixer);
}

std::vector<BiquadFilter::Coefficients> AudioSource::FilterChain(int sampleRate) const {
    std::vector<BiquadFilter::Coefficients> chain;
    if (gameObject() == nullptr) {
        return chain;
    }
    for (const AudioFilter* filter : GetComponents<AudioFilter>()) {
        // Disabled filters take no place in the chain, and enabled ones beyond the mixer's limit
        // are left out.
        if (filter->enabled() && chain.size() < AudioMixer::kMaxFilters) {
            chain.push_back(filter->Coefficients(sampleRate));
        }
    }
    return chain;
}

void AudioSource::StartMain(int64_t startFrame) {
    const std::shared_ptr<AudioClip> current = clip();
    AudioMixer* mixer = LiveMixer();
    if (mixer != nullptr && MainVoiceLive(*mixer)) {
        if (!_paused) {
            _head = 0; // Play on a playing source starts over
        } else {
            // Has to be read before the voice is stopped. Paused at frame 72000 at 48000 Hz, the
            // head becomes 1.5 s, and the new voice starts at frame 72000 again.
            _head = static_cast<double>(mixer->Position(_voice)) / mixer->rate();
        }
    }
    if (mixer != nullptr) {
        mixer->Stop(_voice);
    }
    _voice = 0;
    _paused = false;
    if (current == nullptr) {
        return;
    }
    // Opening the mixer below does not change the generation, only closing does, so the new voice
    // belongs to this number.
    _generation = AudioSettings::deviceGeneration();
    mixer = AudioSettings::mixer();
    if (mixer == nullptr) {
        return;
    }
    AudioMixer::Start start;
    start.data = current->PlaybackData(mixer->rate());
    start.volume = EffectiveVolume();
    start.loop = _loop;
    start.position = std::llround(_head * mixer->rate());
    start.startFrame = startFrame;
    start.filters = FilterChain(mixer->rate());
    _sentFilters = start.filters;
    _voice = mixer->Play(start);
    // From here the voice holds the play head, and 0 is what remains once it has ended.
    _head = 0;
}

void AudioSource::Play() {
    StartMain(-1);
}

void AudioSource::PlayScheduled(double dspTime) {
    AudioMixer* mixer = AudioSettings::mixer();
    if (mixer == nullptr || !std::isfinite(dspTime)) {
        return;
    }
    // With a clock base of 10 s at 48000 Hz, a time of 12.5 s gives frame 120000. Times before the
    // base become frame 0, since a negative frame means no schedule.
    StartMain(std::max<int64_t>(std::llround((dspTime - mixer->clockBase()) * mixer->rate()), 0));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (oneShot == nullptr || !oneShot->IsAlive()) {
        return;
    }
    // Called first to drop voices of an old device; under the new generation their ids would be
    // taken for the new mixer's.
    if (LiveMixer() == nullptr) {
        _generation = AudioSettings::deviceGeneration();
    }
    AudioMixer* mixer = AudioSettings::mixer();
    if (mixer == nullptr) {
        return;
    }
    // Ended shots are cleared out here, so the list does not grow with each sound played.
    std::erase_if(_oneShots, [mixer](const OneShot& shot) { return mixer->HasEnded(shot.voice); });
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    AudioMixer::Start start;
    start.data = oneShot->PlaybackData(mixer->rate());
    start.volume = EffectiveVolume() * scale;
    start.filters = FilterChain(mixer->rate());
    if (const AudioMixer::VoiceId voice = mixer->Play(start)) {
        _oneShots.push_back({voice, scale});
    }
}

void AudioSource::Pause() {
    AudioMixer* mixer = LiveMixer();
    // Only the main voice pauses; one-shots play on.
    if (mixer != nullptr && !_paused && MainVoiceLive(*mixer)) {
        mixer->SetPaused(_voice, true);
        _paused = true;
    }
}

void AudioSource::UnPause() {
    AudioMixer* mixer = LiveMixer();
    if (mixer != nullptr && _paused && MainVoiceLive(*mixer)) {
        mixer->SetPaused(_voice, false);
    }
    _paused = false;
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = LiveMixer()) {
        mixer->Stop(_voice);
        for (const OneShot& shot : _oneShots) {
            mixer->Stop(shot.voice);
        }
    }
    _voice = 0;
    _oneShots.clear();
    _paused = false;
    _head = 0;
}

void AudioSource::OnEnable() {
    if (_playOnAwake && clip() != nullptr) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::LateUpdate() {
    AudioMixer* mixer = LiveMixer();
    if (mixer == nullptr || (_voice == 0 && _oneShots.empty())) {
        return;
    }
    std::vector<BiquadFilter::Coefficients> chain = FilterChain(mixer->rate());
    // Without this test each frame would queue a filter command for every voice held.
    if (SameChain(chain, _sentFilters)) {
        return;
    }
    mixer->SetFilters(_voice, chain);
    for (const OneShot& shot : _oneShots) {
        mixer->SetFilters(shot.voice, chain);
    }
    _sentFilters = std::move(chain);
}

} // namespace Engine
