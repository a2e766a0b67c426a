#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

namespace Tolvex::Common::Utils {

// A monotonic clock started at the first use of any of its properties, and the current Unix time in seconds. Any
// thread may read it.
class TimeUtil {
public:
    // Time spans in 100-nanosecond ticks.
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    // Ticks from 0001-01-01 to 1970-01-01 00:00:00 UTC.
    static constexpr int64_t kUnixEpochTicks = 621355968000000000;

    // Time elapsed since the clock started.
    static TimeSpan Now();
    static int64_t NowTicks();
    // The seconds component of Now (0 to 59), not the total number of seconds.
    static int NowS();
    // The milliseconds component of Now (0 to 999), not the total number of milliseconds.
    static int NowMS();
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static int64_t NowUTCSeconds();

    // The components and the Unix seconds as computed from a given span or UTC tick count.
    static int SecondsComponent(TimeSpan span);
    static int MillisecondsComponent(TimeSpan span);
    static int64_t UnixSecondsFromUtcTicks(int64_t utcTicks);
    // The current UTC time in ticks counted from 0001-01-01.
    static int64_t UtcNowTicks();

private:
    static std::chrono::steady_clock::time_point StartTime();
};

} // namespace Tolvex::Common::Utils
