/*
 * Plays a sound in three steps: Play informs the listener and starts a coroutine, the coroutine
 * waits for the clip and plays it once, and then the cache is trimmed. The clips live in the
 * manager's SoundDict, while their order, their count and the listener live in a static state
 * outside it. Code that adds or drops a cached clip has to update both places.
 */
#include "ui/managers/UISoundManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/StaticReset.h"
#include "engine/resources/Resources.h"
#include "services/global/GlobalSettings.h"

namespace ORVANE::GameUI::Global::Managers {
namespace {

// A key enters the queue once, when its clip is first cached. The count rises with that and falls
// only when an eviction finds the clip.
struct SoundState {
    std::vector<std::string> keyQueue;
    int soundLength = 0;
    std::function<void(const std::string&)> listener;
};

SoundState& State() {
    static SoundState& state =
        Engine::StaticReset::MakeState<SoundState>("ORVANE::GameUI::Global::Managers::UISoundManager");
    return state;
}

// The arguments are taken by value because the coroutine outlives the call that started it.
Engine::Task<> PlayOnce(Engine::Ref<UISoundManager> manager, std::string soundKey, std::optional<float> volume) {
    std::shared_ptr<Engine::AudioClip> clip = co_await manager->LoadSound(soundKey);
    // The manager may have been destroyed during the load, so the reference is tested again before
    // any use.
    if (!manager) {
        co_return;
    }
    if (clip && manager->soundSource) {
        manager->soundSource->PlayOneShot(clip,
                                          volume.value_or(ORVANE::Global::GlobalSettings::CurrentSettings().UIVolume));
    }
    manager->TryToReturnSounds();
}

} // namespace

void UISoundManager::Play(const std::string& soundKey, std::optional<float> soundVolume) {
    UISoundManager* manager = Instance();
    if (manager == nullptr) {
        return;
    }
    if (State().listener) {
        State().listener(soundKey);
    }
    PlayOnce(Engine::Ref<UISoundManager>(manager), soundKey, soundVolume).Forget();
}

// The sounds start without waiting for one another, each at the UI volume.
void UISoundManager::Play(const std::vector<std::string>& soundKeys) {
    for (const std::string& key : soundKeys) {
        Play(key);
    }
}

Engine::Task<std::shared_ptr<Engine::AudioClip>> UISoundManager::LoadSound(std::string soundKey) {
    if (const auto cached = SoundDict.find(soundKey); cached != SoundDict.end()) {
        co_return cached->second;
    }
    Engine::Ref<UISoundManager> self(this);
    std::shared_ptr<Engine::AudioClip> clip =
        co_await Engine::Resources::LoadAsync<Engine::AudioClip>("Sounds/" + soundKey);
    // A manager that has gone caches nothing, but the caller still gets the clip.
    if (self && clip && !soundKey.starts_with(kHitSoundsPrefix)) {
        self->SoundDict[soundKey] = clip;
        SoundState& state = State();
        // Two plays of one key can both miss the cache while the first is loading; this keeps the
        // key from being queued and counted twice.
        if (std::find(state.keyQueue.begin(), state.keyQueue.end(), soundKey) == state.keyQueue.end()) {
            state.keyQueue.push_back(soundKey);
            ++state.soundLength;
        }
    }
    co_return clip;
}

// Drops at most one clip a call: with a limit of 8, the ninth cached clip pushes out the first.
// Playing a cached sound again does not move it back in the queue.
void UISoundManager::TryToReturnSounds() {
    SoundState& state = State();
    if (state.soundLength <= static_cast<int>(maxSoundLength) || state.keyQueue.empty()) {
        return;
    }
    // Copied, since erasing the front element would invalidate a reference to it.
    const std::string oldest = state.keyQueue.front();
    state.keyQueue.erase(state.keyQueue.begin());
    if (const auto found = SoundDict.find(oldest); found != SoundDict.end()) {
        // Only the resource cache's hold goes: a one-shot still playing the clip holds its samples itself.
        Engine::Resources::UnloadAsset(found->second.get());
        // Comes after the unload, which still needs the pointer held by this entry.
        SoundDict.erase(found);
        --state.soundLength;
    }
}

// An empty function switches the reporting off, because Play tests the listener before calling it.
void UISoundManager::SetListener(std::function<void(const std::string&)> listener) {
    State().listener = std::move(listener);
}

const std::vector<std::string>& UISoundManager::KeyQueue() {
    return State().keyQueue;
}

int UISoundManager::SoundLength() {
    return State().soundLength;
}

} // namespace ORVANE::GameUI::Global::Managers
