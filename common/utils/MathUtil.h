#pragma once

#include <cstdint>

namespace Tolvex::Common::Utils {

// Stateless numeric helpers: greatest common divisor, rounding to int under a mode, clamps, linear and exponential
// interpolation, the distance between wrapping counters, angle helpers and fast single-precision trigonometry.
// Every float function computes in single precision. Any thread may call them.
class MathUtil {
public:
    enum class RoundingMode : int32_t {
        Round = 0,   // nearest, ties to even
        Floor = 1,   // toward negative infinity
        Ceiling = 2, // toward positive infinity
    };

    // Euclid on the absolute values: GCD(x, 0) = |x|, GCD(0, 0) = 0. An argument of INT32_MIN counts as 2^31; a
    // result of 2^31 (only GCD(INT32_MIN, 0 or INT32_MIN)) wraps to INT32_MIN.
    static int GCD(int x, int y);

    // Rounds under the mode (an undefined mode gives 0). A rounded value outside the 32-bit range saturates to
    // INT32_MIN or INT32_MAX, and NaN gives 0. The float forms round with Round on the value widened to double, and
    // take the single-precision floor or ceiling otherwise.
    static int RoundToInt(double value);
    static int RoundToInt(double value, RoundingMode mode);
    static int RoundToInt(float value);
    static int RoundToInt(float value, RoundingMode mode);

    // value < min gives min, else value > max gives max, else value (so min wins when min > max).
    static int Clamp(int value, int min, int max);
    static int64_t Clamp(int64_t value, int64_t min, int64_t max);
    static float Clamp(float value, float min, float max);
    static double Clamp(double value, double min, double max);

    // value < 0 gives 0, otherwise the smaller of value and 1; NaN stays NaN.
    static float Saturate(float value);
    static double Saturate(double value);

    // to - from with wrap-around, read as signed: the signed distance between two wrapping counters.
    static int64_t OffsetBetween(uint64_t from, uint64_t to);
    static int32_t OffsetBetween(uint32_t from, uint32_t to);

    static double Lerp(double a, double b, double k);
    static double LerpUnclamped(double a, double b, double k);
    static double InverseLerp(double a, double b, double value);
    static float InverseLerpUnclamped(float a, float b, float value);
    static double InverseLerpUnclamped(double a, double b, double value);
    static float LinearMap(float sourceA, float sourceB, float destA, float destB, float value);
    static double LinearMap(double sourceA, double sourceB, double destA, double destB, double value);

    // Geometric interpolation of the magnitudes with a common sign (1 when both are positive, -1 when both are
    // negative or one is 0 and the other negative, else 0). A NaN endpoint raises ArithmeticException.
    static double LerpExp(double a, double b, double k);
    static float LerpExp(float a, float b, float k);
    static double LerpExpUnclamped(double a, double b, double k);
    static float LerpExpUnclamped(float a, float b, float k);

    // 1 when x >= a, else 0 (also 0 when either is NaN).
    static float Step(float a, float x);

    // Parabolic sine, valid on [-pi, pi].
    static float FastSinRaw(float x);
    // Fast sine, cosine and tangent of any angle (within 0.0011 of the true sine and cosine); NaN for NaN or an
    // infinite angle.
    static float FastSin(float x);
    static float FastCos(float x);
    static float FastTan(float x);
    // Cubic arctangent, valid on [-1, 1].
    static float FastAtanRaw(float z);
    static float FastAtan(float z);
    // Angle of the point (x, y) in [-pi, pi].
    static float FastAtan2(float y, float x);

    static float RatioFromSinDegrees(float angleDividend, float angleDivisor);
    static float RatioFromSinRadians(float angleDividend, float angleDivisor);
    // The angle equal to degrees modulo 360 that lies in [lowerBound, lowerBound + 360).
    static float LowerBoundAngle(float degrees, float lowerBound);
};

} // namespace Tolvex::Common::Utils
