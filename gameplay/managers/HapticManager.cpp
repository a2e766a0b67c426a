/*
 * Collects haptic requests in one static pending record and plays them as a single haptic.
 * PrepareHaptic fills or raises the record, and OnUpdate plays and clears it once the minimum gap
 * has passed.
 */
#include "gameplay/managers/HapticManager.h"

#include <algorithm>

#include "engine/core/StaticReset.h"
#include "engine/device/Haptics.h"
#include "engine/time/Time.h"

namespace ORVANE::Gameplay::Managers {
namespace {

struct Pending {
    float intensity = 0;
    float sharpness = 0;
    float duration = 0;
    bool isNeedToPlay = false;
    double lastTime = 0;
};

Pending& State() {
    static Pending& state = Engine::StaticReset::MakeState<Pending>("ORVANE::Gameplay::Managers::HapticManager");
    return state;
}

} // namespace

void HapticManager::PrepareHaptic(const Data::HapticVolume& volume) {
    Pending& state = State();
    // The first request after a play overwrites the values, since those of the haptic already
    // played are still in the record.
    if (!state.isNeedToPlay) {
        state.intensity = volume.intensity;
        state.sharpness = volume.sharpness;
        state.duration = volume.duration;
        state.isNeedToPlay = true;
        return;
    }
    // A pending (0.4, 0.9, 0.1) merged with (0.7, 0.2, 0.1) becomes (0.7, 0.9, 0.1).
    state.intensity = std::max(state.intensity, volume.intensity);
    state.sharpness = std::max(state.sharpness, volume.sharpness);
    state.duration = std::max(state.duration, volume.duration);
}

void HapticManager::OnUpdate() {
    Pending& state = State();
    const double now = Engine::Time::timeAsDouble();
    // A request that comes too early stays pending. After a play at 10.00, one made at 10.02 waits
    // and goes out in the first update past 10.05.
    if (!state.isNeedToPlay || !(now - state.lastTime > 0.05)) {
        return;
    }
    Engine::Haptics::PlayContinuous(state.intensity, state.sharpness, state.duration);
    state.isNeedToPlay = false;
    state.lastTime = now;
}

} // namespace ORVANE::Gameplay::Managers
