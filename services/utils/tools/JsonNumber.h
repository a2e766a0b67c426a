#pragma once

#include <nlohmann/json.hpp>

namespace ORVANE::Utils::Tools {

// JSON numbers as the game's stored formats write them, independent of the process locale.
class JsonNumber {
public:
    // A 32-bit float with the shortest digits that read back as the same float: 0.1f is written 0.1, not
    // 0.10000000149011612. NaN and infinities have no JSON form and become null.
    static nlohmann::ordered_json FromFloat(float value);
};

} // namespace ORVANE::Utils::Tools
