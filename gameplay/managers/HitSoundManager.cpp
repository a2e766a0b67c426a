/*
 * Keeps the hit sound samples, their volume and their load state in one static record that every
 * manager shares. The first manager to awake starts Load, which makes a sample from each first
 * clip and then swaps in the sound chosen in the settings, index by index. Play looks the sample
 * up, gives it a channel and starts it. The volume stays at 1 until RefreshVolumes takes the one
 * from the settings.
 */
#include "gameplay/managers/HitSoundManager.h"

#include <array>

#include "audio/AudioSample.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/SwitchTo.h"
#include "services/global/GlobalSettings.h"
#include "services/global/GlobalUnlockSystem.h"

namespace ORVANE::Gameplay::Managers {
namespace {

constexpr int kSoundCount = 3;

struct Sounds {
    std::vector<std::shared_ptr<Tolvex::Audio::AudioSample>> samples;
    float volume = 1.0f;
    // Set as soon as loading begins, while `loaded` is set when it has ended; between the two the
    // samples may be absent or still hold the first clips.
    bool started = false;
    bool loaded = false;
    // An index asked for without a sample is reported once.
    std::array<bool, kSoundCount> warned{};
};

Sounds& Shared() {
    static Sounds& state = Engine::StaticReset::MakeState<Sounds>("ORVANE::Gameplay::Managers::HitSoundManager");
    return state;
}

// The index's sample, or null (with one warning for an index that has none).
Tolvex::Audio::AudioSample* SampleOf(int soundIndex) {
    Sounds& state = Shared();
    if (soundIndex >= 0 && soundIndex < static_cast<int>(state.samples.size()) &&
        state.samples[static_cast<size_t>(soundIndex)] != nullptr) {
        return state.samples[static_cast<size_t>(soundIndex)].get();
    }
    // Only the indexes 0 to 2 have a flag, so any other index warns each time it is asked for.
    if (soundIndex >= 0 && soundIndex < kSoundCount) {
        if (state.warned[static_cast<size_t>(soundIndex)]) {
            return nullptr;
        }
        state.warned[static_cast<size_t>(soundIndex)] = true;
    }
    Engine::Debug::LogWarning("HitSoundManager: no hit sound for index " + std::to_string(soundIndex) +
                              "; it plays nothing.");
    return nullptr;
}

// Returns a reference into the settings, so that Load can write a fallback id back through it. An
// index other than 1 or 2 gives the click setting.
std::string& SettingOf(Global::GlobalSettings& settings, int soundIndex) {
    switch (soundIndex) {
    case 1:
        return settings.DragSoundResId;
    case 2:
        return settings.FlickSoundResId;
    default:
        return settings.ClickSoundResId;
    }
}

} // namespace

HitSoundManager* HitSoundManager::Create(Engine::Transform* parent) {
    Engine::GameObject* object = Engine::GameObject::Create("HitSoundManager", parent);
    if (parent == nullptr) {
        Engine::DontDestroyOnLoad(object);
    }
    // The clips are set while the object is inactive, so the manager's set-up finds them.
    object->SetActive(false);
    auto* manager = object->AddComponent<HitSoundManager>();
    for (int index = 0; index < kSoundCount; ++index) {
        // A clip that is not found is pushed as well, which keeps each position equal to its sound
        // index.
        manager->hitSounds.push_back(Engine::Resources::Load<Engine::AudioClip>(ResourcePath(index, "Default")));
    }
    object->SetActive(true);
    return manager;
}

std::string HitSoundManager::TypeWord(int soundIndex) {
    static const char* const kWords[kSoundCount] = {"Click", "Drag", "Flick"};
    return soundIndex >= 0 && soundIndex < kSoundCount ? kWords[soundIndex] : "";
}

std::string HitSoundManager::ResourcePath(int soundIndex, const std::string& id) {
    return "Sounds/HitSounds/NoteSFX_" + TypeWord(soundIndex) + "_" + id;
}

const std::vector<std::shared_ptr<Tolvex::Audio::AudioSample>>& HitSoundManager::AudioSamples() {
    return Shared().samples;
}

float HitSoundManager::HitSoundVolume() {
    return Shared().volume;
}

bool HitSoundManager::IsLoaded() {
    return Shared().loaded;
}

void HitSoundManager::OnAwake() {
    // The samples are made once, by the first manager of the run.
    if (Shared().started) {
        return;
    }
    // Set before Load runs, because Load gives up control at its waits and another manager could
    // awake meanwhile and start a second load.
    Shared().started = true;
    Load().Forget();
}

Engine::Task<void> HitSoundManager::InitTolAudio() {
    // Taken before the first wait: nothing below reads the manager, which may be gone by then.
    const std::vector<std::shared_ptr<Engine::AudioClip>> clips = hitSounds;
    // Sized before the loop so that sample i belongs to clip i, whatever the load of each one
    // gives.
    std::vector<std::shared_ptr<Tolvex::Audio::AudioSample>> samples(clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        samples[i] = co_await Tolvex::Audio::AudioSample::LoadFromAudioClip(clips[i]);
    }
    co_await Engine::SwitchToMainThread();
    // The finished list is put in place in one step on the main thread, so readers there see
    // either the old list or the full one.
    Shared().samples = std::move(samples);
}

// The samples must exist before the loop, since SetHitSound changes the clip of a sample and makes
// none itself.
Engine::Task<void> HitSoundManager::Load() {
    co_await InitTolAudio();
    co_await Engine::SwitchToMainThread();
    for (int index = 0; index < kSoundCount; ++index) {
        Global::GlobalSettings& settings = Global::GlobalSettings::CurrentSettings();
        // `id` refers to the setting itself, so assigning it below changes what SaveSettings
        // stores.
        std::string& id = SettingOf(settings, index);
        auto clip = Engine::Resources::Load<Engine::AudioClip>(ResourcePath(index, id));
        // A chosen sound that is missing or locked falls back to "Default", and the choice is
        // saved that way. For index 2 the path becomes "Sounds/HitSounds/NoteSFX_Flick_Default".
        if (clip == nullptr || !Global::GlobalUnlockSystem::IsHitSoundUnlocked(id, TypeWord(index))) {
            id = "Default";
            Global::GlobalSettings::SaveSettings(settings);
            clip = Engine::Resources::Load<Engine::AudioClip>(ResourcePath(index, id));
        }
        co_await SetHitSound(index, clip);
        co_await Engine::SwitchToMainThread();
    }
    // Set last, after all three indexes have been through SetHitSound.
    Shared().loaded = true;
}

Engine::Task<void> HitSoundManager::SetHitSound(int soundIndex, std::shared_ptr<Engine::AudioClip> clip) {
    const auto& samples = Shared().samples;
    if (soundIndex < 0 || soundIndex >= static_cast<int>(samples.size()) ||
        samples[static_cast<size_t>(soundIndex)] == nullptr) {
        co_return;
    }
    // An own reference keeps the sample alive across the wait below, even if the shared list is
    // replaced in the meantime.
    std::shared_ptr<Tolvex::Audio::AudioSample> sample = samples[static_cast<size_t>(soundIndex)];
    sample->Unload();
    // The name is read before the clip is moved away, as the log line needs it after the wait.
    const std::string name = clip != nullptr ? clip->name() : std::string();
    sample->SetAudioClip(std::move(clip));
    co_await sample->Load();
    co_await Engine::SwitchToMainThread();
    Engine::Debug::Log("Loaded HitSound : index" + std::to_string(soundIndex) + ", clip" + name);
}

void HitSoundManager::Play(int soundIndex, int trackIndex) {
    if (Shared().volume < 0.01f) {
        return;
    }
    if (Tolvex::Audio::AudioSample* sample = SampleOf(soundIndex)) {
        // Sound 2 on track 7 gives channel 3007. Track indexes 0 to 999 keep the channels of the
        // three sounds apart.
        sample->SetChannel(1000 + 1000 * soundIndex + trackIndex);
        sample->PlayImmediate();
    }
}

void HitSoundManager::Play(int soundIndex) {
    if (Shared().volume < 0.01f) {
        return;
    }
    if (Tolvex::Audio::AudioSample* sample = SampleOf(soundIndex)) {
        // Set at every play, because the sample is shared with the other overload, which leaves
        // its own channel number on it.
        sample->SetChannel(Tolvex::Audio::TolAudio::ChannelAutoAssign());
        sample->PlayImmediate();
    }
}

void HitSoundManager::RefreshVolumes() {
    Sounds& state = Shared();
    // The volume is also stored, since both Play methods test it before they look for a sample.
    state.volume = Global::GlobalSettings::CurrentSettings().HitSoundVolume;
    for (int index = 0; index < kSoundCount; ++index) {
        if (Tolvex::Audio::AudioSample* sample = SampleOf(index)) {
            sample->SetVolume(state.volume);
        }
    }
}

} // namespace ORVANE::Gameplay::Managers
