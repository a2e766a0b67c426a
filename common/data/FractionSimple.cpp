/*
 * Calculates with plain quotients num/den in 32-bit integers and approximates floating-point
 * values by such quotients. The arithmetic turns a zero denominator into the invalid value, and
 * steps that need a floored integer part borrow Fraction's Normalized. Conversions from floating
 * point go through the rounding helpers below, which refuse values outside 32 bits, so the casts
 * that follow them cannot overflow.
 */
#include "common/data/FractionSimple.h"

#include "common/data/Fraction.h"
#include "common/utils/Wrapping.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace Tolvex::Common::Data {

namespace W = Utils::Wrapping;
using Utils::MathUtil;

namespace {

__extension__ typedef __int128 Int128;

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

bool FitsInt32(Int128 v) {
    return v >= kInt32Min && v <= kInt32Max;
}

// Nearest integer with ties to even, when it fits 32 bits (not for NaN or the infinities).
bool Nearest(double x, int64_t& out) {
    // Written as a negated range test so that NaN fails it too. The limits lie one beyond the
    // 32-bit range because a value such as 2147483647.3 still rounds into it; 2147483647.5 rounds
    // up to 2147483648 and is refused by the second check.
    if (!(x > -2147483649.0 && x < 2147483648.0)) {
        return false;
    }
    const double i = std::trunc(x);
    const double f = x - i;
    // The remainder of a negative odd number is -1, so the test is against 0 rather than 1. Ties
    // then move only off odd integers: 2.5 gives 2, 3.5 gives 4.
    const bool odd = std::fmod(i, 2.0) != 0;
    double r = i;
    if (x >= 0 && (f > 0.5 || (f == 0.5 && odd))) {
        r = i + 1;
    }
    if (x < 0 && (f < -0.5 || (f == -0.5 && odd))) {
        r = i - 1;
    }
    if (r < static_cast<double>(kInt32Min) || r > static_cast<double>(kInt32Max)) {
        return false;
    }
    out = static_cast<int64_t>(r);
    return true;
}

bool RoundUnder(double x, MathUtil::RoundingMode mode, int64_t& out) {
    switch (mode) {
    case MathUtil::RoundingMode::Round:
        return Nearest(x, out);
    case MathUtil::RoundingMode::Floor:
    case MathUtil::RoundingMode::Ceiling: {
        const double r = mode == MathUtil::RoundingMode::Floor ? std::floor(x) : std::ceil(x);
        if (!(r >= static_cast<double>(kInt32Min) && r <= static_cast<double>(kInt32Max))) {
            return false;
        }
        out = static_cast<int64_t>(r);
        return true;
    }
    }
    out = 0; // an undefined mode rounds to 0, as MathUtil.RoundToInt does
    return true;
}

} // namespace

FractionSimple FractionSimple::Decimal() const {
    if (_den == 0) {
        return invalid;
    }
    // Flooring keeps the part non-negative for a positive denominator: -7/4 is -2 + 1/4, so the
    // result is 1/4 and not -3/4.
    const Fraction mixed = Fraction(0, _num, _den).Normalized();
    return FractionSimple(mixed.Numerator(), _den);
}

float FractionSimple::DecimalFloat() const {
    return Decimal().Float();
}
double FractionSimple::DecimalDouble() const {
    return Decimal().Double();
}

FractionSimple FractionSimple::Normalized() const {
    if (_den == 0) {
        return invalid;
    }
    if (_den < 0) {
        // Only the sign moves to the numerator; common factors stay, so 2/-4 becomes -2/4.
        return FractionSimple(W::Neg(_num), W::Neg(_den));
    }
    return *this;
}

FractionSimple FractionSimple::Reduced() const {
    if (_den == 0) {
        return invalid;
    }
    const int32_t g = MathUtil::GCD(_num, _den);
    return FractionSimple(W::Div(_num, g), W::Div(_den, g));
}

int32_t FractionSimple::Rounded() const {
    if (_den == 0) {
        return 0;
    }
    // Half the denominator is added before the truncating division: 7/4 gives (7 + 2) / 4 = 2.
    return W::Div(W::Add(_num, W::Div(_den, 2)), _den);
}

