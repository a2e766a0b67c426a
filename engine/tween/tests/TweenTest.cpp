/*
 * Tests the behaviour of single tweens through their handles: timing, easing, delay, loops,
 * killing and time scale. Most tests build a tween on the fixture's value, step a manual clock
 * with Frames and compare the value with what the elapsed time implies. Intermediate values get a
 * tolerance because frame times add up with rounding. End values are compared exactly, because a
 * finishing tween sets the end value itself instead of interpolating to it.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/host/HeadlessHost.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    // Sixty frames make a second, so 30 frames cover a 0.5 s tween.
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override { Time::SetClock(clock); }
    // The order matters: Time takes its delta from the advanced clock, and the engine then reads
    // it from Time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(kStep);
            Time::AdvanceFrame();
            TweenEngine::Update();
        }
    }
    // Leaves the ease at its default, so tests that expect proportional values must set Linear
    // themselves.
    Tween FloatTween(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    float value = 0;
};

TEST_F(TweenTest, ReachesTheEndValueAndCompletesOnce) {
    int completed = 0;
    int updates = 0;
    Tween tween =
        FloatTween(10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
    EXPECT_TRUE(tween.IsActive());
    // 15 frames are 0.25 s of 0.5 s, which is half of 10.
    Frames(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    // The frame that completes the tween also counts as an update, giving 30 and not 29.
    EXPECT_EQ(updates, 30);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // Further frames must neither run the callback again nor leave the tween in the engine's list.
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCurvesCanEase) {
    FloatTween(8, 1.0f);
    // Half the time gives 1 - (1 - 0.5)^2 = 0.75 of the way, and 0.75 * 8 = 6.
    Frames(30);
    EXPECT_NEAR(value, 6.0f, 1e-3f); // OutQuad(0.5) = 0.75

    float curved = 0;
    Tweens::To([&] { return curved; }, [&](float v) { curved = v; }, 4, 1.0f)
        .SetEase(AnimationCurve::Linear(0, 0, 1, 2));
    Frames(15);
    EXPECT_NEAR(curved, 2.0f, 1e-3f); // the curve doubles the progress: a quarter of the time is half of the way
}

TEST_F(TweenTest, VectorAndColourValuesMoveComponentWise) {
    Vector3 position{0, 0, 0};
    Color colour{1, 1, 1, 1};
    Tweens::To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{2, -4, 6}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Halfway, y is half of -4 and the colour's g and a have fallen from 1 to 0.5. Its r starts
    // and ends at 1, so it must not move.
    Frames(30);
    EXPECT_NEAR(position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(position.y, -2.0f, 1e-3f);
    EXPECT_NEAR(colour.g, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
    Frames(30);
    EXPECT_EQ(position.z, 6.0f);
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.a, 0.0f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    FloatTween(10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    // The delay lasts 30 frames, so after 29 the value is still untouched.
    Frames(29);
    EXPECT_EQ(value, 0.0f);
    // Changed just before the delay ends, so that the tween must start from 4. Had the start been
    // read at creation, halfway would be 5 and not 7.
    value = 4;
    Frames(16);
    // A frame moves the value by 6 / 30 = 0.2, so this tolerance allows the delay to end one frame
    // early or late.
    EXPECT_NEAR(value, 7.0f, 0.3f); // from 4 towards 10, halfway
    Frames(20);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween stopped = FloatTween(10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(30);
    // A plain kill leaves the value where it is and skips OnComplete.
    stopped.Kill();
    float at = value;
    Frames(30);
    EXPECT_EQ(value, at);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(stopped.IsActive());

    Tween finished = FloatTween(20, 1.0f).OnComplete([&] { ++completed; });
    Frames(1);
    finished.Kill(true);
    EXPECT_EQ(value, 20.0f);
    EXPECT_EQ(completed, 1);
    // Killing or completing a finished tween does nothing, so the count stays at 1.
    finished.Kill(true);
    finished.Complete();
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTarget) {
    auto target = std::make_shared<Object>("target");
    int completed = 0;
    Tween tween = FloatTween(10, 1.0f).SetTarget(target).OnComplete([&] { ++completed; });
    Frames(10);
    float at = value;
    DestroyImmediate(target.get());
    // The tween had 50 frames left, so 60 are enough to expose a late write or completion.
    Frames(60);
    EXPECT_EQ(value, at);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeScaleIsZero) {
    float unscaled = 0;
    bool called = false;
    FloatTween(10, 0.5f);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 10, 0.5f).SetUpdate(true);
    Tweens::DelayedCall(0.25f, [&] { called = true; }).SetUpdate(true);
    // With a scale of 0 the scaled delta is 0, so the tween on value stays at its start while the
    // two set to unscaled time finish.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(unscaled, 10.0f);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    Tween call = Tweens::DelayedCall(0.5f, [&] { ++calls; });
    // 29 frames are about 0.483 s, just short of the delay; the 30th reaches it.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(call.IsActive());
}

TEST_F(TweenTest, LoopsRestartFromTheStartValue) {
    int completed = 0;
    FloatTween(10, 0.5f).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completed; });
    // One pass takes 30 frames, so frame 45 is halfway through the second pass, again counted from
    // 0. OnComplete waits for the last pass.
    Frames(45);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
    Frames(15);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ZeroDurationEndsAtTheFirstUpdate) {
    int completed = 0;
    FloatTween(3, 0).OnComplete([&] { ++completed; });
    // Creating a tween does not call the setter, even with no duration; the first update does.
    EXPECT_EQ(value, 0.0f);
    Frames(1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RunsInTheFrameLoopOfTheHeadlessHost) {
    HeadlessHost host;
    int completed = 0;
    FloatTween(10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // Frames is not used here: the host's own loop has to update the tweens, and 15 of its steps
    // must amount to 0.25 s.
    host.Step(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    host.Step(15);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace Engine
