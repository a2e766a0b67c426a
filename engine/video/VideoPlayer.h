#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {

class AudioClip;
class AudioSource;
class RenderTexture;
class Texture2D;
class VideoClip;
class VideoDecoder;
class VideoFrameStream;

// Where a video's sound goes: nowhere, through an AudioSource (its volume applies), or straight to the engine mixer.
enum class VideoAudioOutputMode { None, AudioSource, Direct };
// Which clock moves a video on: game time (scaled by Time.timeScale) or unscaled game time.
enum class VideoTimeUpdateMode { GameTime, UnscaledGameTime };

// Plays a VideoClip: its pictures into `texture` (RGBA) and, blitted, into `targetTexture` (shown by a RawImage), its
// first sound track through the audio output chosen.
//
// Play prepares first when needed: the file opens (and the sound track is decoded whole) on the thread pool. Once
// prepared, a worker thread of the player decodes pictures a few frames ahead; every frame the player shows the
// newest frame that is due and drops late ones. `isPlaying` turns true when the first frame is shown (`started`).
// A pass that is not looping raises `loopPointReached` once the last frame's time is over, stops playing and keeps
// the last picture; a looping one raises it at each wrap and goes on from frame 0. Disabling the player stops it;
// Stop rewinds and frees the decoder. A failure (missing, truncated or undecodable file) raises `errorReceived`
// once, is logged, and the player does not play.
//
// Without a window (the null graphics device) nothing is decoded unless the setting "VideoDecodeHeadless" is true:
// time, frames, isPlaying and the events run just the same. On a manual clock the player waits for its preparation
// and for each due frame (bounded), so every run shows the same pictures. At a playbackSpeed other than 1 the
// sound is muted. Main thread.
class VideoPlayer : public Behaviour {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::shared_ptr<VideoClip> clip() const { return _clip; }
    // Setting another clip stops the player.
    void SetClip(std::shared_ptr<VideoClip> clip);
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { _targetTexture = std::move(texture); }
    // The current picture (RGBA8); null before the first decoded frame.
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }

    // Play when the player is enabled (default true).
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    bool isLooping() const { return _looping; }
    void SetLooping(bool looping);
    float playbackSpeed() const { return _speed; }
    // Not below 0; at a speed other than 1 the sound is muted.
    void SetPlaybackSpeed(float speed);
    VideoTimeUpdateMode timeUpdateMode() const { return _timeMode; }
    void SetTimeUpdateMode(VideoTimeUpdateMode mode) { _timeMode = mode; }
    VideoAudioOutputMode audioOutputMode() const { return _audioMode; }
    void SetAudioOutputMode(VideoAudioOutputMode mode);
    // The source that plays sound track `track` (only track 0 is played).
    void SetTargetAudioSource(int track, AudioSource* source);
    AudioSource* GetTargetAudioSource(int track) const;

    // The frame shown, or the one playback starts at once set; -1 when there is none.
    int64_t frame() const { return _frame; }
    // Seeks to the frame (kept within the clip); also before preparation, where playback then starts.
    void SetFrame(int64_t frame);
    // Seconds into the clip of the frame shown.
    double time() const { return _time; }
    void SetTime(double seconds);
    // The clip's frames (0 without a clip).
    int64_t frameCount() const;
    double length() const;
    bool isPrepared() const { return _prepared; }
    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }

    void Prepare();
    void Play();
    void Pause();
    void Stop();

    Event<VideoPlayer&> prepareCompleted;
    Event<VideoPlayer&> started;
    Event<VideoPlayer&> loopPointReached;
    Event<VideoPlayer&, const std::string&> errorReceived;

    // The setting that turns picture decoding on without a window.
    static constexpr const char* kDecodeHeadlessSetting = "VideoDecodeHeadless";
    // How long a manual clock waits for a due frame before dropping it.
    static constexpr int kManualWaitMilliseconds = 2000;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Preparation;

    void FinishPreparation();
    void BeginPlayback();
    void Fail(const std::string& reason);
    // Shows the frame that is due (waiting for it on a manual clock); false when it is not decoded yet.
    bool ShowDue(bool waitForIt);
    void Show(int64_t index, std::vector<uint8_t> rgba);
    int64_t DueSequence() const;
    void Seek(int64_t frame);

    // The sound: (re)started at the time shown with the first frame, a resume, a seek and a wrap; stopped by a pause.
    bool AudioWanted() const;
    void StartAudio();
    void StopAudio();

    std::shared_ptr<VideoClip> _clip;
    std::shared_ptr<RenderTexture> _targetTexture;
    std::shared_ptr<Texture2D> _texture;
    bool _playOnAwake = true;
    bool _looping = false;
    float _speed = 1.0f;
    VideoTimeUpdateMode _timeMode = VideoTimeUpdateMode::GameTime;
    VideoAudioOutputMode _audioMode = VideoAudioOutputMode::Direct;
    Ref<AudioSource> _audioSource;

    std::shared_ptr<Preparation> _preparation; // while the file opens on the pool
    std::unique_ptr<VideoFrameStream> _stream; // pictures, when decoding
    std::unique_ptr<VideoDecoder> _decoder;    // opened, until the stream takes it
    std::shared_ptr<AudioClip> _audioClip;
    AudioMixer::VoiceId _directVoice = 0;
    uint64_t _directGeneration = 0;

    int64_t _frame = -1;
    int64_t _startFrame = 0;     // where the current run of frames began (sequence base)
    int64_t _shownSequence = -1; // the sequence of the picture shown, -1 for none since the last seek
    int64_t _pass = 0;           // wraps since the last seek
    double _time = 0;            // seconds into the clip
    bool _prepared = false;
    bool _playRequested = false;
    bool _starting = false; // waiting for the first frame
    bool _playing = false;
    bool _paused = false;
    bool _ended = false;
};

} // namespace Engine
