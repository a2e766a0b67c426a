/*
 * Turns a hex colour string into float channels, two digits at a time, and gives up at the first
 * character that is not a hex digit.
 */
#include "engine/math/Color.h"

namespace Engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    // Alpha keeps this 1 when the text has just six digits.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The length check leaves an even number of digits, so i + 1 stays in range. "80" becomes 128
    // / 255, about 0.502.
    for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        channels[channel] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

} // namespace Engine
