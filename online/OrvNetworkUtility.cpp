/*
 * Turns date-times into epoch counts and back, and text into hexadecimal digests. Going out, both
 * units share one rounding helper that works on 64-bit ticks. Coming in, text is first parsed to a
 * count, the count is scaled to ticks with an overflow check, and the epoch offset is added last.
 * The seconds and milliseconds versions differ only in the unit they pass along.
 */
#include "online/OrvNetworkUtility.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "common/utils/OverflowException.h"
#include "common/utils/TimeUtil.h"
#include "engine/core/Exceptions.h"

namespace ORVANE::Network {
namespace {

using Tolvex::Common::Utils::TimeUtil;

// A tick is 100 nanoseconds, so 10,000 make a millisecond and 1,000 times that a second.
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Ticks since the epoch divided by `unit`, rounded to the nearest, halves to even.
std::int64_t RoundedSinceEpoch(const OrvNetworkUtility::DateTime& time, std::int64_t unit) {
    const std::int64_t ticks = time.ToUniversalTime().Ticks() - TimeUtil::kUnixEpochTicks;
    std::int64_t quotient = ticks / unit;
    std::int64_t remainder = ticks % unit;
    // Division truncates toward zero, so times before the epoch are moved to the floor, leaving a
    // remainder from 0 to unit - 1. For -15,000 ticks in milliseconds, -1 and -5,000 become -2 and
    // 5,000.
    if (remainder < 0) {
        remainder += unit;
        --quotient;
    }
    // On a tie only an odd quotient moves up: 25,000 ticks stay at 2 ms, 35,000 become 4. The test
    // is against 0, not 1, because a negative odd quotient leaves -1.
    if (2 * remainder > unit || (2 * remainder == unit && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}

OrvNetworkUtility::DateTime FromEpochTicks(std::int64_t ticks) {
    // Tested before adding, because signed overflow is undefined. The epoch offset is positive, so
    // only large positive counts can overflow.
    if (ticks > std::numeric_limits<std::int64_t>::max() - TimeUtil::kUnixEpochTicks) {
        throw Tolvex::Common::Utils::OverflowException();
    }
    return OrvNetworkUtility::DateTime(TimeUtil::kUnixEpochTicks + ticks);
}

std::int64_t Scale(std::int64_t count, std::int64_t factor) {
    std::int64_t ticks = 0;
    // For seconds the largest count that fits is 922,337,203,685.
    if (__builtin_mul_overflow(count, factor, &ticks)) {
        throw Tolvex::Common::Utils::OverflowException("Value was either too large or too small for an Int64.");
    }
    return ticks;
}

// An optionally signed run of decimal digits, as a 64-bit count.
std::int64_t ParseCount(std::string_view text) {
    // This view is only for checking the digits; text keeps its sign for the conversion. "+-5"
    // fails here, since just one sign is removed.
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        throw Engine::FormatException("The input string '" + std::string(text.substr(0, 64)) +
                                      "' was not in a correct format.");
    }
    // std::from_chars accepts a minus sign but no plus, so "+42" is passed on as "42" and "-42"
    // unchanged.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        throw Tolvex::Common::Utils::OverflowException("Value was either too large or too small for an Int64.");
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        throw Engine::FormatException("The input string was not in a correct format.");
    }
    return value;
}

} // namespace

std::int64_t OrvNetworkUtility::ToUtc10(const DateTime& time) {
    return RoundedSinceEpoch(time, kTicksPerSecond);
}

std::int64_t OrvNetworkUtility::ToUtc13(const DateTime& time) {
    return RoundedSinceEpoch(time, kTicksPerMillisecond);
}

OrvNetworkUtility::DateTime OrvNetworkUtility::ConvertUtc10(std::int64_t utcTime) {
    return FromEpochTicks(Scale(utcTime, kTicksPerSecond));
}

OrvNetworkUtility::DateTime OrvNetworkUtility::ConvertUtc10(std::string_view utcTime) {
    return ConvertUtc10(ParseCount(utcTime));
}

OrvNetworkUtility::DateTime OrvNetworkUtility::ConvertUtc13(std::int64_t utcTime) {
    return FromEpochTicks(Scale(utcTime, kTicksPerMillisecond));
}

OrvNetworkUtility::DateTime OrvNetworkUtility::ConvertUtc13(std::string_view utcTime) {
    return ConvertUtc13(ParseCount(utcTime));
}

std::string OrvNetworkUtility::ToSHA256(std::string_view str) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(str.data(), str.size(), digest, &size, EVP_sha256(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // The high half of the byte comes first, so 0x2f gives "2f" and the 32 bytes give 64
        // digits.
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

std::string OrvNetworkUtility::ToNetworkHashed(std::string_view str, int length) {
    if (length <= 0) {
        return "";
    }
    std::string hash = ToSHA256(str);
    // Longer lengths must skip the resize, which would otherwise pad the text with null
    // characters.
    if (length < 64) {
        hash.resize(static_cast<std::size_t>(length));
    }
    return hash;
}

} // namespace ORVANE::Network
