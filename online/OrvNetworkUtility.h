#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/data/DateTime.h"

namespace ORVANE::Network {

// Conversions between date-times and Unix epoch numbers ("Utc10": whole seconds, "Utc13": whole milliseconds since
// 1970-01-01 00:00:00 UTC), and SHA-256 text hashes. Stateless; any thread.
class OrvNetworkUtility {
public:
    using DateTime = Tolvex::Common::Data::DateTime;

    // The time (a local time converted to UTC first) since the epoch, rounded to the nearest second or
    // millisecond, halves to even.
    static std::int64_t ToUtc10(const DateTime& time);
    static std::int64_t ToUtc13(const DateTime& time);

    // The epoch plus so many seconds / milliseconds, as a UTC time. The text forms take an optionally signed
    // decimal integer and nothing else (Engine::FormatException); a count whose ticks do not fit 64 bits throws
    // Tolvex::Common::Utils::OverflowException, one outside the date-time range Engine::ArgumentOutOfRangeException.
    static DateTime ConvertUtc10(std::int64_t utcTime);
    static DateTime ConvertUtc10(std::string_view utcTime);
    static DateTime ConvertUtc13(std::int64_t utcTime);
    static DateTime ConvertUtc13(std::string_view utcTime);

    // SHA-256 of the UTF-8 bytes, as 64 lower-case hexadecimal digits.
    static std::string ToSHA256(std::string_view str);
    // The first `length` digits of ToSHA256 ("" for 0 or less, all 64 from 64 on).
    static std::string ToNetworkHashed(std::string_view str, int length);
};

} // namespace ORVANE::Network
