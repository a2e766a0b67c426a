/*
 * Checks how task coroutines start, suspend, resume, fail and get dropped. The bodies count steps
 * or set flags through captured references, and the tests drive them by completing a source,
 * pumping the main thread or resetting the engine's statics. Failures are followed both through
 * awaiting and through the log, where an exception nobody observed is expected to appear. The last
 * test joins many pool tasks in one sum to exercise completion racing with awaiting.
 */
#include "engine/tasks/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/tasks/Tasks.h"
#include "engine/tasks/tests/AsyncTestKit.h"

namespace Engine {
namespace {

using Testing::AsyncTest;
using Testing::DestroyFlag;

class TaskTest : public AsyncTest {};

Task<int> Answer() {
    co_return 42;
}

// The unreachable co_return is what makes this function a coroutine. Without it the exception
// would leave the call itself instead of being stored in the returned task.
Task<int> Fails(std::string message) {
    throw std::runtime_error(message);
    co_return 0;
}

// Awaiting rethrows the inner task's exception inside the try block, so a runtime_error becomes
// the fallback, while a task that succeeds passes its own value through.
Task<int> AwaitOrFallback(Task<int> inner, int fallback) {
    try {
        co_return co_await inner;
    } catch (const std::runtime_error&) {
        co_return fallback;
    }
}

TEST_F(TaskTest, StartsAtOnceAndRunsUpToItsFirstSuspension) {
    int steps = 0;
    TaskCompletionSource<int> source;
    // The captures live in the lambda object and not in the coroutine's frame, so body has to
    // outlive every resumption of the task it started.
    auto body = [&]() -> Task<int> {
        ++steps;
        int value = co_await source.Task();
        ++steps;
        co_return value + 1;
    };
    Task<int> task = body();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(task.IsCompleted());
    // Reading the result of a pending task throws instead of blocking, so a test on the main
    // thread cannot hang here.
    EXPECT_THROW(task.Result(), InvalidOperationException);
    // SetResult runs the rest of the body before it returns, which is why steps is already 2 on
    // the next line and the result is 9 + 1 = 10.
    source.SetResult(9);
    EXPECT_EQ(steps, 2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 10);
    EXPECT_EQ(Answer().Result(), 42);
}

TEST_F(TaskTest, ExceptionReachesTheAwaiterAndResult) {
    Task<int> failed = Fails("broken");
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_FALSE(failed.IsCanceled());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_EQ(AwaitOrFallback(Fails("again"), 7).Result(), 7);
    EXPECT_EQ(AwaitOrFallback(Answer(), 7).Result(), 42);
}

TEST_F(TaskTest, SeveralAwaitersAllResumeInOrder) {
    TaskCompletionSource<int> source;
    Task<int> shared = source.Task();
    std::vector<int> seen;
    auto waiter = [&](int tag) -> Task<> {
        int value = co_await shared;
        // The tag makes the order visible: with the value 5, waiter 1 adds 105 and waiter 2 adds
        // 205, in the order in which they began to wait.
        seen.push_back(tag * 100 + value);
    };
    Task<> a = waiter(1);
    Task<> b = waiter(2);
    source.SetResult(5);
    EXPECT_EQ(seen, (std::vector<int>{105, 205}));
    EXPECT_TRUE(a.IsCompleted() && b.IsCompleted());
}

TEST_F(TaskTest, HopsToThePoolAndBackToTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id poolId;
    std::thread::id backId;
    bool onWorker = false;
    auto body = [&]() -> Task<int> {
        co_await SwitchToThreadPool();
        poolId = std::this_thread::get_id();
        onWorker = ThreadPool::IsWorkerThread() && !MainThread::IsMainThread();
        co_await SwitchToMainThread();
        backId = std::this_thread::get_id();
        co_return 3;
    };
    Task<int> task = body();
    // The second half of the body needs the main thread, so the test has to keep pumping while it
    // waits; merely blocking here would leave the task unfinished.
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    EXPECT_NE(poolId, mainId);
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(backId, mainId);
    EXPECT_EQ(task.Result(), 3);
}

TEST_F(TaskTest, SwitchToMainThreadOnTheMainThreadDoesNotWait) {
    bool after = false;
    auto body = [&]() -> Task<> {
        co_await SwitchToMainThread();
        after = true;
    };
    Task<> task = body();
    EXPECT_TRUE(after);
    EXPECT_TRUE(task.IsCompleted());
    // An empty queue shows that the switch went straight on, without queueing a continuation for a
    // later pump.
    EXPECT_EQ(MainThread::PendingCount(), 0u);
}

TEST_F(TaskTest, AwaiterResumesOnTheThreadThatCompletedTheTask) {
    TaskCompletionSource<int> source;
    // Atomic because the continuation writes it on the other thread.
    std::atomic<bool> resumedOnOther{false};
    auto body = [&]() -> Task<int> {
        int v = co_await source.Task();
        resumedOnOther = std::this_thread::get_id() != MainThread::id();
        co_return v;
    };
    Task<int> task = body();
    std::thread other([&] { source.SetResult(11); });
    other.join();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(resumedOnOther);
    EXPECT_EQ(task.Result(), 11);
}

TEST_F(TaskTest, ForgetLogsAFailureOnceAndSwallowsIt) {
    LogCapture log;
    TaskCompletionSource<> gate;
    auto body = [&]() -> Task<> {
        co_await gate.Task();
        throw std::runtime_error("forgotten failure");
    };
    // The handle is given up while the body still waits at the gate. The failure happens only
    // after SetResult, and is logged then without reaching the caller.
    body().Forget();
    EXPECT_FALSE(log.Contains("forgotten failure"));
    gate.SetResult();
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("forgotten failure"));

