/*
 * Holds one sound: its source, the loaded handle and the state of its playback. The setters clear
 * the previous source and record a new one; Load turns the source into an engine clip and the clip
 * into a handle wrapped in SharedAudio, which clones share and the last holder releases. The
 * static loaders build a sample and return it only if Load succeeds. Playback is kept as a start
 * time on the DSP clock while playing and as an elapsed time while stopped.
 */
#include "audio/AudioSample.h"

#include <exception>
#include <utility>

#include "audio/AudioPool.h"
#include "common/utils/EngineUtil.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/SwitchTo.h"

namespace Tolvex::Audio {
namespace {

using Common::Utils::EngineUtil;

// The engine's test of a clip: set and not destroyed.
bool IsPresent(const std::shared_ptr<::Engine::AudioClip>& clip) {
    return clip != nullptr && clip->IsAlive();
}

// The part of an address after its last directory separator.
std::string FileName(const std::string& url) {
    const size_t slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

void LogCannotLoad(const std::string& url) {
    ::Engine::Debug::LogError("[Sample] AudioClip at url [" + FileName(url) + "] cannot be loaded.");
}

} // namespace

AudioSample::SharedAudio::~SharedAudio() {
    // Runs wherever the last holder lets go, also during unwinding: a failure here must not escape.
    try {
        TolAudio::ReleaseAudio(handle);
    } catch (const std::exception& e) {
        ::Engine::Debug::LogException(e);
    }
}

// Gives up this sample's share of the handle; clones keep theirs. Volume, channel and playback
// state are not touched.
void AudioSample::ResetAudio() {
    _url.clear();
    _urlType = UrlType::None;
    _clip.reset();
    Unload();
}

void AudioSample::SetAudioUrl(std::string url) {
    ResetAudio();
    _url = std::move(url);
    _urlType = UrlType::External;
}

void AudioSample::SetAudioClipUrlInResources(std::string path) {
    ResetAudio();
    _url = std::move(path);
    _urlType = UrlType::AudioClipInResource;
}

// The url type stays None and the url empty, so Load goes straight from this clip to the handle.
void AudioSample::SetAudioClip(std::shared_ptr<::Engine::AudioClip> clip) {
    ResetAudio();
    _clip = std::move(clip);
}

// Takes over the handle: the last sample sharing it releases it, so the caller must not. A null
// handle leaves the sample empty.
void AudioSample::SetAudio(TolAudio::Handle audio) {
    ResetAudio();
    if (audio != TolAudio::NullAudio()) {
        _audio = std::make_shared<SharedAudio>(audio);
    }
}

bool AudioSample::IsValid() const {
    return !_url.empty() || IsPresent(_clip) || IsLoaded();
}

// The url and clip stay, so a later Load can make the handle again.
void AudioSample::Unload() {
    _audio.reset();
}

// Clip and handle are shared, not duplicated. The playback state is not copied, so each sample
// keeps its own voice and position.
std::shared_ptr<AudioSample> AudioSample::MakeClone() const {
    auto clone = std::make_shared<AudioSample>();
    clone->_url = _url;
    clone->_clip = _clip;
    clone->_audio = _audio;
    clone->_urlType = _urlType;
    clone->_volume = _volume;
    clone->_channel = _channel;
    clone->_length = _length;
    return clone;
}

::Engine::Task<bool> AudioSample::Load() {
    // Keeps the sound alive while it loads, when it is shared (as sounds are).
    const std::shared_ptr<AudioSample> keepAlive = weak_from_this().lock();
    if (IsLoaded()) {
        co_return true;
    }
    if (_urlType == UrlType::AudioClipInResource) {
        _clip = co_await ::Engine::Resources::LoadAsync<::Engine::AudioClip>(_url);
        // A resource path is no address: a resource that did not load is a failed load, not a download.
        if (!IsPresent(_clip)) {
            LogCannotLoad(_url);
            co_return false;
        }
    }
    // Reached without a clip only for an external url or an empty sample; a clip set directly or
    // loaded from resources skips the download.
    if (EngineUtil::IsUnassigned(_clip)) {
        if (_url.empty()) {
            ::Engine::Debug::LogError("[Sample] Both url and AudioClip are empty. Cannot be loaded.");
            co_return false;
        }
        // Uses the pool's chart set, which ReduceCache may trim; _clip keeps the clip alive for
        // this sample. A download error or timeout is not caught here and ends Load with its
        // exception, not with false.
        _clip = co_await AudioPool::SingletonInstance().LoadAudioClip(_url, false);
        co_await ::Engine::SwitchToMainThread();
        if (!IsPresent(_clip) || _clip->loadState() == ::Engine::AudioDataLoadState::Failed) {
            LogCannotLoad(_url);
            co_return false;
        }
    }
    co_await ::Engine::SwitchToMainThread();
    std::shared_ptr<::Engine::AudioClip> clip = _clip;
    // Frames per channel over frequency: 96000 samples at 48000 Hz last 2 s. A frequency of 0
    // gives length 0 instead of a division by zero.
    _length = clip->frequency() > 0 ? static_cast<double>(clip->samples()) / clip->frequency() : 0.0;
    // Read now because the local pointer is moved into the call below and the error message still
    // needs the name.
    const std::string clipName = clip->name();
    const TolAudio::Handle handle = co_await TolAudio::CreateAudioFromClipAsync(std::move(clip));
    if (handle == TolAudio::NullAudio()) {
        ::Engine::Debug::LogError("[Sample] Failed to load AudioClip [" + clipName + "] into TolAudio.");
        co_return false;
    }
    _audio = std::make_shared<SharedAudio>(handle);
    co_return true;
}

::Engine::Task<std::shared_ptr<AudioSample>> AudioSample::LoadNew(std::shared_ptr<AudioSample> sample) {
    const bool loaded = co_await sample->Load();
    co_return loaded ? sample : nullptr;
}

::Engine::Task<std::shared_ptr<AudioSample>> AudioSample::LoadFromExternalUrl(std::string url) {
    auto sample = std::make_shared<AudioSample>();
    sample->SetAudioUrl(std::move(url));
    return LoadNew(std::move(sample));
}

::Engine::Task<std::shared_ptr<AudioSample>> AudioSample::LoadFromAudioClipInResources(std::string path) {
    auto sample = std::make_shared<AudioSample>();
    sample->SetAudioClipUrlInResources(std::move(path));
    return LoadNew(std::move(sample));
}

::Engine::Task<std::shared_ptr<AudioSample>> AudioSample::LoadFromAudioClip(std::shared_ptr<::Engine::AudioClip> clip) {
    if (EngineUtil::IsUnassigned(clip)) {
        co_return nullptr;
    }
    auto sample = std::make_shared<AudioSample>();
    sample->SetAudioClip(std::move(clip));
    co_return co_await LoadNew(std::move(sample));
}

// A start at 10.0 with the clock at 12.5 gives 2.5. Before a scheduled start the result is
// negative.
double AudioSample::PlayTime() const {
    return _playing ? TolAudio::OutputDSPTime() - _startDspTime : _timeWhenStopped;
}

void AudioSample::PlayImmediate() {
    _channelActive = TolAudio::Play(Audio(), _volume, TolAudio::Mixer::Instant, _channel);
    _startDspTime = TolAudio::OutputDSPTime();
    _playing = true;
}

void AudioSample::PlayDelayed(double delayTime, bool /*withOffset*/) {
    _channelActive = TolAudio::PlayDelayed(Audio(), delayTime, _volume, TolAudio::Mixer::Instant, _channel);
    _playing = true;
}

// The stored start includes the offset: a time of 20.0 with an offset of 0.15 starts at 20.15, and
// PlayTime counts from there.
void AudioSample::PlayScheduled(double scheduledDspTime, bool withOffset) {
    const double start = scheduledDspTime + (withOffset ? _offset : 0.0);
    _startDspTime = start;
    _channelActive = TolAudio::PlayScheduled(Audio(), start, _volume, TolAudio::Mixer::Instant, _channel);
    _playing = true;
}

// Returns early when not playing, so a second Pause does not overwrite the stored time.
void AudioSample::Pause() {
    if (!_playing) {
        return;
    }
    if (_channelActive.IsValid()) {
        TolAudio::Stop(TolAudio::Mixer::Instant, _channelActive);
        _channelActive = TolAudio::InvalidChannel();
    }
    _timeWhenStopped = TolAudio::OutputDSPTime() - _startDspTime;
    _playing = false;
}

void AudioSample::Stop() {
    Pause();
    // Must follow Pause, which stores the elapsed time.
    _timeWhenStopped = 0;
}

void AudioSample::Toggle() {
    if (_playing) {
        Pause();
    } else {
        // Moves the start back by the time already played: with 4 s stored and the clock at 30, it
        // is 26 before the offset is added.
        PlayScheduled(TolAudio::OutputDSPTime() - _timeWhenStopped, true);
    }
}

// Also works while playing: the current voice is stopped first, so that the new one does not sound
// over it.
void AudioSample::Resume() {
    if (_playing && _channelActive.IsValid()) {
        TolAudio::Stop(TolAudio::Mixer::Instant, _channelActive);
        _channelActive = TolAudio::InvalidChannel();
    }
    PlayScheduled(TolAudio::OutputDSPTime() - _timeWhenStopped, true);
}

void AudioSample::Seek(double playTime) {
    // Remembered first because Pause clears the flag. The new position is likewise set after
    // Pause, which would overwrite it; a stopped sample only stores it for the next Toggle or
    // Resume.
    const bool wasPlaying = _playing;
    Pause();
    _timeWhenStopped = playTime;
    if (wasPlaying) {
        PlayScheduled(TolAudio::OutputDSPTime() - playTime, true);
    }
}

// Orders samples by offset; comparing a sample with itself gives 0 without looking at the times.
int AudioSample::CompareTo(const ISampleControl& other) const {
    if (&other == static_cast<const ISampleControl*>(this)) {
        return 0;
    }
    return CompareTime(_offset, other.Offset());
}

} // namespace Tolvex::Audio
