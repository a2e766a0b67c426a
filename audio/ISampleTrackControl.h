#pragma once

#include <cstdint>

namespace Tolvex::Audio {

// The playing side of a track of sounds. Declared for players to come; no class implements it yet (the sample
// sequencer has its own members).
class ISampleTrackControl {
public:
    virtual ~ISampleTrackControl() = default;

    virtual void Update() = 0;
    virtual void Restart(double startTime = 0) = 0;
    virtual void Resume() = 0;
    virtual void Pause() = 0;
    virtual void Toggle() = 0;
    virtual void Seek(double playTime, bool safe = false) = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsEnd() const = 0;
    virtual double PlayTime() const = 0;
    virtual double Length() const = 0;
    virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual float Speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual double DSPLatency() const = 0;
    virtual bool Loop() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual double LoopStartTime() const = 0;
    virtual void SetLoopStartTime(double time) = 0;
    virtual void FadeIn(int32_t duration, int32_t delay = 0) = 0;
    virtual void FadeOut(int32_t duration, int32_t delay = 0) = 0;
    virtual void ClearFade() = 0;
};

} // namespace Tolvex::Audio
