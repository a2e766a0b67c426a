/*
 * Packs a colour into four bytes and converts implicitly both ways, clamping and rounding on the
 * way in and dividing by 255 on the way out, so a byte colour survives the round trip through
 * Color.
 */
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace Engine {

// An RGBA colour with one byte per channel (pixel data). Converts to and from Color.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }

    static Color32 Lerp(const Color32& x, const Color32& y, float t) {
        t = Mathf::Clamp01(t);
        // t must already be clamped here, since Mix relies on its result fitting in a byte.
        return {Mix(x.r, y.r, t), Mix(x.g, y.g, t), Mix(x.b, y.b, t), Mix(x.a, y.a, t)};
    }

    // Exact byte comparison, unlike Color's.
    friend constexpr bool operator==(const Color32& x, const Color32& y) = default;

private:
    static uint8_t ToByte(float channel) {
        // Halves round to even: 0.5 becomes 127.5 and then 128. NaN ends up as 0.
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
    }
    static uint8_t Mix(uint8_t from, uint8_t to, float t) {
        // The difference is an int and may be negative: 200 to 100 at 0.25 gives 175. The fraction
        // is cut off, so 0 to 255 at 0.5 gives 127.
        return static_cast<uint8_t>(static_cast<float>(from) + static_cast<float>(to - from) * t);
    }
};

} // namespace Engine
