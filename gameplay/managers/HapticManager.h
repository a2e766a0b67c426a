#pragma once

#include "data/levels/HapticVolume.h"

namespace ORVANE::Gameplay::Managers {

// Merges the haptics requested by the judgements of a frame into one continuous haptic, played at most every
// 0.05 s of engine time.
class HapticManager {
public:
    // Makes the request pending, or merges it into the pending one (each value the larger of the two).
    static void PrepareHaptic(const Data::HapticVolume& volume);
    // Plays the pending haptic once more than 0.05 s have passed since the last one.
    static void OnUpdate();
};

} // namespace ORVANE::Gameplay::Managers
