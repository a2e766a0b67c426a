/*
 * Converts between chart text and numbers without consulting the process locale. The Try functions
 * trim white space, check the characters themselves and return nullopt for text that is not a
 * number; the Parse functions turn that into a FormatException. Float text is first copied into a
 * plain form that std::from_chars accepts, with group separators and plus signs left out.
 */
#include "data/chart/ChartNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Exceptions.h"

namespace ORVANE::Utils {
namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Folds the ASCII letters by hand, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Takes the sign itself because it receives the whole trimmed text; a sign before "nan" is
// accepted and has no effect.
std::optional<float> Special(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (EqualsIgnoreCase(text, "infinity")) {
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    if (EqualsIgnoreCase(text, "nan")) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return std::nullopt;
}

} // namespace

std::optional<int> ChartNumber::TryParseInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // The limit is one above the largest int so that "-2147483648" gets through; the positive
        // "2147483648" is turned away after the sign is applied. Leaving the loop here also keeps
        // a long run of digits from overflowing value.
        if (value > 2147483648LL) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<float> ChartNumber::TryParseFloat(std::string_view text) {
    text = Trim(text);
    // Checked and copied without group separators into `buffer` as "[-]digits[.digits][e[-]digits]".
    char small[64];
    std::string large;
    std::size_t length = 0;
    // Up to 64 characters stay in the stack buffer. The 65th moves them into `large`, which takes
    // the rest, while `length` counts the characters in either case.
    const auto put = [&](char c) {
        if (length < sizeof small) {
            small[length] = c;
        } else {
            if (large.empty()) {
                large.assign(small, sizeof small);
            }
            large.push_back(c);
        }
        ++length;
    };

    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // Only a minus sign is copied, because std::from_chars does not accept a leading plus.
        negative = text[i] == '-';
        if (negative) {
            put('-');
        }
        ++i;
    }
    // The decimal exponent of the first significant digit decides overflow against underflow when the value lies
    // outside the float range.
    long long magnitude = 0;
    bool significant = false;
    bool digits = false;
    while (i < text.size()) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            if (c != '0') {
                significant = true;
            }
            if (significant) {
                // "123" gives a magnitude of 3, and leading zeros are not counted.
                ++magnitude;
            }
            put(c);
        } else if (c == ',' && digits) {
            // A group separator, accepted anywhere after the first digit of the integer part.
        } else {
            break;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        put('.');
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            digits = true;
            if (!significant) {
                if (text[i] != '0') {
                    significant = true;
                } else {
                    // Zeros between the point and the first significant digit lower the magnitude:
                    // "0.001" gives -2.
                    --magnitude;
                }
            }
            put(text[i]);
            ++i;
        }
    }
    if (!digits) {
        // Text without a digit can still be "Infinity" or "NaN"; anything else becomes nullopt
        // there.
        return Special(text);
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        bool expNegative = false;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
            expNegative = text[k] == '-';
            ++k;
        }
        // An "e" without digits after it is not consumed, so "1e" fails the check for leftover
        // text below.
        if (k < text.size() && IsDigit(text[k])) {
            put('e');
            if (expNegative) {
                put('-');
            }
            long long exponent = 0;
            for (; k < text.size() && IsDigit(text[k]); ++k) {
                put(text[k]);
                // Growth stops at six digits, so a very long exponent cannot overflow while its
                // size still decides the direction.
                if (exponent < 100000) {
                    exponent = exponent * 10 + (text[k] - '0');
                }
            }
            magnitude += expNegative ? -exponent : exponent;
            i = k;
        }
    }
    if (i != text.size()) {
        return Special(text);
    }

    const char* begin = large.empty() ? small : large.data();
    float value = 0;
    const auto [end, error] = std::from_chars(begin, begin + length, value);
    // from_chars reports overflow and underflow with the same error. "1e50" has magnitude 51 and
    // gives infinity; "1e-60" has magnitude -59 and gives zero. The sign is kept in both cases.
    if (error == std::errc::result_out_of_range) {
        const float limit = magnitude > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        return negative ? -limit : limit;
    }
    if (error != std::errc{} || end != begin + length) {
        return std::nullopt;
    }
    return value;
}

int ChartNumber::ParseInt(std::string_view text) {
    if (const auto value = TryParseInt(text)) {
        return *value;
    }
    throw Engine::FormatException("\"" + std::string(text) + "\" is not an integer.");
}

float ChartNumber::ParseFloat(std::string_view text) {
    if (const auto value = TryParseFloat(text)) {
        return *value;
    }
    throw Engine::FormatException("\"" + std::string(text) + "\" is not a number.");
}

std::string ChartNumber::FormatFloat(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[32];
    // Without a precision argument to_chars writes the shortest text that reads back to the same
    // float, which fits well within 32 characters.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace ORVANE::Utils
