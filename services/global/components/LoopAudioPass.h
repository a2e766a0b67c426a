#pragma once

#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Tweens.h"
#include "services/global/components/LoopAudio.h"

namespace ORVANE::Global::Components {

namespace Detail {
inline float ResonanceQ(const Engine::AudioHighPassFilter& filter) {
    return filter.highpassResonanceQ();
}
inline void SetResonanceQ(Engine::AudioHighPassFilter& filter, float q) {
    filter.SetHighpassResonanceQ(q);
}
inline float ResonanceQ(const Engine::AudioLowPassFilter& filter) {
    return filter.lowpassResonanceQ();
}
inline void SetResonanceQ(Engine::AudioLowPassFilter& filter, float q) {
    filter.SetLowpassResonanceQ(q);
}
} // namespace Detail

// LoopAudio with a filter on the same object that fades in and out as a flag turns on and off: the cutoff, the
// resonance and an extra volume factor move to their targets over passDuration, eased with passCurve. Screens start
// it with Play; its set-up neither stops the source nor honours playOnAwake. The off values are the filter's
// `kOffFrequency`, Q 1 and volume 1.
template <class TFilter, int kOffFrequency> class LoopAudioPass : public LoopAudio {
public:
    // Cutoff (Hz), resonance Q and extra volume factor while the filter is on.
    float passFreq = kOffFrequency;
    float passRes = 1;
    float passVolume = 1;
    // Length and ease of the switching fades.
    float passDuration = 0.5f;
    Engine::AnimationCurve passCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);

    // Fades the filter to the values over `time` seconds, replacing the fades under way.
    void DoPass(float freq, float res, float time, float vol) {
        _freqTween.Kill();
        _resTween.Kill();
        _volTween.Kill();
        Engine::Ref<LoopAudioPass> self(this);
        Engine::Ref<TFilter> pass = _pass;
        _freqTween = Engine::Tweens::To([pass] { return pass ? pass->cutoffFrequency() : 0.0f; },
                                        [pass](float value) {
                                            if (pass) {
                                                pass->SetCutoffFrequency(value);
                                            }
                                        },
                                        freq, time)
                         .SetEase(passCurve)
                         .SetTarget(Engine::Ref<Engine::Object>(this));
        _resTween = Engine::Tweens::To([pass] { return pass ? Detail::ResonanceQ(*pass) : 1.0f; },
                                       [pass](float value) {
                                           if (pass) {
                                               Detail::SetResonanceQ(*pass, value);
                                           }
                                       },
                                       res, time)
                        .SetEase(passCurve)
                        .SetTarget(Engine::Ref<Engine::Object>(this));
        _volTween = Engine::Tweens::To([self] { return self ? self->_nowVolume : 1.0f; },
                                       [self](float value) {
                                           if (self) {
                                               self->_nowVolume = value;
                                           }
                                       },
                                       vol, time)
                        .SetEase(passCurve)
                        .SetTarget(Engine::Ref<Engine::Object>(this));
    }

    // The extra volume factor now.
    float NowVolume() const { return _nowVolume; }
    TFilter* Pass() const { return _pass.get(); }

protected:
    bool PassOn() const { return _passOn; }
    void SetPassOn(bool on) { _passOn = on; }

    void Awake() override {
        Source = GetComponent<Engine::AudioSource>();
        _pass = GetComponent<TFilter>();
    }

    void LateMusicPreview() override {
        // A step that restarted the window left the volume as it was: multiplying it again would compound.
        if (VolumeSetThisStep() && Source) {
            Source->SetVolume(Source->volume() * _nowVolume);
        }
        if (_passOn && !_lastPassOn) {
            _lastPassOn = true;
            DoPass(passFreq, passRes, passDuration, passVolume);
        } else if (!_passOn && _lastPassOn) {
            _lastPassOn = false;
            DoPass(kOffFrequency, 1, passDuration, 1);
        }
    }

private:
    bool _passOn = false;
    bool _lastPassOn = false;
    float _nowVolume = 1;
    Engine::Ref<TFilter> _pass;
    Engine::Tween _freqTween;
    Engine::Tween _resTween;
    Engine::Tween _volTween;
};

} // namespace ORVANE::Global::Components
