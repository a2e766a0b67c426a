/*
 * Playback runs as a small state machine on the main thread: preparing, starting, playing, paused
 * or ended. Opening the file happens on the thread pool, and Update collects the result;
 * BeginPlayback then hands the decoder to a frame stream. From there _time is the master: it is
 * turned into a due sequence, ShowDue fetches that picture, and the sound is restarted from _time
 * whenever the position jumps. Events are raised after the state has changed, because a listener
 * may call back into the player.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Texture2D.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoFrameStream.h"

namespace Engine {

namespace {

// On a manual clock the frame loop waits for the player's work instead of letting it land a frame or two later, so
// a run shows the same frames every time.
bool ManualTime() {
    return dynamic_cast<const ManualClock*>(&Time::clock()) != nullptr;
}

// Bounds the wait within one Update; if it runs out, the next Update waits again.
constexpr auto kPreparationWait = std::chrono::seconds(10);

} // namespace

// What the thread pool hands back from opening the file.
struct VideoPlayer::Preparation {
    // The pool task and the player share ownership, so Stop can let go while the task still runs.
    // The task writes the results under the mutex, and the player reads them only after seeing
    // done under the same mutex.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::unique_ptr<VideoDecoder> decoder;
    std::optional<VideoDecoder::Audio> audio;
    std::string error;
};

VideoPlayer::VideoPlayer() = default;
// Defined here because the unique_ptr members need the complete decoder and stream types to
// destroy them.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    if (clip == _clip) {
        return;
    }
    Stop();
    _clip = std::move(clip);
}

void VideoPlayer::SetLooping(bool looping) {
    _looping = looping;
    if (_stream) {
        _stream->SetLooping(looping);
    }
}

void VideoPlayer::SetPlaybackSpeed(float speed) {
    // A negative speed becomes 0, and NaN or infinity becomes 1.
    _speed = std::isfinite(speed) ? std::max(0.0f, speed) : 1.0f;
    if (_playing) {
        StartAudio();
    }
}

void VideoPlayer::SetAudioOutputMode(VideoAudioOutputMode mode) {
    // Must come before the mode changes, since StopAudio looks at the mode to know whether the
    // AudioSource is to be stopped.
    StopAudio();
    _audioMode = mode;
    if (_playing) {
        StartAudio();
    }
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
    if (track != 0) {
        Debug::LogWarning("VideoPlayer: only sound track 0 is played");
        return;
    }
    StopAudio();
    _audioSource = Ref<AudioSource>(source);
    if (_playing) {
        StartAudio();
    }
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    return track == 0 ? _audioSource.get() : nullptr;
}

int64_t VideoPlayer::frameCount() const {
    return _clip ? _clip->frameCount() : 0;
}

double VideoPlayer::length() const {
    return _clip ? _clip->length() : 0;
}

void VideoPlayer::SetTime(double seconds) {
    const double rate = _clip ? _clip->frameRate() : 0;
    SetFrame(rate > 0 && std::isfinite(seconds) ? static_cast<int64_t>(std::floor(seconds * rate + 1e-9)) : 0);
}

void VideoPlayer::SetFrame(int64_t frame) {
    Seek(frame);
}

// Clamps first: with 50 frames, 80 becomes 49 and -3 becomes 0. Before preparation only _frame is
// kept, and BeginPlayback picks it up.
void VideoPlayer::Seek(int64_t frame) {
    const int64_t count = frameCount();
    frame = std::max<int64_t>(0, count > 0 ? std::min(frame, count - 1) : frame);
    _frame = frame;
    if (!_prepared || !_clip) {
        return; // playback starts there
    }
    _startFrame = frame;
    _pass = 0;
    // Without this reset a seek backwards would show nothing, as ShowDue skips any sequence not
    // above the one shown.
    _shownSequence = -1;
    _time = static_cast<double>(frame) / _clip->frameRate();
    if (_ended) {
        // After the end, a seek leaves the player paused at that frame.
        _ended = false;
        _paused = true;
    }
    if (_stream) {
        _stream->Start(frame);
    }
    if (_playing) {
        StartAudio();
    }
}

void VideoPlayer::Prepare() {
    if (_prepared || _preparation) {
        return;
    }
    if (!_clip) {
        Debug::LogWarning("VideoPlayer on " + gameObject()->name() + ": no clip to prepare");
        return;
    }
    // An invalid clip yields a Preparation that is already done, so its error takes the same way
    // through Update as a failed open and is not raised inside Play.
    auto preparation = std::make_shared<Preparation>();
    _preparation = preparation;
    if (!_clip->isValid()) {
        preparation->error = _clip->error();
        preparation->done = true;
        return;
    }
    const bool pictures = !GraphicsDevice::current().isNull() || Config::GetBool(kDecodeHeadlessSetting, false);
    const int audioRate = pictures && _clip->audioTrackCount() > 0 ? AudioSettings::outputSampleRate() : 0;
    // Captures no this, so the player may be stopped or destroyed meanwhile; the result then goes
    // away with the last reference. The slow work is done before the mutex is taken, which keeps
    // Update from blocking on it.
    ThreadPool::Run([preparation, file = _clip->originalPath(), pictures, audioRate] {
        std::unique_ptr<VideoDecoder> decoder;
        std::optional<VideoDecoder::Audio> audio;
        std::string error;
        try {
            // Opened even when nothing is decoded, so a file that went missing is reported all the same.
            decoder = std::make_unique<VideoDecoder>(file, false);
            if (audioRate > 0) {
                audio = decoder->DecodeAudio(0, audioRate);
            }
            if (!pictures) {
                decoder.reset();
            }
        } catch (const std::exception& e) {
            error = e.what();
            decoder.reset();
        }
        std::lock_guard lock(preparation->mutex);
        preparation->decoder = std::move(decoder);
        preparation->audio = std::move(audio);
        preparation->error = std::move(error);
        preparation->done = true;
        preparation->finished.notify_all();
    });
}

void VideoPlayer::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("VideoPlayer on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                          ": cannot play while disabled");
        return;
    }
    if (!_clip) {
        Debug::LogWarning("VideoPlayer on " + gameObject()->name() + ": no clip to play");
        return;
    }
    if (_playing || _starting) {
        return;
    }
    if (_paused) {
        _paused = false;
        _playing = true;
        StartAudio();
        return;
    }
    if (_ended) {
        _ended = false;
        _frame = 0;
    }
    // Remembered until preparation finishes; Pause or Stop in between clears it, and the player
    // then stays idle once prepared.
    _playRequested = true;
    if (_prepared) {
        BeginPlayback();
    } else {
        Prepare();
    }
}

void VideoPlayer::Pause() {
    _playRequested = false;
    if (_playing) {
        _playing = false;
        _paused = true;
        StopAudio();
    } else if (_starting) {
        _starting = false;
        _paused = true;
    }
}

void VideoPlayer::Stop() {
    _preparation.reset();
    // Comes before _audioClip is released, because StopAudio compares the source's clip with it.
    StopAudio();
    // Destroying the stream joins its worker, so this may wait for a picture being decoded.
    _stream.reset();
    _decoder.reset();
    _audioClip.reset();
    _prepared = false;
    _playRequested = false;
    _starting = false;
    _playing = false;
    _paused = false;
    _ended = false;
    _frame = -1;
    _startFrame = 0;
    _shownSequence = -1;
    _pass = 0;
    _time = 0;
}

void VideoPlayer::OnEnable() {
    if (_playOnAwake && _clip) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::FinishPreparation() {
    // Moved out first, so the member is already empty when listeners run and the result is not
    // finished twice.
    std::shared_ptr<Preparation> preparation = std::move(_preparation);
    if (!preparation->error.empty()) {
        Fail(preparation->error);
        return;
    }
    _decoder = std::move(preparation->decoder);
    if (preparation->audio && !preparation->audio->samples.empty()) {
        VideoDecoder::Audio& audio = *preparation->audio;
        _audioClip = AudioClip::FromDecoded(_clip->name(), {audio.channels, audio.frequency, std::move(audio.samples)});
    }
    _prepared = true;
    const bool play = _playRequested;
    prepareCompleted.Invoke(*this);
    // A listener may have called Play, Pause or Stop or disabled the player. Play would already
    // have begun playback and cleared _playRequested, so everything is tested again.
    if (play && _playRequested && _prepared && isActiveAndEnabled()) {
        BeginPlayback();
    }
}

void VideoPlayer::BeginPlayback() {
    _playRequested = false;
    _paused = false;
    _ended = false;
    const int64_t count = _clip->frameCount();
    // An unset _frame of -1 becomes 0, and the upper bound stays at 0 for a clip that reports no
    // frames.
    const int64_t start = std::clamp<int64_t>(_frame, 0, std::max<int64_t>(0, count - 1));
    _frame = start;
    _startFrame = start;
    _pass = 0;
    _shownSequence = -1;
    _time = static_cast<double>(start) / _clip->frameRate();
    // Only the first run after preparation finds a decoder here. A replay after the end keeps the
    // existing stream and just restarts it.
    if (_decoder) {
        _stream = std::make_unique<VideoFrameStream>(std::move(_decoder), count, _looping);
    }
    if (_stream) {
        _stream->Start(start);
    }
    // If the first picture is not ready, the player stays in this state and Update completes the
    // start.
    _starting = true;
    if (ShowDue(ManualTime())) {
        _starting = false;
        _playing = true;
        StartAudio();
        started.Invoke(*this);
    }
}

void VideoPlayer::Fail(const std::string& reason) {
    // Stops before telling anyone, so a listener finds the player reset and can set another clip
    // or try again.
    Stop();
    Debug::LogError("VideoPlayer on " + gameObject()->name() + ": " + reason);
    errorReceived.Invoke(*this, reason);
}

// With 50 frames at 25 fps, pass 2 and time 1.16 this gives 2 * 50 + 29 = 129. The 1e-9 matters:
// 1.16 * 25 comes out just below 29 in floating point and would floor to 28. The clamp keeps a
// time equal to the length on the last frame.
int64_t VideoPlayer::DueSequence() const {
    const int64_t count = std::max<int64_t>(1, _clip->frameCount());
    const auto index = static_cast<int64_t>(std::floor(_time * _clip->frameRate() + 1e-9));
    return _pass * count + std::clamp<int64_t>(index, 0, count - 1);
}

bool VideoPlayer::ShowDue(bool waitForIt) {
    const int64_t due = DueSequence();
    if (due <= _shownSequence) {
        return true;
    }
    if (!_stream) {
        // Nothing decoded: the frame follows the time alone.
        _shownSequence = due;
        _frame = due % std::max<int64_t>(1, _clip->frameCount());
        return true;
    }
    std::optional<VideoFrameStream::Frame> frame = _stream->Take(
        due, waitForIt ? std::chrono::milliseconds(kManualWaitMilliseconds) : std::chrono::milliseconds(0));
    if (!frame) {
        if (waitForIt) {
            Debug::LogWarning("VideoPlayer on " + gameObject()->name() + ": frame " +
                              std::to_string(due % std::max<int64_t>(1, _clip->frameCount())) +
                              " was not decoded in time");
        }
        return false;
    }
    if (waitForIt && frame->sequence < due) {
        Debug::LogWarning("VideoPlayer on " + gameObject()->name() + ": frame " + std::to_string(frame->index + 1) +
                          " was not decoded in time and is dropped");
    }
    // A late frame counts as shown too. Its sequence is still below the due one, so the next call
    // tries again.
    _shownSequence = frame->sequence;
    Show(frame->index, std::move(frame->rgba));
    return true;
}

void VideoPlayer::Show(int64_t index, std::vector<uint8_t> rgba) {
    const int w = _clip->width();
    const int h = _clip->height();
    if (!_texture || _texture->width() != w || _texture->height() != h) {
        _texture = std::make_shared<Texture2D>(w, h);
        _texture->SetName(_clip->name());
    }
    _texture->SetPixels(std::move(rgba));
    _frame = index;
    if (_targetTexture) {
        // The active render target is put back after the blit, so showing a picture does not
        // redirect other drawing.
        std::shared_ptr<RenderTexture> active = RenderTexture::active();
        Graphics::Blit(_texture, _targetTexture);
        RenderTexture::SetActive(std::move(active));
    }
}

void VideoPlayer::Update() {
    const bool manual = ManualTime();
    if (_preparation) {
        Preparation& preparation = *_preparation;
        {
            // The lock has to end before FinishPreparation, which may free the Preparation and its
            // mutex.
            std::unique_lock lock(preparation.mutex);
            if (manual) {
                preparation.finished.wait_for(lock, kPreparationWait, [&] { return preparation.done; });
            }
            if (!preparation.done) {
                return;
            }
        }
        FinishPreparation();
        return;
    }
    if (_stream) {
        // Checked before anything is shown, so a decoding error ends playback even if good frames
        // are still queued.
        std::string error = _stream->error();
        if (!error.empty()) {
            Fail(error);
            return;
        }
    }
    // Time stands still in this state, so a slow first picture does not cause later ones to be
    // skipped.
    if (_starting) {
        if (ShowDue(manual)) {
            _starting = false;
            _playing = true;
            StartAudio();
            started.Invoke(*this);
        } else if (_stream && _stream->exhausted()) {
            Fail(_clip->name() + " holds no picture from frame " + std::to_string(_startFrame) + " on");
        }
        return;
    }
    if (!_playing) {
        if (_prepared) {
            ShowDue(manual); // a seek while paused shows its frame
        }
        return;
    }
    const double step = _timeMode == VideoTimeUpdateMode::GameTime ? Time::deltaTime() : Time::unscaledDeltaTime();
    _time += step * _speed;
    const double length = _clip->length();
    if (_time + 1e-9 < length) {
        ShowDue(manual);
        return;
    }
    if (_looping && length > 0) {
        // A long step can pass several wraps: with length 2, time 4.4 becomes 0.4 and _pass grows
        // by 2, though the event is raised once. The max catches a time within 1e-9 below the
        // length, which would turn negative.
        while (_time + 1e-9 >= length) {
            _time = std::max(0.0, _time - length);
            ++_pass;
        }
        ShowDue(manual);
        StartAudio();
        loopPointReached.Invoke(*this);
        return;
    }
    // The last frame's time is over: the picture stays.
    _time = length;
    ShowDue(manual);
    _playing = false;
    _ended = true;
    StopAudio();
    // Raised last, so a listener that calls Play finds _ended set and starts over from frame 0.
    loopPointReached.Invoke(*this);
}

bool VideoPlayer::AudioWanted() const {
    // The sound may be shorter than the pictures, so past its end nothing is started.
    return _audioClip && _playing && _speed == 1.0f && _audioMode != VideoAudioOutputMode::None &&
           _time < _audioClip->length();
}

void VideoPlayer::StartAudio() {
    // Stopping first keeps a restart from layering a second voice over the old one. Callers set
    // _playing and _time beforehand, as both decide what happens next.
    StopAudio();
    if (!AudioWanted()) {
        return;
    }
    if (_audioMode == VideoAudioOutputMode::AudioSource) {
        AudioSource* source = _audioSource.get();
        if (source == nullptr) {
            return;
        }
        if (source->clip() != _audioClip) {
            source->SetClip(_audioClip);
        }
        // The player restarts the sound itself at each wrap, so the source must not loop on its
        // own.
        source->SetLoop(false);
        source->SetTime(static_cast<float>(_time));
        source->Play();
        return;
    }
    AudioMixer* mixer = AudioSettings::mixer();
    if (mixer == nullptr) {
        return;
    }
    AudioMixer::Start start;
    start.data = _audioClip->PlaybackData(mixer->rate());
    // Counted at the mixer's rate: 1.16 s at 48000 is position 55680.
    start.position = std::llround(_time * mixer->rate());
    _directVoice = mixer->Play(start);
    _directGeneration = AudioSettings::deviceGeneration();
}

void VideoPlayer::StopAudio() {
    if (_audioMode == VideoAudioOutputMode::AudioSource) {
        AudioSource* source = _audioSource.get();
        // A source that has since been given another clip is left playing.
        if (source != nullptr && _audioClip && source->clip() == _audioClip) {
            source->Stop();
        }
    }
    if (_directVoice != 0) {
        // The voice id was handed out under an earlier device generation if these differ, so it is
        // only forgotten and not passed to the current mixer.
        if (_directGeneration == AudioSettings::deviceGeneration()) {
            if (AudioMixer* mixer = AudioSettings::mixer()) {
                mixer->Stop(_directVoice);
            }
        }
        _directVoice = 0;
    }
}

} // namespace Engine
