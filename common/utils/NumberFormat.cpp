#include "common/utils/NumberFormat.h"

#include "engine/core/Exceptions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tolvex::Common::Utils {

namespace {

constexpr int kDoubleGeneralPrecision = 15;
constexpr int kSingleGeneralPrecision = 7;
constexpr int kMaxPrecision = 99;

// A number as decimal digits: value = 0.d1d2d3... x 10^scale, no trailing zeros; zero has no digits.
struct Digits {
    bool negative = false;
    std::string digits;
    int scale = 0;
};

struct Spec {
    char kind = 'G'; // upper case
    bool lowerCase = false;
    int precision = -1; // -1: none given
};

[[noreturn]] void BadFormat() { throw Engine::FormatException("Format specifier was invalid."); }

Spec ParseSpec(std::string_view format) {
    Spec spec;
    if (format.empty()) return spec;
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) BadFormat();
    spec.lowerCase = c >= 'a';
    spec.kind = static_cast<char>(spec.lowerCase ? c - 'a' + 'A' : c);
    if (format.size() > 3) BadFormat();
    if (format.size() > 1) {
        int precision = 0;
        for (char d : format.substr(1)) {
            if (d < '0' || d > '9') BadFormat();
            precision = precision * 10 + (d - '0');
        }
        if (precision > kMaxPrecision) BadFormat();
        spec.precision = precision;
    }
    return spec;
}

void StripTrailingZeros(Digits& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) n.scale = 0;
}

// Keeps the first `count` digits, rounding half away from zero on the digits dropped.
void RoundTo(Digits& n, int count) {
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) >= n.digits.size()) return;
    const bool up = n.digits[static_cast<size_t>(count)] >= '5';
    n.digits.resize(static_cast<size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && n.digits[static_cast<size_t>(i)] == '9') --i;
        if (i < 0) {
            n.digits = "1";
            n.scale += 1;
        } else {
            n.digits.resize(static_cast<size_t>(i + 1));
            n.digits[static_cast<size_t>(i)] += 1;
        }
    }
    StripTrailingZeros(n);
}

Digits IntegerDigits(bool negative, uint64_t magnitude) {
    Digits n;
    n.negative = negative;
    if (magnitude == 0) return n;
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    n.digits.assign(buf, res.ptr);
    n.scale = static_cast<int>(n.digits.size());
    StripTrailingZeros(n);
    return n;
}

// Parses "d.ddde+XX" as printed by to_chars or printf in scientific form.
Digits FromScientific(std::string_view text, bool negative) {
    Digits n;
    n.negative = negative;
    size_t e = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, e);
    for (char c : mantissa)
        if (c >= '0' && c <= '9') n.digits.push_back(c);
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    size_t lead = n.digits.find_first_not_of('0');
    if (lead == std::string::npos) return Digits{negative, {}, 0};
    n.digits.erase(0, lead);
    n.scale = exponent + 1 - static_cast<int>(lead);
    StripTrailingZeros(n);
    return n;
}

Digits ShortestDigits(double value, bool isSingle) {
    char buf[64];
    const double magnitude = std::fabs(value);
    auto res = isSingle ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(magnitude), std::chars_format::scientific)
                        : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    return FromScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), std::signbit(value));
}

// Every digit of the binary value (a double has at most 767 significant decimal digits).
Digits ExactDigits(double value) {
    std::array<char, 900> buf{};
    std::snprintf(buf.data(), buf.size(), "%.780e", std::fabs(value));
    return FromScientific(buf.data(), std::signbit(value));
}

