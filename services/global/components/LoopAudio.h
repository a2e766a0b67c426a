#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/RoutineScheduler.h"
#include "engine/tween/Tween.h"

namespace Engine {
class AudioClip;
}

namespace ORVANE::Global::Components {

// Plays one clip of the audio source on its object as menu music or a level preview: it loops a window of the clip
// with a fade-in and a fade-out of 1.75 s drawn from `volumeCurve`. The volume is the local factor (tweened by
// screens) times the global one (the music volume setting, or 1) times the fade.
//
// The window of a clip of length L: with loopAllRange, 0 to L - 0.1; else from loopRange.x (L/2 - 16.75 when not
// above 0, and never before the clip's start) to loopRange.y (start + 18.5 when the given window is shorter than
// 3.5 s, and never past the clip's end); a clip shorter than 30 s loops whole.
class LoopAudio : public Engine::Behaviour {
public:
    // The loop window of a clip, in seconds.
    struct Window {
        float start = 0;
        float end = 0;
    };
    static Window ComputeWindow(float clipLength, bool loopAllRange, Engine::Vector2 loopRange);

    // Start playing (with the global volume) when set up.
    bool playOnAwake = false;
    // Loop the whole clip instead of a window.
    bool loopAllRange = false;
    // x: window start, y: window end (seconds).
    Engine::Vector2 loopRange;
    // Fade shape on 0..1, evaluated with the fraction of the fade time elapsed (fade-in) or left (fade-out).
    Engine::AnimationCurve volumeCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    // The local factor screens tween.
    float volumeFactor = 1;
    // The audio source on the same object (set at set-up).
    Engine::Ref<Engine::AudioSource> Source;

    // (Re)starts the loop, after the first-start delay; the global factor is the music volume setting when asked,
    // else 1.
    void Play(bool usingGlobalVolume);
    // Stops the loop and the sound.
    void Stop();
    // Stops the loop only: the sound goes on at its last volume (a caller fades it out).
    void StopRoutineOnly();
    // Plays from `startTime` and restarts the window's clock.
    void PlayMusicPreview(float startTime);

    void SetRange(Engine::Vector2 range) { loopRange = range; }
    std::shared_ptr<Engine::AudioClip> Clip() const;
    void SetClip(std::shared_ptr<Engine::AudioClip> clip);
    Engine::AudioSource* TargetSource() const { return Source.get(); }

    // Tweens the local factor; the loop picks it up at its next step.
    Engine::Tween DoVolumeFactor(float factor, float duration);
    float VolumeFactorReal() const { return volumeFactor * _volumeFactorGlobal; }

protected:
    void Awake() override;
    // Called once per loop step after the volume update; empty here.
    virtual void LateMusicPreview() {}
    // The loop step just set the source's volume (false on a step that restarted the window).
    bool VolumeSetThisStep() const { return _volumeSetThisStep; }

private:
    Engine::Routine CO_UpdateMusicVolume();
    void UpdateMusicVolume();

    float _volumeFactorGlobal = 1;
    Engine::RoutineHandle _prevRoutine;
    float _prevStartTime = 0;
    bool _volumeSetThisStep = false;
};

} // namespace ORVANE::Global::Components
