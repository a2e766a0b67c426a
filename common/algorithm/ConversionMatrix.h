/*
 * Converts values between the simple types, with the conversion path chosen at compile time from
 * the source and target types. The caller names the target R and the source S is deduced;
 * HasMatrixEntry shuts out the excluded pairs in the requires clause, and ConvertSimple then takes
 * one branch, often into a MatrixDetail helper. Range failures found by those helpers pass through
 * Overflow, which picks the message by target type, to ThrowOverflow in the .cpp file. Nothing
 * here keeps state.
 */
#pragma once

#include "common/data/Decimal.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Tolvex::Common::Algorithm {

// The 13 simple types in matrix order: Boolean, Char (a UTF-16 code unit), SByte, Byte, Int16, UInt16, Int32,
// UInt32, Int64, UInt64, Single, Double, Decimal.
template <class T>
concept IntegerType =
    std::same_as<T, int8_t> || std::same_as<T, uint8_t> || std::same_as<T, int16_t> || std::same_as<T, uint16_t> ||
    std::same_as<T, int32_t> || std::same_as<T, uint32_t> || std::same_as<T, int64_t> || std::same_as<T, uint64_t>;

// The match is by exact type, without promotion: plain char, wchar_t, or a long long on platforms
// where int64_t is long, is not a simple type and has no conversions here.
template <class T>
concept SimpleType = std::same_as<T, bool> || std::same_as<T, char16_t> || IntegerType<T> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, Data::Decimal>;

// The platform's name of a simple type ("Int32"), for messages.
template <SimpleType T> constexpr std::string_view SimpleTypeName() {
    if constexpr (std::same_as<T, bool>) {
        return "Boolean";
    } else if constexpr (std::same_as<T, char16_t>) {
        return "Char";
    } else if constexpr (std::same_as<T, int8_t>) {
        return "SByte";
    } else if constexpr (std::same_as<T, uint8_t>) {
        return "Byte";
    } else if constexpr (std::same_as<T, int16_t>) {
        return "Int16";
    } else if constexpr (std::same_as<T, uint16_t>) {
        return "UInt16";
    } else if constexpr (std::same_as<T, int32_t>) {
        return "Int32";
    } else if constexpr (std::same_as<T, uint32_t>) {
        return "UInt32";
    } else if constexpr (std::same_as<T, int64_t>) {
        return "Int64";
    } else if constexpr (std::same_as<T, uint64_t>) {
        return "UInt64";
    } else if constexpr (std::same_as<T, float>) {
        return "Single";
    } else if constexpr (std::same_as<T, double>) {
        return "Double";
    } else {
        // The constraint leaves only Decimal for this branch. A type added to SimpleType needs its
        // own branch above, or it would be reported as Decimal.
        return "Decimal";
    }
}

// True for the 161 ordered pairs of simple types that the matrix converts: all but Boolean -> Char, Char -> Boolean,
// Single, Double, Decimal, and Single, Double, Decimal -> Char.
template <class S, class R> constexpr bool HasMatrixEntry() {
    // Other types give false instead of a compile error, so the function can be used as a plain
    // test in a requires clause.
    if constexpr (!SimpleType<S> || !SimpleType<R>) {
        return false;
    } else if constexpr (std::same_as<S, R>) {
        return true;
    } else {
        constexpr bool floatingOrDecimalS =
            std::same_as<S, float> || std::same_as<S, double> || std::same_as<S, Data::Decimal>;
        constexpr bool floatingOrDecimalR =
            std::same_as<R, float> || std::same_as<R, double> || std::same_as<R, Data::Decimal>;
        if constexpr (std::same_as<S, bool> && std::same_as<R, char16_t>) {
            return false;
        } else if constexpr (std::same_as<S, char16_t> && (std::same_as<R, bool> || floatingOrDecimalR)) {
            return false;
        } else if constexpr (floatingOrDecimalS && std::same_as<R, char16_t>) {
            return false;
        } else {
            return true;
        }
    }
}

