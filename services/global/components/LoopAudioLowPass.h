#pragma once

#include "services/global/components/LoopAudioPass.h"

namespace ORVANE::Global::Components {

// LoopAudio through a low-pass filter that fades in while LowPassOn (off: cutoff 22000 Hz, Q 1, volume 1).
class LoopAudioLowPass : public LoopAudioPass<Engine::AudioLowPassFilter, 22000> {
public:
    bool LowPassOn() const { return PassOn(); }
    // Takes effect at the loop's next step.
    void SetLowPassOn(bool on) { SetPassOn(on); }
};

} // namespace ORVANE::Global::Components
