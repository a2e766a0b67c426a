#pragma once

#include "common/data/FractionSimple.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Tolvex::Common::Data {

// An exact mixed number int + num / den in three 32-bit integers. A denominator of 0 marks the invalid fraction.
// Nothing is enforced on the stored values; arithmetic produces the normal form (0 <= num < den for a positive
// denominator, the integer part rounded down), wraps on 32-bit overflow and never fails. Comparison is exact (wide
// arithmetic); the operators treat the invalid value like NaN, while `Equals` counts two invalid values as equal.
class Fraction {
public:
    static const Fraction invalid;  // (0, 0, 0)
    static const Fraction zero;     // (0, 0, 1)
    static const Fraction maxValue; // (2147483647, 0, 1)
    static const Fraction minValue; // (-2147483648, 0, 1)

    constexpr Fraction() = default;
    explicit constexpr Fraction(int32_t value) : _int(value), _num(0), _den(1) {}
    constexpr Fraction(int32_t integer, FractionSimple decimalPart)
        : _int(integer), _num(decimalPart.Numerator()), _den(decimalPart.Denominator()) {}
    constexpr Fraction(int32_t integer, int32_t numerator, int32_t denominator)
        : _int(integer), _num(numerator), _den(denominator) {}
    void Set(int32_t integer, int32_t numerator, int32_t denominator) {
        _int = integer;
        _num = numerator;
        _den = denominator;
    }
    // The numerator takes the sign of the denominator, whose magnitude is kept (INT32_MIN stays INT32_MIN).
    void SetSigned(int32_t integer, int32_t numerator, int32_t denominator);
    // (arr[0], arr[1], arr[2]); fewer than three elements raise Engine::IndexOutOfRangeException.
    static Fraction FromIntArray(std::span<const int32_t> arr);

    constexpr int32_t Integer() const { return _int; }
    constexpr int32_t Numerator() const { return _num; }
    constexpr int32_t Denominator() const { return _den; }
    void SetInteger(int32_t value) { _int = value; }
    void SetNumerator(int32_t value) { _num = value; }
    void SetDenominator(int32_t value) { _den = value; }

    float Float() const { return static_cast<float>(_num) / static_cast<float>(_den) + static_cast<float>(_int); }
    double Double() const { return static_cast<double>(_num) / static_cast<double>(_den) + _int; }
    // The part without the integer, as stored.
    FractionSimple Decimal() const { return FractionSimple(_num, _den); }
    float DecimalFloat() const { return static_cast<float>(_num) / static_cast<float>(_den); }
    double DecimalDouble() const { return static_cast<double>(_num) / static_cast<double>(_den); }
    Fraction Normalized() const;
    Fraction Reduced() const;
    // (int * den + num + den / 2) / den and (int * den + num + den - 1) / den with truncating division; 0 when invalid.
    int32_t Rounded() const;
    int32_t Ceiling() const;
    // Integer part and numerator are 0; the denominator is not looked at.
    constexpr bool IsZero() const { return _int == 0 && _num == 0; }
    constexpr bool IsValid() const { return _den != 0; }

    operator FractionSimple() const; // (int * den + num, den)
    explicit operator float() const { return Float(); }
    explicit operator double() const { return Double(); }
    std::vector<int32_t> ToArray() const { return {_int, _num, _den}; }

    friend Fraction operator+(const Fraction& x, const Fraction& y);
    friend Fraction operator-(const Fraction& x, const Fraction& y);
    friend Fraction operator*(const Fraction& x, const Fraction& y);
    friend Fraction operator/(const Fraction& x, const Fraction& y);
    friend Fraction operator+(const Fraction& x, int32_t n);
    friend Fraction operator-(const Fraction& x, int32_t n);
    friend Fraction operator*(const Fraction& x, int32_t scale);
    friend Fraction operator/(const Fraction& x, int32_t denominator);

    friend bool operator<(const Fraction& x, const Fraction& y) { return Ordered(x, y) && x.CompareTo(y) < 0; }
    friend bool operator>(const Fraction& x, const Fraction& y) { return Ordered(x, y) && x.CompareTo(y) > 0; }
    friend bool operator<=(const Fraction& x, const Fraction& y) { return Ordered(x, y) && x.CompareTo(y) <= 0; }
    friend bool operator>=(const Fraction& x, const Fraction& y) { return Ordered(x, y) && x.CompareTo(y) >= 0; }
    friend bool operator==(const Fraction& x, const Fraction& y) { return Ordered(x, y) && x.CompareTo(y) == 0; }
    friend bool operator!=(const Fraction& x, const Fraction& y) { return Ordered(x, y) && x.CompareTo(y) != 0; }
    static Fraction Max(const Fraction& x, const Fraction& y) { return x > y ? x : y; }
    static Fraction Min(const Fraction& x, const Fraction& y) { return x < y ? x : y; }

    // -1, 0 or 1 by (i * b + a) * d against (j * d + c) * b, exactly; an invalid value sorts above every valid one
    // and two invalid values compare equal. The cross-multiplication assumes positive denominators.
    int CompareTo(const Fraction& other) const;
    bool Equals(const Fraction& other) const { return CompareTo(other) == 0; }
    int32_t GetHashCode() const { return static_cast<FractionSimple>(*this).GetHashCode(); }
    // "int num/den" as stored, so the invalid value prints "0 0/0".
    std::string ToString() const;

    static Fraction FromFloat(double value, int32_t maxDenominator);
    static Fraction FromFloatRounded(double value, int32_t denominator, Utils::MathUtil::RoundingMode mode);
    // The rounded decimal part plus the integer part, by Fraction addition.
    static Fraction FromFloatRounded(int32_t integerPart, float decimalPart, int32_t denominator,
                                     Utils::MathUtil::RoundingMode mode);

private:
    static bool Ordered(const Fraction& x, const Fraction& y) { return x.IsValid() && y.IsValid(); }

    int32_t _int = 0;
    int32_t _num = 0;
    int32_t _den = 0;
};

inline constexpr Fraction Fraction::invalid{0, 0, 0};
inline constexpr Fraction Fraction::zero{0, 0, 1};
inline constexpr Fraction Fraction::maxValue{2147483647, 0, 1};
inline constexpr Fraction Fraction::minValue{-2147483647 - 1, 0, 1};

} // namespace Tolvex::Common::Data

template <> struct std::hash<Tolvex::Common::Data::Fraction> {
    size_t operator()(const Tolvex::Common::Data::Fraction& f) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(f.GetHashCode()));
    }
};
