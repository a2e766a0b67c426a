#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace ORVANE::GameUI::Global::Managers {

// Plays the short sounds of the menus and transitions through the engine's own audio: a fire-and-forget call names a
// sound by its key (the resource "Sounds/" + key), the clip is loaded on first use and kept in a cache of at most
// `maxSoundLength` clips, evicted in the order they were first cached. Keys under "HitSounds/" (previews of the hit
// sounds) are loaded on every play and never cached. Lives on the persistent root. Main thread.
class UISoundManager : public Utils::Singleton::ComponentSingleton<UISoundManager> {
public:
    static constexpr const char* kHitSoundsPrefix = "HitSounds/";

    // Plays every sound of the manager (set on the scene object).
    Engine::Ref<Engine::AudioSource> soundSource;
    unsigned maxSoundLength = 8;
    // The cache: key -> clip.
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> SoundDict;

    // Starts playing the sound once and returns at once; at `soundVolume`, or at the UI volume setting read when it
    // plays. Nothing happens without a manager; a missing resource plays nothing.
    static void Play(const std::string& soundKey, std::optional<float> soundVolume = std::nullopt);
    static void Play(const std::vector<std::string>& soundKeys);

    // The clip of the key: from the cache, else loaded (and cached unless it is a hit sound); null when missing.
    Engine::Task<std::shared_ptr<Engine::AudioClip>> LoadSound(std::string soundKey);
    // Evicts the oldest cached clip when more than maxSoundLength are cached. The cache only lets go of the clip: a
    // sound still playing it plays on.
    void TryToReturnSounds();

    // Called with the key of every play that a manager takes (tools watch the sounds); replaces the earlier one.
    static void SetListener(std::function<void(const std::string&)> listener);

    // Cached keys, oldest first, and their number.
    static const std::vector<std::string>& KeyQueue();
    static int SoundLength();
};

} // namespace ORVANE::GameUI::Global::Managers
