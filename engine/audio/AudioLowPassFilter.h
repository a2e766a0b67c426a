#pragma once

#include "engine/audio/AudioFilter.h"

namespace Engine {

// Lets the sound of the source on its object through below the cutoff (default 5000 Hz, resonance Q 1).
class AudioLowPassFilter : public AudioFilter {
public:
    AudioLowPassFilter() : AudioFilter(BiquadFilter::Kind::LowPass) {}

    float lowpassResonanceQ() const { return _q; }
    void SetLowpassResonanceQ(float q) { _q = q; }
};

} // namespace Engine
