/*
 * Checks the seeded random numbers: equal seeds repeat the same draws, and results stay within
 * their bounds, which for integers leave out the upper end and for floats may include both.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using Engine::Random;

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
    auto draws = [] {
        Random::InitState(42);
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::value());
        }
        return out;
    };
    EXPECT_EQ(draws(), draws());
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int r = Random::Range(-2, 3);
        ASSERT_GE(r, -2);
        ASSERT_LT(r, 3);
        seen.insert(r);
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Float bounds may come in reverse order.
        const float f = Random::Range(2.5f, -1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.5f);
    }
    // The 400 draws must hit each of -2, -1, 0, 1 and 2.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(RandomTest, EmptyAndWideRanges) {
    EXPECT_EQ(Random::Range(4, 4), 4);
    // An empty or reversed integer range gives back its first argument.
    EXPECT_EQ(Random::Range(4, 1), 4);
    for (int i = 0; i < 50; ++i) {
        const int r = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(r, INT_MAX);
    }
}
