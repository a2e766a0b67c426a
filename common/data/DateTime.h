#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tolvex::Common::Data {

// A point in time as 100-nanosecond ticks counted from 0001-01-01 00:00:00 (UTC by convention), as the platform's
// date-time type. Only what the conversions need: its text in ISO 8601 form and back.
class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    // Raises Engine::ArgumentOutOfRangeException outside 0..kMaxTicks.
    explicit DateTime(int64_t ticks);
    static DateTime UtcNow();

    int64_t Ticks() const { return _ticks; }

    // "yyyy-MM-ddTHH:mm:ss", with ".fffffff" (trailing zeros dropped) when there is a fraction of a second.
    std::string ToString() const;
    // "yyyy-MM-dd", optionally followed by "T" or a space and "HH:mm[:ss[.fffffff]]", optionally ending in "Z";
    // surrounding white space is ignored. Other text raises Engine::FormatException.
    static DateTime Parse(std::string_view text);

    bool operator==(const DateTime&) const = default;

private:
    int64_t _ticks = 0;
};

} // namespace Tolvex::Common::Data
