#pragma once

#include "common/utils/FormatProvider.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tolvex::Common::Utils {

// Text of numbers under the numeric format strings, with a format provider's symbols. The formatting itself is the
// engine's (Engine::FormatNumber, in the "en" culture): the standard formats "" and G[n] (general: the shortest
// round-trip text by default; scientific as "1E-05", "1.5E+20"), R, F[n], N[n], E[n] ("1.500000E+003"), P[n]
// ("50.00%"), and for integers D[n] and X[n]; and custom formats such as "0.00", "#,##0.#" and "0000". A malformed
// format raises Engine::FormatException. A provider's decimal and group separators, signs, percent symbol and NaN
// and infinity symbols replace the "en" ones; a null provider keeps them.
class NumberFormat {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
             !std::same_as<T, char32_t> && !std::same_as<T, char8_t> && !std::same_as<T, wchar_t>) static std::string
        Format(T value, std::string_view format = {}, const FormatProvider* provider = nullptr) {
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
