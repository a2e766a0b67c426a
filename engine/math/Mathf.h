/*
 * Offers stateless float and int helpers, built on one another. Repeat is the base of the angle
 * helpers and of PingPong, because it wraps negative input upwards as well. The conversions to int
 * first round or floor in double and then pass through ToIntTruncated, which fixes the result for
 * values an int cannot hold. SmoothDamp is the one helper with state, and the caller holds it.
 */
#pragma once

#include <climits>
#include <cmath>
#include <limits>

namespace Engine {

// Float maths helpers with the component model's usual semantics (clamped lerps, angle helpers, banker's rounding).
class Mathf {
public:
    static constexpr float PI = 3.14159274f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // Multiply degrees by this before calling Sin, Cos or Tan, which take radians.
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // The smallest positive float (a denormal).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Abs(float f) { return std::fabs(f); }
    // Negated as unsigned to avoid signed overflow; INT_MIN comes back as INT_MIN.
    static int Abs(int value) { return value < 0 ? static_cast<int>(0u - static_cast<unsigned>(value)) : value; }
    // With NaN the comparison is false and b is returned, so the order of the arguments matters:
    // Min(NaN, 1) is 1, but Min(1, NaN) is NaN. Max behaves the same way.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Rounds to the nearest integer; halves go to the even neighbour.
    static float Round(float f) { return static_cast<float>(RoundHalfEven(f)); }
    // 2.5 gives 2 and 3.5 gives 4.
    static int RoundToInt(float f) { return ToIntTruncated(RoundHalfEven(f)); }
    // Rounds towards negative infinity, so -1.5 gives -2 where a plain cast would give -1.
    static int FloorToInt(float f) { return ToIntTruncated(std::floor(static_cast<double>(f))); }
    static int CeilToInt(float f) { return ToIntTruncated(std::ceil(static_cast<double>(f))); }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    // NaN fails both comparisons and passes through unchanged.
    static constexpr float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works for a descending range: 2.5 between 10 and 0 gives 0.75. Equal ends give 0
    // instead of dividing by zero.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Takes the shorter way round. From 350 to 10 the delta wraps to 20, so t = 0.5 gives 360; the
    // result is not wrapped back.
    static float LerpAngle(float a, float b, float t) {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f) {
            delta -= 360.0f;
        }
        return a + delta * Clamp01(t);
    }
    // The shortest difference between two angles in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        // A difference of exactly 180 stays positive, so opposite angles turn in the increasing
        // direction.
        if (delta > 180.0f) {
            delta -= 360.0f;
        }
        return delta;
    }
    // Returning target once it is within reach prevents overshooting. A negative maxDelta moves
    // away from the target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) {
            return target;
        }
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) {
            return target;
        }
        // Aims at current + delta rather than at target, so that the step goes the short way: 350
        // towards 10 with maxDelta 5 gives 355.
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Wraps t into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // Moves t back and forth between 0 and length.
    static float PingPong(float t, float length) {
        // One full cycle is there and back, hence twice the length. For t = 3 and length 2, Repeat
        // leaves 3 and the result is 2 - 1 = 1.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic 3t² - 2t³ is flat at both ends; t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target; currentVelocity carries the state between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    // The same over this frame's Time::deltaTime().
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed = Infinity);

    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude. The Epsilon term keeps it above zero, so
        // that 0 compares equal to 0 under the strict less-than. Near zero the test is very tight:
        // 0 and 1e-7 are not approximately equal.
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    static constexpr bool IsPowerOfTwo(int value) {
        auto v = static_cast<unsigned>(value);
        // Subtracting 1 flips the lowest set bit and the zeros below it, so the AND is zero when
        // at most one bit is set. 0 therefore returns true.
        return (v & (v - 1u)) == 0u;
    }
    // The smallest power of two >= value (0 for values <= 0; INT_MIN when the result does not fit).
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 0) {
            return 0;
        }
        // Subtracting 1 first keeps exact powers unchanged. The shifts then copy the top bit into
        // every lower one: 5 becomes 4, then 7, then 8.
        auto v = static_cast<unsigned>(value) - 1u;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
    static constexpr int ClosestPowerOfTwo(int value) {
        if (value <= 0) {
            return 0;
        }
        auto next = static_cast<unsigned>(NextPowerOfTwo(value));
        // Unsigned because next can be 2 to the power 31. A tie goes up: 6 lies 2 away from both 4
        // and 8 and gives 8.
        unsigned prev = next >> 1;
        auto v = static_cast<unsigned>(value);
        return static_cast<int>(v - prev < next - v ? prev : next);
    }

    static float GammaToLinearSpace(float value) {
        // The straight part near black also takes negative values, which keeps them away from pow.
        if (value <= 0.04045f) {
            return value / 12.92f;
        }
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    }
    static float LinearToGammaSpace(float value) {
        // The matching threshold: 0.0031308 * 12.92 is about 0.04045, where the other direction
        // switches.
        if (value <= 0.0031308f) {
            return value * 12.92f;
        }
        return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    }

    // Round half to even, in double so that every float is exact.
    static double RoundHalfEven(double value) {
        double floor = std::floor(value);
        double diff = value - floor;
        if (diff > 0.5) {
            return floor + 1.0;
        }
        if (diff < 0.5) {
            return floor;
        }
        // An exact half: keep the floor if it is even, otherwise go up. -2.5 has floor -3, which
        // is odd, so it gives -2.
        return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }
    // Truncates to int; NaN and values outside the int range give INT_MIN, as the x86 truncating conversion does.
    static int ToIntTruncated(double value) {
        // Written as a negated range test so that NaN, which fails both comparisons, is caught
        // too. The bounds are exclusive because fractions such as 2147483647.5 still truncate to a
        // valid int.
        if (!(value > -2147483649.0 && value < 2147483648.0)) {
            return INT_MIN;
        }
        return static_cast<int>(value);
    }
};

} // namespace Engine
