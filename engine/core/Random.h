#pragma once

#include <cstdint>

namespace Engine {

// The engine's shared random numbers for game code that draws (a loading picture, a tip): one generator for the
// process, seeded from the clock at first use unless InitState seeds it, so a test that seeds it gets the same draws
// on every run. Main thread.
class Random {
public:
    // Seeds the generator; the draws that follow are the same for the same seed.
    static void InitState(std::uint32_t seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive] (the bounds swapped when given the wrong way round).
    static float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1].
    static float value();
};

} // namespace Engine
