/*
 * Checks how a singleton base class creates, shares, drops and recreates the instance of a derived
 * type. The helper types count their constructions or fail on purpose, and a thread helper
 * collects the addresses that concurrent callers receive. The counters are static and outlive a
 * test, so the tests set them to zero before the first access. The expected counts also need no
 * instance to be alive when a test begins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/algorithm/Singleton.h"
#include "engine/core/StaticReset.h"

using Tolvex::Common::Algorithm::Singleton;

namespace {

struct Counted : Singleton<Counted> {
    static inline std::atomic<int> made{0};
    Counted() { ++made; }
    int value = 7;
};

struct Locked : Singleton<Locked> {
    static inline std::atomic<int> made{0};
    Locked() { ++made; }
};

// Has no counter, because its test checks which instance the callers see and not how many were
// constructed.
struct Racing : Singleton<Racing> {};

struct Failing : Singleton<Failing> {
    static inline int attempts = 0;
    Failing() {
        // The first attempt throws and later ones succeed; resetting attempts to 0 arms the
        // failure again.
        if (++attempts == 1) {
            throw std::runtime_error("first construction fails");
        }
    }
};

// Returns the distinct addresses that eight threads get from the accessor, so a set of size one
// means that they all received the same object.
template <class T, class Get> std::set<T*> FromThreads(Get get) {
    // Sized in advance so that a thread writes only its own slot, which needs no lock.
    std::vector<T*> seen(8, nullptr);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            // Spins until all threads exist, so that their first accesses come as close together
            // as possible.
            while (!go.load()) {
            }
            seen[i] = &get();
        });
    }
    go = true;
    // Joining makes the writes to seen visible before they are read.
    for (auto& t : threads) {
        t.join();
    }
    return std::set<T*>(seen.begin(), seen.end());
}

} // namespace

TEST(SingletonTest, MadeOnceOnFirstUse) {
    Counted::made = 0;
    Counted& first = Counted::SingletonInstance();
    Counted& second = Counted::SingletonInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&Counted::SingletonInstanceThreadSafe(), &first);
    EXPECT_EQ(Counted::made, 1);
    EXPECT_EQ(first.value, 7);
}

TEST(SingletonTest, TheTestKitDropsTheInstanceBetweenTests) {
    Counted::made = 0;
    Counted::SingletonInstance().value = 1;
    Engine::StaticReset::ResetAll();
    // The value 1 written above is gone and the initial 7 is back, which shows a newly constructed
    // object.
    EXPECT_EQ(Counted::SingletonInstance().value, 7);
    EXPECT_EQ(Counted::made, 2);
}

TEST(SingletonTest, LockedVariantMakesExactlyOneAcrossThreads) {
    Locked::made = 0;
    auto seen = FromThreads<Locked>([]() -> Locked& { return Locked::SingletonInstanceThreadSafe(); });
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Locked::made, 1);
}

TEST(SingletonTest, UnlockedVariantHandsEveryThreadTheSameInstance) {
    auto seen = FromThreads<Racing>([]() -> Racing& { return Racing::SingletonInstance(); });
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(*seen.begin(), &Racing::SingletonInstance());
}

TEST(SingletonTest, FailedConstructionLeavesNoInstanceAndTheNextAccessRetries) {
    Failing::attempts = 0;
    EXPECT_THROW(Failing::SingletonInstanceThreadSafe(), std::runtime_error);
    Failing& made = Failing::SingletonInstanceThreadSafe();
    // The plain accessor must find the instance made by the locked one. A further construction
    // would raise attempts above 2.
    EXPECT_EQ(&Failing::SingletonInstance(), &made);
    EXPECT_EQ(Failing::attempts, 2);
}