int32_t FractionSimple::Ceiling() const {
    if (_den == 0) {
        return 0;
    }
    return W::Div(W::Sub(W::Add(_num, _den), 1), _den);
}

FractionSimple::operator Fraction() const {
    return Fraction(0, _num, _den).Normalized();
}

FractionSimple operator+(FractionSimple x, FractionSimple y) {
    if (x._den == 0 || y._den == 0) {
        return FractionSimple::invalid;
    }
    // Equal denominators are kept without reduction, so 1/4 + 1/4 is 2/4.
    if (x._den == y._den) {
        return FractionSimple(W::Add(x._num, y._num), x._den);
    }
    // Both terms go to the least common denominator, dividing by g before multiplying to keep the
    // products small: 1/4 + 1/6 has g = 2 and gives (1 * 3 + 1 * 2) / 12 = 5/12.
    const int32_t g = MathUtil::GCD(x._den, y._den);
    return FractionSimple(W::Add(W::Mul(x._num, W::Div(y._den, g)), W::Mul(y._num, W::Div(x._den, g))),
                          W::Mul(W::Div(y._den, g), x._den));
}

FractionSimple operator-(FractionSimple x, FractionSimple y) {
    if (x._den == 0 || y._den == 0) {
        return FractionSimple::invalid;
    }
    if (x._den == y._den) {
        return FractionSimple(W::Sub(x._num, y._num), x._den);
    }
    const int32_t g = MathUtil::GCD(x._den, y._den);
    return FractionSimple(W::Sub(W::Mul(x._num, W::Div(y._den, g)), W::Mul(y._num, W::Div(x._den, g))),
                          W::Mul(W::Div(y._den, g), x._den));
}

FractionSimple operator*(FractionSimple x, FractionSimple y) {
    if (x._den == 0 || y._den == 0) {
        return FractionSimple::invalid;
    }
    return FractionSimple(W::Mul(x._num, y._num), W::Mul(x._den, y._den)).Normalized().Reduced();
}

FractionSimple operator/(FractionSimple x, FractionSimple y) {
    if (x._den == 0 || y._den == 0) {
        return FractionSimple::invalid;
    }
    // Dividing by zero makes the denominator 0, which Normalized turns into invalid. A negative
    // divisor leaves its sign in the denominator, so the sign is moved before reducing: 1/2 over
    // -3/4 is 4/-6, then -4/6, then -2/3.
    return FractionSimple(W::Mul(x._num, y._den), W::Mul(x._den, y._num)).Normalized().Reduced();
}

FractionSimple operator+(FractionSimple x, int32_t n) {
    if (x._den == 0) {
        return FractionSimple::invalid;
    }
    return FractionSimple(W::Add(x._num, W::Mul(n, x._den)), x._den);
}

FractionSimple operator-(FractionSimple x, int32_t n) {
    if (x._den == 0) {
        return FractionSimple::invalid;
    }
    return FractionSimple(W::Sub(x._num, W::Mul(n, x._den)), x._den);
}

FractionSimple operator*(FractionSimple x, int32_t scale) {
    if (x._den == 0) {
        return FractionSimple::invalid;
    }
    return FractionSimple(W::Mul(x._num, scale), x._den).Reduced();
}

FractionSimple operator/(FractionSimple x, int32_t denominator) {
    if (x._den == 0) {
        return FractionSimple::invalid;
    }
    // A zero argument makes the denominator 0, and Reduced then returns invalid.
    return FractionSimple(x._num, W::Mul(x._den, denominator)).Reduced();
}

int FractionSimple::CompareTo(FractionSimple other) const {
    // An invalid side takes the 64-bit maximum while a valid opponent's product with the zero
    // denominator is 0, so invalid sorts last and two invalid values tie.
    const int64_t l = _den != 0 ? W::Mul(_num, other._den) : std::numeric_limits<int64_t>::max();
    const int64_t r = other._den != 0 ? W::Mul(_den, other._num) : std::numeric_limits<int64_t>::max();
    return l < r ? -1 : (l > r ? 1 : 0);
}

