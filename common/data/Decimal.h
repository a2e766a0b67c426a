#pragma once

#include "common/utils/FormatProvider.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tolvex::Common::Data {

// A decimal number: a 96-bit unsigned integer, a sign and a decimal scale of 0 to 28 (value = +-m / 10^scale), as
// the platform's decimal type. Only what the conversions need: exact construction from integers, conversion from
// and to floating point (15 significant digits from a double, 7 from a float; out of range raises
// OverflowException), rounding to an integer with ties to even, value equality, text and parsing.
class Decimal {
public:
    constexpr Decimal() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) Decimal(T value) { // implicit and exact, as the platform's
        if constexpr (std::is_signed_v<T>) {
            _negative = value < 0;
            const uint64_t magnitude =
                _negative ? 0 - static_cast<uint64_t>(static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
            _lo = magnitude;
        } else {
            _lo = static_cast<uint64_t>(value);
        }
    }
    // The parts as the platform lays them out: a 96-bit magnitude in three 32-bit words, a sign and a scale (0-28;
    // a larger scale raises Engine::ArgumentOutOfRangeException).
    Decimal(uint32_t lo, uint32_t mid, uint32_t hi, bool isNegative, int scale);

    // Raise Utils::OverflowException "Value was either too large or too small for a Decimal." for NaN, the infinities
    // and magnitudes of 2^96 or more.
    static Decimal FromDouble(double value);
    static Decimal FromSingle(float value);
    double ToDouble() const; // nearest double
    float ToSingle() const;  // nearest float

    // Rounded to 0 decimal places, ties to even.
    Decimal Round() const;
    // The integral value (after Round), when it fits the type.
    bool TryToInt64(int64_t& out) const;
    bool TryToUInt64(uint64_t& out) const;

    bool IsZero() const { return _lo == 0 && _hi == 0; }
    bool IsNegative() const { return _negative; }
    int Scale() const { return _scale; }

    // Equal values are equal whatever their scale (1.0 == 1), and zero equals zero whatever its sign.
    bool operator==(const Decimal& other) const;

    // Every digit of the scale ("1.50", "-0.001", "12"), with the provider's decimal separator and negative sign.
    std::string ToString(const Utils::FormatProvider* provider = nullptr) const;
    // White space, a sign, digits with optional group separators, a decimal separator and digits, white space.
    // Raises Engine::FormatException for other text and OverflowException beyond the range; digits beyond the 28th
    // decimal place are rounded half away from zero.
    static Decimal Parse(std::string_view text, const Utils::FormatProvider* provider = nullptr);

private:
    uint64_t _lo = 0; // low 64 bits of the magnitude
    uint32_t _hi = 0; // high 32 bits of the magnitude
    uint8_t _scale = 0;
    bool _negative = false;

    friend struct DecimalAccess;
};

} // namespace Tolvex::Common::Data
