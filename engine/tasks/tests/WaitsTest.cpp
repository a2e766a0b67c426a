/*
 * Checks waits that are tied to frames: a task suspends on the next frame or on a condition, and
 * the test moves time on with Frame or Frames. Pumping alone does not count as a new frame.
 */
#include "engine/tasks/Waits.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tasks/Tasks.h"
#include "engine/tasks/tests/AsyncTestKit.h"

namespace Engine {
namespace {

class WaitsTest : public Testing::AsyncTest {};

TEST_F(WaitsTest, NextFrameResumesInTheFollowingFrameNotTheCurrentOne) {
    // With one frame already run, the wait begins in frame 1 and is expected to end in frame 2.
    Frame();
    int resumedIn = 0;
    auto body = [&]() -> Task<> {
        co_await NextFrame();
        resumedIn = Time::frameCount();
    };
    Task<> task = body();
    MainThread::Pump(); // the same frame
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumedIn, 2);
}

TEST_F(WaitsTest, WaitUntilAndWaitWhilePollEachPump) {
    bool open = false;
    int polls = 0;
    auto until = [&]() -> Task<> {
        co_await WaitUntil([&] {
            ++polls;
            return open;
        });
    };
    // The inverted condition lets both tasks wait for the same flag, so one change of open
    // releases them together.
    auto whileClosed = [&]() -> Task<> { co_await WaitWhile([&] { return !open; }); };
    Task<> a = until();
    Task<> b = whileClosed();
    EXPECT_EQ(polls, 1); // tested at once on the main thread
    Frames(3);
    // One test at the start and one in each of the three frames make 4.
    EXPECT_EQ(polls, 4);
    EXPECT_FALSE(a.IsCompleted() || b.IsCompleted());
    open = true;
    Frame();
    EXPECT_TRUE(a.IsCompleted() && b.IsCompleted());

    auto ready = [&]() -> Task<> { co_await WaitUntil([] { return true; }); };
    EXPECT_TRUE(ready().IsCompleted());
}

TEST_F(WaitsTest, APredicateThatThrowsFailsTheTask) {
    bool armed = false;
    auto body = [&]() -> Task<> {
        co_await WaitUntil([&]() -> bool {
            if (armed) {
                throw std::runtime_error("predicate failed");
            }
            return false;
        });
    };
    Task<> task = body();
    Frame();
    // Armed only after the wait has begun, so the exception comes from a later poll and has to
    // travel into the task.
    armed = true;
    Frame();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

} // namespace
} // namespace Engine
