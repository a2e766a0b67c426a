#include "engine/device/Haptics.h"

#include <mutex>

#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

struct HapticsState {
    std::mutex mutex;
    bool recorder = false;
    bool enabled = false;
    std::vector<Haptics::Played> played;
};

HapticsState& State() {
    static HapticsState& state = StaticReset::MakeState<HapticsState>("Engine::Haptics", [](HapticsState& s) {
        std::lock_guard lock(s.mutex);
        s.recorder = false;
        s.enabled = false;
        s.played.clear();
    });
    return state;
}

} // namespace

bool Haptics::isSupported() {
    std::lock_guard lock(State().mutex);
    return State().recorder;
}

bool Haptics::isEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Haptics::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration) {
    std::lock_guard lock(State().mutex);
    if (State().recorder && State().enabled) {
        State().played.push_back(Played{intensity, sharpness, duration});
    }
}

void Haptics::UseRecorder() {
    std::lock_guard lock(State().mutex);
    State().recorder = true;
}

std::vector<Haptics::Played> Haptics::played() {
    std::lock_guard lock(State().mutex);
    return State().played;
}

} // namespace Engine
