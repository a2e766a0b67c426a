/*
 * Turns text into Booleans, characters, integers and floating-point numbers, and a few simple
 * values back into text, for the templates in the header. Text of the wrong form ends in a
 * FormatException. Integer overflow is reported by return value instead, because ParseInteger
 * stops at a sign and a 64-bit magnitude and the header's ParseIntegerAs then applies the range of
 * the target type. The functions share no state and keep nothing between calls.
 */
#include "common/algorithm/Convertible.h"

#include "engine/core/Exceptions.h"

#include <charconv>
#include <cmath>

namespace Tolvex::Common::Algorithm::ConvertibleDetail {

namespace {

// The result is a view into the caller's text and must not outlive it. Text made only of white
// space becomes empty.
std::string_view Trim(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

[[noreturn]] void BadFormat() {
    throw Engine::FormatException("Input string was not in a correct format.");
}

// Only the letters A to Z are folded, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// UTF-16 length of UTF-8 text, and its first code unit.
size_t Utf16Units(std::string_view text, char16_t& first) {
    size_t units = 0;
    first = 0;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        uint32_t cp = b;
        size_t len = 1;
        if (b >= 0xF0 && i + 3 < text.size() + 0) {
            len = 4;
            cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
        } else if (b >= 0xE0 && i + 2 < text.size()) {
            len = 3;
            cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        } else if (b >= 0xC0 && i + 1 < text.size()) {
            len = 2;
            cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
        } else if (b >= 0x80) {
            // A stray continuation byte, or a lead byte at the very end of the text, counts as one
            // U+FFFD and moves on by a single byte.
            cp = 0xFFFD;
        }
        if (units == 0) {
            // Above U+FFFF the first unit is the high surrogate: for U+1F600, 0xF600 >> 10 is
            // 0x3D, which gives 0xD83D.
            first = cp >= 0x10000 ? static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)) : static_cast<char16_t>(cp);
        }
        units += cp >= 0x10000 ? 2 : 1;
        i += len;
    }
    return units;
}

} // namespace

void ThrowInvalidCast(const std::string& message) {
    throw Engine::InvalidCastException(message);
}

std::string Text(bool value) {
    return value ? "True" : "False";
}

std::string Text(char16_t value) {
    uint32_t cp = value;
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        cp = 0xFFFD; // a lone surrogate has no UTF-8 form
    }
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three bytes are enough, since a char16_t cannot exceed 0xFFFF; U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Text(double value, bool isSingle, const FormatProvider* provider) {
    return isSingle ? Utils::NumberFormat::Format(static_cast<float>(value), "", provider)
                    : Utils::NumberFormat::Format(value, "", provider);
}

bool ParseBoolean(const std::string& text) {
    const std::string_view t = Trim(text);
    if (EqualsIgnoreCase(t, "True")) {
        return true;
    }
    if (EqualsIgnoreCase(t, "False")) {
        return false;
    }
    throw Engine::FormatException("String '" + text + "' was not recognized as a valid Boolean.");
}

// The text is not trimmed, so a single space is a valid character. Empty text counts zero units
// and a character beyond U+FFFF counts two; both are rejected.
char16_t ParseChar(const std::string& text) {
    char16_t first = 0;
    if (Utf16Units(text, first) != 1) {
        throw Engine::FormatException("String must be exactly one character long.");
    }
    return first;
}

bool ParseInteger(const std::string& text, const FormatProvider* provider, bool& negative, uint64_t& magnitude) {
    const FormatProvider& p = FormatProvider::Or(provider);
    std::string_view t = Trim(text);
    negative = false;
    if (t.starts_with(p.negativeSign)) {
        negative = true;
        t.remove_prefix(p.negativeSign.size());
    } else if (t.starts_with(p.positiveSign)) {
        t.remove_prefix(p.positiveSign.size());
    }
    if (t.empty()) {
        BadFormat();
    }
    // The whole text is checked before anything is added up, so a very long number with a letter
    // at its end is a format error and not an overflow.
    for (char c : t) {
        if (c < '0' || c > '9') {
            BadFormat();
        }
    }
    magnitude = 0;
    for (char c : t) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // The test comes before the multiplication because unsigned arithmetic would wrap
        // silently. With magnitude 1844674407370955161, a next digit of 5 gives exactly
        // UINT64_MAX, while a 6 returns false.
        if (magnitude > (UINT64_MAX - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

double ParseDouble(const std::string& text, const FormatProvider* provider) {
    const FormatProvider& p = FormatProvider::Or(provider);
    const std::string_view t = Trim(text);
    if (t == p.nanSymbol) {
        return std::nan("");
    }
    if (t == p.positiveInfinitySymbol) {
        return HUGE_VAL;
    }
    if (t == p.negativeInfinitySymbol) {
        return -HUGE_VAL;
    }
    // Rewrites the provider's symbols into the fixed form that std::from_chars reads: with ',' as
    // decimal and '.' as group separator, "1.234,5" becomes "1234.5".
    std::string plain;
    for (size_t i = 0; i < t.size();) {
        const std::string_view rest = t.substr(i);
        if (rest.starts_with(p.decimalSeparator)) {
            plain += '.';
            i += p.decimalSeparator.size();
        } else if (rest.starts_with(p.groupSeparator) && !plain.empty() && plain.find('.') == std::string::npos) {
            // A group separator is dropped only after some output and before the decimal point;
            // elsewhere it is copied and makes the parse below fail.
            i += p.groupSeparator.size();
        } else if (rest.starts_with(p.negativeSign)) {
            plain += '-';
            i += p.negativeSign.size();
        } else if (rest.starts_with(p.positiveSign)) {
            plain += '+';
            i += p.positiveSign.size();
        } else {
            plain += t[i++];
        }
    }
    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    // std::from_chars accepts a leading minus but no plus.
    if (first != last && *first == '+') {
        ++first;
    }
    double d = 0;
    const auto res = std::from_chars(first, last, d);
    // The parse must use up the whole text, so "12abc" is refused.
    if (res.ptr != last || first == last) {
        BadFormat();
    }
    if (res.ec == std::errc::result_out_of_range) {
        // std::from_chars leaves d unchanged when the value is out of range, so the result is
        // chosen here: 1e400 becomes infinity, 1e-400 becomes 0 and -1e400 becomes negative
        // infinity.
        const size_t e = plain.find_first_of("eE");
        const bool tiny = e != std::string::npos && plain.find('-', e) != std::string::npos;
        d = tiny ? 0.0 : HUGE_VAL;
        if (plain.starts_with('-')) {
            d = -d;
        }
    } else if (res.ec != std::errc()) {
        BadFormat();
    }
    return d;
}

float ParseSingle(const std::string& text, const FormatProvider* provider) {
    return MatrixDetail::NarrowToFloat(ParseDouble(text, provider));
}

} // namespace Tolvex::Common::Algorithm::ConvertibleDetail
