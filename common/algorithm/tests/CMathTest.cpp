/*
 * Checks the CMath floating-point functions in two ways. Hand-picked cases cover zeros,
 * subnormals, infinities, NaNs and the ends of the range, where results depend on convention; a
 * randomized test then compares the functions with the standard library wherever both follow the
 * same rules. Results are compared exactly, without a tolerance.
 */
#include "common/algorithm/CMath.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using Tolvex::Common::Algorithm::CMath;

namespace {

// Builds a quiet NaN from its bits, because the sign of a NaN cannot be set reliably through
// arithmetic. Both patterns have the exponent bits all set and differ only in the top bit.
double NaNWithSign(bool negative) {
    return std::bit_cast<double>(negative ? 0xFFF8000000000001ull : 0x7FF8000000000001ull);
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(CMathTest, Classification) {
    struct Case {
        double value;
        int expected;
    };
    // 5e-324 is the smallest positive double and CM_DBL_DENORM_MAX the largest subnormal, so both
    // ends of the subnormal range are covered.
    const Case cases[] = {{0.0, CMath::CM_FP_ZERO},         {-0.0, CMath::CM_FP_ZERO},
                          {5e-324, CMath::CM_FP_SUBNORMAL}, {1.0, CMath::CM_FP_NORMAL},
                          {kInf, CMath::CM_FP_INFINITE},    {-kInf, CMath::CM_FP_INFINITE},
                          {kNaN, CMath::CM_FP_NAN},         {CMath::CM_DBL_DENORM_MAX, CMath::CM_FP_SUBNORMAL}};
    for (const auto& c : cases) {
        EXPECT_EQ(CMath::fpclassify(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(CMath::fpclassify(CMath::CM_FLT_DENORM_MIN), CMath::CM_FP_SUBNORMAL);
    EXPECT_EQ(CMath::fpclassify(1.0f), CMath::CM_FP_NORMAL);
    EXPECT_EQ(CMath::fpclassify(std::numeric_limits<float>::quiet_NaN()), CMath::CM_FP_NAN);
    EXPECT_TRUE(CMath::isunordered(1.0, kNaN));
    EXPECT_FALSE(CMath::isunordered(1.0f, 2.0f));
    EXPECT_FALSE(CMath::isnormal(CMath::CM_DBL_DENORM_MAX));
    EXPECT_TRUE(CMath::isnormal(CMath::CM_DBL_MIN));
}

TEST(CMathTest, ExponentFunctions) {
    // Infinity, zero and NaN have no finite exponent; the fixed results expected here are CMath's
    // own and may differ from the C library's, which is why the random test skips these inputs.
    EXPECT_EQ(CMath::ilogb(kInf), 32767);
    EXPECT_EQ(CMath::ilogb(0.0), -2147483647);
    EXPECT_EQ(CMath::ilogb(kNaN), 2147483647);
    // The exponent is that of the normalized value: 5e-324 is 2^-1074, well below the smallest
    // normal exponent of -1022. The float case below is 2^-149.
    EXPECT_EQ(CMath::ilogb(5e-324), -1074);
    EXPECT_EQ(CMath::ilogb(1.0), 0);
    EXPECT_EQ(CMath::ilogb(1.401298464324817e-45f), -149);
    EXPECT_EQ(CMath::logb(-kInf), kInf);
    EXPECT_EQ(CMath::logb(0.0), -kInf);
    // Compared as bits because a NaN is unequal even to itself; this also pins the sign and
    // payload of the result.
    EXPECT_EQ(std::bit_cast<uint64_t>(CMath::logb(kNaN)), 0x7FF8000000000000ull);
    EXPECT_EQ(std::bit_cast<uint32_t>(CMath::logb(std::numeric_limits<float>::quiet_NaN())), 0x7FC00000u);

    int e = 99;
    // The fraction lies in [0.5, 1), so 8 = 0.5 * 2^4. Likewise 2^-1074 = 0.5 * 2^-1073 below.
    EXPECT_EQ(CMath::frexp(8.0, e), 0.5);
    EXPECT_EQ(e, 4);
    EXPECT_EQ(CMath::frexp(5e-324, e), 0.5);
    EXPECT_EQ(e, -1073);
    // e still holds -1073 from the call before, so reading 0 afterwards proves that frexp writes
    // the exponent for zero too.
    EXPECT_EQ(CMath::frexp(0.0, e), 0);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(CMath::frexp(-kInf, e), -kInf);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(CMath::frexp(CMath::CM_FLT_DENORM_MIN, e), 0.5f);
    EXPECT_EQ(e, -148);
}

TEST(CMathTest, Scaling) {
    EXPECT_EQ(CMath::scalbln(1.0, 1024), kInf);
    EXPECT_EQ(CMath::scalbln(-3.0, 60000), -kInf);
    EXPECT_EQ(CMath::scalbln(1.0, -1074), 5e-324);
    // 2^-1075 lies halfway between 0 and the smallest subnormal, and rounding to even picks 0.
    EXPECT_EQ(CMath::scalbln(1.0, -1075), 0.0);
    EXPECT_EQ(CMath::scalbln(1.0, -60000), 0.0);
    // A negative value that underflows must become -0.0; an equality check could not tell it from
    // 0.0.
    EXPECT_TRUE(std::signbit(CMath::scalbln(-1.0, -60000)));
    // Scaling up from a subnormal has to normalize first: 2^-1074 * 2^1074 = 1.
    EXPECT_EQ(CMath::scalbln(5e-324, 1074), 1.0);
    EXPECT_EQ(CMath::ldexp(1.5, 3), 12.0);
    EXPECT_EQ(CMath::scalbn(1.0f, -149), CMath::CM_FLT_DENORM_MIN);
    EXPECT_EQ(CMath::scalbn(1.0f, 128), std::numeric_limits<float>::infinity());
}

TEST(CMathTest, NextAfter) {
    EXPECT_EQ(CMath::nextafter(0.0, 1.0), 5e-324);
    EXPECT_EQ(CMath::nextafter(0.0, -1.0), -5e-324);
    EXPECT_EQ(CMath::nextafter(1.0, 2.0), 1.0000000000000002);
    EXPECT_EQ(CMath::nextafter(1.0, 0.0), 0.99999999999999989);
    // The arguments compare equal, so the second one is returned and the negative zero turns
    // positive. The sign needs its own check since -0.0 == 0.0.
    const double zero = CMath::nextafter(-0.0, 0.0);
    EXPECT_EQ(zero, 0.0);
    EXPECT_FALSE(std::signbit(zero));
    // One step above the largest finite double is infinity.
    EXPECT_EQ(CMath::nextafter(1.7976931348623157e+308, kInf), kInf);
    EXPECT_EQ(std::bit_cast<uint64_t>(CMath::nextafter(kNaN, 1.0)), 0x7FF8000000000000ull);
    EXPECT_EQ(CMath::nexttoward(1.0f, 2.0f), std::nextafter(1.0f, 2.0f));
}

// For NaN the reported sign is the reverse of the stored bit: a clear bit gives 1 and a set bit
// gives 0. Ordinary numbers and zeros report the stored bit.
TEST(CMathTest, SignsFollowTheNaNConvention) {
    EXPECT_EQ(CMath::signbit(-0.0), 1);
    EXPECT_EQ(CMath::signbit(0.0), 0);
    EXPECT_EQ(CMath::signbit(NaNWithSign(false)), 1);
    EXPECT_EQ(CMath::signbit(NaNWithSign(true)), 0);
    EXPECT_EQ(CMath::signbit(std::bit_cast<float>(0x7FC00000u)), 1);
    EXPECT_EQ(CMath::copysign(3.0, -0.0), -3.0);
    // copysign must follow the same convention as signbit, so the round trip is tried for numbers
    // and NaNs of both signs on either side.
    for (double a : {1.0, -2.0, NaNWithSign(false), NaNWithSign(true)}) {
        for (double b : {0.0, -0.0, NaNWithSign(false), NaNWithSign(true)}) {
            EXPECT_EQ(CMath::signbit(CMath::copysign(a, b)), CMath::signbit(b));
        }
    }
}

TEST(CMathTest, BitFields) {
    EXPECT_EQ(CMath::significand(12.0), 1.5);
    EXPECT_EQ(CMath::significand(-12.0), -1.5);
    // The largest subnormal is (2^52 - 1) * 2^-1074; normalized to [1, 2) it is (2^52 - 1) / 2^51
    // = 2 - 2^-51. The float case has 23 fraction bits and gives 2 - 2^-22.
    EXPECT_EQ(CMath::significand(CMath::CM_DBL_DENORM_MAX), 2 - std::ldexp(1.0, -51));
    EXPECT_EQ(CMath::significand(CMath::CM_FLT_DENORM_MAX), 2 - std::ldexp(1.0f, -22));
    EXPECT_EQ(CMath::significand(0.0), 0.0);
    // exponent returns the stored, biased field, so 1.0 gives the bias itself rather than 0.
    EXPECT_EQ(CMath::exponent(1.0), 1023);
    EXPECT_EQ(CMath::exponent(1.0f), 127);
    // The leading 1 is not stored, so 1.5 leaves only its half, the top one of 52 fraction bits,
    // bit 51. For a float that is bit 22.
    EXPECT_EQ(CMath::mantissa(1.5), int64_t{1} << 51);
    EXPECT_EQ(CMath::mantissa(1.5f), 1 << 22);
    EXPECT_EQ(CMath::SingleToInt32Bits(1.0f), 0x3F800000);
    EXPECT_EQ(CMath::Int32BitsToSingle(0x40000000), 2.0f);
    EXPECT_EQ(CMath::_leadingZeroesCount(int64_t{0}), 64);
    EXPECT_EQ(CMath::_leadingZeroesCount(int64_t{1}), 63);
    EXPECT_EQ(CMath::_leadingZeroesCount(int64_t{-1}), 0);
    EXPECT_EQ(CMath::_leadingZeroesCount(int32_t{0}), 32);
    // Bit 22 is the highest one set, leaving 31 - 22 = 9 zeros above it.
    EXPECT_EQ(CMath::_leadingZeroesCount(int32_t{0x00400000}), 9);
}

// Where the conventions agree, the bit-level functions give what the platform's C library gives.
TEST(CMathTest, AgreesWithTheCLibraryOnRandomValues) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 rng(12345);
    // Wide enough to push many values past either end of the double range. Divided by 8 it becomes
    // -137 to 137, which suits the narrower float range.
    std::uniform_int_distribution<int> exponents(-1100, 1100);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than a random number, so that the samples spread over the whole
        // exponent range and both signs.
        const double x = std::bit_cast<double>(rng());
        const float xf = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        const double y = std::bit_cast<double>(rng());
        SCOPED_TRACE(x);
        EXPECT_EQ(CMath::isnan(x), std::isnan(x));
        EXPECT_EQ(CMath::isinf(x), std::isinf(x));
        EXPECT_EQ(CMath::isfinite(x), std::isfinite(x));
        EXPECT_EQ(CMath::isnormal(x), std::isnormal(x));
        EXPECT_EQ(CMath::isnan(xf), std::isnan(xf));
        EXPECT_EQ(CMath::isnormal(xf), std::isnormal(xf));
        // NaNs leave here because CMath reports their sign differently and because EXPECT_EQ
        // cannot match two NaNs.
        if (std::isnan(x) || std::isnan(y)) {
            continue;
        }
        EXPECT_EQ(CMath::signbit(x), std::signbit(x) ? 1 : 0);
        EXPECT_EQ(CMath::copysign(x, y), std::copysign(x, y));
        EXPECT_EQ(CMath::nextafter(x, y), std::nextafter(x, y));
        if (x == 0 || std::isinf(x)) {
            continue;
        }
        int e1 = 0, e2 = 0;
        EXPECT_EQ(CMath::frexp(x, e1), std::frexp(x, &e2));
        EXPECT_EQ(e1, e2);
        EXPECT_EQ(CMath::ilogb(x), std::ilogb(x));
        EXPECT_EQ(CMath::logb(x), std::logb(x));
        const int n = exponents(rng);
        EXPECT_EQ(CMath::scalbln(x, n), std::scalbln(x, n)) << n;
        if (!std::isnan(xf) && xf != 0 && !std::isinf(xf)) {
            EXPECT_EQ(CMath::ilogb(xf), std::ilogb(xf));
            EXPECT_EQ(CMath::scalbln(xf, n / 8), std::scalbln(xf, n / 8));
            EXPECT_EQ(CMath::frexp(xf, e1), std::frexp(xf, &e2));
            EXPECT_EQ(e1, e2);
        }
    }
}
