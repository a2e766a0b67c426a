#pragma once

#include "audio/TolAudio.h"

namespace Tolvex::Audio {

// Playing one sound on the native output: its place in a track, its channel and gain, and its one voice.
// Times are seconds; play time is the sound's own, 0 at its first frame.
class ISampleControl {
public:
    virtual ~ISampleControl() = default;

    virtual double Offset() const = 0;
    virtual void SetOffset(double offset) = 0;
    virtual double OffsetEnd() const = 0;
    virtual double PlayTime() const = 0;
    virtual TolAudio::Channel Channel() const = 0;
    virtual void SetChannel(TolAudio::Channel channel) = 0;
    virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void PlayImmediate() = 0;
    virtual void PlayDelayed(double delayTime, bool withOffset = true) = 0;
    virtual void PlayScheduled(double scheduledDspTime, bool withOffset = true) = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Toggle() = 0;
    virtual void Resume() = 0;
    virtual void Seek(double playTime) = 0;
};

} // namespace Tolvex::Audio
