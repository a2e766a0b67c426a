/*
 * Draws random integers and floats from one shared generator. It is seeded from the clock on first
 * use; after InitState with a given seed, the same calls in the same order repeat their results.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <random>
#include <utility>

#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

void SeedFromClock(std::mt19937& generator) {
    generator.seed(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::mt19937& Generator() {
    // The lambda runs once, so later calls do not seed again.
    static std::mt19937& generator = []() -> std::mt19937& {
        std::mt19937& made = StaticReset::MakeState<std::mt19937>("Engine::Random", SeedFromClock);
        SeedFromClock(made);
        return made;
    }();
    return generator;
}

} // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The span is taken in 64 bits so the widest int range does not overflow.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Range(1, 7) has a span of 6, picks 0 to 5 and returns 1 to 6. The early return above keeps
    // span - 1 from wrapping at zero.
    std::uniform_int_distribution<std::uint64_t> pick(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(pick(Generator())));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Reversed bounds are swapped here, whereas the integer version returns its minimum.
    if (maxInclusive < minInclusive) {
        std::swap(minInclusive, maxInclusive);
    }
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both ends exactly.
    const std::uint32_t bits = Generator()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

} // namespace Engine
