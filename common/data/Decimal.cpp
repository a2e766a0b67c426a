/*
 * Implements a decimal number as a 96-bit whole magnitude, a count of decimal places from 0 to 28
 * and a sign, so 1.50 can be held as 150 with scale 2. Arithmetic runs in 128-bit integers, which
 * leaves headroom for a step of scaling or rounding before the limit is checked. Floating-point
 * and text input is reduced to digits and a scale, then packed through DecimalAccess, which
 * rejects magnitudes beyond 96 bits. Conversions to integers round first and then test the range.
 */
#include "common/data/Decimal.h"

#include "common/utils/OverflowException.h"
#include "engine/core/Exceptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace Tolvex::Common::Data {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int kMaxScale = 28;
const U128 kMaxMagnitude = (static_cast<U128>(1) << 96) - 1;

[[noreturn]] void Overflow() {
    throw Utils::OverflowException("Value was either too large or too small for a Decimal.");
}

// n must not exceed 38, as 10^39 no longer fits in 128 bits. Callers pass a scale of at most 28 or
// a drop already limited to 38.
U128 Pow10(int n) {
    U128 p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

std::string Digits(U128 v) {
    if (v == 0) {
        return "0";
    }
    std::string s;
    while (v != 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

} // namespace

// Lets the free helpers join and split the stored fields: _hi holds the top 32 bits of the
// magnitude and _lo the lower 64.
struct DecimalAccess {
    static U128 Magnitude(const Decimal& d) { return (static_cast<U128>(d._hi) << 64) | d._lo; }
    // Checks the magnitude but not the scale, so callers must pass a scale from 0 to 28.
    static Decimal Make(U128 magnitude, int scale, bool negative) {
        if (magnitude > kMaxMagnitude) {
            Overflow();
        }
        Decimal d;
        d._lo = static_cast<uint64_t>(magnitude);
        d._hi = static_cast<uint32_t>(magnitude >> 64);
        d._scale = static_cast<uint8_t>(scale);
        d._negative = negative;
        return d;
    }
    // Builds from significant digits and a decimal exponent (value = digits x 10^exponent), rounding half to even
    // beyond 28 decimal places and dropping trailing zeros.
    static Decimal FromDigits(U128 digits, int exponent, bool negative) {
        int scale = -exponent;
        // A positive exponent has no scale to stand for it, so the digits are multiplied out: 15 x
        // 10^3 becomes 15000 with scale 0.
        if (scale < 0) {
            for (int i = 0; i < -scale; ++i) {
                // Tested before multiplying, so the product stays within 96 bits.
                if (digits > kMaxMagnitude / 10) {
                    Overflow();
                }
                digits *= 10;
            }
            scale = 0;
        }
        if (scale > kMaxScale) {
            const int drop = scale - kMaxScale;
            // Beyond this Pow10 would overflow. The digits passed in number 15 at most, so
            // dropping more than 38 places leaves nothing but zero.
            if (drop > 38) {
                digits = 0;
            } else {
                const U128 p = Pow10(drop);
                const U128 q = digits / p, r = digits % p, half = p / 2;
                // An exact half goes to the even neighbour: dropping one digit turns 25 into 2 and
                // 35 into 4.
                digits = (r > half || (r == half && (q & 1) != 0)) ? q + 1 : q;
            }
            scale = kMaxScale;
        }
        // Brings equal values to their shortest form: 250000000000000 with scale 14 becomes 25
        // with scale 1.
        while (scale > 0 && digits % 10 == 0 && digits != 0) {
            digits /= 10;
            --scale;
        }
        if (digits == 0) {
            scale = 0;
        }
        return Make(digits, scale, negative);
    }
};

Decimal::Decimal(uint32_t lo, uint32_t mid, uint32_t hi, bool isNegative, int scale) {
    if (scale < 0 || scale > kMaxScale) {
        throw Engine::ArgumentOutOfRangeException("Decimal's scale value must be between 0 and 28, inclusive.");
    }
    // The three words fill exactly 96 bits, so the scale is the only argument that needs a check.
    _lo = (static_cast<uint64_t>(mid) << 32) | lo;
    _hi = hi;
    _scale = static_cast<uint8_t>(scale);
    _negative = isNegative;
}

namespace {

Decimal FromFloating(double value, int significantDigits) {
    if (!std::isfinite(value)) {
        Overflow();
    }
    if (value == 0) {
        return Decimal();
    }
    char buf[64];
    // Scientific notation has one digit before the point, hence the precision of one less. The
    // sign is left out here and passed on separately.
    std::snprintf(buf, sizeof buf, "%.*e", significantDigits - 1, std::fabs(value));
    U128 digits = 0;
    int count = 0;
    const char* p = buf;
    // Collects digits and skips anything else before the "e", so the decimal point of the C locale
    // does not matter.
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
            ++count;
        }
    }
    // Moves the point behind the last digit. 2.5 prints as 2.50000000000000e+00, giving 15 digits
    // and an exponent of 0 - 14 = -14.
    const int exponent = std::atoi(p + 1) - (count - 1);
    // 2^96 is about 7.9e28: anything with a decimal exponent above 28 cannot fit.
    if (exponent + count - 1 > 28) {
        Overflow();
    }
    return DecimalAccess::FromDigits(digits, exponent, value < 0);
}

} // namespace

