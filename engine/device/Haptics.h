#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// Haptic feedback. Desktops have none: isSupported() is false and nothing vibrates. Every continuous haptic asked
// for is recorded all the same (intensity, sharpness, duration, and whether a device played it), so the game and
// its tests can read what a frame played. The record keeps the latest kRecordCapacity entries in storage made
// once, so recording never allocates. Tests switch on a recorder that stands in for a device with continuous
// haptics.
class Haptics {
public:
    struct Played {
        float intensity;
        float sharpness;
        float duration;
        // A supported device with haptics switched on played it (false on the desktop).
        bool vibrated;
    };

    static constexpr std::size_t kRecordCapacity = 4096;

    static bool isSupported();
    // The global on switch (off until switched on).
    static bool isEnabled();
    static void SetEnabled(bool enabled);
    // One continuous haptic: intensity and sharpness 0..1, duration in seconds. Vibrates only when supported and
    // on; recorded always.
    static void PlayContinuous(float intensity, float sharpness, float duration);

    // The recorded haptics, oldest first (at most kRecordCapacity of them).
    static std::vector<Played> played();
    // How many continuous haptics were asked for since start-up, recorded or dropped from the record.
    static std::uint64_t playedCount();

    // Test hook: a supported device.
    static void UseRecorder();
};

} // namespace Engine
