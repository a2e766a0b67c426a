#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class AudioClip;
class Transform;
} // namespace Engine

namespace Tolvex::Audio {
class AudioSample;
}

namespace ORVANE::Gameplay::Managers {

// Plays the hit sounds of judged notes (index 0 click, 1 drag, 2 flick) on the low-latency output, one channel per
// pair of sound and track. The manager lives on the first scene's persistent object: the first one made loads the
// samples, which are static and serve the entry and settings screens and every level of the run. An index without
// a sample plays nothing (one warning the first time it is asked for).
class HitSoundManager : public Utils::Singleton::ComponentSingleton<HitSoundManager> {
public:
    // Scene set-up: the first clip of each sound index, in index order (the chosen sounds replace them).
    std::vector<std::shared_ptr<Engine::AudioClip>> hitSounds;

    // The manager's object "HitSoundManager" under `parent` (kept across scene loads when the parent is null), its
    // first clips the "Default" sound of each type.
    static HitSoundManager* Create(Engine::Transform* parent);

    // "Click", "Drag" or "Flick" for an index (empty outside 0..2).
    static std::string TypeWord(int soundIndex);
    // "Sounds/HitSounds/NoteSFX_" + type word + "_" + id.
    static std::string ResourcePath(int soundIndex, const std::string& id);

    // The sample of each sound index (null where none could be made).
    static const std::vector<std::shared_ptr<Tolvex::Audio::AudioSample>>& AudioSamples();
    static float HitSoundVolume();
    // The loading at creation has finished (the samples hold the chosen sounds).
    static bool IsLoaded();

    // One sample per entry of hitSounds.
    Engine::Task<void> InitTolAudio();
    // Replaces the clip of an index's sample (nothing for an index without one) and logs
    // "Loaded HitSound : index<i>, clip<name>".
    static Engine::Task<void> SetHitSound(int soundIndex, std::shared_ptr<Engine::AudioClip> clip);

    // Plays the sound now on channel 1000 + 1000 * soundIndex + trackIndex; nothing below a volume of 0.01.
    static void Play(int soundIndex, int trackIndex);
    // The same on a channel the audio engine assigns.
    static void Play(int soundIndex);
    // Takes the setting HitSoundVolume into the volume and into every sample.
    static void RefreshVolumes();

protected:
    void OnAwake() override;

private:
    Engine::Task<void> Load();
};

} // namespace ORVANE::Gameplay::Managers
