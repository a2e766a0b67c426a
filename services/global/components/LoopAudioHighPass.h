#pragma once

#include "services/global/components/LoopAudioPass.h"

namespace ORVANE::Global::Components {

// LoopAudio through a high-pass filter that fades in while HighPassOn (off: cutoff 10 Hz, Q 1, volume 1).
class LoopAudioHighPass : public LoopAudioPass<Engine::AudioHighPassFilter, 10> {
public:
    bool HighPassOn() const { return PassOn(); }
    // Takes effect at the loop's next step.
    void SetHighPassOn(bool on) { SetPassOn(on); }
};

} // namespace ORVANE::Global::Components