std::string Exponent(int exponent, bool lowerCase, int minDigits, const FormatProvider& p) {
    std::string out(1, lowerCase ? 'e' : 'E');
    out += exponent < 0 ? p.negativeSign : p.positiveSign;
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

char DigitAt(const Digits& n, int i) {
    return i >= 0 && static_cast<size_t>(i) < n.digits.size() ? n.digits[static_cast<size_t>(i)] : '0';
}

std::string General(const Digits& n, int maxDigits, bool lowerCase, const FormatProvider& p) {
    int digPos = n.scale;
    bool scientific = false;
    if (!n.digits.empty() && (digPos > maxDigits || digPos < -3)) {
        digPos = 1;
        scientific = true;
    }
    std::string out;
    int i = 0;
    if (digPos > 0) {
        while (digPos > 0) {
            out += DigitAt(n, i++);
            --digPos;
        }
    } else {
        out += '0';
    }
    if (static_cast<size_t>(i) < n.digits.size() || digPos < 0) {
        out += p.decimalSeparator;
        while (digPos < 0) {
            out += '0';
            ++digPos;
        }
        while (static_cast<size_t>(i) < n.digits.size()) out += n.digits[static_cast<size_t>(i++)];
    }
    if (scientific) out += Exponent(n.scale - 1, lowerCase, 2, p);
    return out;
}

std::string Fixed(const Digits& n, int decimals, bool grouped, const FormatProvider& p) {
    std::string integer;
    if (n.scale > 0) {
        for (int i = 0; i < n.scale; ++i) integer += DigitAt(n, i);
    } else {
        integer = "0";
    }
    std::string out;
    if (grouped) {
        const size_t len = integer.size();
        for (size_t i = 0; i < len; ++i) {
            if (i > 0 && (len - i) % 3 == 0) out += p.groupSeparator;
            out += integer[i];
        }
    } else {
        out = integer;
    }
    if (decimals > 0) {
        out += p.decimalSeparator;
        for (int i = 0; i < decimals; ++i) out += DigitAt(n, n.scale + i);
    }
    return out;
}

std::string Scientific(const Digits& n, int decimals, bool lowerCase, const FormatProvider& p) {
    std::string out(1, DigitAt(n, 0));
    if (decimals > 0) {
        out += p.decimalSeparator;
        for (int i = 1; i <= decimals; ++i) out += DigitAt(n, i);
    }
    return out + Exponent(n.digits.empty() ? 0 : n.scale - 1, lowerCase, 3, p);
}

// Lays out F, N, E, P and G for a digit string that is exact (integers) or exact to the last binary digit.
std::string Layout(Digits n, const Spec& spec, int generalPrecision, bool keepNegativeZero, const FormatProvider& p) {
    std::string body;
    switch (spec.kind) {
    case 'G': {
        int maxDigits;
        if (spec.precision <= 0) {
            maxDigits = std::max(static_cast<int>(n.digits.size()), generalPrecision);
        } else {
            RoundTo(n, spec.precision);
            maxDigits = spec.precision;
        }
        body = General(n, maxDigits, spec.lowerCase, p);
        break;
    }
    case 'F':
    case 'N': {
        const int decimals = spec.precision < 0 ? 2 : spec.precision;
        RoundTo(n, n.scale + decimals);
        body = Fixed(n, decimals, spec.kind == 'N', p);
        break;
    }
    case 'P': {
        const int decimals = spec.precision < 0 ? 2 : spec.precision;
        if (!n.digits.empty()) n.scale += 2;
        RoundTo(n, n.scale + decimals);
        body = Fixed(n, decimals, true, p) + " " + p.percentSymbol;
        break;
    }
    case 'E': {
        const int decimals = spec.precision < 0 ? 6 : spec.precision;
        RoundTo(n, decimals + 1);
        body = Scientific(n, decimals, spec.lowerCase, p);
        break;
    }
    default:
        BadFormat();
    }
    const bool negative = n.negative && (keepNegativeZero || !n.digits.empty());
    return negative ? p.negativeSign + body : body;
}

} // namespace

std::string NumberFormat::FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int bitWidth,
                                        std::string_view format, const FormatProvider* provider) {
    const FormatProvider& p = FormatProvider::Or(provider);
    const Spec spec = ParseSpec(format);
    if (spec.kind == 'D') {
        std::string digits = std::to_string(magnitude);
        if (spec.precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<size_t>(spec.precision) - digits.size(), '0');
        return negative ? p.negativeSign + digits : digits;
    }
    if (spec.kind == 'X') {
        if (bitWidth < 64) bits &= (uint64_t{1} << bitWidth) - 1;
        static constexpr char upper[] = "0123456789ABCDEF";
        static constexpr char lower[] = "0123456789abcdef";
        std::string hex;
        do {
            hex.insert(hex.begin(), (spec.lowerCase ? lower : upper)[bits & 0xF]);
            bits >>= 4;
        } while (bits != 0);
        if (spec.precision > static_cast<int>(hex.size()))
            hex.insert(0, static_cast<size_t>(spec.precision) - hex.size(), '0');
        return hex;
    }
    if (spec.kind == 'R') BadFormat();
    return Layout(IntegerDigits(negative, magnitude), spec, 0, false, p);
}

std::string NumberFormat::FormatFloating(double value, bool isSingle, std::string_view format,
                                         const FormatProvider* provider) {
    const FormatProvider& p = FormatProvider::Or(provider);
    Spec spec = ParseSpec(format);
    if (spec.kind == 'D' || spec.kind == 'X') BadFormat();
    if (std::isnan(value)) return p.nanSymbol;
    if (std::isinf(value)) return value > 0 ? p.positiveInfinitySymbol : p.negativeInfinitySymbol;
    const int generalPrecision = isSingle ? kSingleGeneralPrecision : kDoubleGeneralPrecision;
    if (spec.kind == 'R' || (spec.kind == 'G' && spec.precision <= 0)) {
        spec.kind = 'G';
        spec.precision = -1;
        return Layout(ShortestDigits(value, isSingle), spec, generalPrecision, true, p);
    }
    return Layout(ExactDigits(value), spec, generalPrecision, true, p);
}

std::string NumberFormat::Format(float value, std::string_view format, const FormatProvider* provider) {
    return FormatFloating(value, true, format, provider);
}

std::string NumberFormat::Format(double value, std::string_view format, const FormatProvider* provider) {
    return FormatFloating(value, false, format, provider);
}

} // namespace Tolvex::Common::Utils
