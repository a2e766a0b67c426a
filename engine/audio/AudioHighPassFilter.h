#pragma once

#include "engine/audio/AudioFilter.h"

namespace Engine {

// Lets the sound of the source on its object through above the cutoff (default 5000 Hz, resonance Q 1).
class AudioHighPassFilter : public AudioFilter {
public:
    AudioHighPassFilter() : AudioFilter(BiquadFilter::Kind::HighPass) {}

    float highpassResonanceQ() const { return _q; }
    void SetHighpassResonanceQ(float q) { _q = q; }
};

} // namespace Engine
