/*
 * Provides 2D vector arithmetic as small value operations that return new vectors, with the
 * compound operators built on the binary ones. Length-based functions guard against near-zero
 * lengths before dividing, while the division operators don't. Lerp clamps t and passes on to
 * LerpUnclamped. The same kEpsilon sets both the shortest length Normalize accepts and the
 * distance within which == holds, so changing it affects both.
 */
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

// A 2D vector or point; == compares approximately (squared distance below 1e-10).
struct Vector2 {
    static constexpr float kEpsilon = 0.00001f;
    // Compared with a product of two lengths in Angle, hence far smaller than kEpsilon.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    static Vector2 Normalize(const Vector2& v) {
        float mag = v.magnitude();
        // Vectors no longer than 1e-5 become zero, so the result has length 1 or 0, and callers
        // that need a direction must handle zero.
        return mag > kEpsilon ? Vector2(v.x / mag, v.y / mag) : zero();
    }
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside [0, 1] extrapolates along the line: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        Vector2 delta = target - current;
        float sqDist = delta.sqrMagnitude();
        // Returning the target prevents overshoot, and the zero test also avoids dividing by a
        // zero distance below. A negative maxDistanceDelta skips the reach test and moves away
        // from the target.
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        float dist = std::sqrt(sqDist);
        // From (0, 0) towards (3, 4) with a limit of 2, the distance is 5 and the result is (1.2,
        // 1.6).
        return current + delta / dist * maxDistanceDelta;
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Unsigned angle in degrees between two directions.
    static float Angle(const Vector2& from, const Vector2& to) {
        // The root of the multiplied squares is the product of both lengths, found with one square
        // root. If either vector is zero the angle is reported as 0.
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) {
            return 0.0f;
        }
        // Rounding can push the cosine slightly past 1, where acos would return NaN.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sqr = v.sqrMagnitude();
        // Comparing squares skips the root for vectors already short enough. (3, 4) with a limit
        // of 2 has 25 > 4 and becomes (1.2, 1.6).
        if (sqr > maxLength * maxLength) {
            float mag = std::sqrt(sqr);
            return {v.x / mag * maxLength, v.y / mag * maxLength};
        }
        return v;
    }

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    // Multiplies component by component, as Scale does; use Dot for the scalar product.
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // The tolerance is absolute and not transitive: a == b and b == c don't guarantee a == c, so
    // this doesn't suit hashing or exact change checks.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return dx * dx + dy * dy < kEpsilon * kEpsilon;
    }
};

} // namespace Engine
