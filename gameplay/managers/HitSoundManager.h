#pragma once

#include <memory>
#include <vector>

#include "services/utils/singleton/ComponentSingleton.h"

namespace Tolvex::Audio {
class AudioSample;
}

namespace ORVANE::Gameplay::Managers {

// Plays the hit sounds of judged notes (index 0 click, 1 drag, 2 flick) on the low-latency output, one channel per
// pair of sound and track. The samples are static and outlive the scene.
class HitSoundManager : public Utils::Singleton::ComponentSingleton<HitSoundManager> {
public:
    // The sample of each sound index (an index without one plays nothing).
    static std::vector<std::shared_ptr<Tolvex::Audio::AudioSample>>& AudioSamples();
    static float HitSoundVolume();
    static void SetHitSoundVolume(float volume);

    // Plays the sound now on channel 1000 + 1000 * soundIndex + trackIndex.
    static void Play(int soundIndex, int trackIndex);
};

} // namespace ORVANE::Gameplay::Managers
