/*
 * Checks in which frame a delay ends, which clock it follows, how cancellation ends it and on
 * which thread its awaiter resumes. Most cases step the fixture's manual clock, so frame counts
 * are exact; the last one repeats the count through HeadlessHost. The case with a worker thread
 * also needs real time to pass between frames.
 */
#include "engine/tasks/Delay.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Debug.h"
#include "engine/host/HeadlessHost.h"
#include "engine/tasks/Tasks.h"
#include "engine/tasks/tests/AsyncTestKit.h"

namespace Engine {
namespace {

class DelayTest : public Testing::AsyncTest {
protected:
    // Frames run until the task finishes (at most `limit`).
    int FramesUntilDone(const Task<>& task, int limit = 1000) {
        int frames = 0;
        while (!task.IsCompleted() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(DelayTest, FinishesInTheExactFrameOnTheManualClock) {
    struct Case {
        int milliseconds;
        int frames;
    };
    // 1/60 s per frame: a delay ends in the first frame whose time reaches start + delay.
    const Case cases[] = {{0, 0}, {16, 1}, {17, 2}, {100, 6}, {250, 15}, {1000, 60}};
    // A frame is about 16.67 ms, so 16 ms ends in frame 1, 17 ms has to wait for frame 2 at 33.3
    // ms, and 100 ms is six frames. The 0 ms task counts no frames because it is already complete
    // when the loop first tests it.
    for (const auto& c : cases) {
        Task<> task = Delay(c.milliseconds);
        EXPECT_EQ(FramesUntilDone(task), c.frames) << c.milliseconds << " ms";
        EXPECT_TRUE(task.IsCompletedSuccessfully());
    }
}

TEST_F(DelayTest, ScaledWaitsStopWithTimeScaleZeroRealtimeWaitsDoNot) {
    Time::SetTimeScale(0);
    Task<> scaled = Delay(100, DelayType::Scaled);
    Task<> realtime = Delay(100, DelayType::Realtime);
    Frames(6);
    EXPECT_TRUE(realtime.IsCompleted());
    EXPECT_FALSE(scaled.IsCompleted());
    Frames(100);
    EXPECT_FALSE(scaled.IsCompleted());
    Time::SetTimeScale(1);
    // The 106 frames at time scale 0 added no scaled time, so the full 100 ms, or six frames, is
    // still to come.
    EXPECT_EQ(FramesUntilDone(scaled), 6);
}

TEST_F(DelayTest, CancellationEndsTheWaitWithOperationCanceled) {
    CancellationTokenSource source;
    Task<> task = Delay(1000, DelayType::Scaled, source.Token());
    Frames(3);
    source.Cancel();
    EXPECT_FALSE(task.IsCompleted()); // noticed at the next pump
    Frame();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), OperationCanceledException);

    Task<> already = Delay(1000, DelayType::Realtime, source.Token());
    EXPECT_TRUE(already.IsCanceled());

    LogCapture log;
    auto body = [&]() -> Task<> { co_await Delay(10, DelayType::Scaled, source.Token()); };
    // The token is already cancelled, so the awaited delay throws OperationCanceledException into
    // the body. Forgetting such a task must not log an exception.
    body().Forget();
    EXPECT_EQ(log.Count(LogType::Exception), 0u);
}

TEST_F(DelayTest, AwaitedOnAWorkerItResumesOnTheMainThread) {
    bool onMain = false;
    auto body = [&]() -> Task<> {
        co_await SwitchToThreadPool();
        co_await Delay(50);
        onMain = MainThread::IsMainThread();
    };
    Task<> task = body();
    // The worker reaches Delay at a moment the test can't control, so no exact frame is expected.
    // The short sleep gives it real time to get there, and the limit of 2000 frames keeps a lost
    // resume from hanging the test.
    for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(onMain);
}

TEST_F(DelayTest, FinishesInTheExactFrameOfTheHeadlessHost) {
    HeadlessHost host;
    int resumedIn = 0;
    auto body = [&]() -> Task<> {
        co_await Delay(100);
        resumedIn = Time::frameCount();
    };
    Task<> task = body();
    host.Step(5);
    EXPECT_FALSE(task.IsCompleted());
    host.Step();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumedIn, 6);
}

} // namespace
} // namespace Engine
