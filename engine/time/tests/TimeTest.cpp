/*
 * Checks the frame values of Time by moving a ManualClock by known amounts and advancing frames by
 * hand, then checks RealClock alone. Time is shared by the whole process, so the tests that use it
 * install their own clock first, and the absolute counts and totals hold only when Time starts
 * from its reset state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/time/Time.h"

using namespace Engine;

TEST(TimeTest, ManualClockDrivesEveryValue) {
    auto clock = std::make_shared<ManualClock>();
    Time::SetClock(clock);
    clock->Advance(0.25);
    Time::AdvanceFrame();
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.25);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.25);

    // The new scale affects only the coming frame: 0.25 * 0.5 = 0.125, added to the earlier 0.25
    // makes 0.375.
    Time::SetTimeScale(0.5f);
    clock->Advance(0.25);
    Time::AdvanceFrame();
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 0.375f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.5f);

    // realtimeSinceStartup reads the clock now, not once per frame.
    clock->Advance(1);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.5);
    EXPECT_FLOAT_EQ(Time::time(), 0.375f);
}

TEST(TimeTest, ScaledStepIsCappedAndPauseStopsIt) {
    // Starting at 10 shows that SetClock takes the present reading as its base: the unscaled step
    // below is 2, not 12.
    auto clock = std::make_shared<ManualClock>(10);
    Time::SetClock(clock);
    clock->Advance(2);
    Time::AdvanceFrame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);

    // A scale of zero stops scaled time while unscaled time goes on.
    Time::SetTimeScale(0);
    clock->Advance(0.1);
    Time::AdvanceFrame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);

    // A clock set backwards never makes time run backwards.
    clock->Set(0);
    Time::AdvanceFrame();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.0f);
}

TEST(TimeTest, ResetReturnsToStartUp) {
    auto clock = std::make_shared<ManualClock>();
    Time::SetClock(clock);
    Time::SetTimeScale(3);
    clock->Advance(1);
    Time::AdvanceFrame();
    Time::Reset();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The cast yields null because Reset put a RealClock in place of the manual one.
    EXPECT_EQ(dynamic_cast<ManualClock*>(&Time::clock()), nullptr);
}

TEST(TimeTest, RealClockMovesForward) {
    RealClock clock;
    double first = clock.Now();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(clock.Now(), first);
}
