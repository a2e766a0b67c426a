/*
 * Settles tasks by hand through their source and checks what the task then reports. One outcome is
 * accepted, an exception or cancellation surfaces when the result is read, and an awaiter goes on
 * in the thread that set the value. Where a continuation was sent to the main thread, the test
 * pumps that queue itself.
 */
#include "engine/tasks/TaskCompletionSource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "engine/tasks/SwitchTo.h"
#include "engine/tasks/tests/AsyncTestKit.h"

namespace Engine {
namespace {

class TaskCompletionSourceTest : public Testing::AsyncTest {};

TEST_F(TaskCompletionSourceTest, TheFirstOutcomeWinsAndSetThrowsAfterwards) {
    TaskCompletionSource<std::string> source;
    Task<std::string> task = source.Task();
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(source.TrySetResult("first"));
    // The Try forms report that they came too late by returning false, the plain Set forms by
    // throwing; neither replaces the stored "first".
    EXPECT_FALSE(source.TrySetResult("second"));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_THROW(source.SetResult("third"), InvalidOperationException);
    EXPECT_THROW(source.SetCanceled(), InvalidOperationException);
    EXPECT_EQ(task.Result(), "first");
}

TEST_F(TaskCompletionSourceTest, ExceptionAndCancellationReachTheTask) {
    TaskCompletionSource<int> failing;
    failing.SetException(std::make_exception_ptr(std::runtime_error("set by hand")));
    EXPECT_TRUE(failing.Task().IsFaulted());
    EXPECT_THROW(failing.Task().Result(), std::runtime_error);

    TaskCompletionSource<> canceled;
    canceled.SetCanceled();
    EXPECT_TRUE(canceled.Task().IsCanceled());
    EXPECT_THROW(canceled.Task().Result(), TaskCanceledException);
}

TEST_F(TaskCompletionSourceTest, SetFromAnotherThreadResumesTheAwaiterThere) {
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    auto body = [&]() -> Task<int> {
        int v = co_await source.Task();
        resumedOn = std::this_thread::get_id();
        co_await SwitchToMainThread();
        co_return v * 2;
    };
    Task<int> task = body();
    std::thread::id setter;
    std::thread other([&] {
        setter = std::this_thread::get_id();
        source.SetResult(21);
    });
    // The join must come before the checks: resumedOn and setter are plain variables written on
    // the other thread.
    other.join();
    EXPECT_EQ(resumedOn, setter);
    EXPECT_FALSE(task.IsCompleted()); // waits for the main thread now
    // The body is queued for the main thread after its switch, so only this pump lets it return 21
    // * 2 = 42.
    MainThread::Pump();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 42);
}

} // namespace
} // namespace Engine
