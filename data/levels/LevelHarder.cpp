/*
 * Turns a difficulty set into text by testing its bits against a name table, whose ascending order
 * fixes the order of the names.
 */
#include "data/levels/LevelHarder.h"

#include <utility>

namespace ORVANE::Data {

std::string ToString(LevelHarder harder) {
    static constexpr std::pair<int, const char*> kNames[] = {{1, "Easy"},  {2, "Parallel"}, {4, "Rhythm"},
                                                             {8, "Havoc"}, {16, "Error"},   {32, "Test"}};
    const int value = static_cast<int>(harder);
    // ~63 covers the bits beyond the six named ones: 65 gives "65", not "Easy", while 5 gives
    // "Easy, Rhythm".
    if (value == 0 || (value & ~63) != 0) {
        return std::to_string(value);
    }
    std::string text;
    for (const auto& [bit, name] : kNames) {
        if ((value & bit) == 0) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += name;
    }
    return text;
}

} // namespace ORVANE::Data
