#pragma once

#include "common/utils/FormatProvider.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tolvex::Common::Utils {

// Text of numbers under the standard numeric format strings. Supported, each letter in either case, with an optional
// precision of up to two digits:
//   ""/G[n]  general: the shortest text that reads back to the same value (integers: all digits); with a precision,
//            n significant digits. Scientific notation ("1.5E+20", "1E-05") when the exponent is below -4 or not
//            below the precision (15 for a double and 7 for a float without one, or the digit count if larger).
//   R        round trip (floating point only): the same as G without a precision.
//   F[n]     fixed point, n decimals (default 2).            N[n]  as F, with group separators every three digits.
//   E[n]     scientific with n decimals (default 6) and a three-digit exponent ("1.500000E+003").
//   P[n]     percent: the value times 100, as N, followed by " %".
//   D[n]     integers only: the digits, padded with zeros to n.
//   X[n]     integers only: hexadecimal of the two's complement bits at the type's width, padded with zeros to n.
// Custom format strings ("0.00", "#,##0") are not supported and raise Engine::FormatException, as do D and X on
// floating-point values and R on integers. Rounding is half away from zero on the exact decimal value. NaN and the
// infinities print as the provider's symbols whatever the format.
class NumberFormat {
public:
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
                 !std::same_as<T, char32_t> && !std::same_as<T, char8_t> && !std::same_as<T, wchar_t>)
    static std::string Format(T value, std::string_view format = {}, const FormatProvider* provider = nullptr) {
        const bool negative = value < 0;
        const uint64_t bits = static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
        const uint64_t magnitude = negative ? (0 - static_cast<uint64_t>(static_cast<int64_t>(value))) : bits;
        return FormatInteger(negative, magnitude, bits, static_cast<int>(sizeof(T) * 8), format, provider);
    }
    static std::string Format(float value, std::string_view format = {}, const FormatProvider* provider = nullptr);
    static std::string Format(double value, std::string_view format = {}, const FormatProvider* provider = nullptr);

private:
    static std::string FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int bitWidth,
                                     std::string_view format, const FormatProvider* provider);
    static std::string FormatFloating(double value, bool isSingle, std::string_view format,
                                      const FormatProvider* provider);
};

} // namespace Tolvex::Common::Utils
