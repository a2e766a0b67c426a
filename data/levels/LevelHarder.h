#pragma once

#include <string>

namespace ORVANE::Data {

// The difficulties of a level, one bit each; a level's set is the OR of its members. 0 is no difficulty.
enum class LevelHarder : int {
    Easy = 1,
    Parallel = 2,
    Rhythm = 4,
    Havoc = 8,
    Error = 16,
    Test = 32,
};

constexpr LevelHarder operator|(LevelHarder a, LevelHarder b) {
    return static_cast<LevelHarder>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr LevelHarder operator&(LevelHarder a, LevelHarder b) {
    return static_cast<LevelHarder>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr LevelHarder operator~(LevelHarder a) {
    return static_cast<LevelHarder>(~static_cast<int>(a));
}
constexpr LevelHarder& operator|=(LevelHarder& a, LevelHarder b) {
    return a = a | b;
}
// True when every bit of `bits` is set in `flags` (and `bits` is not 0).
constexpr bool HasAll(LevelHarder flags, LevelHarder bits) {
    return static_cast<int>(bits) != 0 && (flags & bits) == bits;
}
// True when any bit of `bits` is set in `flags`.
constexpr bool HasAny(LevelHarder flags, LevelHarder bits) {
    return static_cast<int>(flags & bits) != 0;
}

// The enumeration's own text: "Easy" ... "Test"; a set of members joined with ", " in value order ("Easy,
// Parallel"); the number for 0 and for sets holding unknown bits.
std::string ToString(LevelHarder harder);

} // namespace ORVANE::Data
