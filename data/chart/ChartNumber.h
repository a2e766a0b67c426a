#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ORVANE::Utils {

// The number fields of chart texts, in the English number format whatever the process locale.
//
// int: optional white space, an optional "+" or "-", decimal digits, optional white space; values outside the 32-bit
// range are not numbers. float: optional white space, an optional sign, digits with "," group separators allowed
// after the first digit and before the decimal point, an optional "." with digits, an optional exponent ("e" or "E",
// optional sign, digits), optional white space; at least one digit. "Infinity" and "NaN" (any letter case, with an
// optional sign) are the special values. The value is the float nearest to the decimal number; magnitudes beyond the
// float range give infinity, below it zero. White space is the characters 9 to 13 and the space.
class ChartNumber {
public:
    static std::optional<int> TryParseInt(std::string_view text);
    static std::optional<float> TryParseFloat(std::string_view text);

    // As above; throw Engine::FormatException naming the text when it is not a number.
    static int ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);

    // The shortest decimal text that reads back as the same float ("0.1", "1", "1e+20"); "NaN", "Infinity" and
    // "-Infinity" for the special values.
    static std::string FormatFloat(float value);
};

} // namespace ORVANE::Utils
