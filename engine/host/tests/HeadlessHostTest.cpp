/*
 * Checks how many frames the headless host runs for each kind of call, and the times they show.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/host/HeadlessHost.h"
#include "engine/time/Time.h"

using namespace Engine;

TEST(HeadlessHostTest, StepsTheManualClockByAFixedAmount) {
    HeadlessHost host;
    EXPECT_DOUBLE_EQ(host.step(), 1.0 / 60.0);
    host.Step(2);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_DOUBLE_EQ(host.clock().Now(), 2.0 / 60.0);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 2.0 / 60.0);

    // 1 s at 1/60 s adds 60 frames to the 2 already run.
    host.StepSeconds(1.0);
    EXPECT_EQ(Time::frameCount(), 62);
    host.SetStep(0.5);
    // 2.4 steps are rounded up to 3 frames: 62 + 3 = 65.
    host.StepSeconds(1.2);
    EXPECT_EQ(Time::frameCount(), 65);
    EXPECT_THROW(host.SetStep(0), ArgumentOutOfRangeException);
}

TEST(HeadlessHostTest, RunUntilStopsWhenTheConditionHoldsOrTheLimitIsHit) {
    HeadlessHost host;
    EXPECT_TRUE(host.RunUntil([] { return Time::frameCount() >= 10; }, 100));
    EXPECT_EQ(Time::frameCount(), 10);
    EXPECT_FALSE(host.RunUntil([] { return false; }, 5));
    EXPECT_EQ(Time::frameCount(), 15);
    // The condition is checked before any frame, so even a limit of 0 can succeed.
    EXPECT_TRUE(host.RunUntil([] { return true; }, 0));
    EXPECT_EQ(Time::frameCount(), 15);
}
