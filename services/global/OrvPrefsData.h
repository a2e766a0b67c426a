#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace ORVANE::Global {

// The body of the encrypted preference store: everything the player owns or chose, in five typed dictionaries that
// are separate name spaces, plus the time and device of the last write. Also the payload of the cloud save.
struct OrvPrefsData {
    std::int64_t LastSaveTimestamp = 0; // milliseconds since 1970-01-01 00:00 UTC
    std::string LastSaveDevice;
    std::map<std::string, int> IntDict;
    std::map<std::string, bool> BoolDict;
    std::map<std::string, float> FloatDict;
    std::map<std::string, std::string> StringDict;
    std::map<std::string, std::string> JsonDict; // objects, each as its indented JSON text

    // A new body: the current time, no device, five empty dictionaries.
    static OrvPrefsData New();

    // The compact JSON text, members in the order above.
    std::string ToJson() const;
    // Parses a body; a missing or null dictionary becomes empty, a missing time or device keeps the new body's value.
    // Returns false for the JSON text null (nothing stored). Throws nlohmann::json::exception for broken JSON and
    // Engine::FormatException for members of the wrong type.
    static bool FromJson(std::string_view json, OrvPrefsData& out);

    bool operator==(const OrvPrefsData&) const = default;
};

} // namespace ORVANE::Global
