/*
 * Turns the list of haptic volumes into a map by key in a single pass, stopping at the first
 * repeat.
 */
#include "data/levels/VibrationData.h"

#include "engine/core/Exceptions.h"

namespace ORVANE::Data {

std::map<std::string, HapticVolume> VibrationData::CurrentVolumes() const {
    std::map<std::string, HapticVolume> table;
    for (const HapticVolume& volume : volumes) {
        // On a repeat, emplace() keeps the first entry and only reports false, so without this
        // test the second would be lost silently.
        if (!table.emplace(volume.key, volume).second) {
            throw Engine::ArgumentException("An item with the same key has already been added. Key: " + volume.key);
        }
    }
    return table;
}

} // namespace ORVANE::Data