int32_t FractionSimple::GetHashCode() const {
    // Equal values must hash alike, so 1/2, 2/4 and -1/-2 are brought to one form before mixing.
    // The mixing is unsigned because its overflow is then well defined.
    const FractionSimple n = Normalized().Reduced();
    uint32_t h = static_cast<uint32_t>(n._num) * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(n._den) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    return static_cast<int32_t>(h);
}

std::string FractionSimple::ToString() const {
    if (_den == 0) {
        return "Invalid";
    }
    return fmt::format("{0}/{1}", _num, _den);
}

// Expands the value as a continued fraction with nearest-integer terms and keeps the last
// convergent whose denominator is within the bound. For 3.14159 and 100 the terms 3, 7, 16 give
// 3/1, 22/7 and 355/113; 113 is too large, so 22/7 is returned.
FractionSimple FractionSimple::FromFloat(double value, int32_t maxDenominator) {
    int64_t k = 0;
    if (!Nearest(value, k)) {
        return invalid;
    }
    double r = value - static_cast<double>(k);
    const double step = 1.0 / maxDenominator;
    // A remainder below one step would need a denominator above the bound, so the choice is
    // between k and k plus or minus one step: with a bound of 10, 2.04 gives 2/1 and 2.07 gives
    // 21/10.
    if (std::abs(r) < step) {
        if (2 * std::abs(r) < step) {
            return FractionSimple(static_cast<int32_t>(k), 1);
        }
        const Int128 num = static_cast<Int128>(k) * maxDenominator + (r > 0 ? 1 : -1);
        if (!FitsInt32(num)) {
            return invalid;
        }
        return FractionSimple(static_cast<int32_t>(num), maxDenominator);
    }
    // The convergents p/q of [k; t1, t2, ...] by the forward recurrence, exact in 128 bits: the same values the
    // backward evaluation of FromContinuousFraction gives whenever they fit, and no wrapped nonsense when they do not.
    Int128 pPrev = 1, qPrev = 0, p = k, q = 1;
    FractionSimple current(static_cast<int32_t>(k), 1);
    while (!(2 * std::abs(r) < step) && !std::isnan(r)) {
        r = 1 / r;
        int64_t t = 0;
        // A term beyond 32 bits makes the next denominator exceed any 32-bit bound.
        if (!Nearest(r, t)) {
            break;
        }
        const Int128 pNext = t * p + pPrev;
        const Int128 qNext = t * q + qPrev;
        r -= static_cast<double>(t);
        // Nearest-integer terms can be negative, and so can the denominator; hence the magnitude
        // here and the final Normalized. Passing the bound keeps the previous convergent, whereas
        // a numerator beyond 32 bits makes the whole result invalid.
        if ((qNext < 0 ? -qNext : qNext) > maxDenominator) {
            break;
        }
        if (!FitsInt32(pNext)) {
            return invalid;
        }
        current = FractionSimple(static_cast<int32_t>(pNext), static_cast<int32_t>(qNext));
        pPrev = p;
        qPrev = q;
        p = pNext;
        q = qNext;
    }
    return current.Normalized();
}

FractionSimple FractionSimple::FromFloatRounded(double value, int32_t denominator, MathUtil::RoundingMode mode) {
    int64_t rounded = 0;
    if (!RoundUnder(static_cast<double>(denominator) * value, mode, rounded)) {
        return invalid;
    }
    // The result is not reduced, so a positive denominator is kept as requested: 0.3 in quarters
    // is 1.2, giving 1/4 under Round and 2/4 under Ceiling. A zero denominator ends as invalid.
    return FractionSimple(static_cast<int32_t>(rounded), denominator).Normalized();
}

FractionSimple FractionSimple::FromContinuousFraction(std::span<const int32_t> values) {
    FractionSimple a(0, 1);
    // Works from the last term back, inverting after each addition except the first term's: [3, 7,
    // 16] goes 1/16, 16/113, 355/113. An empty span gives 0/1.
    for (size_t i = values.size(); i-- > 0;) {
        const FractionSimple b = a + values[i];
        a = i == 0 ? b : b.Inversed();
    }
    return a;
}

} // namespace Tolvex::Common::Data
