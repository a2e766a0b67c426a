#pragma once

#include <limits>
#include <memory>

#include "audio/AudioSample.h"
#include "audio/SampleTrack.h"
#include "common/algorithm/PriorityQueue.h"
#include "common/algorithm/QueueList.h"
#include "common/algorithm/StackList.h"
#include "engine/core/Behaviour.h"

namespace Tolvex::Audio {

// Plays a SampleTrack on the native output's clock. Once per frame it hands each sound to the output a little
// ahead of its time (the look-ahead, BufferTime), as a play scheduled at an exact output time, and stops the sounds
// whose time is over. Its play time (the output clock minus the moment of the track's time 0) is the game's music
// clock: it may start below 0, a lead-in before the track.
//
// Main thread only. The track must not load, unload or change while it is assigned. The per-frame update allocates
// nothing once warmed up.
class SampleSequencer : public ::Engine::Behaviour {
public:
    double BufferTime() const { return _bufferTime; }
    // The end of the track's last sound in play time (0 without sounds).
    double Length() const { return _length; }
    double LoopTime() const { return _loopTime; }
    // When the play time reaches it, play goes on from the remainder of the play time divided by it.
    void SetLoopTime(double loopTime) { _loopTime = loopTime; }
    // Stored only: nothing reads them.
    float Volume() const { return _volume; }
    void SetVolume(float volume) { _volume = volume; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    const std::shared_ptr<SampleTrack>& Track() const { return _track; }
    // Pauses, takes the track and rebuilds the schedule from it; the sequencer is left stopped at play time 0.
    void SetTrack(std::shared_ptr<SampleTrack> track);

    // While playing, the output clock minus the start; otherwise the time recorded by the last pause, stop or seek.
    double PlayTime() const { return PlayTimeRaw(); }
    double PlayTimeRaw() const { return _playing ? DSPTime() : _timeWhenStopped; }
    bool IsPlaying() const { return _playing; }
    bool IsEnded() const { return PlayTime() > _length; }

    // Plays from startTime (negative: a lead-in).
    void Play(double startTime = 0);
    // Freezes the play time and stops every sound handed to the output.
    void Pause();
    // Plays on from the stopped time (also when playing: every sound is stopped and handed over again).
    void Resume();
    void Toggle();
    // Goes to the position: only recorded while stopped, played from while playing.
    void Seek(double position);
    void Stop();
    // Fades are not supported: they change nothing.
    void FadeIn(double duration, double delay = 0);
    void FadeOut(double duration, double delay = 0);
    void ClearFade();

protected:
    void Update() override;

private:
    // A sound handed to the output, and the play time at which it ends.
    class AudioInfo {
    public:
        AudioSample* sample = nullptr;
        double endTime = 0;
        int CompareTo(const AudioInfo& other) const { return AudioSample::CompareTime(endTime, other.endTime); }
    };
    struct EarliestEnd {
        int operator()(const std::unique_ptr<AudioInfo>& x, const std::unique_ptr<AudioInfo>& y) const {
            return x->CompareTo(*y);
        }
    };

    double DSPTime() const { return TolAudio::OutputDSPTime() - _startDspTime; }
    void Reload();
    void StopAllSamples();
    void PrepareAudio(AudioSample& sample);
    void RecycleAudioInfo(std::unique_ptr<AudioInfo> info);

    double _bufferTime = 0.5;
    double _length = 0;
    double _loopTime = std::numeric_limits<double>::infinity();
    float _volume = 1.0f;
    float _speed = 1.0f;
    std::shared_ptr<SampleTrack> _track;
    bool _trackSamplesQueued = false;
    Common::Algorithm::QueueList<std::shared_ptr<AudioSample>> _queueSample;
    Common::Algorithm::PriorityQueue<std::unique_ptr<AudioInfo>, EarliestEnd> _listAudioPlaying;
    Common::Algorithm::StackList<std::unique_ptr<AudioInfo>> _listAudioPool;
    bool _playing = false;
    double _startDspTime = 0;
    double _timeWhenStopped = 0;
};

} // namespace Tolvex::Audio
