#pragma once

#include "engine/audio/BiquadFilter.h"
#include "engine/core/Behaviour.h"

namespace Engine {

// A filter component on the game object of an audio source: the source runs the sound of every voice it plays
// through the enabled filters of its object, in the order they were added. Parameters may change every frame (the
// source picks them up in its LateUpdate, after tweens).
class AudioFilter : public Behaviour {
public:
    float cutoffFrequency() const { return _cutoffFrequency; }
    void SetCutoffFrequency(float hz) { _cutoffFrequency = hz; }

    BiquadFilter::Coefficients Coefficients(int sampleRate) const {
        return BiquadFilter::Coefficients::Make(_kind, _cutoffFrequency, _q, sampleRate);
    }

protected:
    explicit AudioFilter(BiquadFilter::Kind kind) : _kind(kind) {}

    BiquadFilter::Kind _kind;
    float _cutoffFrequency = 5000.0f;
    float _q = 1.0f;
};

} // namespace Engine
