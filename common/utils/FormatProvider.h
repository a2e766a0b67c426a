#pragma once

#include <string>

namespace Tolvex::Common::Utils {

// The formatting context handed through conversions and number formatting: the symbols a culture uses for numbers.
// A null provider means the invariant culture, whose symbols are the defaults below.
struct FormatProvider {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    // The invariant culture; also what a null provider stands for.
    static const FormatProvider& Invariant();
    // The provider itself, or the invariant culture for null.
    static const FormatProvider& Or(const FormatProvider* provider) { return provider ? *provider : Invariant(); }
};

} // namespace Tolvex::Common::Utils
