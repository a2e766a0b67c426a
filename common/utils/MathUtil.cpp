/*
 * Numeric helpers without shared state: rounding to int with saturation, clamping, linear and
 * exponential interpolation, and approximate trigonometry. The public overloads mostly narrow
 * their input and pass it to a common core, such as ToInt32 after rounding or ClampT. The fast
 * trigonometric functions first bring the argument into the range where their polynomial holds, so
 * the Raw versions must be given such an argument by the caller.
 */
#include "common/utils/MathUtil.h"

#include "common/utils/ArithmeticException.h"

#include <cmath>
#include <limits>

namespace Tolvex::Common::Utils {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = kPi * 2;
constexpr float kHalfPi = 1.5707964f;

// Narrows an integral double, saturating outside the 32-bit range; NaN gives 0.
int ToInt32(double rounded) {
    // NaN fails both range tests below and would reach the cast, which is undefined for values int
    // cannot hold.
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded >= 2147483647.0) {
        return std::numeric_limits<int>::max();
    }
    if (rounded <= -2147483648.0) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

// Nearest integer with ties to even, exact for every double (the fraction v - trunc(v) is computed without error).
double RoundHalfEven(double value) {
    const double i = std::trunc(value);
    const double f = value - i;
    // fmod keeps the sign, giving -1 for -3, so the test is against 0 rather than 1. Thus 2.5 goes
    // to 2, 3.5 to 4 and -3.5 to -4; NaN and the infinities fall through unchanged.
    const bool odd = std::fmod(i, 2.0) != 0;
    if (value >= 0) {
        if (f > 0.5 || (f == 0.5 && odd)) {
            return i + 1;
        }
        return i;
    }
    if (f < -0.5 || (f == -0.5 && odd)) {
        return i - 1;
    }
    return i;
}

template <class T> int Sign(T value) {
    if (std::isnan(value)) {
        throw ArithmeticException("Function does not accept floating point Not-a-Number values.");
    }
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// NaN fails both comparisons and is returned as it is. The lower bound is tested first.
template <class T> T ClampT(T value, T min, T max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

} // namespace

int MathUtil::GCD(int x, int y) {
    // Negating in unsigned arithmetic avoids the signed overflow that the smallest int would
    // cause. For 12 and -18 the pairs run (12, 18), (18, 12), (12, 6), (6, 0), giving 6; two zeros
    // give 0.
    uint32_t a = x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
    uint32_t b = y < 0 ? 0u - static_cast<uint32_t>(y) : static_cast<uint32_t>(y);
    while (b != 0) {
        const uint32_t r = a % b;
        a = b;
        b = r;
    }
    return static_cast<int>(a);
}

int MathUtil::RoundToInt(double value) {
    return RoundToInt(value, RoundingMode::Round);
}

int MathUtil::RoundToInt(double value, RoundingMode mode) {
    switch (mode) {
    case RoundingMode::Round:
        return ToInt32(RoundHalfEven(value));
    case RoundingMode::Floor:
        return ToInt32(std::floor(value));
    case RoundingMode::Ceiling:
        return ToInt32(std::ceil(value));
    }
    return 0;
}

int MathUtil::RoundToInt(float value) {
    return RoundToInt(value, RoundingMode::Round);
}

int MathUtil::RoundToInt(float value, RoundingMode mode) {
    switch (mode) {
    case RoundingMode::Round:
        // Widening a float to double is exact, so ties are still recognised.
        return ToInt32(RoundHalfEven(static_cast<double>(value)));
    case RoundingMode::Floor:
        return ToInt32(std::floor(value));
    case RoundingMode::Ceiling:
        return ToInt32(std::ceil(value));
    }
    return 0;
}

int MathUtil::Clamp(int value, int min, int max) {
    return ClampT(value, min, max);
}
int64_t MathUtil::Clamp(int64_t value, int64_t min, int64_t max) {
    return ClampT(value, min, max);
}
float MathUtil::Clamp(float value, float min, float max) {
    return ClampT(value, min, max);
}
double MathUtil::Clamp(double value, double min, double max) {
    return ClampT(value, min, max);
}

float MathUtil::Saturate(float value) {
    return value < 0 ? 0 : (value > 1 ? 1.0f : value);
}
double MathUtil::Saturate(double value) {
    return value < 0 ? 0 : (value > 1 ? 1.0 : value);
}

int64_t MathUtil::OffsetBetween(uint64_t from, uint64_t to) {
    // The unsigned difference wraps, and the cast turns it into a signed distance: from 5 to 3
    // gives -2, and from the largest value to 1 gives 2.
    return static_cast<int64_t>(to - from);
}
int32_t MathUtil::OffsetBetween(uint32_t from, uint32_t to) {
    return static_cast<int32_t>(to - from);
}

double MathUtil::Lerp(double a, double b, double k) {
    k = Clamp(k, 0.0, 1.0);
    return k * b + (1 - k) * a;
}

double MathUtil::LerpUnclamped(double a, double b, double k) {
    return b * k + (1 - k) * a;
}

double MathUtil::InverseLerp(double a, double b, double value) {
    // a and b must differ: if they are equal the quotient is infinite, or NaN when value equals
    // them too, and Clamp lets NaN through.
    return Clamp((value - a) / (b - a), 0.0, 1.0);
}

float MathUtil::InverseLerpUnclamped(float a, float b, float value) {
    return (value - a) / (b - a);
}
double MathUtil::InverseLerpUnclamped(double a, double b, double value) {
    return (value - a) / (b - a);
}

float MathUtil::LinearMap(float sourceA, float sourceB, float destA, float destB, float value) {
    const float t = Clamp((value - sourceA) / (sourceB - sourceA), 0.0f, 1.0f);
    return destA + (destB - destA) * t;
}

double MathUtil::LinearMap(double sourceA, double sourceB, double destA, double destB, double value) {
    const double t = Clamp((value - sourceA) / (sourceB - sourceA), 0.0, 1.0);
    return t * destB + (1 - t) * destA;
}

double MathUtil::LerpExp(double a, double b, double k) {
    return LerpExpUnclamped(a, b, Clamp(k, 0.0, 1.0));
}
float MathUtil::LerpExp(float a, float b, float k) {
    return LerpExpUnclamped(a, b, Clamp(k, 0.0f, 1.0f));
}

// Interpolates the logarithms of the magnitudes, so equal steps in k multiply by equal factors:
// from 1 to 100 at k = 0.5 gives 10.
double MathUtil::LerpExpUnclamped(double a, double b, double k) {
    const double logA = std::log(std::abs(a)), logB = std::log(std::abs(b));
    // Two positive ends give 1, two negative ends -1; opposite signs cancel to 0, which zeroes the
    // result. Sign throws for NaN.
    const int s = (Sign(a) + Sign(b)) >> 1;
    return std::exp(k * logB + (1 - k) * logA) * s;
}

float MathUtil::LerpExpUnclamped(float a, float b, float k) {
    const float logA = std::log(std::abs(a)), logB = std::log(std::abs(b));
    const int s = (Sign(a) + Sign(b)) >> 1;
    return std::exp(logA + (logB - logA) * k) * static_cast<float>(s);
}

float MathUtil::Step(float a, float x) {
    return x >= a ? 1.0f : 0.0f;
}

// Valid for x from -pi to pi. The parabola gives 0 at both ends and 1 at pi/2; the second step
// leaves 0, 1 and -1 in place and corrects the curve between them.
float MathUtil::FastSinRaw(float x) {
    const float y = x * 1.2732395f + x * -0.4052847f * std::abs(x);
    return y + y * 0.225f * (std::abs(y) - 1);
}

float MathUtil::FastSin(float x) {
    // Wraps the angle into one turn around zero: 1.5 pi becomes 2.5 pi, then 0.5 pi, and finally
    // -0.5 pi. The clamp catches results that rounding pushes just past the ends.
    float r = (x + kPi) - std::floor((x + kPi) / kTwoPi) * kTwoPi;
    r = Clamp(r, 0.0f, kTwoPi);
    return FastSinRaw(r - kPi);
}

float MathUtil::FastCos(float x) {
    return FastSin(x + kHalfPi);
}

float MathUtil::FastTan(float x) {
    return FastSin(x) / FastCos(x);
}

// Meant for z from -1 to 1; at 1 it gives about 0.7804, against the exact 0.7854.
float MathUtil::FastAtanRaw(float z) {
    return ((z * -0.19194795f) * z + 0.9723941f) * z;
}

float MathUtil::FastAtan(float z) {
    if (std::abs(z) < 1) {
        return FastAtanRaw(z);
    }
    // Larger arguments use atan(z) = ±pi/2 - atan(1/z), which brings them back into the
    // polynomial's range. Zero took the branch above, so the division is defined.
    const float w = 1 / z;
    return (z > 0 ? kHalfPi : -kHalfPi) - FastAtanRaw(w);
}

float MathUtil::FastAtan2(float y, float x) {
    if (y == 0 && x == 0) {
        return 0;
    }
    // Dividing the smaller magnitude by the larger keeps the ratio within -1 to 1 and the divisor
    // nonzero. For y = 1, x = -2 the ratio -0.5 gives about -0.462, and adding pi gives 2.679.
    if (std::abs(x) > std::abs(y)) {
        const float r = y / x;
        const float q = x > 0 ? 0.0f : (y >= 0 ? kPi : -kPi);
        return FastAtanRaw(r) + q;
    }
    const float r = x / y;
    return (y >= 0 ? kHalfPi : -kHalfPi) - FastAtanRaw(r);
}

float MathUtil::RatioFromSinDegrees(float angleDividend, float angleDivisor) {
    // Both angles are converted to radians first; 90 and 30 degrees give 1 / 0.5 = 2.
    return std::sin(angleDividend * 0.017453292f) / std::sin(angleDivisor * 0.017453292f);
}

float MathUtil::RatioFromSinRadians(float angleDividend, float angleDivisor) {
    return std::sin(angleDividend) / std::sin(angleDivisor);
}

// Returns the same direction shifted into the turn that starts at lowerBound. With a bound of 0,
// -90 first becomes 270, is folded to -90 and ends as 270 again; with a bound of -180, 190 gives
// -170.
float MathUtil::LowerBoundAngle(float degrees, float lowerBound) {
    float d = degrees - lowerBound;
    d = Clamp(d - std::floor(d / 360) * 360, 0.0f, 360.0f);
    if (d > 180) {
        d -= 360;
    }
    float result = d + lowerBound;
    if (d < 0) {
        result += 360;
    }
    return result;
}

} // namespace Tolvex::Common::Utils
