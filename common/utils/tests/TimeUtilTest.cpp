/*
 * Checks that TimeUtil's components are the remainder within the next larger unit, that tick
 * conversion counts whole seconds from the Unix epoch, and that the running clock does not go
 * backwards.
 */
#include "common/utils/TimeUtil.h"

#include <gtest/gtest.h>

using Tolvex::Common::Utils::TimeUtil;
using Span = TimeUtil::TimeSpan;
using namespace std::chrono_literals;

TEST(TimeUtilTest, ComponentsAreNotTotals) {
    EXPECT_EQ(TimeUtil::SecondsComponent(std::chrono::duration_cast<Span>(5s)), 5);
    EXPECT_EQ(TimeUtil::SecondsComponent(std::chrono::duration_cast<Span>(65s)), 5);
    EXPECT_EQ(TimeUtil::MillisecondsComponent(std::chrono::duration_cast<Span>(1250ms)), 250);
    EXPECT_EQ(TimeUtil::MillisecondsComponent(std::chrono::duration_cast<Span>(2250ms)), 250);
    // Just short of one millisecond: the fraction is cut off, not rounded up.
    EXPECT_EQ(TimeUtil::MillisecondsComponent(std::chrono::duration_cast<Span>(999999ns)), 0);
}

TEST(TimeUtilTest, UnixSecondsFromTicks) {
    EXPECT_EQ(TimeUtil::UnixSecondsFromUtcTicks(621355968000000000 + 10'000'000), 1);
    // 1.9999999 s past the epoch still counts as 1 second.
    EXPECT_EQ(TimeUtil::UnixSecondsFromUtcTicks(621355968000000000 + 19'999'999), 1);
    const int64_t now = TimeUtil::NowUTCSeconds();
    const int64_t expected =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The two clocks are read one after the other, so the second may turn in between.
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(expected), 2);
}

TEST(TimeUtilTest, ClockIsMonotonic) {
    const int64_t a = TimeUtil::NowTicks();
    const int64_t b = TimeUtil::NowTicks();
    EXPECT_GE(b, a);
    EXPECT_GE(a, 0);
    EXPECT_GE(TimeUtil::NowS(), 0);
    EXPECT_LT(TimeUtil::NowMS(), 1000);
}
