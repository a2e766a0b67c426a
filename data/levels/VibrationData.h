#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/levels/HapticVolume.h"

namespace ORVANE::Data {

// The haptic volumes per note type.
class VibrationData {
public:
    std::vector<HapticVolume> volumes;

    // A new dictionary from key to volume on every access; two entries with one key throw
    // Engine::ArgumentException naming the key (loaded assets are checked for that when they load).
    std::map<std::string, HapticVolume> CurrentVolumes() const;
};

} // namespace ORVANE::Data
