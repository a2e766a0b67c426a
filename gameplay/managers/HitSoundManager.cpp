#include "gameplay/managers/HitSoundManager.h"

#include "audio/AudioSample.h"
#include "engine/core/StaticReset.h"

namespace ORVANE::Gameplay::Managers {
namespace {

struct Sounds {
    std::vector<std::shared_ptr<Tolvex::Audio::AudioSample>> samples;
    float volume = 1.0f;
};

Sounds& Shared() {
    static Sounds& state = Engine::StaticReset::MakeState<Sounds>("ORVANE::Gameplay::Managers::HitSoundManager");
    return state;
}

} // namespace

std::vector<std::shared_ptr<Tolvex::Audio::AudioSample>>& HitSoundManager::AudioSamples() {
    return Shared().samples;
}

float HitSoundManager::HitSoundVolume() {
    return Shared().volume;
}

void HitSoundManager::SetHitSoundVolume(float volume) {
    Shared().volume = volume;
}

void HitSoundManager::Play(int soundIndex, int trackIndex) {
    Sounds& state = Shared();
    if (state.volume < 0.01f || soundIndex < 0 || soundIndex >= static_cast<int>(state.samples.size())) {
        return;
    }
    const auto& sample = state.samples[static_cast<size_t>(soundIndex)];
    if (sample == nullptr) {
        return;
    }
    sample->SetChannel(1000 + 1000 * soundIndex + trackIndex);
    sample->PlayImmediate();
}

} // namespace ORVANE::Gameplay::Managers
