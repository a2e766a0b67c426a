/*
 * Drives TweenEngine by hand on a manual clock and checks which tweens run, fail, die or are
 * dropped. Each simulated frame moves the clock, then Time, then the engine, in that order,
 * because Update reads the frame's delta times from Time. The tween list is static state shared by
 * all tests in the process, while the fixture and its clock are new for each test.
 */
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace Engine {
namespace {

class TweenEngineTest : public ::testing::Test {
protected:
    void SetUp() override { Time::SetClock(clock); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(1.0 / 60.0);
            Time::AdvanceFrame();
            TweenEngine::Update();
        }
    }
    // The linear ease makes expected values proportional to elapsed time. The target is captured
    // by reference, so it must outlive every update of the tween.
    Tween Track(float& target, float end, float duration) {
        return Tweens::To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(TweenEngineTest, ATweenMadeDuringUpdateStartsCountingNextFrame) {
    float first = 0;
    float second = 0;
    int secondSets = 0;
    // This tween lasts exactly one frame, so its callback adds the second tween while the engine
    // is walking its list. The walk's count was taken beforehand, so the second setter must not
    // run until the next frame, when (1/60) / 0.1 of 6 gives 1.
    Track(first, 1, 1.0f / 60.0f).OnComplete([&] {
        Tweens::To([&] { return second; },
                   [&](float v) {
                       second = v;
                       ++secondSets;
                   },
                   6, 0.1f)
            .SetEase(Ease::Linear);
    });
    Frames(1);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(secondSets, 0);
    Frames(1);
    EXPECT_NEAR(second, 1.0f, 1e-3f); // one frame of 0.1 s
}

TEST_F(TweenEngineTest, AFailingSetterOrCallbackKillsOnlyItsTween) {
    LogCapture log;
    float steady = 0;
    // Both failing tweens are added before the steady one, so the steady one reaching its end
    // shows that the walk continues past an exception. Exactly two logged exceptions over 30
    // frames show that neither failing tween runs again.
    Tween failing = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter failed"); }, 1, 1);
    Tween failingCallback = Tweens::DelayedCall(0, [] { throw std::runtime_error("callback failed"); });
    Track(steady, 1, 0.5f);
    Frames(30);
    EXPECT_TRUE(log.Contains("setter failed"));
    EXPECT_TRUE(log.Contains("callback failed"));
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_FALSE(failingCallback.IsActive());
    EXPECT_EQ(steady, 1.0f);
}

TEST_F(TweenEngineTest, KillTweensOfAndKillAll) {
    auto target = std::make_shared<Object>("target");
    float a = 0;
    float b = 0;
    float c = 0;
    int completed = 0;
    Track(a, 10, 1).SetTarget(target);
    Track(b, 10, 1).SetTarget(target);
    Track(c, 10, 1).OnComplete([&] { ++completed; });
    // Six frames are 0.1 s, so each value is near 1 of 10. Killing by target leaves a and b there,
    // while KillAll(true) moves c, the only one left, to exactly 10.
    Frames(6);
    EXPECT_EQ(TweenEngine::KillTweensOf(target.get()), 2);
    EXPECT_EQ(TweenEngine::ActiveCount(), 1);
    TweenEngine::KillAll(true);
    EXPECT_EQ(c, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_LT(a, 10.0f);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0);
}

TEST_F(TweenEngineTest, ResetDropsEveryTweenWithoutCallbacks) {
    int completed = 0;
    Tween tween = Tweens::DelayedCall(1, [&] { ++completed; });
    // The reset drops each tween before clearing the list, so the handle reads inactive and the
    // pending call never runs.
    StaticReset::ResetAll();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(TweenEngine::ActiveCount(), 0);
    EXPECT_EQ(completed, 0);
}

} // namespace
} // namespace Engine
