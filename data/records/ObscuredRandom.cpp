/*
 * Draws uniform random numbers for the masking. The public methods differ only in their bounds and
 * share one generator through Uniform, so each draw moves the sequence on for the others.
 */
#include "data/records/ObscuredRandom.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <random>

namespace ORVANE::Data::CustomTypes {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator = [] {
        // A first generator seeded from the clock gives the seed of the kept one.
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        // The upper half of the tick count is folded into the lower by XOR, so both halves affect
        // the 32-bit seed.
        std::mt19937 first(
            static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) ^ (static_cast<std::uint64_t>(ticks) >> 32)));
        std::uniform_int_distribution<int> seed(0, std::numeric_limits<int>::max() - 1);
        return std::mt19937(static_cast<std::uint32_t>(seed(first)));
    }();
    return generator;
}

int Uniform(int low, int high) {
    std::uniform_int_distribution<int> distribution(low, high);
    return distribution(Generator());
}

} // namespace

int ObscuredRandom::NextInteger() {
    // Both bounds are inclusive, hence the +1 and -1.
    return Uniform(std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max() - 1);
}

int ObscuredRandom::NextSingle() {
    return Uniform(-8, 7);
}

bool ObscuredRandom::NextBool() {
    return Uniform(0, 1) == 1;
}

} // namespace ORVANE::Data::CustomTypes
