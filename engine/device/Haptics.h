#pragma once

#include <vector>

namespace Engine {

// Haptic feedback. Desktops have none: isSupported() is false and nothing plays. Tests switch on a recorder that
// stands in for a device with continuous haptics and keeps every haptic played.
class Haptics {
public:
    struct Played {
        float intensity;
        float sharpness;
        float duration;
    };

    static bool isSupported();
    // The global on switch (off until switched on).
    static bool isEnabled();
    static void SetEnabled(bool enabled);
    // One continuous haptic: intensity and sharpness 0..1, duration in seconds. Plays only when supported and on.
    static void PlayContinuous(float intensity, float sharpness, float duration);

    // Test hook: a supported device that records instead of vibrating.
    static void UseRecorder();
    static std::vector<Played> played();
};

} // namespace Engine