    // This task has already failed when it is forgotten, so its exception is logged as well,
    // bringing the count to 2.
    Fails("already failed").Forget();
    EXPECT_TRUE(log.Contains("already failed"));
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
}

TEST_F(TaskTest, UnobservedFailureIsLoggedWhenTheLastHandleGoes) {
    LogCapture log;
    {
        // The block ends the life of the only handle while the log is still being captured. The
        // message is due at that point, not when the exception is thrown.
        Task<int> failed = Fails("nobody looked");
        EXPECT_FALSE(log.Contains("nobody looked"));
    }
    EXPECT_TRUE(log.Contains("nobody looked"));
    {
        Task<int> observed = Fails("awaited");
        // The coroutine receives a copy of the handle. Awaiting the copy marks the shared failure
        // as observed, so dropping the original logs nothing.
        EXPECT_EQ(AwaitOrFallback(observed, 1).Result(), 1);
    }
    EXPECT_FALSE(log.Contains("awaited"));
}

TEST_F(TaskTest, CancellationIsNotAFailureAndIsNotLogged) {
    LogCapture log;
    auto body = []() -> Task<> {
        throw OperationCanceledException();
        co_return;
    };
    Task<> canceled = body();
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_FALSE(canceled.IsFaulted());
    EXPECT_THROW(canceled.Result(), OperationCanceledException);
    // Both ways of ignoring a task are tried, forgetting it and dropping its last handle; a
    // cancellation stays out of the log in either case.
    body().Forget();
    { Task<> dropped = body(); }
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

TEST_F(TaskTest, LocalsOfTheTaskAreGoneBeforeItsAwaiterResumes) {
    bool localGone = false;
    bool goneWhenResumed = false;
    TaskCompletionSource<> gate;
    auto inner = [&]() -> Task<> {
        DestroyFlag guard(localGone);
        co_await gate.Task();
    };
    auto outer = [&]() -> Task<> {
        co_await inner();
        // Copies the flag at the moment of resumption. Checking localGone only at the end of the
        // test would not show which of the two came first.
        goneWhenResumed = localGone;
    };
    Task<> task = outer();
    gate.SetResult();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(goneWhenResumed);
}

TEST_F(TaskTest, CoroutinesWaitingOnAnAbandonedTaskAreDestroyed) {
    bool innerGone = false;
    bool outerGone = false;
    auto inner = [&](Task<> wait) -> Task<> {
        DestroyFlag guard(innerGone);
        co_await wait;
    };
    auto outer = [&](Task<> wait) -> Task<> {
        DestroyFlag guard(outerGone);
        co_await inner(wait);
    };
    Task<> outerTask;
    {
        // The source goes out of scope without an outcome. That destroys the waiting inner
        // coroutine and then outer, which waits on inner, so both guards run although outerTask
        // still holds a handle, and that task stays incomplete.
        TaskCompletionSource<> never;
        outerTask = outer(never.Task());
        EXPECT_FALSE(innerGone);
    }
    EXPECT_TRUE(innerGone);
    EXPECT_TRUE(outerGone);
    EXPECT_FALSE(outerTask.IsCompleted());
}

TEST_F(TaskTest, ResetDropsTasksWaitingOnTheMainThread) {
    bool gone = false;
    bool resumed = false;
    auto body = [&]() -> Task<> {
        DestroyFlag guard(gone);
        co_await Delay(10'000);
        resumed = true;
    };
    Task<> task = body();
    EXPECT_EQ(MainThread::PendingCount(), 1u);
    // The reset drops the single queued wait and destroys the suspended frame with it: the guard's
    // destructor runs, but the line after the await does not.
    StaticReset::ResetAll();
    EXPECT_TRUE(gone);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(MainThread::PendingCount(), 0u);
}

// Many tasks finishing on workers while their awaiters attach: the hand-over must neither lose nor double-run a
// continuation (and ThreadSanitizer sees every access ordered).
TEST_F(TaskTest, ManyTasksFinishingOnWorkersWhileAwaited) {
    constexpr int kTasks = 300;
    auto work = [](int i) -> Task<int> {
        co_await SwitchToThreadPool();
        co_return i * 2;
    };
    auto sum = [&]() -> Task<long> {
        long total = 0;
        for (int i = 0; i < kTasks; ++i) {
            std::vector<Task<int>> batch;
            batch.push_back(work(i));
            // The results of the pair cancel out, 2i and -2i, so each round adds just the 2i of
            // the single await below.
            batch.push_back(work(-i));
            for (int v : co_await WhenAll(batch)) {
                total += v;
            }
            total += co_await work(i);
        }
        // The awaits can leave the coroutine on a worker thread; this makes it finish on the main
        // thread.
        co_await SwitchToMainThread();
        co_return total;
    };
    Task<long> task = sum();
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    // Twice the sum of 0 to 299 is 300 * 299 = 89700.
    EXPECT_EQ(task.Result(), static_cast<long>(kTasks) * (kTasks - 1));
}

} // namespace
} // namespace Engine