Decimal Decimal::FromDouble(double value) {
    // Fifteen significant digits hide the binary error of a double, so 0.1 becomes exactly 0.1.
    return FromFloating(value, 15);
}
Decimal Decimal::FromSingle(float value) {
    // A float carries fewer reliable digits; with seven of them 0.1f also becomes 0.1.
    return FromFloating(value, 7);
}

double Decimal::ToDouble() const {
    // Writes the value as digits and an exponent, such as "25e-1" for 2.5, so that from_chars
    // rounds once to the nearest double and ignores the locale.
    const std::string text =
        (_negative ? "-" : "") + Digits(DecimalAccess::Magnitude(*this)) + "e-" + std::to_string(_scale);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

float Decimal::ToSingle() const {
    const std::string text =
        (_negative ? "-" : "") + Digits(DecimalAccess::Magnitude(*this)) + "e-" + std::to_string(_scale);
    // Parsed directly as a float, because going through double would round twice.
    float f = 0;
    std::from_chars(text.data(), text.data() + text.size(), f);
    return f;
}

Decimal Decimal::Round() const {
    if (_scale == 0) {
        return *this;
    }
    const U128 p = Pow10(_scale);
    const U128 m = DecimalAccess::Magnitude(*this);
    const U128 q = m / p, r = m % p, half = p / 2;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The power of ten is even here,
    // so half is exact.
    const U128 rounded = (r > half || (r == half && (q & 1) != 0)) ? q + 1 : q;
    return DecimalAccess::Make(rounded, 0, _negative);
}

// Rounds before testing the range, so 9223372036854775807.5 becomes ...808 and is refused. On
// false, out is left unchanged.
bool Decimal::TryToInt64(int64_t& out) const {
    const Decimal r = Round();
    const U128 m = DecimalAccess::Magnitude(r);
    if (r._negative) {
        if (m > static_cast<U128>(INT64_MAX) + 1) {
            return false;
        }
        // Negating as unsigned also covers a magnitude of 2^63, the minimum int64, whose positive
        // counterpart does not exist as a signed value.
        out = static_cast<int64_t>(0 - static_cast<uint64_t>(m));
    } else {
        if (m > static_cast<U128>(INT64_MAX)) {
            return false;
        }
        out = static_cast<int64_t>(m);
    }
    return true;
}

bool Decimal::TryToUInt64(uint64_t& out) const {
    const Decimal r = Round();
    const U128 m = DecimalAccess::Magnitude(r);
    // A negative value that rounds to zero is accepted: -0.4 yields 0.
    if ((r._negative && m != 0) || m > static_cast<U128>(UINT64_MAX)) {
        return false;
    }
    out = static_cast<uint64_t>(m);
    return true;
}

bool Decimal::operator==(const Decimal& other) const {
    // Strips trailing decimal zeros, so that 1.50 (150, scale 2) and 1.5 (15, scale 1) compare
    // equal.
    auto canonical = [](const Decimal& d) {
        U128 m = DecimalAccess::Magnitude(d);
        int scale = d._scale;
        while (scale > 0 && m % 10 == 0) {
            m /= 10;
            --scale;
        }
        return std::pair<U128, int>(m, m == 0 ? 0 : scale);
    };
    const auto a = canonical(*this), b = canonical(other);
    // Zeros are equal whatever their sign, which can remain after a small negative value is
    // rounded.
    if (a.first == 0 && b.first == 0) {
        return true;
    }
    return a == b && _negative == other._negative;
}

std::string Decimal::ToString(const Utils::FormatProvider* provider) const {
    const Utils::FormatProvider& p = Utils::FormatProvider::Or(provider);
    std::string digits = Digits(DecimalAccess::Magnitude(*this));
    if (_scale > 0) {
        if (digits.size() <= _scale) {
            // Pads so that a digit stands before the separator: 5 with scale 3 becomes "0005" and
            // then "0.005".
            digits.insert(0, _scale + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - _scale, p.decimalSeparator);
    }
    // A zero with the sign set prints without it.
    return (_negative && !IsZero()) ? p.negativeSign + digits : digits;
}

Decimal Decimal::Parse(std::string_view text, const Utils::FormatProvider* provider) {
    const Utils::FormatProvider& p = Utils::FormatProvider::Or(provider);
    auto bad = [] { throw Engine::FormatException("Input string was not in a correct format."); };
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t i = 0, end = text.size();
    while (i < end && isSpace(text[i])) {
        ++i;
    }
    while (end > i && isSpace(text[end - 1])) {
        --end;
    }
    bool negative = false;
    if (text.substr(i).starts_with(p.negativeSign)) {
        negative = true;
        i += p.negativeSign.size();
    } else if (text.substr(i).starts_with(p.positiveSign)) {
        i += p.positiveSign.size();
    }
    std::string intDigits, fracDigits;
    bool inFraction = false;
    while (i < end) {
        const std::string_view rest = text.substr(i, end - i);
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            (inFraction ? fracDigits : intDigits) += c;
            ++i;
        } else if (!inFraction && rest.starts_with(p.decimalSeparator)) {
            inFraction = true;
            i += p.decimalSeparator.size();
        } else if (!inFraction && !intDigits.empty() && rest.starts_with(p.groupSeparator)) {
            i += p.groupSeparator.size();
        } else {
            bad();
        }
    }
    // One side of the separator may be empty, so ".5" and "5." both pass while a lone separator
    // fails.
    if (intDigits.empty() && fracDigits.empty()) {
        bad();
    }
    U128 m = 0;
    for (char c : intDigits) {
        if (m > (kMaxMagnitude - 9) / 10) {
            Overflow();
        }
        m = m * 10 + static_cast<unsigned>(c - '0');
    }
    int scale = 0;
    size_t k = 0;
    // Decimals that no longer fit end the loop instead of failing. Trailing zeros are kept, so
    // "1.50" is stored with scale 2.
    for (; k < fracDigits.size() && scale < kMaxScale; ++k) {
        if (m > (kMaxMagnitude - 9) / 10) {
            break;
        }
        m = m * 10 + static_cast<unsigned>(fracDigits[k] - '0');
        ++scale;
    }
    // The first digit left out decides the rounding; 5 or more raises the magnitude by one, away
    // from zero for either sign.
    if (k < fracDigits.size() && fracDigits[k] >= '5') {
        ++m;
    }
    return DecimalAccess::Make(m, scale, negative);
}

} // namespace Tolvex::Common::Data
