/*
 * Queues work on the thread pool, waits until it is idle and then checks through shared atomic
 * counters that the jobs ran on workers, and that a job which throws is logged without stopping
 * the others.
 */
#include "engine/tasks/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "engine/core/Debug.h"

namespace Engine {
namespace {

TEST(ThreadPoolTest, RunsAllWorkOnWorkersAndDrains) {
    std::atomic<int> done{0};
    std::atomic<int> onWorkers{0};
    for (int i = 0; i < 500; ++i) {
        ThreadPool::Run([&] {
            onWorkers += ThreadPool::IsWorkerThread() ? 1 : 0;
            ++done;
        });
    }
    // The jobs hold references to the local counters, so the pool must be idle before these are
    // read or go out of scope.
    ASSERT_TRUE(ThreadPool::WaitIdle());
    EXPECT_EQ(done.load(), 500);
    EXPECT_EQ(onWorkers.load(), 500);
    EXPECT_GE(ThreadPool::WorkerCount(), 2);
    EXPECT_FALSE(ThreadPool::IsWorkerThread());
}

TEST(ThreadPoolTest, AnExceptionInWorkIsLoggedAndTheWorkerGoesOn) {
    LogCapture log;
    std::atomic<int> after{0};
    ThreadPool::Run([] { throw std::runtime_error("pool work failed"); });
    for (int i = 0; i < 20; ++i) {
        ThreadPool::Run([&] { ++after; });
    }
    ASSERT_TRUE(ThreadPool::WaitIdle());
    EXPECT_TRUE(log.Contains("pool work failed"));
    EXPECT_EQ(after.load(), 20);
}

} // namespace
} // namespace Engine
