#pragma once

#include "common/utils/MathUtil.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Tolvex::Common::Data {

class Fraction;

// An exact rational number num / den in two 32-bit integers. A denominator of 0 marks the invalid fraction, which
// stands for no value; nothing else is enforced (sign of the denominator, lowest terms). Arithmetic is 32-bit two's
// complement that wraps on overflow and never fails: an invalid operand gives the invalid fraction. Comparisons treat
// the invalid value like NaN (every operator is false with it), and `Equals` holds only between valid values.
class FractionSimple {
public:
    static const FractionSimple invalid;  // (0, 0)
    static const FractionSimple zero;     // (0, 1)
    static const FractionSimple maxValue; // (2147483647, 1)
    static const FractionSimple minValue; // (-2147483648, 1)

    constexpr FractionSimple() = default;
    explicit constexpr FractionSimple(int32_t value) : _num(value), _den(1) {}
    constexpr FractionSimple(int32_t numerator, int32_t denominator) : _num(numerator), _den(denominator) {}
    void Set(int32_t numerator, int32_t denominator) {
        _num = numerator;
        _den = denominator;
    }

    constexpr int32_t Numerator() const { return _num; }
    constexpr int32_t Denominator() const { return _den; }
    void SetNumerator(int32_t value) { _num = value; }
    void SetDenominator(int32_t value) { _den = value; }

    float Float() const { return static_cast<float>(_num) / static_cast<float>(_den); }
    double Double() const { return static_cast<double>(_num) / static_cast<double>(_den); }
    // The fractional part: (r, den) of the normalised mixed number; invalid when den = 0.
    FractionSimple Decimal() const;
    float DecimalFloat() const;
    double DecimalDouble() const;
    // den = 0 gives invalid, a negative denominator moves its sign to the numerator; no reduction.
    FractionSimple Normalized() const;
    // Numerator and denominator divided by their greatest common divisor; signs stay; invalid stays invalid.
    FractionSimple Reduced() const;
    // (num + den / 2) / den and (num + den - 1) / den with truncating division (0 for an invalid value): rounding
    // half up and the ceiling for values >= 0 over a positive denominator; negative values move toward zero.
    int32_t Rounded() const;
    int32_t Ceiling() const;
    constexpr FractionSimple Inversed() const { return FractionSimple(_den, _num); }
    constexpr bool IsZero() const { return _num == 0; }
    constexpr bool IsValid() const { return _den != 0; }

    operator Fraction() const; // the mixed number (0, num, den), normalised
    explicit operator float() const { return Float(); }
    explicit operator double() const { return Double(); }
    std::vector<int32_t> ToArray() const { return {_num, _den}; }

    friend FractionSimple operator+(FractionSimple x, FractionSimple y);
    friend FractionSimple operator-(FractionSimple x, FractionSimple y);
    friend FractionSimple operator*(FractionSimple x, FractionSimple y);
    friend FractionSimple operator/(FractionSimple x, FractionSimple y);
    friend FractionSimple operator+(FractionSimple x, int32_t n);
    friend FractionSimple operator-(FractionSimple x, int32_t n);
    friend FractionSimple operator*(FractionSimple x, int32_t scale);
    friend FractionSimple operator/(FractionSimple x, int32_t denominator);

    friend bool operator<(FractionSimple x, FractionSimple y) { return Ordered(x, y) && x.CompareTo(y) < 0; }
    friend bool operator>(FractionSimple x, FractionSimple y) { return Ordered(x, y) && x.CompareTo(y) > 0; }
    friend bool operator<=(FractionSimple x, FractionSimple y) { return Ordered(x, y) && x.CompareTo(y) <= 0; }
    friend bool operator>=(FractionSimple x, FractionSimple y) { return Ordered(x, y) && x.CompareTo(y) >= 0; }
    friend bool operator==(FractionSimple x, FractionSimple y) { return Ordered(x, y) && x.CompareTo(y) == 0; }
    friend bool operator!=(FractionSimple x, FractionSimple y) { return Ordered(x, y) && x.CompareTo(y) != 0; }
    static FractionSimple Max(FractionSimple x, FractionSimple y) { return x > y ? x : y; }
    static FractionSimple Min(FractionSimple x, FractionSimple y) { return x < y ? x : y; }

    // -1, 0 or 1 by a * d against b * c, both products wrapped to 32 bits; an invalid value sorts above every valid
    // one. The cross-multiplication assumes positive denominators.
    int CompareTo(FractionSimple other) const;
    bool Equals(FractionSimple other) const { return IsValid() && other.IsValid() && CompareTo(other) == 0; }
    int32_t GetHashCode() const;
    // "num/den", or "Invalid" when den = 0.
    std::string ToString() const;

    // The best fraction with a denominator of at most maxDenominator, by a continued fraction with nearest-integer
    // terms. NaN, the infinities, values whose integer part does not fit 32 bits, and results whose numerator would
    // not fit, give invalid.
    static FractionSimple FromFloat(double value, int32_t maxDenominator);
    // (round(denominator * value) under the mode, denominator), normalised; invalid when the rounded value does not
    // fit 32 bits or is NaN.
    static FractionSimple FromFloatRounded(double value, int32_t denominator, Utils::MathUtil::RoundingMode mode);
    // [t0; t1, ..., tk] evaluated from the last term back with the wrapping arithmetic above; empty gives (0, 1).
    static FractionSimple FromContinuousFraction(std::span<const int32_t> values);

private:
    static bool Ordered(FractionSimple x, FractionSimple y) { return x.IsValid() && y.IsValid(); }

    int32_t _num = 0;
    int32_t _den = 0;
};

inline constexpr FractionSimple FractionSimple::invalid{0, 0};
inline constexpr FractionSimple FractionSimple::zero{0, 1};
inline constexpr FractionSimple FractionSimple::maxValue{2147483647, 1};
inline constexpr FractionSimple FractionSimple::minValue{-2147483647 - 1, 1};

} // namespace Tolvex::Common::Data

template <> struct std::hash<Tolvex::Common::Data::FractionSimple> {
    size_t operator()(Tolvex::Common::Data::FractionSimple f) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(f.GetHashCode()));
    }
};
