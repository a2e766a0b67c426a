/*
 * Widens a float by printing it and parsing that text as a double.
 */
#include "services/utils/tools/JsonNumber.h"

#include <charconv>
#include <cmath>

namespace ORVANE::Utils::Tools {

nlohmann::ordered_json JsonNumber::FromFloat(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char buffer[32];
    // to_chars writes no terminator, so the returned end bounds the parse.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double widened = 0;
    std::from_chars(buffer, end, widened);
    return widened;
}

} // namespace ORVANE::Utils::Tools
