/*
 * Checks how RoutineScheduler starts, steps, stops and drops routines, and in which frame each
 * kind of wait ends. Start runs a routine up to its first wait; after that, Frame from the fixture
 * moves the clock, pumps the main thread, steps the routines and then runs the end-of-frame step.
 * The tests record progress in counters or in the shared log, often with the frame number, so that
 * a wait ending one frame early or late shows up. Routines refer to locals of the test, which
 * therefore have to outlive each resume.
 */
#include "engine/tasks/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/host/HeadlessHost.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/tests/AsyncTestKit.h"

namespace Engine {
namespace {

using Testing::DestroyFlag;

class RoutineSchedulerTest : public Testing::AsyncTest {
protected:
    std::shared_ptr<Object> owner = std::make_shared<Object>("owner");
    std::vector<std::string> log;

    // Frames until the condition holds; returns how many ran (at most `limit`).
    int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(RoutineSchedulerTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    Frame();
    // The lambda is kept in a named local because a coroutine lambda reaches its captures through
    // the closure object, which must still exist whenever the routine resumes. Calling a temporary
    // lambda here would leave the captures dangling after the first wait.
    auto body = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            log.push_back("step " + std::to_string(i) + " frame " + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
    };
    RoutineHandle handle = RoutineScheduler::Start(owner, body());
    EXPECT_EQ(log, (std::vector<std::string>{"step 0 frame 1"}));
    RoutineScheduler::Step(); // the frame it was started in
    EXPECT_EQ(log.size(), 1u);
    // Frames 2 and 3 log steps 1 and 2. Frame 4 ends the last wait, the loop finishes, and the
    // routine leaves the scheduler.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"step 0 frame 1", "step 1 frame 2", "step 2 frame 3"}));
    EXPECT_FALSE(RoutineScheduler::IsRunning(handle));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineSchedulerTest, ImmediatelySatisfiedWaitsStillWaitForTheNextFrame) {
    int steps = 0;
    auto body = [&]() -> Routine {
        ++steps;
        co_await WaitUntil([] { return true; });
        ++steps;
        co_await WaitForSeconds(0);
        ++steps;
    };
    RoutineScheduler::Start(owner, body());
    // Both waits are satisfied from the start, yet stepping again in the starting frame must not
    // move the routine. Each wait then costs one frame, so steps goes 1, 2, 3.
    RoutineScheduler::Step();
    EXPECT_EQ(steps, 1);
    Frame();
    EXPECT_EQ(steps, 2);
    Frame();
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineSchedulerTest, SecondsWaitsEndInTheExactFrameAndFollowTheirClock) {
    bool scaledDone = false;
    bool realtimeDone = false;
    auto scaled = [&]() -> Routine {
        co_await WaitForSeconds(0.1f);
        scaledDone = true;
    };
    auto realtime = [&]() -> Routine {
        co_await WaitForSecondsRealtime(0.1f);
        realtimeDone = true;
    };
    RoutineScheduler::Start(owner, scaled());
    // 0.1 s at 1/60 s per frame is six frames.
    EXPECT_EQ(FramesUntil([&] { return scaledDone; }), 6);

    Time::SetTimeScale(0);
    scaledDone = false;
    RoutineScheduler::Start(owner, scaled());
    RoutineScheduler::Start(owner, realtime());
    EXPECT_EQ(FramesUntil([&] { return realtimeDone; }), 6);
    Frames(30);
    EXPECT_FALSE(scaledDone);
    Time::SetTimeScale(1);
    // The scaled routine started at time scale 0 and gained nothing in the 36 frames since, so it
    // still needs its full six frames.
    EXPECT_EQ(FramesUntil([&] { return scaledDone; }), 6);
}

TEST_F(RoutineSchedulerTest, WaitUntilWhileAndEndOfFrame) {
    bool open = false;
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] { return open; });
        log.push_back("opened");
        co_await WaitWhile([&] { return open; });
        log.push_back("closed");
        co_await EndOfFrame{};
        log.push_back("end of frame " + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        log.push_back("end of frame " + std::to_string(Time::frameCount()));
    };
    RoutineScheduler::Start(owner, body());
    Frames(3);
    EXPECT_TRUE(log.empty());
    open = true;
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"opened"}));
    Frame();
    EXPECT_EQ(log.size(), 1u);
    open = false;
    // This frame is stepped by hand, without the pump, so the test can look between the routine
    // step and the end-of-frame step. It is frame 6: three closed frames, one that opens and one
    // that stays open came before it.
    clock->Advance(kStep);
    Time::AdvanceFrame();
    RoutineScheduler::Step();
    EXPECT_EQ(log.back(), "closed");
    RoutineScheduler::StepEndOfFrame();
    EXPECT_EQ(log.back(), "end of frame 6");
    RoutineScheduler::StepEndOfFrame(); // not twice in one frame
    EXPECT_EQ(log.size(), 3u);
    // The second EndOfFrame wait began in the end-of-frame step of frame 6, so it ends in that of
    // frame 7.
    Frame();
    EXPECT_EQ(log.back(), "end of frame 7");
}

TEST_F(RoutineSchedulerTest, StopAllStopsOnlyThatOwnersRoutines) {
    auto other = std::make_shared<Object>("other");
    bool mineGone = false;
    int otherSteps = 0;
    auto mine = [&]() -> Routine {
        DestroyFlag guard(mineGone);
        for (;;) {
            co_await NextFrame{};
        }
    };
    auto theirs = [&]() -> Routine {
        for (;;) {
            ++otherSteps;
            co_await NextFrame{};
        }
    };
    RoutineScheduler::Start(owner, mine());
    RoutineScheduler::Start(owner, mine());
    RoutineScheduler::Start(other, theirs());
    EXPECT_EQ(RoutineScheduler::Count(), 3u);
    RoutineScheduler::StopAll(owner.get());
    // Either of the two guards could have set this flag; it is the count of 1 below that shows
    // both routines are gone.
    EXPECT_TRUE(mineGone);
    EXPECT_EQ(RoutineScheduler::Count(), 1u);
    Frames(2);
    // One step ran inside Start and one in each of the two frames.
    EXPECT_EQ(otherSteps, 3);
}

