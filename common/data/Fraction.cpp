/*
 * Arithmetic on mixed numbers works by folding int + num/den into one FractionSimple quotient,
 * calculating there and splitting the result back through Normalized. Adding or subtracting a
 * plain integer skips that trip and moves the integer part alone. A zero denominator is carried
 * along as the invalid value rather than raising an error, and CompareTo widens to 128 bits
 * instead of wrapping.
 */
#include "common/data/Fraction.h"

#include "common/utils/Wrapping.h"
#include "engine/core/Exceptions.h"

#include <fmt/format.h>
#include <limits>

namespace Tolvex::Common::Data {

namespace W = Utils::Wrapping;
using Utils::MathUtil;

// A zero denominator gives sign 0, which clears the numerator too; (1, 3, -4) is stored as (1, -3,
// 4).
void Fraction::SetSigned(int32_t integer, int32_t numerator, int32_t denominator) {
    _int = integer;
    const int32_t sign = denominator > 0 ? 1 : (denominator < 0 ? -1 : 0);
    _num = W::Mul(numerator, sign);
    _den = denominator < 0 ? W::Neg(denominator) : denominator;
}

Fraction Fraction::FromIntArray(std::span<const int32_t> arr) {
    if (arr.size() < 3) {
        throw Engine::IndexOutOfRangeException();
    }
    return Fraction(arr[0], arr[1], arr[2]);
}

Fraction Fraction::Normalized() const {
    if (_den == 0) {
        return invalid;
    }
    // Division truncates, so a negative numerator leaves a negative remainder and one unit is
    // borrowed from the integer part: (2, -7, 4) gives q = -1, r = -3, then q = -2, r = 1, hence
    // (0, 1, 4).
    int32_t q = W::Div(_num, _den);
    int32_t r = W::Sub(_num, W::Mul(q, _den));
    if (r < 0) {
        r = W::Add(r, _den);
        q = W::Sub(q, 1);
    }
    return Fraction(W::Add(_int, q), r, _den);
}

Fraction Fraction::Reduced() const {
    if (_den == 0) {
        return invalid;
    }
    // The integer part takes no share in this, and an improper part stays improper: (1, 6, 4)
    // becomes (1, 3, 2).
    const int32_t g = MathUtil::GCD(_num, _den);
    return Fraction(_int, W::Div(_num, g), W::Div(_den, g));
}

int32_t Fraction::Rounded() const {
    if (_den == 0) {
        return 0;
    }
    return W::Div(W::Add(W::Add(W::Mul(_int, _den), _num), W::Div(_den, 2)), _den);
}

int32_t Fraction::Ceiling() const {
    if (_den == 0) {
        return 0;
    }
    // Adding den - 1 lifts a partial unit to the next integer but not a whole one: (1, 1, 4) gives
    // 8 / 4 = 2, (1, 0, 4) gives 7 / 4 = 1.
    return W::Div(W::Sub(W::Add(W::Add(W::Mul(_int, _den), _num), _den), 1), _den);
}

Fraction::operator FractionSimple() const {
    return FractionSimple(W::Add(W::Mul(_int, _den), _num), _den);
}

namespace {
Fraction FromSimple(FractionSimple f) {
    return Fraction(0, f.Numerator(), f.Denominator()).Normalized();
}
} // namespace

Fraction operator+(const Fraction& x, const Fraction& y) {
    return FromSimple(static_cast<FractionSimple>(x) + static_cast<FractionSimple>(y));
}
Fraction operator-(const Fraction& x, const Fraction& y) {
    return FromSimple(static_cast<FractionSimple>(x) - static_cast<FractionSimple>(y));
}
Fraction operator*(const Fraction& x, const Fraction& y) {
    return FromSimple(static_cast<FractionSimple>(x) * static_cast<FractionSimple>(y));
}
// A zero divisor turns into a zero denominator, so the result is invalid.
Fraction operator/(const Fraction& x, const Fraction& y) {
    return FromSimple(static_cast<FractionSimple>(x) / static_cast<FractionSimple>(y));
}

Fraction operator+(const Fraction& x, int32_t n) {
    if (x._den == 0) {
        return Fraction::invalid;
    }
    return Fraction(W::Add(x._int, n), x._num, x._den);
}

Fraction operator-(const Fraction& x, int32_t n) {
    if (x._den == 0) {
        return Fraction::invalid;
    }
    return Fraction(W::Sub(x._int, n), x._num, x._den);
}

Fraction operator*(const Fraction& x, int32_t scale) {
    if (x._den == 0) {
        return Fraction::invalid;
    }
    // Normalising carries the scaled numerator but does not reduce it: (1, 3, 4) * 2 is (2, 6, 4),
    // then (3, 2, 4).
    return Fraction(W::Mul(x._int, scale), W::Mul(x._num, scale), x._den).Normalized();
}

Fraction operator/(const Fraction& x, int32_t denominator) {
    if (x._den == 0) {
        return Fraction::invalid;
    }
    return Fraction(0, W::Add(W::Mul(x._int, x._den), x._num), W::Mul(x._den, denominator)).Normalized();
}

int Fraction::CompareTo(const Fraction& other) const {
    // Exact in 128 bits: the 64-bit products of the cross-multiplication can exceed 64 bits.
    __extension__ typedef __int128 Int128;
    // With one invalid side, the valid side is multiplied by that zero denominator and becomes 0,
    // which is below this value; two invalid sides both take it and tie.
    const Int128 max = std::numeric_limits<int64_t>::max();
    const Int128 l = _den != 0 ? (static_cast<Int128>(_int) * _den + _num) * other._den : max;
    const Int128 r = other._den != 0 ? (static_cast<Int128>(other._int) * other._den + other._num) * _den : max;
    return l < r ? -1 : (l > r ? 1 : 0);
}

std::string Fraction::ToString() const {
    return fmt::format("{0} {1}/{2}", _int, _num, _den);
}

Fraction Fraction::FromFloat(double value, int32_t maxDenominator) {
    return static_cast<Fraction>(FractionSimple::FromFloat(value, maxDenominator));
}

Fraction Fraction::FromFloatRounded(double value, int32_t denominator, MathUtil::RoundingMode mode) {
    return static_cast<Fraction>(FractionSimple::FromFloatRounded(value, denominator, mode));
}

Fraction Fraction::FromFloatRounded(int32_t integerPart, float decimalPart, int32_t denominator,
                                    MathUtil::RoundingMode mode) {
    // Adding as fractions carries a decimal part that rounds up to a whole: 3 and 0.99 in quarters
    // under Round give 4/4 + 3 = (4, 0, 4).
    return FromFloatRounded(static_cast<double>(decimalPart), denominator, mode) + Fraction(integerPart);
}

} // namespace Tolvex::Common::Data
