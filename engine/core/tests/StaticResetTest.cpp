/*
 * Tests state that lives for the whole process yet can be set back between runs. MakeState builds
 * an object once and registers its reset, which either assigns a fresh value or calls the function
 * passed in, and ResetAll runs the registered resets, latest first.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

struct Counters {
    int value = 7;
    std::vector<std::string> names;
};

Counters& Plain() {
    static Counters& state = StaticReset::MakeState<Counters>("StaticResetTest::Plain");
    return state;
}

// A state with a mutex cannot be assigned, and this one keeps its `kept` across resets.
struct Locked {
    std::mutex mutex;
    int value = 1;
    int kept = 0;
};

Locked& WithOwnReset() {
    static Locked& state = StaticReset::MakeState<Locked>("StaticResetTest::Locked", [](Locked& s) {
        std::lock_guard lock(s.mutex);
        s.value = 1;
    });
    return state;
}

TEST(StaticResetTest, MakeStateBuildsOnceAndResetAssignsAFreshState) {
    Plain().value = 42;
    Plain().names.push_back("a");
    // The address must survive a reset, because Plain keeps a static reference to the object.
    Counters* first = &Plain();
    StaticReset::ResetAll();
    EXPECT_EQ(&Plain(), first);
    EXPECT_EQ(Plain().value, 7);
    EXPECT_TRUE(Plain().names.empty());
}

TEST(StaticResetTest, MakeStateRunsTheServicesOwnReset) {
    WithOwnReset().value = 5;
    WithOwnReset().kept = 3;
    StaticReset::ResetAll();
    EXPECT_EQ(WithOwnReset().value, 1);
    // Still 3, since the reset function touches value only.
    EXPECT_EQ(WithOwnReset().kept, 3);
}

TEST(StaticResetTest, ResetsRunInTheReverseOrderOfRegistration) {
    std::vector<int> order;
    // Both callbacks refer to the local order, so they must not stay registered when the test
    // ends.
    StaticReset::Register("StaticResetTest::first", [&order] { order.push_back(1); });
    StaticReset::Register("StaticResetTest::second", [&order] { order.push_back(2); });
    StaticReset::ResetAll();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    // The captured vector goes with this test.
    StaticReset::Register("StaticResetTest::first", [] {});
    StaticReset::Register("StaticResetTest::second", [] {});
}

} // namespace
} // namespace Engine