namespace MatrixDetail {

// The noreturn mark lets the helpers end a failing branch with this call and need no return value
// there.
[[noreturn]] void ThrowOverflow(std::string_view message);

template <SimpleType R> constexpr std::string_view OverflowMessage() {
    if constexpr (std::same_as<R, char16_t>) {
        return "Value was either too large or too small for a character.";
    } else if constexpr (std::same_as<R, int8_t>) {
        return "Value was either too large or too small for a signed byte.";
    } else if constexpr (std::same_as<R, uint8_t>) {
        return "Value was either too large or too small for an unsigned byte.";
    } else if constexpr (std::same_as<R, int16_t>) {
        return "Value was either too large or too small for an Int16.";
    } else if constexpr (std::same_as<R, uint16_t>) {
        return "Value was either too large or too small for a UInt16.";
    } else if constexpr (std::same_as<R, int32_t>) {
        return "Value was either too large or too small for an Int32.";
    } else if constexpr (std::same_as<R, uint32_t>) {
        return "Value was either too large or too small for a UInt32.";
    } else if constexpr (std::same_as<R, int64_t>) {
        return "Value was either too large or too small for an Int64.";
    } else if constexpr (std::same_as<R, uint64_t>) {
        return "Value was either too large or too small for a UInt64.";
    } else {
        return "Value was either too large or too small for a Decimal.";
    }
}

// R is the type named in the message, so a helper that converts in two steps reports the type of
// the step that failed.
template <class R> [[noreturn]] void Overflow() {
    ThrowOverflow(OverflowMessage<R>());
}

// std::in_range does not accept character types, so Char is checked as the uint16_t of the same
// range.
template <class T> using AsInteger = std::conditional_t<std::same_as<T, char16_t>, uint16_t, T>;

template <class T>
concept IntegerOrChar = IntegerType<T> || std::same_as<T, char16_t>;

// std::in_range compares the mathematical values even when the signedness differs: -1 to uint32_t
// overflows instead of wrapping to 4294967295, and 65 to Char gives the letter A.
template <IntegerOrChar R, IntegerOrChar S> R IntegerToInteger(S value) {
    const auto v = static_cast<AsInteger<S>>(value);
    if (!std::in_range<AsInteger<R>>(v)) {
        Overflow<R>();
    }
    return static_cast<R>(v);
}

// Nearest integer with ties to even, exact for every double.
inline double RoundHalfEven(double v) {
    // The fraction d has the sign of v. A tie moves away from zero only when the truncated part is
    // odd: 2.5 stays 2, 3.5 becomes 4, and -1.5 has t = -1, d = -0.5 and becomes -2. NaN fails the
    // comparisons and infinities have no fraction, so both come back unchanged for the caller's
    // range check.
    double t = std::trunc(v);
    const double d = v - t;
    const bool odd = std::fmod(t, 2.0) != 0;
    if (v >= 0 && (d > 0.5 || (d == 0.5 && odd))) {
        t += 1;
    }
    if (v < 0 && (d < -0.5 || (d == -0.5 && odd))) {
        t -= 1;
    }
    return t;
}

template <IntegerType R> R FloatingToInteger(double v) {
    // Narrow types go through int32_t, so the rounding happens once and the second step only
    // checks the range. 40000.0 to int16_t fails with the Int16 message, but 3e9 already fails in
    // the first step with the Int32 message.
    if constexpr (sizeof(R) < 4) {
        return IntegerToInteger<R>(FloatingToInteger<int32_t>(v));
    } else if constexpr (std::same_as<R, int32_t>) {
        // The limits are set before rounding. -2147483648.5 is a tie that goes to the even
        // -2147483648 and fits, while 2147483647.5 would go to 2147483648 and does not. The
        // negated form also sends NaN to Overflow, since its comparisons are false.
        if (!(v >= -2147483648.5 && v < 2147483647.5)) {
            Overflow<R>();
        }
        return static_cast<int32_t>(RoundHalfEven(v));
    } else if constexpr (std::same_as<R, uint32_t>) {
        // -0.5 rounds to zero and is accepted; 4294967295.5 would round up to 4294967296 and is
        // not.
        if (!(v >= -0.5 && v < 4294967295.5)) {
            Overflow<R>();
        }
        return static_cast<uint32_t>(RoundHalfEven(v));
    } else if constexpr (std::same_as<R, int64_t>) {
        // Rounding comes first here, because doubles near 2^63 have no fractions to set a limit
        // between. The upper limit is exclusive: 2^63 is a double, but the largest int64_t is not.
        const double r = RoundHalfEven(v);
        if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
            Overflow<R>();
        }
        return static_cast<int64_t>(r);
    } else {
        const double r = RoundHalfEven(v);
        // r is already whole, so the lower limit admits zero, including the -0.0 that -0.4 rounds
        // to, and rejects -1. The upper limit is 2^64, exclusive.
        if (!(r > -1.0 && r < 18446744073709551616.0)) {
            Overflow<R>();
        }
        return static_cast<uint64_t>(r);
    }
}

