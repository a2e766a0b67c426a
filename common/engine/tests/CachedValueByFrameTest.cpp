/*
 * Steps CachedValueByFrame through frames under a manual clock and counts getter calls to see when
 * a value is worked out anew. The fixture installs a new clock for each test and advances one
 * frame, and after that a frame ends only where a test calls NextFrame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "common/engine/CachedValueByFrame.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

using Tolvex::Common::Engine::CachedValueByFrame;

namespace {

class CachedValueByFrameTest : public testing::Test {
protected:
    void SetUp() override {
        ::Engine::Time::SetClock(_clock);
        ::Engine::Time::AdvanceFrame();
    }
    void NextFrame() {
        _clock->Advance(1.0 / 60);
        ::Engine::Time::AdvanceFrame();
    }
    std::shared_ptr<::Engine::ManualClock> _clock = std::make_shared<::Engine::ManualClock>();
};

} // namespace

TEST_F(CachedValueByFrameTest, GetterRunsOncePerFrame) {
    int calls = 0;
    // The result carries the call number, so 10, 20 and 30 show which run produced a value.
    CachedValueByFrame<int> cached([&calls] { return ++calls * 10; });
    EXPECT_EQ(cached.CachedFrame(), CachedValueByFrame<int>::kNeverWorkedOut);
    EXPECT_EQ(cached.CachedValue(), 10);
    EXPECT_EQ(cached.CachedValue(), 10);
    EXPECT_EQ(static_cast<int>(cached), 10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cached.CachedFrame(), ::Engine::Time::frameCount());
    NextFrame();
    EXPECT_EQ(cached.CachedValue(), 20);
    EXPECT_EQ(calls, 2);
    cached.Expire();
    EXPECT_EQ(cached.CachedFrame(), CachedValueByFrame<int>::kNeverWorkedOut);
    // ToString reads through CachedValue, so after Expire it runs the getter again within the same
    // frame.
    EXPECT_EQ(cached.ToString(), "30");
    EXPECT_EQ(calls, 3);
}

TEST_F(CachedValueByFrameTest, WrittenValueLastsUntilTheNextFrame) {
    int calls = 0;
    CachedValueByFrame<int> cached([&calls] { return ++calls; });
    // This read stamps the current frame. Without it, the next read would call the getter and
    // overwrite the 42.
    cached.CachedValue();
    cached.SetCachedValue(42);
    EXPECT_EQ(cached.CachedValue(), 42);
    NextFrame();
    EXPECT_EQ(cached.CachedValue(), 2);
}

TEST_F(CachedValueByFrameTest, WithoutGetterTheDefaultStaysForever) {
    CachedValueByFrame<int> cached(nullptr, 5);
    EXPECT_EQ(cached.CachedValue(), 5);
    NextFrame();
    EXPECT_EQ(cached.CachedValue(), 5);
    EXPECT_EQ(cached.CachedFrame(), CachedValueByFrame<int>::kNeverWorkedOut);
}

TEST_F(CachedValueByFrameTest, FailingGetterLeavesTheCacheAsItWas) {
    bool fail = false;
    CachedValueByFrame<int> cached([&fail] {
        if (fail) {
            throw std::runtime_error("no value");
        }
        return 3;
    });
    EXPECT_EQ(cached.CachedValue(), 3);
    const int frame = cached.CachedFrame();
    NextFrame();
    fail = true;
    EXPECT_THROW(cached.CachedValue(), std::runtime_error);
    EXPECT_EQ(cached.CachedFrame(), frame);
    fail = false;
    // The failed read did not stamp the frame, so a retry in that same frame calls the getter
    // again and only then records the frame.
    EXPECT_EQ(cached.CachedValue(), 3);
    EXPECT_EQ(cached.CachedFrame(), frame + 1);
}
