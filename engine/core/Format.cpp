/*
 * Formats numbers and composite strings such as "{0,6:F2}". FormatArgs parses the braces and
 * passes each argument to FormatValue, which picks the integer or floating-point path. Both paths
 * turn the number into a Digits value, round it as the specifier asks and lay it out with one of
 * the text builders, so layout works on decimal digits rather than on binary values. A specifier
 * that is not a letter with an optional precision is treated as a custom pattern. Malformed input
 * throws FormatException, and no partial text is returned.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace Engine {
namespace {

// A decimal number as digits: value = 0.d1 d2 d3 ... * 10^scale. No leading or trailing zeros are kept; an empty
// digit string is zero.
struct Digits {
    // Held apart from the digits, so it stays set even when they round away to zero.
    bool negative = false;
    std::string digits;
    // Examples: 1234.5 is "12345" with scale 4, and 0.05 is "5" with scale -1.
    int scale = 0;
    bool isFloatingPoint = false;
};

// Dropping a leading zero lowers the scale, while dropping a trailing one does not change the
// value. "0125" with scale 1 becomes "125" with scale 0, still 0.125. All zeros become the empty
// string with scale 0, the form IsZero tests for.
void TrimZeros(Digits& d) {
    size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    d.digits.erase(0, first);
    d.scale -= static_cast<int>(first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Digits FromUnsigned(uint64_t magnitude, bool negative) {
    Digits d;
    d.negative = negative;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), magnitude);
    d.digits.assign(buf, end);
    // Taken before trimming: 1200 has scale 4 and keeps it when its digits shrink to "12".
    d.scale = static_cast<int>(d.digits.size());
    TrimZeros(d);
    return d;
}

// Parses to_chars output in scientific form "d.ddde+XX" (or "de+XX").
Digits FromScientificText(std::string_view text, bool negative) {
    Digits d;
    d.negative = negative;
    d.isFloatingPoint = true;
    size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars does not accept a leading plus, and to_chars writes one for exponents of zero and
    // above.
    if (!exp.empty() && exp[0] == '+') {
        exp.remove_prefix(1);
    }
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    for (char c : mantissa) {
        if (c != '.') {
            d.digits.push_back(c);
        }
    }
    // The scientific form has one digit before the point, while Digits has none, so the scale is
    // one higher: "1.25e-03" becomes "125" with scale -2.
    d.scale = exponent + 1;
    TrimZeros(d);
    return d;
}

// Parses to_chars output in fixed form "ddd.ddd".
Digits FromFixedText(std::string_view text, bool negative) {
    Digits d;
    d.negative = negative;
    d.isFloatingPoint = true;
    size_t point = text.find('.');
    std::string_view integer = text.substr(0, point);
    d.digits.assign(integer);
    if (point != std::string_view::npos) {
        d.digits.append(text.substr(point + 1));
    }
    d.scale = static_cast<int>(integer.size());
    TrimZeros(d);
    return d;
}

// Shortest digits that read back as the same value.
Digits ShortestDigits(double value, bool isFloat) {
    char buf[64];
    std::to_chars_result r =
        isFloat
            ? std::to_chars(buf, buf + sizeof(buf), static_cast<float>(std::fabs(value)), std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof(buf), std::fabs(value), std::chars_format::scientific);
    return FromScientificText(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), std::signbit(value));
}

// The value correctly rounded (ties to even) to a number of significant digits.
Digits SignificantDigits(double value, int count) {
    std::string buf(static_cast<size_t>(count) + 16, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::scientific,
                           std::max(count - 1, 0));
    return FromScientificText(std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())),
                              std::signbit(value));
}

// The value correctly rounded (ties to even) to a number of decimal places.
Digits DecimalDigits(double value, int decimals) {
    // The largest double has 309 digits before the point, so the spare 330 characters cover them
    // and the point whatever the number of decimals.
    std::string buf(static_cast<size_t>(decimals) + 330, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed, decimals);
    return FromFixedText(std::string_view(buf.data(), static_cast<size_t>(r.ptr - buf.data())), std::signbit(value));
}

// Keeps the first `count` digits, rounding half away from zero on the digits held.
void RoundDigits(Digits& d, int count) {
    // With no digits beyond the limit there is nothing to round, and the digits are not padded.
    if (count >= static_cast<int>(d.digits.size())) {
        return;
    }
    // A negative count means the first digit lies more than one place below the last kept
    // position, so the value is too small to round up to it.
    if (count < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    // The digit just past the kept ones decides alone. A count of 0 is valid: "5" with scale 0,
    // which is 0.5, becomes "1" with scale 1, which is 1.
    bool up = d.digits[static_cast<size_t>(count)] >= '5';
    d.digits.resize(static_cast<size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i--)] = '0';
        }
        // The carry ran past the first digit. 9.96 kept to two digits goes from "99" to "00",
        // gains a leading 1 and one step of scale, and is trimmed to "1" with scale 2, which is
        // 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.scale += 1;
        } else {
            d.digits[static_cast<size_t>(i)] += 1;
        }
    }
    TrimZeros(d);
}

// Digit at a power of ten (0 is the units digit); '0' outside the held digits.
char DigitAt(const Digits& d, int power) {
    // For 1234.5, stored as "12345" with scale 4, power 0 gives index 3 and the digit 4, and power
    // -1 gives the 5 after the point.
    int index = d.scale - 1 - power;
    if (index < 0 || index >= static_cast<int>(d.digits.size())) {
        return '0';
    }
    return d.digits[static_cast<size_t>(index)];
}

bool IsZero(const Digits& d) {
    return d.digits.empty();
}

void AppendExponent(std::string& out, char symbol, int exponent, int minDigits, bool plusSign) {
    out.push_back(symbol);
    if (exponent < 0) {
        out.push_back('-');
    } else if (plusSign) {
        out.push_back('+');
    }
    // Widened to long long before negation so that the lowest int does not overflow.
    std::string text = std::to_string(exponent < 0 ? -static_cast<long long>(exponent) : exponent);
    if (static_cast<int>(text.size()) < minDigits) {
        out.append(static_cast<size_t>(minDigits) - text.size(), '0');
    }
    out += text;
}

// Integer digits (with optional grouping) and `decimals` fraction digits.
std::string FixedText(const Digits& d, int decimals, bool group) {
    std::string out;
    // At least one integer digit is written, so 0.5 starts with a zero.
    int integerDigits = std::max(d.scale, 1);
    for (int p = integerDigits - 1; p >= 0; --p) {
        out.push_back(DigitAt(d, p));
        // A comma follows each digit whose power is a multiple of three, except the units: 1234567
        // becomes 1,234,567.
        if (group && p > 0 && p % 3 == 0) {
            out.push_back(',');
        }
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int p = -1; p >= -decimals; --p) {
            out.push_back(DigitAt(d, p));
        }
    }
    return out;
}

// The "G" layout: plain digits, or d.dddE+XX when the exponent is large or small.
std::string GeneralText(const Digits& d, int maxDigits, char expSymbol) {
    std::string out;
    // Zero is stored with scale 0 but is laid out as one integer digit, hence the 1.
    int scale = IsZero(d) ? 1 : d.scale;
    // 0.00012 has scale -3 and stays plain; 0.000012 has scale -4 and becomes 1.2E-05.
    bool scientific = scale > maxDigits || scale < -3;
    int pointPos = scientific ? 1 : scale;
    int count = static_cast<int>(d.digits.size());
    if (pointPos > 0) {
        for (int i = 0; i < pointPos; ++i) {
            out.push_back(i < count ? d.digits[static_cast<size_t>(i)] : '0');
        }
    } else {
        out.push_back('0');
    }
    if (count > pointPos) {
        out.push_back('.');
        // Writes the zeros between the point and the first digit: a scale of -2 gives two, as in
        // 0.0012.
        for (int i = pointPos; i < 0; ++i) {
            out.push_back('0');
        }
        for (int i = std::max(pointPos, 0); i < count; ++i) {
            out.push_back(d.digits[static_cast<size_t>(i)]);
        }
    }
    if (scientific) {
        AppendExponent(out, expSymbol, scale - 1, 2, true);
    }
    return out;
}

// Expects digits already rounded to decimals + 1. The exponent has at least three digits: 1234
// with two decimals gives 1.23E+003.
std::string ScientificText(const Digits& d, int decimals, char expSymbol) {
    std::string out;
    int count = static_cast<int>(d.digits.size());
    out.push_back(count > 0 ? d.digits[0] : '0');
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 1; i <= decimals; ++i) {
            out.push_back(i < count ? d.digits[static_cast<size_t>(i)] : '0');
        }
    }
    AppendExponent(out, expSymbol, IsZero(d) ? 0 : d.scale - 1, 3, true);
    return out;
}

[[noreturn]] void ThrowBadSpecifier(std::string_view spec) {
    throw FormatException("Format specifier '" + std::string(spec) + "' was invalid.");
}

Digits IntegerDigits(const FormatArg& arg) {
    if (arg.kind() == FormatArg::Kind::Unsigned) {
        return FromUnsigned(arg.unsignedValue(), false);
    }
    int64_t v = arg.signedValue();
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude does not
    // fit a signed value.
    uint64_t magnitude = v < 0 ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(magnitude, v < 0);
}

std::string WithSign(const Digits& d, std::string text) {
    if (d.negative) {
        text.insert(text.begin(), '-');
    }
    return text;
}

// ---- Custom formats ("0000", "#,##0.00", "0.#%", "0.00;(0.00);zero") ----

// Splits at unquoted ';' into at most three sections.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '\\') {
            ++i;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// Index 0 is for positive values, 1 for negative and 2 for zero. A missing or empty section falls
// back to the first.
std::string_view PickSection(const std::vector<std::string_view>& sections, int index) {
    if (index < static_cast<int>(sections.size()) && !sections[static_cast<size_t>(index)].empty()) {
        return sections[static_cast<size_t>(index)];
    }
    return sections[0];
}

struct CustomLayout {
    int digitCount = 0;    // placeholders in total
    int decimalPos = -1;   // placeholders before the decimal point
    int firstZero = -1;    // index of the first '0' placeholder
    int lastZero = -1;     // index after the last '0' placeholder
    bool grouping = false; // ',' between integer placeholders
    int scaleAdjust = 0;   // powers of ten from '%', '‰' and scaling commas
    bool scientific = false;
    // The zeros after the exponent letter: the least number of exponent digits to write.
    int expDigits = 0;
    bool expPlus = false;
};

// First pass over a section: it counts and measures without writing, because rounding and the
// number of leading digits depend on the whole pattern. It must skip quoted and escaped text just
// as the writing pass in CustomText does, or placeholders would no longer line up.
CustomLayout ScanSection(std::string_view section) {
    CustomLayout layout;
    int commaPos = -1;
    int commaCount = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
        case '#':
            ++layout.digitCount;
            break;
        case '0':
            if (layout.firstZero < 0) {
                layout.firstZero = layout.digitCount;
            }
            ++layout.digitCount;
            layout.lastZero = layout.digitCount;
            break;
        case '.':
            if (layout.decimalPos < 0) {
                layout.decimalPos = layout.digitCount;
            }
            break;
        case ',':
            // A comma counts only after the first placeholder and before the decimal point. Its
            // meaning depends on what follows, so its position is remembered and judged later.
            if (layout.digitCount > 0 && layout.decimalPos < 0) {
                if (commaPos >= 0) {
                    // Another comma with no placeholder in between extends the run; a comma at a
                    // new position shows that the previous one stood between placeholders, which
                    // means grouping.
                    if (commaPos == layout.digitCount) {
                        ++commaCount;
                        break;
                    }
                    layout.grouping = true;
                }
                commaPos = layout.digitCount;
                commaCount = 1;
            }
            break;
        case '%':
            layout.scaleAdjust += 2;
            break;
        case '\\':
            ++i;
            break;
        case '"':
        case '\'':
            while (i + 1 < section.size() && section[i + 1] != c) {
                ++i;
            }
            ++i;
            break;
        case 'E':
        case 'e': {
            size_t j = i + 1;
            bool plus = false;
            if (j < section.size() && (section[j] == '+' || section[j] == '-')) {
                plus = section[j] == '+';
                ++j;
            }
            size_t zeros = 0;
            // Without at least one zero after it, the letter is literal text.
            while (j + zeros < section.size() && section[j + zeros] == '0') {
                ++zeros;
            }
            if (zeros > 0 && !layout.scientific) {
                layout.scientific = true;
                layout.expPlus = plus;
                layout.expDigits = static_cast<int>(zeros);
                i = j + zeros - 1;
            }
            break;
        }
        default:
            // Per-mille sign (UTF-8 E2 80 B0) scales by 1000.
            if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < section.size() &&
                static_cast<unsigned char>(section[i + 1]) == 0x80 &&
                static_cast<unsigned char>(section[i + 2]) == 0xB0) {
                layout.scaleAdjust += 3;
                i += 2;
            }
            break;
        }
    }
    if (layout.decimalPos < 0) {
        layout.decimalPos = layout.digitCount;
    }
    if (commaPos >= 0) {
        // Commas directly before the point, or at the end of the integer part, each divide by
        // 1000: "0,," shows 1234567 as 1. Elsewhere they ask for grouping.
        if (commaPos == layout.decimalPos) {
            layout.scaleAdjust -= 3 * commaCount;
        } else {
            layout.grouping = true;
        }
    }
    return layout;
}

// Writes a number by a custom pattern. With "#,##0.00", 1234.5 has four integer placeholders and
// two fraction ones; the zeros require at least one integer digit and two decimals, and the comma
// turns grouping on, giving 1,234.50.
std::string CustomText(Digits d, std::string_view format) {
    std::vector<std::string_view> sections = SplitSections(format);
    int sectionIndex = IsZero(d) ? 2 : (d.negative ? 1 : 0);
    std::string_view section = PickSection(sections, sectionIndex);
    // The minus is added just when the first section is in use. A section written for negative
    // values supplies its own marking, such as parentheses. Comparing start pointers tells the
    // sections apart, since they are views into one string.
    bool usesSign = section.data() == sections[0].data();
    CustomLayout layout;
    int exponent = 0;
    // Scaling and rounding change d, so a second pass with another section must start from the
    // unrounded digits.
    Digits original = d;
    for (;;) {
        d = original;
        layout = ScanSection(section);
        exponent = 0;
        if (!IsZero(d)) {
            d.scale += layout.scaleAdjust;
            // Integer digits plus fraction placeholders: 1234.567 with "0.00" keeps 4 + 3 - 1 = 6
            // digits and becomes 1234.57. A scientific pattern keeps one digit per placeholder.
            int keep = layout.scientific ? layout.digitCount : d.scale + layout.digitCount - layout.decimalPos;
            RoundDigits(d, keep);
            // A value that rounds to zero moves to the zero section: 0.004 with "0.00;(0.00);zero"
            // prints zero. The pointer check ends the loop once that section is in use.
            if (IsZero(d) && sections.size() > 2 && PickSection(sections, 2).data() != section.data()) {
                section = PickSection(sections, 2);
                usesSign = section.data() == sections[0].data();
                continue;
            }
        }
        break;
    }
    if (layout.scientific && !IsZero(d)) {
        // Shifts the value to fill the integer placeholders and puts the rest in the exponent:
        // 1234 with "0.00E+00" has scale 4 and one integer placeholder, so the exponent is 3 and
        // the text is 1.23E+03.
        exponent = d.scale - layout.decimalPos;
        d.scale = layout.decimalPos;
    }

    // Counts from the first '0' to the point, so a '#' to the right of that zero also shows a
    // digit: "0##" prints 5 as 005.
    const int minInteger =
        layout.firstZero >= 0 && layout.firstZero < layout.decimalPos ? layout.decimalPos - layout.firstZero : 0;
    const int minFraction = layout.lastZero > layout.decimalPos ? layout.lastZero - layout.decimalPos : 0;
    const int fractionPlaces = layout.digitCount - layout.decimalPos;
    int shownFraction = minFraction;
    // Finds the last '#' decimal that holds a nonzero digit. With "0.0#", 1.5 stays at one decimal
    // and 1.25 shows two.
    for (int j = fractionPlaces; j > shownFraction; --j) {
        if (DigitAt(d, -j) != '0') {
            shownFraction = j;
            break;
        }
    }
    // Zero when the value is below 1, so "#.##" prints 0.5 as .5 with no leading zero.
    const int integerLength = IsZero(d) ? 0 : std::max(d.scale, 0);

    std::string out;
    // A value that rounded to zero loses its minus here.
    if (d.negative && usesSign && !IsZero(d)) {
        out.push_back('-');
    }
    int placeholder = 0;
    bool pointDone = false;
    auto emitInteger = [&](int power) {
        out.push_back(DigitAt(d, power));
        if (layout.grouping && power > 0 && power % 3 == 0) {
            out.push_back(',');
        }
    };
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
        case '#':
        case '0': {
            if (placeholder < layout.decimalPos) {
                int power = layout.decimalPos - 1 - placeholder;
                // The first placeholder also writes the digits that do not fit the pattern, so no
                // integer digit is lost: 12345 with "00" writes 123 here and then 4 and 5.
                if (placeholder == 0) {
                    for (int p = integerLength - 1; p > power; --p) {
                        emitInteger(p);
                    }
                }
                if (power < integerLength || power < minInteger) {
                    emitInteger(power);
                }
            } else {
                int j = placeholder - layout.decimalPos + 1;
                if (j <= shownFraction) {
                    out.push_back(DigitAt(d, -j));
                }
            }
            ++placeholder;
            break;
        }
        case '.':
            // The point appears only if a decimal follows it, so "0.##" prints 3 without one.
            if (!pointDone && shownFraction > 0) {
                out.push_back('.');
            }
            pointDone = true;
            break;
        // Grouping and scaling were settled by ScanSection; the comma itself is not copied.
        case ',':
            break;
        case '\\':
            if (i + 1 < section.size()) {
                out.push_back(section[++i]);
            }
            break;
        case '"':
        case '\'': {
            size_t end = section.find(c, i + 1);
            // An unclosed quote makes the rest of the section literal.
            if (end == std::string_view::npos) {
                end = section.size();
            }
            out.append(section.substr(i + 1, end - i - 1));
            i = end;
            break;
        }
        case 'E':
        case 'e': {
            size_t j = i + 1;
            if (j < section.size() && (section[j] == '+' || section[j] == '-')) {
                ++j;
            }
            size_t zeros = 0;
            while (j + zeros < section.size() && section[j + zeros] == '0') {
                ++zeros;
            }
            if (zeros > 0 && layout.scientific) {
                // Writes the exponent with the letter's own case and moves past the zeros, which
                // would otherwise be taken for placeholders.
                AppendExponent(out, c, exponent, static_cast<int>(zeros), layout.expPlus);
                i = j + zeros - 1;
            } else {
                out.push_back(c);
            }
            break;
        }
        default:
            out.push_back(c);
            break;
        }
    }
    return out;
}

// ---- Standard formats ----

struct StandardSpec {
    char letter = 0;
    int precision = -1; // -1 when not given
};

// Returns false when the text is not a letter with optional digits, which callers take as a custom
// pattern: "D5" is standard, "0.00" and "D5x" are not.
bool ParseStandard(std::string_view spec, StandardSpec& out) {
    if (spec.empty() || !((spec[0] >= 'A' && spec[0] <= 'Z') || (spec[0] >= 'a' && spec[0] <= 'z'))) {
        return false;
    }
    // At most nine digits can follow the letter, so the precision below cannot overflow an int.
    if (spec.size() > 10) {
        return false;
    }
    int precision = -1;
    if (spec.size() > 1) {
        precision = 0;
        for (char c : spec.substr(1)) {
            if (c < '0' || c > '9') {
                return false;
            }
            precision = precision * 10 + (c - '0');
        }
    }
    out.letter = spec[0];
    out.precision = precision;
    return true;
}

// Bounds the padding and the buffers that are sized from the precision.
constexpr int kMaxPrecision = 999;

std::string FormatInteger(const FormatArg& arg, std::string_view spec) {
    Digits d = IntegerDigits(arg);
    StandardSpec s;
    if (spec.empty()) {
        s.letter = 'G';
    } else if (!ParseStandard(spec, s)) {
        return CustomText(d, spec);
    }
    if (s.precision > kMaxPrecision) {
        ThrowBadSpecifier(spec);
    }
    // Clears the bit that separates lower from upper case in ASCII; ParseStandard has already made
    // sure the character is a letter.
    char upper = static_cast<char>(s.letter & ~0x20);
    switch (upper) {
    case 'D': {
        std::string text =
            d.digits.empty() ? "0" : d.digits + std::string(static_cast<size_t>(d.scale) - d.digits.size(), '0');
        if (static_cast<int>(text.size()) < s.precision) {
            text.insert(0, static_cast<size_t>(s.precision) - text.size(), '0');
        }
        // The sign comes after padding and does not count towards the precision: -42 with D5 gives
        // -00042.
        return WithSign(d, text);
    }
    case 'X': {
        uint64_t bitsValue =
            arg.kind() == FormatArg::Kind::Unsigned ? arg.unsignedValue() : static_cast<uint64_t>(arg.signedValue());
        // Cuts sign extension down to the argument's own width, so -1 with 8 bits prints FF. A
        // width of 64 is left out because shifting a 64-bit value by 64 is undefined.
        if (arg.bits() < 64) {
            bitsValue &= (uint64_t{1} << arg.bits()) - 1u;
        }
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof(buf), bitsValue, 16);
        std::string text(buf, r.ptr);
        if (s.letter == 'X') {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
        }
        if (static_cast<int>(text.size()) < s.precision) {
            text.insert(0, static_cast<size_t>(s.precision) - text.size(), '0');
        }
        return text;
    }
    case 'F':
    case 'N': {
        int decimals = s.precision < 0 ? 2 : s.precision;
        return WithSign(d, FixedText(d, decimals, upper == 'N'));
    }
    case 'P': {
        int decimals = s.precision < 0 ? 2 : s.precision;
        // Zero must keep its scale of 0; with a scale of 2 it would be laid out with two integer
        // digits.
        if (!IsZero(d)) {
            d.scale += 2;
        }
        return WithSign(d, FixedText(d, decimals, true) + "%");
    }
    case 'E': {
        int decimals = s.precision < 0 ? 6 : s.precision;
        // Integers round half away from zero here: 1250 with E1 gives 1.3E+003.
        RoundDigits(d, decimals + 1);
        return WithSign(d, ScientificText(d, decimals, s.letter == 'e' ? 'e' : 'E'));
    }
    case 'G': {
        if (s.precision <= 0) {
            // Using the number's own length as the limit rules out the exponent form, so all
            // digits are shown.
            return WithSign(d, GeneralText(d, std::max(d.scale, 1), 'E'));
        }
        RoundDigits(d, s.precision);
        return WithSign(d, GeneralText(d, s.precision, s.letter == 'g' ? 'e' : 'E'));
    }
    default:
        ThrowBadSpecifier(spec);
    }
}

std::string FormatFloating(const FormatArg& arg, std::string_view spec) {
    double value = arg.doubleValue();
    bool isFloat = arg.kind() == FormatArg::Kind::Float;
    // NaN and infinity have no digits, so they return before the specifier is even checked.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }

    StandardSpec s;
    if (spec.empty()) {
        s.letter = 'G';
    } else if (!ParseStandard(spec, s)) {
        // Custom formats start from the value rounded to 15 significant digits (7 for a float).
        Digits d = value == 0.0 ? Digits{std::signbit(value), "", 0, true} : SignificantDigits(value, isFloat ? 7 : 15);
        return CustomText(d, spec);
    }
    if (s.precision > kMaxPrecision) {
        ThrowBadSpecifier(spec);
    }
    char upper = static_cast<char>(s.letter & ~0x20);
    switch (upper) {
    case 'R':
    case 'G': {
        char expSymbol = s.letter == 'g' || s.letter == 'r' ? 'e' : 'E';
        if (upper == 'R' || s.precision <= 0) {
            Digits d = value == 0.0 ? Digits{std::signbit(value), "", 0, true} : ShortestDigits(value, isFloat);
            // Shortest digits can number up to 17 for a double, and the limit grows with them, so
            // 1234567890123456 stays plain while 1E+15 has one digit and exceeds the limit of 15.
            int maxDigits = std::max(static_cast<int>(d.digits.size()), isFloat ? 7 : 15);
            return WithSign(d, GeneralText(d, maxDigits, expSymbol));
        }
        // G3 turns 1234.5 into the digits 123 with scale 4, which is above 3, so the result is
        // 1.23E+03.
        Digits d = value == 0.0 ? Digits{std::signbit(value), "", 0, true} : SignificantDigits(value, s.precision);
        return WithSign(d, GeneralText(d, s.precision, expSymbol));
    }
    case 'F':
    case 'N': {
        int decimals = s.precision < 0 ? 2 : s.precision;
        Digits d = DecimalDigits(value, decimals);
        // The sign survives rounding here: -0.001 with F2 gives -0.00.
        return WithSign(d, FixedText(d, decimals, upper == 'N'));
    }
    case 'P': {
        int decimals = s.precision < 0 ? 2 : s.precision;
        // Scale by 100 on the decimal digits: multiplying in binary could be inexact.
        Digits exact = DecimalDigits(value, decimals + 2);
        // Two extra decimals were kept above, so the shift leaves the requested number: 0.125 with
        // P2 is read as 0.1250 and printed as 12.50%.
        if (!IsZero(exact)) {
            exact.scale += 2;
        }
        return WithSign(exact, FixedText(exact, decimals, true) + "%");
    }
    case 'E': {
        int decimals = s.precision < 0 ? 6 : s.precision;
        Digits d = value == 0.0 ? Digits{std::signbit(value), "", 0, true} : SignificantDigits(value, decimals + 1);
        return WithSign(d, ScientificText(d, decimals, s.letter == 'e' ? 'e' : 'E'));
    }
    default:
        ThrowBadSpecifier(spec);
    }
}

// Booleans and strings ignore the specifier, and an argument of kind None gives empty text.
std::string FormatValue(const FormatArg& arg, std::string_view spec) {
    switch (arg.kind()) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned:
        return FormatInteger(arg, spec);
    case FormatArg::Kind::Float:
    case FormatArg::Kind::Double:
        return FormatFloating(arg, spec);
    case FormatArg::Kind::Bool:
        return arg.boolValue() ? "True" : "False";
    case FormatArg::Kind::String:
        return arg.text();
    case FormatArg::Kind::None:
        break;
    }
    return {};
}

// Width in characters (UTF-8 code points), for alignment.
size_t CharacterCount(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

[[noreturn]] void ThrowBadFormat(std::string_view format, size_t position, std::string_view what) {
    throw FormatException("Input string was not in a correct format: " + std::string(what) + " at position " +
                          std::to_string(position) + " in \"" + std::string(format) + "\".");
}

// Checked after each digit, so the running value stays far below the int limit.
constexpr int kMaxIndexOrWidth = 1000000;

} // namespace

std::string FormatNumber(const FormatArg& value, std::string_view formatSpec) {
    return FormatValue(value, formatSpec);
}

std::string FormatNumber(double value, std::string_view formatSpec) {
    return FormatValue(FormatArg(value), formatSpec);
}

// Has its own overload so that a float reaches FormatArg without being widened to double.
std::string FormatNumber(float value, std::string_view formatSpec) {
    return FormatValue(FormatArg(value), formatSpec);
}

// Copies literal text and replaces each item. "{0,6:F2}" with 3.14159 formats to 3.14 and is
// padded on the left to six characters. Doubled braces give one literal brace.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    const size_t n = format.size();
    auto skipSpaces = [&] {
        while (i < n && format[i] == ' ') {
            ++i;
        }
    };
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            ThrowBadFormat(format, i, "unmatched '}'");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // A format item: {index[,alignment][:formatString]}
        size_t itemStart = i;
        ++i;
        if (i >= n || format[i] < '0' || format[i] > '9') {
            ThrowBadFormat(format, itemStart, "expected an argument index after '{'");
        }
        int index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + (format[i] - '0');
            if (index >= kMaxIndexOrWidth) {
                ThrowBadFormat(format, itemStart, "argument index too large");
            }
            ++i;
        }
        // Checked before the rest of the item is parsed, so a bad index is reported ahead of any
        // later error in it.
        if (static_cast<size_t>(index) >= args.size()) {
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size "
                                  "of the argument list: index " +
                                  std::to_string(index) + " with " + std::to_string(args.size()) +
                                  " argument(s) in \"" + std::string(format) + "\".");
        }
        skipSpaces();
        int width = 0;
        bool leftAlign = false;
        if (i < n && format[i] == ',') {
            ++i;
            skipSpaces();
            if (i < n && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') {
                ThrowBadFormat(format, itemStart, "expected an alignment width after ','");
            }
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                width = width * 10 + (format[i] - '0');
                if (width >= kMaxIndexOrWidth) {
                    ThrowBadFormat(format, itemStart, "alignment too large");
                }
                ++i;
            }
            skipSpaces();
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            size_t specStart = ++i;
            // The specifier runs to the first closing brace with no escape, so a custom pattern
            // cannot contain braces even in quotes. Its spaces are kept.
            while (i < n && format[i] != '}') {
                if (format[i] == '{') {
                    ThrowBadFormat(format, i, "unexpected '{' in a format specifier");
                }
                ++i;
            }
            spec = format.substr(specStart, i - specStart);
        }
        if (i >= n || format[i] != '}') {
            ThrowBadFormat(format, itemStart, "unmatched '{'");
        }
        ++i;

        std::string text = FormatValue(args[static_cast<size_t>(index)], spec);
        size_t length = CharacterCount(text);
        // Text longer than the width is kept whole; alignment pads but does not cut.
        size_t pad = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
        if (!leftAlign) {
            out.append(pad, ' ');
        }
        out += text;
        if (leftAlign) {
            out.append(pad, ' ');
        }
    }
    return out;
}

} // namespace Engine
