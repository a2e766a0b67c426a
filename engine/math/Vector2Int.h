/*
 * Does component-wise arithmetic on pairs of ints, keeping results exact as long as they fit in an
 * int. Values cross into float in two places: the implicit conversion to Vector2 and the square
 * root behind magnitude and Distance. The three ToInt functions bring a Vector2 back, each with
 * its own rounding.
 */
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace Engine {

// A 2D integer vector (grid cells, pixel sizes). Converts implicitly to Vector2.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    // Float holds all whole numbers exactly only up to 2^24, so a component of 16777217 arrives as
    // 16777216.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    // Stays in int, so the sum must fit: with 32-bit int, a component of 46341 overflows when
    // squared, while 46340 still fits on its own.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }

    static float Distance(const Vector2Int& a, const Vector2Int& b) { return (a - b).magnitude(); }
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    // Floors toward negative infinity, so (-0.5, 1.5) gives (-1, 1); operator/ truncates instead.
    static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    // Halves go to the even neighbour: (0.5, 1.5) gives (0, 2).
    static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& a, int d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(int d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
    // Truncates toward zero, so (-3, 3) / 2 gives (-1, 1); d must not be zero.
    friend constexpr Vector2Int operator/(const Vector2Int& a, int d) { return {a.x / d, a.y / d}; }
    constexpr Vector2Int& operator+=(const Vector2Int& o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(const Vector2Int& o) { return *this = *this - o; }
    friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) = default;
};

} // namespace Engine
