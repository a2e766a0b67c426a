/*
 * Checks the conversions between date-times and Unix times in seconds or milliseconds, the reading
 * of such times from text, and the shortened SHA-256 hashes. Date-times are built as tick offsets
 * from the Unix epoch; a tick is 100 nanoseconds, so 10,000 make a millisecond and 10,000,000 a
 * second.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "common/utils/OverflowException.h"
#include "common/utils/TimeUtil.h"
#include "engine/core/Exceptions.h"
#include "online/OrvNetworkUtility.h"

using ORVANE::Network::OrvNetworkUtility;
using Tolvex::Common::Data::DateTime;
using Tolvex::Common::Data::DateTimeKind;
using Tolvex::Common::Utils::TimeUtil;

namespace {

DateTime EpochPlus(std::int64_t ticks) {
    return DateTime(TimeUtil::kUnixEpochTicks + ticks);
}

TEST(OrvNetworkUtilityTest, RoundsToTheNearestUnitWithHalvesToEven) {
    struct Case {
        std::int64_t ticks;
        std::int64_t utc13;
    };
    // In milliseconds the first inputs are 0, 0.5, 1.5 and 2.5: each half goes to the even
    // neighbour, giving 0, 0, 2 and 2. Negative times follow the same rule, so -1.5 becomes -2,
    // where rounding towards zero would give -1.
    for (const Case& c : {Case{0, 0}, Case{5'000, 0}, Case{15'000, 2}, Case{25'000, 2}, Case{14'999, 1},
                          Case{-5'000, 0}, Case{-15'000, -2}, Case{-15'001, -2}, Case{-16'000, -2}}) {
        EXPECT_EQ(OrvNetworkUtility::ToUtc13(EpochPlus(c.ticks)), c.utc13) << c.ticks;
    }
    EXPECT_EQ(OrvNetworkUtility::ToUtc10(EpochPlus(5'000'000)), 0);
    EXPECT_EQ(OrvNetworkUtility::ToUtc10(EpochPlus(15'000'000)), 2);
}

TEST(OrvNetworkUtilityTest, ALocalTimeIsConvertedToUtcFirst) {
    // tzset makes the C library read the changed variable. The zone belongs to the whole process,
    // and its 8-hour offset is what the tick difference below expects.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    const DateTime utc = EpochPlus(1'700'000'000LL * 10'000'000);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Ticks() - utc.Ticks(), 8LL * 3600 * 10'000'000);
    EXPECT_EQ(OrvNetworkUtility::ToUtc10(local), 1'700'000'000);
    EXPECT_EQ(OrvNetworkUtility::ToUtc10(utc), 1'700'000'000);
    // The checks above are EXPECTs, so a failure still reaches this cleanup; a failed ASSERT would
    // return early and leave the zone set for later tests.
    unsetenv("TZ");
    tzset();
}

TEST(OrvNetworkUtilityTest, ConvertsBackToUtcTimes) {
    EXPECT_EQ(OrvNetworkUtility::ConvertUtc13(0), DateTime(TimeUtil::kUnixEpochTicks));
    EXPECT_EQ(OrvNetworkUtility::ConvertUtc13(0).Kind(), DateTimeKind::Utc);
    const DateTime now = DateTime::UtcNow();
    const DateTime back = OrvNetworkUtility::ConvertUtc13(OrvNetworkUtility::ToUtc13(now));
    // Rounding to the nearest millisecond moves a time by at most half of one, which is 5,000
    // ticks.
    EXPECT_LE(std::llabs(back.Ticks() - now.Ticks()), 5'000);
    EXPECT_EQ(OrvNetworkUtility::ConvertUtc10("-5"), EpochPlus(-50'000'000));
    EXPECT_EQ(OrvNetworkUtility::ConvertUtc13("+7"), EpochPlus(70'000));
    EXPECT_EQ(OrvNetworkUtility::ConvertUtc10(1), EpochPlus(10'000'000));
}

TEST(OrvNetworkUtilityTest, TextTakesSignedDigitsOnlyAndOutOfRangeThrows) {
    // The last entry is a digit three in another script: only the digits 0 to 9 count. A sign
    // needs digits after it, and outer spaces are not trimmed.
    for (const char* text : {"", " 5", "5 ", "1e3", "0x10", "--5", "+", "5.0", "٣"}) {
        EXPECT_THROW(OrvNetworkUtility::ConvertUtc10(std::string(text)), Engine::FormatException) << text;
    }
    // The text is well formed but does not fit in 64 bits, so it is an overflow and not a format
    // error.
    EXPECT_THROW(OrvNetworkUtility::ConvertUtc10("99999999999999999999"), Tolvex::Common::Utils::OverflowException);
    // The number itself fits, but turning seconds into ticks multiplies it by 10,000,000, which
    // leaves the 64-bit range.
    EXPECT_THROW(OrvNetworkUtility::ConvertUtc10(std::numeric_limits<std::int64_t>::max()),
                 Tolvex::Common::Utils::OverflowException);
    EXPECT_THROW(OrvNetworkUtility::ConvertUtc13(std::numeric_limits<std::int64_t>::min()),
                 Tolvex::Common::Utils::OverflowException);
    // In 64 bits, but past the last date-time or before the first.
    EXPECT_THROW(OrvNetworkUtility::ConvertUtc10(300'000'000'000LL), Engine::ArgumentOutOfRangeException);
    // About 2,200 years before 1970, and so before year 1; the tick count still fits in 64 bits,
    // hence the different exception.
    EXPECT_THROW(OrvNetworkUtility::ConvertUtc10(-70'000'000'000LL), Engine::ArgumentOutOfRangeException);
}

TEST(OrvNetworkUtilityTest, HashesAreLowerCaseSha256CutToLength) {
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(OrvNetworkUtility::ToSHA256("abc"), abc);
    EXPECT_EQ(OrvNetworkUtility::ToNetworkHashed("abc", 8), abc.substr(0, 8));
    // The full hash has 64 digits, so a longer length gives all of them without padding, and zero
    // or a negative length gives an empty string.
    EXPECT_EQ(OrvNetworkUtility::ToNetworkHashed("abc", 100), abc);
    EXPECT_EQ(OrvNetworkUtility::ToNetworkHashed("abc", 64), abc);
    EXPECT_EQ(OrvNetworkUtility::ToNetworkHashed("abc", 0), "");
    EXPECT_EQ(OrvNetworkUtility::ToNetworkHashed("abc", -3), "");
}

} // namespace
