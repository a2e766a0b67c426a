/*
 * Reads the steady clock for elapsed time, counted from a start point fixed at first use, and the
 * system clock for UTC time. Both are floored to 100-nanosecond ticks, and integer division takes
 * the seconds and milliseconds from them.
 */
#include "common/utils/TimeUtil.h"

namespace Tolvex::Common::Utils {

std::chrono::steady_clock::time_point TimeUtil::StartTime() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

TimeUtil::TimeSpan TimeUtil::Now() {
    // The start is read before the current time, so even the first call cannot give a negative
    // span.
    const auto start = StartTime();
    return std::chrono::floor<TimeSpan>(std::chrono::steady_clock::now() - start);
}

int64_t TimeUtil::NowTicks() {
    return Now().count();
}
int TimeUtil::NowS() {
    return SecondsComponent(Now());
}
int TimeUtil::NowMS() {
    return MillisecondsComponent(Now());
}
int64_t TimeUtil::NowUTCSeconds() {
    return UnixSecondsFromUtcTicks(UtcNowTicks());
}

int TimeUtil::SecondsComponent(TimeSpan span) {
    // 65 seconds are 650,000,000 ticks: the division gives 65 and the remainder 5.
    return static_cast<int>((span.count() / kTicksPerSecond) % 60);
}

int TimeUtil::MillisecondsComponent(TimeSpan span) {
    return static_cast<int>((span.count() / 10'000) % 1000);
}

int64_t TimeUtil::UnixSecondsFromUtcTicks(int64_t utcTicks) {
    return (utcTicks - kUnixEpochTicks) / kTicksPerSecond;
}

int64_t TimeUtil::UtcNowTicks() {
    const auto sinceEpoch = std::chrono::floor<TimeSpan>(std::chrono::system_clock::now().time_since_epoch());
    return sinceEpoch.count() + kUnixEpochTicks;
}

} // namespace Tolvex::Common::Utils
