/*
 * Provides a small value type for colour arithmetic that works channel by channel and returns new
 * values. Nothing in the arithmetic limits the result to [0, 1], so sums and scaled colours can
 * leave that range. Interpolation clamps its factor through Mathf or leaves it free, colour-space
 * conversion also relies on Mathf, and comparison goes through Vector4.
 */
#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace Engine {

// An RGBA colour with float components, normally in [0, 1]. == compares approximately, like Vector4.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // A default colour is transparent black, with alpha 0, whereas the three-float constructor
    // below gives an opaque one.
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    constexpr Color(float r, float g, float b) : r(r), g(g), b(b), a(1.0f) {}
    // Explicit in both directions, so a vector never silently turns into a colour or back.
    constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Green is below 1 and blue slightly above 0, so this differs from Color(1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }

    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // A t outside [0, 1] extrapolates: from 0.2 to 0.6, t = 2 gives 1.0. Alpha is blended like the
    // other channels.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view text);

    // Weighted brightness without alpha. The weights add up to 1, so white gives 1 and a grey
    // gives its own level, up to rounding.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out, so an opaque black gives 0.
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // The colour converted between sRGB and linear space (alpha unchanged).
    Color linear() const {
        return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
    }
    // Undoes linear() up to float rounding.
    Color gamma() const {
        return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
    }

    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Multiplies alpha too, so tinting by a colour with alpha 0.5 halves the opacity.
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, const Color& x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    // The divisor is not checked: at run time, zero gives infinities or NaN in the channels.
    friend constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    constexpr Color& operator+=(const Color& o) { return *this = *this + o; }
    constexpr Color& operator-=(const Color& o) { return *this = *this - o; }
    constexpr Color& operator*=(const Color& o) { return *this = *this * o; }
    constexpr Color& operator*=(float d) { return *this = *this * d; }
    friend constexpr bool operator==(const Color& x, const Color& y) { return Vector4(x) == Vector4(y); }
};

} // namespace Engine
