/*
 * Checks that the semaphore serves waiters in the order in which they began to wait, for tasks
 * from WaitAsync as well as for a thread blocked in Wait. Completion happens asynchronously, so
 * the tests poll with a deadline for what must happen, and let the thread pool go idle before
 * checking what must not have happened. The order of releases and checks matters: a release is
 * followed by a wait for its effect before the next one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "common/algorithm/SemaphoreFIFO.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"

using Tolvex::Common::Algorithm::SemaphoreFIFO;

namespace {

// Polls about once a millisecond and gives up after 20 seconds, so a lost wake-up fails the test
// instead of hanging it. The steady clock keeps the deadline independent of changes to the system
// time.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int CompletedCount(const std::vector<Engine::Task<bool>>& tasks) {
    int count = 0;
    for (const auto& task : tasks) {
        count += task.IsCompleted() ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(SemaphoreFIFOTest, ReleasesServeWaitersInTheOrderTheyStarted) {
    SemaphoreFIFO semaphore(0);
    std::vector<Engine::Task<bool>> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.push_back(semaphore.WaitAsync());
    }
    // Waiting for an idle pool lets pending work run first, so a count of 0 means that the waiters
    // are really held back.
    ASSERT_TRUE(Engine::ThreadPool::WaitIdle());
    EXPECT_EQ(CompletedCount(waiters), 0);
    for (std::size_t next = 0; next < waiters.size(); ++next) {
        semaphore.Release();
        ASSERT_TRUE(WaitFor([&] { return waiters[next].IsCompleted(); }));
        // The pool must settle before counting; otherwise a second waiter completed by the same
        // release could be missed.
        ASSERT_TRUE(Engine::ThreadPool::WaitIdle());
        EXPECT_EQ(CompletedCount(waiters), static_cast<int>(next + 1));
        EXPECT_TRUE(waiters[next].Result());
    }
}

TEST(SemaphoreFIFOTest, WaiterWithACountToSpareCompletesWithoutRelease) {
    // The initial count of 1 covers the first waiter; the second needs the Release below.
    SemaphoreFIFO semaphore(1);
    auto first = semaphore.WaitAsync();
    auto second = semaphore.WaitAsync();
    ASSERT_TRUE(WaitFor([&] { return first.IsCompleted(); }));
    ASSERT_TRUE(Engine::ThreadPool::WaitIdle());
    EXPECT_FALSE(second.IsCompleted());
    semaphore.Release();
    EXPECT_TRUE(WaitFor([&] { return second.IsCompleted(); }));
}

TEST(SemaphoreFIFOTest, WaitersOnSeveralThreadsAreServedInCallOrder) {
    constexpr int kThreads = 5;
    SemaphoreFIFO semaphore(0);
    std::atomic<int> turn{0};
    std::mutex orderMutex;
    std::vector<int> served;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Threads take turns: thread i calls WaitAsync once turn equals i and only then passes
            // the turn on. This fixes the call order as 0 to 4, however the threads are scheduled.
            while (turn.load() != i) {
                std::this_thread::yield();
            }
            auto waiting = semaphore.WaitAsync();
            turn = i + 1;
            while (!waiting.IsCompleted()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            std::lock_guard lock(orderMutex);
            served.push_back(i);
        });
    }
    // All five must be waiting before the first release, or the test would not show which waiter
    // is chosen.
    ASSERT_TRUE(WaitFor([&] { return turn.load() == kThreads; }));
    for (int i = 0; i < kThreads; ++i) {
        semaphore.Release();
        // The next release waits until this thread has recorded itself. Without that, two served
        // threads could race for orderMutex and be listed in the wrong order.
        ASSERT_TRUE(WaitFor([&] {
            std::lock_guard lock(orderMutex);
            return static_cast<int>(served.size()) == i + 1;
        }));
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SemaphoreFIFOTest, WaitBlocksUntilReleased) {
    SemaphoreFIFO semaphore(0);
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        semaphore.Wait();
        passed = true;
    });
    // Gives the thread time to reach Wait before the flag is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(passed);
    semaphore.Release();
    waiter.join();
    EXPECT_TRUE(passed);
}
