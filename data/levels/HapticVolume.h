#pragma once

#include <string>
#include <utility>

namespace ORVANE::Data {

// The haptic of one note type: intensity and sharpness 0 to 1, duration in seconds.
struct HapticVolume {
    HapticVolume() = default;
    HapticVolume(std::string key, float intensity, float sharpness, float duration)
        : key(std::move(key)), intensity(intensity), sharpness(sharpness), duration(duration) {}

    std::string key; // a note type's name: "Click", "Drag", "DFlick", "Hold", "Flick"
    float intensity = 0;
    float sharpness = 0;
    float duration = 0;
};

} // namespace ORVANE::Data