// Nearest float, an infinity beyond the float range (without the undefined out-of-range conversion).
inline float NarrowToFloat(double v) {
    constexpr double max = std::numeric_limits<float>::max();
    // Floats next to the maximum are 2^104 apart, so 2^103 above it is the midpoint to 2^128.
    // Below the midpoint the maximum is nearest; the midpoint itself is a tie and goes to
    // infinity.
    constexpr double halfUlpAboveMax = 0x1p103;
    if (std::isfinite(v) && std::abs(v) > max) {
        const float limit = std::abs(v) < max + halfUlpAboveMax ? std::numeric_limits<float>::max()
                                                                : std::numeric_limits<float>::infinity();
        return v < 0 ? -limit : limit;
    }
    return static_cast<float>(v);
}

// Reads the value at 64 bits with the signedness of R, then checks it against R: 300 to uint8_t
// passes the first step and fails the second. Unsigned targets need their own path, because
// uint64_t reaches beyond int64_t.
template <IntegerType R> R DecimalToInteger(const Data::Decimal& value) {
    if constexpr (std::is_signed_v<R>) {
        int64_t v = 0;
        if (!value.TryToInt64(v) || !std::in_range<R>(v)) {
            Overflow<R>();
        }
        return static_cast<R>(v);
    } else {
        uint64_t v = 0;
        if (!value.TryToUInt64(v) || !std::in_range<R>(v)) {
            Overflow<R>();
        }
        return static_cast<R>(v);
    }
}

} // namespace MatrixDetail

// The standard conversion with overflow detection between two simple types of a matrix pair: integers and Char
// keep their value or raise OverflowException; floating point rounds to integers with ties to even and a range check
// (NaN and infinities overflow); Double -> Single is the nearest float (infinity beyond its range); conversions to
// Decimal are exact from integers and raise OverflowException beyond its range; numbers -> Boolean test for non-zero
// (NaN is true), Boolean -> numbers give 1 or 0.
template <class R, class S>
requires(HasMatrixEntry<S, R>()) R ConvertSimple(const S& value) {
    namespace D = MatrixDetail;
    using Data::Decimal;
    constexpr bool floatingS = std::floating_point<S>;
    constexpr bool floatingR = std::floating_point<R>;
    if constexpr (std::same_as<R, S>) {
        return value;
    } else if constexpr (std::same_as<S, bool>) {
        if constexpr (std::same_as<R, Decimal>) {
            return Decimal(value ? 1 : 0);
        } else {
            return static_cast<R>(value ? 1 : 0);
        }
    } else if constexpr (std::same_as<R, bool>) {
        if constexpr (std::same_as<S, Decimal>) {
            return !value.IsZero();
        } else {
            // Both 0.0 and -0.0 compare equal to zero and give false.
            return value != 0;
        }
    } else if constexpr (D::IntegerOrChar<S> && D::IntegerOrChar<R>) {
        return D::IntegerToInteger<R>(value);
    } else if constexpr (IntegerType<S> && floatingR) {
        // This cannot overflow, but large integers are rounded when R has too few mantissa bits:
        // 16777217 becomes 16777216 as a float.
        return static_cast<R>(value);
    } else if constexpr (IntegerType<S> && std::same_as<R, Decimal>) {
        return Decimal(value);
    } else if constexpr (floatingS && IntegerType<R>) {
        // Float to double is exact, so one helper serves both source types without a second
        // rounding.
        return D::FloatingToInteger<R>(static_cast<double>(value));
    } else if constexpr (std::same_as<S, float> && std::same_as<R, double>) {
        return static_cast<double>(value);
    } else if constexpr (std::same_as<S, double> && std::same_as<R, float>) {
        return D::NarrowToFloat(value);
    } else if constexpr (floatingS && std::same_as<R, Decimal>) {
        if constexpr (std::same_as<S, float>) {
            return Decimal::FromSingle(value);
        } else {
            return Decimal::FromDouble(value);
        }
    } else if constexpr (std::same_as<S, Decimal> && IntegerType<R>) {
        return D::DecimalToInteger<R>(value);
    } else {
        // The other pairs have been taken by the branches above. If HasMatrixEntry is widened
        // without a matching branch, the new pair stops here at compile time.
        static_assert(std::same_as<S, Decimal> && floatingR);
        if constexpr (std::same_as<R, float>) {
            return value.ToSingle();
        } else {
            return value.ToDouble();
        }
    }
}

} // namespace Tolvex::Common::Algorithm