TEST_F(RoutineSchedulerTest, ARoutineOfADestroyedOwnerIsDroppedSilently) {
    LogCapture capture;
    bool gone = false;
    int steps = 0;
    auto body = [&]() -> Routine {
        DestroyFlag guard(gone);
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    };
    RoutineScheduler::Start(owner, body());
    Frame();
    // The fixture still holds its shared_ptr, so the Object stays in memory. The routine has to be
    // dropped because the owner was destroyed in the engine's sense, not because the pointer
    // expired.
    DestroyImmediate(owner.get());
    Frame();
    EXPECT_TRUE(gone);
    // One step in Start and one in the first frame; the frame after the destruction adds none.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
    EXPECT_FALSE(RoutineScheduler::Start(owner, body())); // a dead owner starts nothing
    EXPECT_EQ(capture.Entries().size(), 0u);
}

TEST_F(RoutineSchedulerTest, StopByHandleAndStoppingItself) {
    RoutineHandle self;
    int selfSteps = 0;
    bool selfGone = false;
    auto stopsItself = [&]() -> Routine {
        DestroyFlag guard(selfGone);
        for (;;) {
            ++selfSteps;
            // The handle is assigned only after Start returns, and Start already runs step 1.
            // Stopping at step 2 makes sure that self is set by then.
            if (selfSteps == 2) {
                RoutineScheduler::Stop(self);
            }
            co_await NextFrame{};
        }
    };
    int otherSteps = 0;
    auto counts = [&]() -> Routine {
        for (;;) {
            ++otherSteps;
            co_await NextFrame{};
        }
    };
    self = RoutineScheduler::Start(owner, stopsItself());
    RoutineHandle other = RoutineScheduler::Start(owner, counts());
    Frame();
    // Stop was called from inside the running routine, which still went on to its next co_await.
    // Its coroutine frame must be gone by the end of this Frame.
    EXPECT_TRUE(selfGone);
    EXPECT_FALSE(RoutineScheduler::IsRunning(self));
    RoutineScheduler::Stop(other);
    Frames(2);
    EXPECT_EQ(selfSteps, 2);
    EXPECT_EQ(otherSteps, 2);
}

// Waits two frames and then either logs its end or throws, so callers see both outcomes at the
// same distance from the start. It keeps a reference to the log, which must outlive the routine.
Routine Child(std::vector<std::string>& log, bool fail) {
    log.push_back("child start");
    co_await NextFrame{};
    co_await NextFrame{};
    if (fail) {
        throw std::runtime_error("child failed");
    }
    log.push_back("child end " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineSchedulerTest, NestedRoutineRunsAtOnceAndItsParentGoesOnWhenItEnds) {
    auto parent = [&]() -> Routine {
        log.push_back("parent start");
        co_await Child(log, false);
        log.push_back("parent after " + std::to_string(Time::frameCount()));
        try {
            co_await Child(log, true);
        } catch (const std::runtime_error& e) {
            log.push_back(std::string("caught ") + e.what());
        }
    };
    RoutineScheduler::Start(owner, parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // Frame 2 ends the first child, and in that same frame the parent goes on and starts the
    // second child. That one waits through frame 3 and throws in frame 4, where the parent catches
    // the exception and ends, so the count drops to 0.
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end 2", "parent after 2",
                                             "child start", "caught child failed"}));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineSchedulerTest, AnExceptionEndsThatRoutineOnlyAndIsLogged) {
    LogCapture capture;
    int steps = 0;
    auto failing = [&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    };
    auto steady = [&]() -> Routine {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    };
    RoutineScheduler::Start(owner, failing());
    RoutineScheduler::Start(owner, Child(log, true)); // fails deep inside a routine started on its own
    RoutineScheduler::Start(owner, steady());
    Frames(3);
    EXPECT_TRUE(capture.Contains("routine failed"));
    EXPECT_TRUE(capture.Contains("child failed"));
    EXPECT_EQ(capture.Count(LogType::Exception), 2u);
    // One step in Start plus three frames, so the failures in frames 1 and 2 cost the steady
    // routine nothing.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(RoutineScheduler::Count(), 1u);
    // The steady routine never ends by itself and refers to this test's locals, so it is cleared
    // while they still exist.
    RoutineScheduler::Clear();
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineSchedulerTest, TheFrameLoopRunsTaskContinuationsThenRoutinesThenEndOfFrame) {
    HeadlessHost host;
    auto frame = [] { return " " + std::to_string(Time::frameCount()); };
    auto task = [&]() -> Task<> {
        co_await Delay(50);
        log.push_back("task" + frame());
    };
    Task<> loading = task();
    auto routine = [&]() -> Routine {
        // The predicate sees the task complete in frame 3 only because task continuations run
        // before routines. With the opposite order the routine would notice it in frame 4.
        co_await WaitUntil([&] { return loading.IsCompleted(); });
        log.push_back("routine" + frame());
        co_await EndOfFrame{};
        log.push_back("end of frame" + frame());
    };
    RoutineScheduler::Start(owner, routine());
    host.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"task 3", "routine 3", "end of frame 3"}));
}

} // namespace
} // namespace Engine
