#pragma once

#include <cstdint>

namespace Tolvex::Common::Algorithm {

// The classification, exponent and bit-level functions of the C maths library, for double and for float, working
// directly on the IEEE 754 bit patterns. The classification and ilogb results are this class's own numbers, not the
// C library's. The constants carry a CM_ prefix because most of their names (FP_NAN, INT_MAX, DBL_MAX ...) are macros
// of the C headers.
class CMath {
public:
    static constexpr int CM_FP_NORMAL = 0;
    static constexpr int CM_FP_SUBNORMAL = 1;
    static constexpr int CM_FP_ZERO = 2;
    static constexpr int CM_FP_INFINITE = 3;
    static constexpr int CM_FP_NAN = 4;
    static constexpr int CM_FP_ILOGB0 = -2147483647;
    static constexpr int CM_FP_ILOGBNAN = 2147483647;
    static constexpr int CM_INT_MAX = 32767; // the ilogb result for an infinity

    static constexpr int CM_DBL_EXP_BIAS = 1023;
    static constexpr int CM_DBL_EXP_BITS = 11;
    static constexpr int CM_DBL_EXP_MAX = 1023;
    static constexpr int CM_DBL_EXP_MIN = -1022;
    static constexpr int64_t CM_DBL_EXP_MASK = 0x7FF0000000000000;
    static constexpr int64_t CM_DBL_EXP_CLR_MASK = static_cast<int64_t>(0x800FFFFFFFFFFFFFu);
    static constexpr int CM_DBL_MANT_BITS = 52;
    static constexpr int64_t CM_DBL_MANT_MASK = 0x000FFFFFFFFFFFFF;
    static constexpr int64_t CM_DBL_MANT_CLR_MASK = static_cast<int64_t>(0xFFF0000000000000u);
    static constexpr int64_t CM_DBL_SGN_MASK = static_cast<int64_t>(0x8000000000000000u);
    static constexpr int64_t CM_DBL_SGN_CLR_MASK = 0x7FFFFFFFFFFFFFFF;
    static constexpr double CM_DBL_MAX = 1.7976931348623157e+308;
    static constexpr double CM_DBL_MIN = 2.2250738585072014e-308;       // smallest normal
    static constexpr double CM_DBL_DENORM_MAX = 2.225073858507201e-308; // largest subnormal
    static constexpr double CM_DBL_DENORM_MIN = 5e-324;                 // smallest subnormal

    static constexpr int CM_FLT_EXP_BIAS = 127;
    static constexpr int CM_FLT_EXP_BITS = 8;
    static constexpr int CM_FLT_EXP_MAX = 127;
    static constexpr int CM_FLT_EXP_MIN = -126;
    static constexpr int32_t CM_FLT_EXP_MASK = 0x7F800000;
    static constexpr int32_t CM_FLT_EXP_CLR_MASK = static_cast<int32_t>(0x807FFFFFu);
    static constexpr int CM_FLT_MANT_BITS = 23;
    static constexpr int32_t CM_FLT_MANT_MASK = 0x007FFFFF;
    static constexpr int32_t CM_FLT_MANT_CLR_MASK = static_cast<int32_t>(0xFF800000u);
    static constexpr int32_t CM_FLT_SGN_MASK = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t CM_FLT_SGN_CLR_MASK = 0x7FFFFFFF;
    static constexpr float CM_FLT_MAX = 3.4028234663852886e+38f;
    static constexpr float CM_FLT_MIN = 1.1754943508222875e-38f;
    static constexpr float CM_FLT_DENORM_MAX = 1.1754942106924411e-38f;
    static constexpr float CM_FLT_DENORM_MIN = 1.401298464324817e-45f;

    static int fpclassify(double number);
    static int fpclassify(float number);
    static bool isfinite(double number);
    static bool isfinite(float number);
    static bool isinf(double number);
    static bool isinf(float number);
    static bool isnan(double number);
    static bool isnan(float number);
    static bool isnormal(double number);
    static bool isnormal(float number);
    static bool isunordered(double number1, double number2);
    static bool isunordered(float number1, float number2);

    // 1 when the sign bit is set; for a NaN the inverse of the stored sign bit.
    static int signbit(double number);
    static int signbit(float number);
    // The magnitude of number1 with the sign signbit(number2), so that signbit(copysign(a, b)) == signbit(b).
    static double copysign(double number1, double number2);
    static float copysign(float number1, float number2);

    // A magnitude in [0.5, 1) and the power of two; zeros, infinities and NaN come back doubled with exponent 0.
    static double frexp(double number, int& exponent);
    static float frexp(float number, int& exponent);
    static int ilogb(double number);
    static int ilogb(float number);
    static double logb(double number);
    static float logb(float number);
    static double scalbln(double number, int64_t exponent);
    static float scalbln(float number, int64_t exponent);
    static double ldexp(double number, int exponent);
    static float ldexp(float number, int exponent);
    static double scalbn(double number, int exponent);
    static float scalbn(float number, int exponent);
    static double nextafter(double fromNumber, double towardNumber);
    static float nextafter(float fromNumber, float towardNumber);
    static double nexttoward(double fromNumber, double towardNumber);
    static float nexttoward(float fromNumber, float towardNumber);

    // The raw exponent field and the raw fraction bits.
    static int exponent(double number);
    static int exponent(float number);
    static int64_t mantissa(double number);
    static int32_t mantissa(float number);
    // A magnitude in [1, 2) with the number's sign.
    static double significand(double number);
    static float significand(float number);

    static int32_t SingleToInt32Bits(float value);
    static float Int32BitsToSingle(int32_t value);

    // Leading zero bits: 64 (32) for 0, 0 for a negative x.
    static int _leadingZeroesCount(int64_t x);
    static int _leadingZeroesCount(int32_t x);
};

} // namespace Tolvex::Common::Algorithm
