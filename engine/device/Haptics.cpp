/*
 * Keeps one mutex-guarded state with the recorder and enabled flags and a fixed ring of the latest
 * haptics. PlayContinuous combines both flags into the entry's `vibrated` value and writes it to
 * the ring, and played() copies the ring out in time order. The mutex is not recursive, so a
 * method that holds the lock must not call another that takes it.
 */
#include "engine/device/Haptics.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

struct HapticsState {
    std::mutex mutex;
    bool recorder = false;
    bool enabled = false;
    // A ring of the latest haptics: `count` were asked for in all, the newest at (count - 1) % capacity.
    std::array<Haptics::Played, Haptics::kRecordCapacity> record{};
    std::uint64_t count = 0;
};

HapticsState& State() {
    static HapticsState& state = StaticReset::MakeState<HapticsState>("Engine::Haptics", [](HapticsState& s) {
        std::lock_guard lock(s.mutex);
        s.recorder = false;
        s.enabled = false;
        // Old entries stay in the array; a zero count is enough to hide them, because played()
        // derives its range from the count.
        s.count = 0;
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
    HapticsState& state = State();
    std::lock_guard lock(state.mutex);
    const bool vibrated = state.recorder && state.enabled;
    state.record[state.count % kRecordCapacity] = Played{intensity, sharpness, duration, vibrated};
    ++state.count;
}

void Haptics::UseRecorder() {
    std::lock_guard lock(State().mutex);
    State().recorder = true;
}

std::vector<Haptics::Played> Haptics::played() {
    HapticsState& state = State();
    std::lock_guard lock(state.mutex);
    // After 4101 haptics, 4096 are kept and i runs from 5 to 4100, so reading starts at slot 5,
    // the oldest.
    const std::uint64_t kept = std::min<std::uint64_t>(state.count, kRecordCapacity);
    std::vector<Played> out;
    out.reserve(static_cast<std::size_t>(kept));
    for (std::uint64_t i = state.count - kept; i < state.count; ++i) {
        out.push_back(state.record[i % kRecordCapacity]);
    }
    return out;
}

std::uint64_t Haptics::playedCount() {
    std::lock_guard lock(State().mutex);
    return State().count;
}

} // namespace Engine
