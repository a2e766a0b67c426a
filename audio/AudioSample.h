#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "audio/ISampleControl.h"
#include "audio/ISampleData.h"
#include "audio/TolAudio.h"
#include "engine/tasks/Task.h"

namespace Engine {
class AudioClip;
}

namespace Tolvex::Audio {

// One playable sound: where its data comes from (a web or file address, a resource path, or an engine clip), the
// native sound handle made from it, and the one voice it plays at a time, at its offset within a track.
//
// A sound owns its handle and releases it on Unload, Dispose, a change of source, and when it is dropped. Clones
// share the handle: it is released once, when the last sound holding it lets go. Loading may start on any thread;
// playing, pausing and play-time reads belong to the main thread. Sounds are held by std::shared_ptr (a load in
// flight keeps its sound alive).
class AudioSample : public ISampleData, public ISampleControl, public std::enable_shared_from_this<AudioSample> {
public:
    enum class UrlType : int32_t { None = 0, External = 1, AudioClipInResource = 2 };

    AudioSample() = default;
    ~AudioSample() override = default;
    AudioSample(const AudioSample&) = delete;
    AudioSample& operator=(const AudioSample&) = delete;

    // The standard three-way comparison of two times: NaN orders before every number, and two NaNs are equal.
    static int CompareTime(double x, double y) {
        if (x < y) {
            return -1;
        }
        if (x > y) {
            return 1;
        }
        if (x == y) {
            return 0;
        }
        return std::isnan(x) ? (std::isnan(y) ? 0 : -1) : 1;
    }

    // Source. Writing any source first releases the handle and clears the others.
    std::string AudioUrl() const override { return _url; }
    // A web or file address.
    void SetAudioUrl(std::string url) override;
    const std::string& AudioClipUrlInResources() const { return _url; }
    // A resource path of an audio clip.
    void SetAudioClipUrlInResources(std::string path);
    const std::shared_ptr<::Engine::AudioClip>& AudioClip() const { return _clip; }
    void SetAudioClip(std::shared_ptr<::Engine::AudioClip> clip);
    TolAudio::Handle Audio() const { return _audio ? _audio->handle : TolAudio::NullAudio(); }
    // Adopts a handle made elsewhere; the sound releases it from now on.
    void SetAudio(TolAudio::Handle audio);
    UrlType urlType() const { return _urlType; }

    bool IsValid() const override;
    bool IsLoaded() const override { return Audio() != TolAudio::NullAudio(); }
    double Length() const override { return _length; }
    // Makes the handle from the source: true when the sound is loaded. A failure logs one "[Sample]" error line and
    // gives false; an error below (a failed download) ends the task with that error.
    ::Engine::Task<bool> Load() override;
    void Unload() override;
    void Dispose() { Unload(); }
    // A new sound with this one's source, handle (shared), volume, channel and length; the voice state starts afresh.
    std::shared_ptr<AudioSample> MakeClone() const;

    // A loaded sound from the source, or null when it cannot be loaded.
    static ::Engine::Task<std::shared_ptr<AudioSample>> LoadFromExternalUrl(std::string url);
    static ::Engine::Task<std::shared_ptr<AudioSample>> LoadFromAudioClipInResources(std::string path);
    static ::Engine::Task<std::shared_ptr<AudioSample>> LoadFromAudioClip(std::shared_ptr<::Engine::AudioClip> clip);

    // Playing. Every play goes to the Instant mixer; none checks that the sound is loaded.
    double Offset() const override { return _offset; }
    void SetOffset(double offset) override { _offset = offset; }
    // Offset plus length, a length not yet known counting as 0.
    double OffsetEnd() const override { return _offset + (std::isnan(_length) ? 0.0 : _length); }
    double PlayTime() const override;
    TolAudio::Channel Channel() const override { return _channel; }
    void SetChannel(TolAudio::Channel channel) override { _channel = channel; }
    float Volume() const override { return _volume; }
    // Reaches the next play only.
    void SetVolume(float volume) override { _volume = volume; }
    bool IsPlaying() const override { return _playing; }
    bool IsFinished() const override { return PlayTime() >= _endTime; }
    void PlayImmediate() override;
    // Starts delayTime seconds from now; the play time is not tracked and withOffset has no effect.
    void PlayDelayed(double delayTime, bool withOffset = true) override;
    // Starts at the output time scheduledDspTime (plus the offset when withOffset); a time in the past starts part
    // way, as if started on time.
    void PlayScheduled(double scheduledDspTime, bool withOffset = true) override;
    void Pause() override;
    void Stop() override;
    void Toggle() override;
    // Plays on from the stopped time. A voice still playing is stopped first, so the sound keeps one voice.
    void Resume() override;
    void Seek(double playTime) override;
    // 0 for this very sound; otherwise the offsets compared (CompareTime).
    int CompareTo(const ISampleControl& other) const;

private:
    // A handle and its release, shared by a sound and its clones.
    struct SharedAudio {
        explicit SharedAudio(TolAudio::Handle audio) : handle(audio) {}
        ~SharedAudio();
        SharedAudio(const SharedAudio&) = delete;
        SharedAudio& operator=(const SharedAudio&) = delete;
        TolAudio::Handle handle;
    };

    void ResetAudio();
    static ::Engine::Task<std::shared_ptr<AudioSample>> LoadNew(std::shared_ptr<AudioSample> sample);

    std::string _url;
    std::shared_ptr<::Engine::AudioClip> _clip;
    std::shared_ptr<SharedAudio> _audio;
    UrlType _urlType = UrlType::None;
    float _volume = 1.0f;
    TolAudio::Channel _channel = TolAudio::ChannelAutoAssign();
    TolAudio::Channel _channelActive = TolAudio::InvalidChannel();
    double _length = std::numeric_limits<double>::quiet_NaN();
    double _startDspTime = 0;
    double _timeWhenStopped = 0;
    double _endTime = 0;
    double _offset = 0;
    bool _playing = false;
};

} // namespace Tolvex::Audio
