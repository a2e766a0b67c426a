/*
 * Classifies, splits and rebuilds doubles and floats through their bit patterns, reinterpreted as
 * signed integers of the same width. Bits and FromBits cross between the two views, Field brings
 * down the exponent bits, and the public functions combine these with the header's masks. The
 * double and float versions follow largely the same steps with their own constants. logb decodes
 * the marker values of ilogb, ldexp and scalbn end in scalbln, and nexttoward ends in nextafter,
 * so a change in one of those reaches its callers. No state is kept between calls.
 */
#include "common/algorithm/CMath.h"

#include <bit>
#include <limits>

namespace Tolvex::Common::Algorithm {

namespace {

// The sign bit is clear in both patterns, so signbit() reports 1 for these NaN values.
constexpr int64_t kDblQuietNaN = 0x7FF8000000000000;
constexpr int32_t kFltQuietNaN = 0x7FC00000;
constexpr int64_t kDblFieldAllOnes = 0x7FF;
constexpr int32_t kFltFieldAllOnes = 0xFF;

int64_t Bits(double x) {
    return std::bit_cast<int64_t>(x);
}
double FromBits(int64_t bits) {
    return std::bit_cast<double>(bits);
}
int32_t Bits(float x) {
    return std::bit_cast<int32_t>(x);
}
float FromBits(int32_t bits) {
    return std::bit_cast<float>(bits);
}

// The biased exponent. The mask drops the sign before the shift, so the result is never negative:
// 0 for zeros and subnormals, 1023 for 1.0, 2047 for infinities and NaN.
int64_t Field(double x) {
    return (Bits(x) & CMath::CM_DBL_EXP_MASK) >> CMath::CM_DBL_MANT_BITS;
}
int32_t Field(float x) {
    return (Bits(x) & CMath::CM_FLT_EXP_MASK) >> CMath::CM_FLT_MANT_BITS;
}

} // namespace

int CMath::fpclassify(double number) {
    const int64_t bits = Bits(number);
    const int64_t field = Field(number);
    // An exponent field of all ones holds both infinities and NaN; only a NaN has fraction bits
    // set.
    if (field == kDblFieldAllOnes) {
        return (bits & CM_DBL_MANT_MASK) != 0 ? CM_FP_NAN : CM_FP_INFINITE;
    }
    if (field != 0) {
        return CM_FP_NORMAL;
    }
    // The sign is masked off so that -0.0 counts as zero.
    return (bits & CM_DBL_SGN_CLR_MASK) != 0 ? CM_FP_SUBNORMAL : CM_FP_ZERO;
}

int CMath::fpclassify(float number) {
    const int32_t bits = Bits(number);
    const int32_t field = Field(number);
    if (field == kFltFieldAllOnes) {
        return (bits & CM_FLT_MANT_MASK) != 0 ? CM_FP_NAN : CM_FP_INFINITE;
    }
    if (field != 0) {
        return CM_FP_NORMAL;
    }
    return (bits & CM_FLT_SGN_CLR_MASK) != 0 ? CM_FP_SUBNORMAL : CM_FP_ZERO;
}

bool CMath::isfinite(double number) {
    return Field(number) != kDblFieldAllOnes;
}
bool CMath::isfinite(float number) {
    return Field(number) != kFltFieldAllOnes;
}
// Without the sign bit, an infinity is exactly the exponent mask, so one comparison covers both
// signs.
bool CMath::isinf(double number) {
    return (Bits(number) & CM_DBL_SGN_CLR_MASK) == CM_DBL_EXP_MASK;
}
bool CMath::isinf(float number) {
    return (Bits(number) & CM_FLT_SGN_CLR_MASK) == CM_FLT_EXP_MASK;
}
// A NaN has the infinity's exponent plus a non-zero fraction, so its pattern without the sign is
// the larger integer: 0x7FF8000000000000 > 0x7FF0000000000000.
bool CMath::isnan(double number) {
    return (Bits(number) & CM_DBL_SGN_CLR_MASK) > CM_DBL_EXP_MASK;
}
bool CMath::isnan(float number) {
    return (Bits(number) & CM_FLT_SGN_CLR_MASK) > CM_FLT_EXP_MASK;
}

// Field 0 (zeros, subnormals) and field 2047 (infinities, NaN) fall outside the range.
bool CMath::isnormal(double number) {
    const int64_t field = Field(number);
    return field >= 1 && field <= 2046;
}

bool CMath::isnormal(float number) {
    const int32_t field = Field(number);
    return field >= 1 && field <= 254;
}

bool CMath::isunordered(double number1, double number2) {
    return isnan(number1) || isnan(number2);
}
bool CMath::isunordered(float number1, float number2) {
    return isnan(number1) || isnan(number2);
}

int CMath::signbit(double number) {
    // The pattern is a signed integer whose top bit is the number's sign bit, so this also sees
    // the sign of -0.0, which number < 0 would miss.
    const bool signSet = Bits(number) < 0;
    if (isnan(number)) {
        return signSet ? 0 : 1;
    }
    return signSet ? 1 : 0;
}

int CMath::signbit(float number) {
    const bool signSet = Bits(number) < 0;
    // Widening keeps a NaN a NaN; the sign was already read from the float's own bits.
    if (isnan(static_cast<double>(number))) {
        return signSet ? 0 : 1;
    }
    return signSet ? 1 : 0;
}

double CMath::copysign(double number1, double number2) {
    int sign = signbit(number2);
    // signbit() reads a NaN inverted, so the stored bit is flipped to compensate. With a NaN and
    // -1.0, sign goes from 1 to 0, the bit is stored clear, and signbit() of the result gives 1 as
    // for -1.0.
    if (isnan(number1)) {
        sign ^= 1;
    }
    return FromBits((Bits(number1) & CM_DBL_SGN_CLR_MASK) | (sign ? CM_DBL_SGN_MASK : 0));
}

float CMath::copysign(float number1, float number2) {
    int sign = signbit(number2);
    if (isnan(number1)) {
        sign ^= 1;
    }
    return FromBits(static_cast<int32_t>((Bits(number1) & CM_FLT_SGN_CLR_MASK) | (sign ? CM_FLT_SGN_MASK : 0)));
}

double CMath::frexp(double number, int& exponent) {
    exponent = 0;
    int64_t field = Field(number);
    // Doubling leaves zeros, with their sign, and infinities as they are, and a NaN stays a NaN.
    // Zero must leave here, since the scaling below cannot make it normal.
    if (number == 0 || field == kDblFieldAllOnes) {
        return number + number;
    }
    // Field 1022 stands for [0.5, 1), so the distance from it is the power of two: 8.0 has field
    // 1026, giving 0.5 and exponent 4.
    exponent = static_cast<int>(field - 1022);
    if (field == 0) {
        // A subnormal has no usable exponent field; multiplying by 2^54 makes it normal, and 1076
        // = 1022 + 54 takes the scaling back. The smallest subnormal gets field 3 and exponent
        // -1073, and 0.5 * 2^-1073 is 2^-1074 again.
        number *= 0x1p54;
        field = Field(number);
        exponent = static_cast<int>(field - 1076);
    }
    return FromBits((Bits(number) & CM_DBL_EXP_CLR_MASK) | (int64_t{1022} << CM_DBL_MANT_BITS));
}

float CMath::frexp(float number, int& exponent) {
    exponent = 0;
    int32_t field = Field(number);
    if (number == 0 || field == kFltFieldAllOnes) {
        return number + number;
    }
    exponent = field - 126;
    if (field == 0) {
        // Same scaling with 2^25, hence 151 = 126 + 25.
        number *= 0x1p25f;
        field = Field(number);
        exponent = field - 151;
    }
    return FromBits(static_cast<int32_t>((Bits(number) & CM_FLT_EXP_CLR_MASK) | (126 << CM_FLT_MANT_BITS)));
}

int CMath::ilogb(double number) {
    const int64_t magnitude = Bits(number) & CM_DBL_SGN_CLR_MASK;
    // Zero shares field 0 with the subnormals and must be sorted out first.
    if (magnitude == 0) {
        return CM_FP_ILOGB0;
    }
    const int64_t field = Field(number);
    if (field == 0) {
        // The highest set bit of a subnormal gives its exponent: magnitude 1 has 63 leading zeros,
        // so -63 - 1011 = -1074.
        return -_leadingZeroesCount(magnitude) - 1011;
    }
    if (field == kDblFieldAllOnes) {
        return isnan(number) ? CM_FP_ILOGBNAN : CM_INT_MAX;
    }
    return static_cast<int>(field - 1023);
}

int CMath::ilogb(float number) {
    const int32_t magnitude = Bits(number) & CM_FLT_SGN_CLR_MASK;
    if (magnitude == 0) {
        return CM_FP_ILOGB0;
    }
    const int32_t field = Field(number);
    if (field == 0) {
        // Magnitude 1 has 31 leading zeros, so -31 - 118 = -149, the exponent of the smallest
        // float subnormal.
        return -_leadingZeroesCount(magnitude) - 118;
    }
    if (field == kFltFieldAllOnes) {
        return isnan(number) ? CM_FP_ILOGBNAN : CM_INT_MAX;
    }
    return field - 127;
}

// The three markers of ilogb lie outside its real results, -1074 to 1023, so they cannot be
// mistaken for an exponent.
double CMath::logb(double number) {
    const int r = ilogb(number);
    if (r == CM_FP_ILOGB0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (r == CM_INT_MAX) {
        return std::numeric_limits<double>::infinity();
    }
    if (r == CM_FP_ILOGBNAN) {
        return FromBits(kDblQuietNaN);
    }
    return r;
}

float CMath::logb(float number) {
    const int r = ilogb(number);
    if (r == CM_FP_ILOGB0) {
        return -std::numeric_limits<float>::infinity();
    }
    if (r == CM_INT_MAX) {
        return std::numeric_limits<float>::infinity();
    }
    if (r == CM_FP_ILOGBNAN) {
        return FromBits(kFltQuietNaN);
    }
    return static_cast<float>(r);
}

// Adds exponent to the exponent field instead of multiplying by a power of two, which could itself
// be out of range. Zeros, infinities and NaN come back unchanged.
double CMath::scalbln(double number, int64_t exponent) {
    int64_t field = Field(number);
    if (field == kDblFieldAllOnes) {
        return number;
    }
    if (field == 0) {
        if ((Bits(number) & CM_DBL_MANT_MASK) == 0) {
            return number;
        }
        // The subnormal is made normal, and its field is carried on as a virtual one that may be
        // negative, down to -51.
        number *= 0x1p54;
        field = Field(number) - 54;
    }
    // Both limits lie far beyond the whole span of doubles. They are tested before exponent is
    // added to field, so that an extreme int64_t cannot overflow the sum.
    if (exponent < -50000) {
        return copysign(0.0, number);
    }
    if (exponent > 50000 || exponent + field > 2046) {
        return copysign(std::numeric_limits<double>::infinity(), number);
    }
    field += exponent;
    const int64_t kept = Bits(number) & CM_DBL_EXP_CLR_MASK;
    if (field >= 1) {
        return FromBits(kept | (field << CM_DBL_MANT_BITS));
    }
    // The result is subnormal or rounds to zero. It is built 2^54 too large as a normal number and
    // scaled down by one multiplication, so it is rounded only once. For 1.0 and -1074, field is
    // -51, the built field is 3, and 2^-1020 * 2^-54 = 2^-1074.
    if (field >= -53) {
        return FromBits(kept | ((field + 54) << CM_DBL_MANT_BITS)) * 0x1p-54;
    }
    return copysign(0.0, number);
}

float CMath::scalbln(float number, int64_t exponent) {
    int64_t field = Field(number);
    if (field == kFltFieldAllOnes) {
        return number;
    }
    if (field == 0) {
        if ((Bits(number) & CM_FLT_MANT_MASK) == 0) {
            return number;
        }
        number *= 0x1p25f;
        field = Field(number) - 25;
    }
    if (exponent < -50000) {
        return copysign(0.0f, number);
    }
    if (exponent > 50000 || exponent + field > 254) {
        return copysign(std::numeric_limits<float>::infinity(), number);
    }
    field += exponent;
    const int32_t kept = Bits(number) & CM_FLT_EXP_CLR_MASK;
    if (field >= 1) {
        return FromBits(static_cast<int32_t>(kept | static_cast<int32_t>(field << CM_FLT_MANT_BITS)));
    }
    // As for double, with 2^25: 1.0f and -149 give field -22, built field 3, and 2^-124 * 2^-25 =
    // 2^-149.
    if (field >= -24) {
        return FromBits(static_cast<int32_t>(kept | static_cast<int32_t>((field + 25) << CM_FLT_MANT_BITS))) * 0x1p-25f;
    }
    return copysign(0.0f, number);
}

double CMath::ldexp(double number, int exponent) {
    return scalbln(number, static_cast<int64_t>(exponent));
}
float CMath::ldexp(float number, int exponent) {
    return scalbln(number, static_cast<int64_t>(exponent));
}
double CMath::scalbn(double number, int exponent) {
    return scalbln(number, static_cast<int64_t>(exponent));
}
float CMath::scalbn(float number, int exponent) {
    return scalbln(number, static_cast<int64_t>(exponent));
}

double CMath::nextafter(double fromNumber, double towardNumber) {
    if (isnan(fromNumber) || isnan(towardNumber)) {
        return FromBits(kDblQuietNaN);
    }
    // For zeros of different sign this returns the sign of towardNumber.
    if (fromNumber == towardNumber) {
        return towardNumber;
    }
    // Stepping the pattern of a zero down by one would not give the neighbouring number, so both
    // directions from zero are given directly.
    if (fromNumber == 0) {
        return towardNumber > 0 ? CM_DBL_DENORM_MIN : -CM_DBL_DENORM_MIN;
    }
    // Adding 1 to the pattern moves away from zero for either sign, subtracting 1 moves towards
    // it. From -1.0 towards -2.0, away is true. The step also crosses boundaries: the largest
    // finite number plus 1 is infinity.
    const bool away = (fromNumber > 0) != (fromNumber > towardNumber);
    return FromBits(Bits(fromNumber) + (away ? 1 : -1));
}

float CMath::nextafter(float fromNumber, float towardNumber) {
    if (isnan(fromNumber) || isnan(towardNumber)) {
        return FromBits(kFltQuietNaN);
    }
    if (fromNumber == towardNumber) {
        return towardNumber;
    }
    if (fromNumber == 0) {
        return towardNumber > 0 ? CM_FLT_DENORM_MIN : -CM_FLT_DENORM_MIN;
    }
    const bool away = (fromNumber > 0) != (fromNumber > towardNumber);
    return FromBits(static_cast<int32_t>(Bits(fromNumber) + (away ? 1 : -1)));
}

double CMath::nexttoward(double fromNumber, double towardNumber) {
    return nextafter(fromNumber, towardNumber);
}
float CMath::nexttoward(float fromNumber, float towardNumber) {
    return nextafter(fromNumber, towardNumber);
}

// The bias is still included: 1.0 gives 1023.
int CMath::exponent(double number) {
    return static_cast<int>(Field(number));
}
int CMath::exponent(float number) {
    return Field(number);
}
// The implicit leading one of a normal number is not included, so 1.0 gives 0.
int64_t CMath::mantissa(double number) {
    return Bits(number) & CM_DBL_MANT_MASK;
}
int32_t CMath::mantissa(float number) {
    return Bits(number) & CM_FLT_MANT_MASK;
}

double CMath::significand(double number) {
    const int64_t field = Field(number);
    if (field == kDblFieldAllOnes) {
        return number;
    }
    int64_t f = Bits(number) & CM_DBL_MANT_MASK;
    if (field == 0) {
        // A zero has no bit to shift up, and the loop below would not end.
        if (f == 0) {
            return number;
        }
        // Normalises a subnormal by shifting its highest set bit into the implicit place, bit 52,
        // which the mask then clears. A fraction of 3 ends with only bit 51 set, giving 1.5.
        while ((f & (int64_t{1} << CM_DBL_MANT_BITS)) == 0) {
            f <<= 1;
        }
        f &= CM_DBL_MANT_MASK;
    }
    // Field 1023 places the magnitude in [1, 2): 12.0 becomes 1.5. NaN has already returned, so
    // signbit() gives the plain sign here.
    return FromBits((signbit(number) ? CM_DBL_SGN_MASK : 0) | (int64_t{1023} << CM_DBL_MANT_BITS) | f);
}

float CMath::significand(float number) {
    const int32_t field = Field(number);
    if (field == kFltFieldAllOnes) {
        return number;
    }
    int32_t f = Bits(number) & CM_FLT_MANT_MASK;
    if (field == 0) {
        if (f == 0) {
            return number;
        }
        while ((f & (1 << CM_FLT_MANT_BITS)) == 0) {
            f <<= 1;
        }
        f &= CM_FLT_MANT_MASK;
    }
    return FromBits(static_cast<int32_t>((signbit(number) ? CM_FLT_SGN_MASK : 0) | (127 << CM_FLT_MANT_BITS) | f));
}

// Reinterprets the bits without converting the value: 1.0f gives 0x3F800000.
int32_t CMath::SingleToInt32Bits(float value) {
    return Bits(value);
}
float CMath::Int32BitsToSingle(int32_t value) {
    return FromBits(value);
}

int CMath::_leadingZeroesCount(int64_t x) {
    if (x < 0) {
        return 0;
    }
    // std::countl_zero accepts only unsigned types, hence the cast.
    return std::countl_zero(static_cast<uint64_t>(x));
}

int CMath::_leadingZeroesCount(int32_t x) {
    if (x < 0) {
        return 0;
    }
    return std::countl_zero(static_cast<uint32_t>(x));
}

} // namespace Tolvex::Common::Algorithm
