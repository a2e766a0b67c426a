#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tolvex::Common::Data {

// Whether a date-time's ticks count UTC or the machine's local time.
enum class DateTimeKind { Utc = 1, Local = 2 };

// A point in time as 100-nanosecond ticks counted from 0001-01-01 00:00:00, in UTC or in local time (its kind), as
// the platform's date-time type. Only what the conversions need: its text in ISO 8601 form and back, and the move
// between UTC and the machine's time zone.
class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Raises Engine::ArgumentOutOfRangeException outside 0..kMaxTicks.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime UtcNow();
    // The local time now.
    static DateTime Now();

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    // The same moment in UTC (a UTC time is kept) or in the machine's local time (a local time is kept).
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // "yyyy-MM-ddTHH:mm:ss", with ".fffffff" (trailing zeros dropped) when there is a fraction of a second.
    std::string ToString() const;
    // "yyyy-MM-dd", optionally followed by "T" or a space and "HH:mm[:ss[.fffffff]]", optionally ending in "Z";
    // surrounding white space is ignored. Other text raises Engine::FormatException.
    static DateTime Parse(std::string_view text);

    bool operator==(const DateTime&) const = default;

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Utc;
};

} // namespace Tolvex::Common::Data
