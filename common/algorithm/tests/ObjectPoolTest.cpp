/*
 * Tests ObjectPool as a stack of owned objects with optional factory, init and reset hooks. Get
 * takes the object recycled last, or asks the factory when none is left, and then runs init.
 * Recycle runs reset before it stores the object, so a throwing reset keeps it out of the pool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/algorithm/ObjectPool.h"

using Tolvex::Common::Algorithm::ObjectPool;

namespace {

struct Thing {
    int id = 0;
};

} // namespace

TEST(ObjectPoolTest, HandsOutTheLastGivenBackFirstThenNewOnes) {
    int made = 0;
    ObjectPool<Thing> pool([&made] {
        auto thing = std::make_unique<Thing>();
        // Factory ids start at 100, which sets them apart from the hand-made 1 and 2.
        thing->id = 100 + made++;
        return thing;
    });
    auto a = std::make_unique<Thing>(Thing{1});
    auto b = std::make_unique<Thing>(Thing{2});
    Thing* rawA = a.get();
    Thing* rawB = b.get();
    pool.Recycle(std::move(a));
    pool.Recycle(std::move(b));
    // The returned owner dies at the end of the statement, so the next Get cannot return the same
    // object again.
    EXPECT_EQ(pool.Get().get(), rawB);
    EXPECT_EQ(pool.Get().get(), rawA);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(pool.Get()->id, 100);
    EXPECT_EQ(made, 1);
}

TEST(ObjectPoolTest, WithoutFactoryAnEmptyPoolHandsOutNothing) {
    ObjectPool<Thing> pool;
    EXPECT_EQ(pool.Get(), nullptr);
    int initCalls = 0;
    ObjectPool<Thing> hooked(
        nullptr, [&initCalls](Thing* t) { initCalls += t == nullptr ? 1 : 100; }, nullptr);
    EXPECT_EQ(hooked.Get(), nullptr);
    EXPECT_EQ(initCalls, 1); // init runs on the empty value too
}

TEST(ObjectPoolTest, ResetRunsOnRecycleAndInitOnGetInThatOrder) {
    std::vector<std::string> calls;
    ObjectPool<Thing> pool([] { return std::make_unique<Thing>(); },
                           [&calls](Thing* t) { calls.push_back("init " + std::to_string(t->id)); },
                           [&calls](Thing* t) {
                               calls.push_back("reset " + std::to_string(t->id));
                               t->id = 0;
                           });
    auto thing = pool.Get();
    thing->id = 5;
    pool.Recycle(std::move(thing));
    thing = pool.Get();
    // "reset 5" followed by "init 0" shows that reset saw the used value and cleared it before
    // init ran.
    EXPECT_EQ(calls, (std::vector<std::string>{"init 0", "reset 5", "init 0"}));
}

TEST(ObjectPoolTest, FailingResetKeepsTheObjectOffTheStack) {
    int made = 0;
    ObjectPool<Thing> pool(
        [&made] {
            ++made;
            return std::make_unique<Thing>();
        },
        nullptr, [](Thing*) { throw std::runtime_error("reset failed"); });
    auto thing = pool.Get();
    EXPECT_THROW(pool.Recycle(std::move(thing)), std::runtime_error);
    pool.Get();
    EXPECT_EQ(made, 2);
}
