/*
 * Checks that AsyncLock admits one holder at a time and is given back when a Releaser goes out of
 * scope, is disposed or is unwound by an exception. Small coroutines take the lock and record what
 * they see. The first three tests run on one thread and use gates or dropped tasks to fix the
 * order of events; the last one lets four threads compete.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/algorithm/AsyncLock.h"
#include "engine/core/Exceptions.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

using Tolvex::Common::Algorithm::AsyncLock;

namespace {

// Takes the lock, waits for the gate, then gives the lock back at the end of its scope.
Engine::Task<void> HoldUntil(AsyncLock& lock, Engine::Task<void> gate, std::vector<int>& order, int id) {
    auto held = co_await lock.LockAsync();
    order.push_back(id);
    co_await gate;
    // Recorded while the lock is still held, since held is destroyed only after this line; the
    // negative id therefore comes before the next holder's id.
    order.push_back(-id);
}

Engine::Task<void> TakeInto(AsyncLock& lock, AsyncLock::Releaser& out) {
    out = co_await lock.LockAsync();
}

Engine::Task<void> HoldAndThrow(AsyncLock& lock) {
    auto held = co_await lock.LockAsync();
    throw std::runtime_error("failed while holding the lock");
}

Engine::Task<void> CountUnderLock(AsyncLock& lock, int& counter, std::atomic<int>& inside, std::atomic<bool>& overlap) {
    for (int i = 0; i < 200; ++i) {
        auto held = co_await lock.LockAsync();
        // fetch_add returns the number of holders before this one, so anything but 0 means that
        // two were inside together.
        if (inside.fetch_add(1) != 0) {
            overlap = true;
        }
        // A plain int on purpose: the lock is its only protection, so a lost update would show up
        // in the final total.
        ++counter;
        inside.fetch_sub(1);
    }
}

} // namespace

TEST(AsyncLockTest, SecondLockCompletesOnlyAfterTheFirstIsGivenBack) {
    AsyncLock lock;
    std::vector<int> order;
    Engine::TaskCompletionSource<void> gate1;
    Engine::TaskCompletionSource<void> gate2;
    auto first = HoldUntil(lock, gate1.Task(), order, 1);
    auto second = HoldUntil(lock, gate2.Task(), order, 2);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_FALSE(second.IsCompleted());
    // Resumes the first holder inside this call. It records -1 and frees the lock, which lets the
    // second holder in before SetResult returns, so the checks below need no waiting.
    gate1.SetResult();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(order, (std::vector<int>{1, -1, 2}));
    gate2.SetResult();
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(order, (std::vector<int>{1, -1, 2, -2}));
    // Free again: the next lock is granted at once.
    auto again = lock.LockAsync();
    EXPECT_TRUE(again.IsCompleted());
}

TEST(AsyncLockTest, LockIsGivenBackWhenTheHolderThrows) {
    AsyncLock lock;
    auto failed = HoldAndThrow(lock);
    // The exception is stored in the task instead of leaving the call, and is thrown again by
    // Result.
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    auto next = lock.LockAsync();
    EXPECT_TRUE(next.IsCompleted());
}

TEST(AsyncLockTest, ReleaserGivesBackOnceAndDisposingAFreeLockFails) {
    AsyncLock lock;
    {
        auto task = lock.LockAsync();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(lock.LockAsync().IsCompleted());
    }
    // The dropped task's releaser gave the lock back, and the pending second lock took it; dropping that one too
    // freed it again.
    EXPECT_TRUE(lock.LockAsync().IsCompleted());
    EXPECT_THROW(lock.Dispose(), Engine::InvalidOperationException);

    AsyncLock other;
    AsyncLock::Releaser held;
    auto taken = TakeInto(other, held);
    ASSERT_TRUE(taken.IsCompleted());
    EXPECT_TRUE(held.Holds());
    AsyncLock::Releaser moved = std::move(held);
    EXPECT_FALSE(held.Holds());
    EXPECT_FALSE(other.LockAsync().IsCompleted());
    moved.Dispose(); // lets the pending lock in, which gives it back as nobody keeps its task
    // The lock is already free here, and giving back a free lock throws, as shown above; this
    // second call must therefore not reach the lock.
    moved.Dispose();
    EXPECT_FALSE(moved.Holds());
    EXPECT_TRUE(other.LockAsync().IsCompleted());
}

TEST(AsyncLockTest, HoldersOnSeveralThreadsNeverOverlap) {
    AsyncLock lock;
    int counter = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    // Sized before the threads start, so each thread assigns its own element and the vector never
    // reallocates.
    std::vector<Engine::Task<void>> tasks(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        threads.emplace_back([&, i] { tasks[i] = CountUnderLock(lock, counter, inside, overlap); });
    }
    // A thread is finished as soon as its coroutine first suspends on a busy lock, so joining does
    // not prove that the tasks are complete; the polling below does.
    for (auto& t : threads) {
        t.join();
    }
    // One deadline shared by the four tasks, which turns a lost wake-up into a failure instead of
    // a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (auto& task : tasks) {
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(task.IsCompleted());
    }
    auto last = lock.LockAsync();
    ASSERT_TRUE(last.IsCompleted());
    // 4 tasks of 200 rounds each.
    EXPECT_EQ(counter, 800);
    EXPECT_FALSE(overlap);
}
