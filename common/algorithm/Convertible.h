/*
 * Gives simple values, dates, text, enumerations and suitable classes one common set of
 * conversions, chosen at compile time by specializing ConvertibleTraits. Generic code goes through
 * the traits and not through the value: ConvertWithOwnConversion picks the member for a target
 * type known at compile time, and ChangeTypeByOwnConversions compares a std::type_info with the
 * table types and then calls ConvertWithOwnConversion. The traits are stateless and hold only
 * static members, so the value and the format provider are passed along on each call. A conversion
 * that has no meaning still exists as a member and throws when it is called, which lets the
 * run-time dispatch compile for every convertible type.
 */
#pragma once

#include "common/algorithm/ConversionMatrix.h"
#include "common/data/DateTime.h"
#include "common/data/Decimal.h"
#include "common/utils/FormatProvider.h"
#include "common/utils/NumberFormat.h"
#include "common/utils/TypeName.h"

#include <any>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Tolvex::Common::Algorithm {

// The standard convertible interface: a type that converts itself to each of the 15 table types (the 13 simple
// types, DateTime and std::string) with a format provider, reports its type code, and converts to a type named at
// run time. The table types and every enumeration are convertible through ConvertibleTraits; a class is convertible
// when it has the members of ConvertibleClass.
enum class TypeCode : int32_t {
    // The traits below for table types and enumerations do not return Empty, Object or DBNull; a
    // class that reports its own code may. The numbers are written out and skip 17, so inserting
    // or reordering names must not shift them.
    Empty = 0,
    Object = 1,
    DBNull = 2,
    Boolean = 3,
    Char = 4,
    SByte = 5,
    Byte = 6,
    Int16 = 7,
    UInt16 = 8,
    Int32 = 9,
    UInt32 = 10,
    Int64 = 11,
    UInt64 = 12,
    Single = 13,
    Double = 14,
    Decimal = 15,
    DateTime = 16,
    String = 18,
};

using Utils::FormatProvider;

// ConvertWithOwnConversion and ChangeTypeByOwnConversions each spell out this set type by type, so
// a type added here has to be added in both.
template <class T>
concept TableType = SimpleType<T> || std::same_as<T, Data::DateTime> || std::same_as<T, std::string>;

// The return types must match exactly: a GetTypeCode that returns an int, or a ToInt32 that
// returns int64_t, leaves the class out without an error at its definition. The members must also
// be callable on a const object, because the test uses a const T&. Enumerations and unions fail
// std::is_class_v.
template <class T>
concept ConvertibleClass = std::is_class_v<T> &&
    requires(const T& v, const FormatProvider* p, const std::type_info& t) {
    { v.GetTypeCode() } -> std::same_as<TypeCode>;
    { v.ToBoolean(p) } -> std::same_as<bool>;
    { v.ToChar(p) } -> std::same_as<char16_t>;
    { v.ToSByte(p) } -> std::same_as<int8_t>;
    { v.ToByte(p) } -> std::same_as<uint8_t>;
    { v.ToInt16(p) } -> std::same_as<int16_t>;
    { v.ToUInt16(p) } -> std::same_as<uint16_t>;
    { v.ToInt32(p) } -> std::same_as<int32_t>;
    { v.ToUInt32(p) } -> std::same_as<uint32_t>;
    { v.ToInt64(p) } -> std::same_as<int64_t>;
    { v.ToUInt64(p) } -> std::same_as<uint64_t>;
    { v.ToSingle(p) } -> std::same_as<float>;
    { v.ToDouble(p) } -> std::same_as<double>;
    { v.ToDecimal(p) } -> std::same_as<Data::Decimal>;
    { v.ToDateTime(p) } -> std::same_as<Data::DateTime>;
    { v.ToString(p) } -> std::same_as<std::string>;
    { v.ToType(t, p) } -> std::same_as<std::any>;
};

namespace ConvertibleDetail {

// Being noreturn, it lets a function with a return type end in this call without a return
// statement. Via and the ToDateTime members below rely on that.
[[noreturn]] void ThrowInvalidCast(const std::string& message);

// Supplies the type names for cast error messages. The simple types, DateTime and String get fixed
// names here, while enumerations and classes are named from their run-time type information.
template <class T> std::string Name() {
    if constexpr (SimpleType<T>) {
        return std::string(SimpleTypeName<T>());
    } else if constexpr (std::same_as<T, Data::DateTime>) {
        return "DateTime";
    } else if constexpr (std::same_as<T, std::string>) {
        return "String";
    } else {
        return Utils::TypeShortName(typeid(T));
    }
}

// Both types are template arguments, so a caller has to name them. This is how an enumeration can
// appear in the message under its own name and not under that of its underlying integer.
template <class S, class R> [[noreturn]] void InvalidCast() {
    ThrowInvalidCast("Invalid cast from '" + Name<S>() + "' to '" + Name<R>() + "'.");
}

// Text of the simple types, and parsing of text into them (the String source of the table).
std::string Text(bool value);
std::string Text(char16_t value);
// Serves both floating-point types; isSingle says that value was a float before the call widened
// it.
std::string Text(double value, bool isSingle, const FormatProvider* provider);
bool ParseBoolean(const std::string& text);
char16_t ParseChar(const std::string& text);
// The integer as a 64-bit magnitude and sign; raises FormatException for other text and the overflow of R (through
// the check at the caller) for magnitudes beyond 64 bits.
bool ParseInteger(const std::string& text, const FormatProvider* provider, bool& negative, uint64_t& magnitude);
double ParseDouble(const std::string& text, const FormatProvider* provider);
float ParseSingle(const std::string& text, const FormatProvider* provider);

// Applies the sign and the range of R to the magnitude that ParseInteger delivers. A malformed
// text has already thrown by then, so each failure left here is an overflow. For int8_t, "-128"
// passes and "-129" overflows. For an unsigned R, "-0" gives 0 and "-1" overflows.
template <IntegerType R> R ParseIntegerAs(const std::string& text, const FormatProvider* provider) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ParseInteger(text, provider, negative, magnitude)) {
        MatrixDetail::Overflow<R>();
    }
    if (negative) {
        // The limit is 2^63, the magnitude of the smallest int64_t. It is one more than the
        // largest positive value, so the sum is formed in uint64_t, where it cannot overflow.
        if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) {
            MatrixDetail::Overflow<R>();
        }
        // Negating in unsigned arithmetic avoids signed overflow at the lower end: for magnitude
        // 2^63, 0 - magnitude is again 2^63, and the cast turns it into the smallest int64_t.
        const int64_t v = static_cast<int64_t>(0 - magnitude);
        if (!std::in_range<R>(v)) {
            MatrixDetail::Overflow<R>();
        }
        return static_cast<R>(v);
    }
    // std::in_range compares the mathematical values, so a signed R needs no cast of its own: 300
    // fails for uint8_t, and 2^63 fails for int64_t instead of turning negative.
    if (!std::in_range<R>(magnitude)) {
        MatrixDetail::Overflow<R>();
    }
    return static_cast<R>(magnitude);
}

} // namespace ConvertibleDetail

// The fallback for types without a specialization. It has no conversion members, so code that
// skips the Convertible check fails to compile for such a type.
template <class T> struct ConvertibleTraits { static constexpr bool kDefined = false; };

// Reads the flag and does not test whether a specialization exists, because the one for
// enumerations can also set it to false.
template <class T>
concept Convertible = ConvertibleTraits<T>::kDefined;

// The conversion of a convertible value to a table type through the value's own conversions.
template <TableType R, class S>
requires Convertible<S> R ConvertWithOwnConversion(const S& s, const FormatProvider* p) {
    using Tr = ConvertibleTraits<S>;
    // Only the matching branch is compiled for a given R, and the comparison is by exact type, so
    // nothing is converted on the way out. The last branch needs no test because std::string is
    // the one table type left.
    if constexpr (std::same_as<R, bool>) {
        return Tr::ToBoolean(s, p);
    } else if constexpr (std::same_as<R, char16_t>) {
        return Tr::ToChar(s, p);
    } else if constexpr (std::same_as<R, int8_t>) {
        return Tr::ToSByte(s, p);
    } else if constexpr (std::same_as<R, uint8_t>) {
        return Tr::ToByte(s, p);
    } else if constexpr (std::same_as<R, int16_t>) {
        return Tr::ToInt16(s, p);
    } else if constexpr (std::same_as<R, uint16_t>) {
        return Tr::ToUInt16(s, p);
    } else if constexpr (std::same_as<R, int32_t>) {
        return Tr::ToInt32(s, p);
    } else if constexpr (std::same_as<R, uint32_t>) {
        return Tr::ToUInt32(s, p);
    } else if constexpr (std::same_as<R, int64_t>) {
        return Tr::ToInt64(s, p);
    } else if constexpr (std::same_as<R, uint64_t>) {
        return Tr::ToUInt64(s, p);
    } else if constexpr (std::same_as<R, float>) {
        return Tr::ToSingle(s, p);
    } else if constexpr (std::same_as<R, double>) {
        return Tr::ToDouble(s, p);
    } else if constexpr (std::same_as<R, Data::Decimal>) {
        return Tr::ToDecimal(s, p);
    } else if constexpr (std::same_as<R, Data::DateTime>) {
        return Tr::ToDateTime(s, p);
    } else {
        return Tr::ToString(s, p);
    }
}

// The platform's general change-type for a convertible value: the value itself for its own type, one of its own
// conversions for a table type, and an invalid cast for any other type.
template <class S>
requires Convertible<S> std::any ChangeTypeByOwnConversions(const S& s, const std::type_info& type,
                                                            const FormatProvider* p) {
    // This test comes first so that asking for the value's own type returns a copy without a
    // conversion. It is also the only way to reach a type outside the table, such as an
    // enumeration or a class asked for as itself.
    if (type == typeid(S)) {
        return std::any(s);
    }
    std::any result;
    // Compares the requested type with one table type and converts on a match. The table types are
    // distinct, so at most one call matches, and the has_value test spares the later ones the
    // comparison. An exception from the conversion passes straight through: the text "abc" asked
    // for as int32_t raises the format error, not the invalid cast below.
    auto tryOne = [&]<class R>() {
        if (!result.has_value() && type == typeid(R)) {
            result = std::any(ConvertWithOwnConversion<R>(s, p));
        }
    };
    // R appears in no parameter and cannot be deduced, hence the explicit operator() calls. The
    // std::any then holds exactly R, so a caller that asked for int16_t must read it back as
    // int16_t. A table type missing from this list would still compile, but would end in the
    // invalid cast at run time.
    tryOne.template operator()<bool>();
    tryOne.template operator()<char16_t>();
    tryOne.template operator()<int8_t>();
    tryOne.template operator()<uint8_t>();
    tryOne.template operator()<int16_t>();
    tryOne.template operator()<uint16_t>();
    tryOne.template operator()<int32_t>();
    tryOne.template operator()<uint32_t>();
    tryOne.template operator()<int64_t>();
    tryOne.template operator()<uint64_t>();
    tryOne.template operator()<float>();
    tryOne.template operator()<double>();
    tryOne.template operator()<Data::Decimal>();
    tryOne.template operator()<Data::DateTime>();
    tryOne.template operator()<std::string>();
    if (!result.has_value()) {
        // The target is known only as a std::type_info here, so its name comes from TypeFullName
        // and not from Name, which needs a compile-time type.
        ConvertibleDetail::ThrowInvalidCast("Invalid cast from '" + ConvertibleDetail::Name<S>() + "' to '" +
                                            Utils::TypeFullName(type) + "'.");
    }
    return result;
}

// The simple types convert as the matrix does; the pairs the matrix leaves out, and DateTime, are invalid casts;
// their text is the shortest round-trip form (Boolean "True"/"False").
template <SimpleType T> struct ConvertibleTraits<T> {
    static constexpr bool kDefined = true;

    // Turns a pair missing from the matrix into an exception at run time. The choice has to be
    // made with if constexpr, because ChangeTypeByOwnConversions instantiates every conversion for
    // T, including those that T does not support.
    template <class R> static R Via(const T& v) {
        if constexpr (HasMatrixEntry<T, R>()) {
            return ConvertSimple<R>(v);
        } else {
            ConvertibleDetail::InvalidCast<T, R>();
        }
    }

    // The code depends on the type alone, so the value is not looked at. Decimal needs no test, as
    // it is the one simple type left at the end.
    static TypeCode GetTypeCode(const T&) {
        if constexpr (std::same_as<T, bool>) {
            return TypeCode::Boolean;
        } else if constexpr (std::same_as<T, char16_t>) {
            return TypeCode::Char;
        } else if constexpr (std::same_as<T, int8_t>) {
            return TypeCode::SByte;
        } else if constexpr (std::same_as<T, uint8_t>) {
            return TypeCode::Byte;
        } else if constexpr (std::same_as<T, int16_t>) {
            return TypeCode::Int16;
        } else if constexpr (std::same_as<T, uint16_t>) {
            return TypeCode::UInt16;
        } else if constexpr (std::same_as<T, int32_t>) {
            return TypeCode::Int32;
        } else if constexpr (std::same_as<T, uint32_t>) {
            return TypeCode::UInt32;
        } else if constexpr (std::same_as<T, int64_t>) {
            return TypeCode::Int64;
        } else if constexpr (std::same_as<T, uint64_t>) {
            return TypeCode::UInt64;
        } else if constexpr (std::same_as<T, float>) {
            return TypeCode::Single;
        } else if constexpr (std::same_as<T, double>) {
            return TypeCode::Double;
        } else {
            return TypeCode::Decimal;
        }
    }
    // The provider is ignored from here to ToDecimal, since going from one simple type to another
    // involves no text; it matters only in ToString.
    static bool ToBoolean(const T& v, const FormatProvider*) { return Via<bool>(v); }
    static char16_t ToChar(const T& v, const FormatProvider*) { return Via<char16_t>(v); }
    static int8_t ToSByte(const T& v, const FormatProvider*) { return Via<int8_t>(v); }
    static uint8_t ToByte(const T& v, const FormatProvider*) { return Via<uint8_t>(v); }
    static int16_t ToInt16(const T& v, const FormatProvider*) { return Via<int16_t>(v); }
    static uint16_t ToUInt16(const T& v, const FormatProvider*) { return Via<uint16_t>(v); }
    static int32_t ToInt32(const T& v, const FormatProvider*) { return Via<int32_t>(v); }
    static uint32_t ToUInt32(const T& v, const FormatProvider*) { return Via<uint32_t>(v); }
    static int64_t ToInt64(const T& v, const FormatProvider*) { return Via<int64_t>(v); }
    static uint64_t ToUInt64(const T& v, const FormatProvider*) { return Via<uint64_t>(v); }
    static float ToSingle(const T& v, const FormatProvider*) { return Via<float>(v); }
    static double ToDouble(const T& v, const FormatProvider*) { return Via<double>(v); }
    static Data::Decimal ToDecimal(const T& v, const FormatProvider*) { return Via<Data::Decimal>(v); }
    static Data::DateTime ToDateTime(const T&, const FormatProvider*) {
        ConvertibleDetail::InvalidCast<T, Data::DateTime>();
    }
    // bool and char16_t are arithmetic types in C++ and would otherwise reach the number formatter
    // in the last branch, so they are taken out first. Decimal is a class and formats itself.
    static std::string ToString(const T& v, const FormatProvider* p) {
        if constexpr (std::same_as<T, bool> || std::same_as<T, char16_t>) {
            return ConvertibleDetail::Text(v);
        } else if constexpr (std::same_as<T, Data::Decimal>) {
            return v.ToString(p);
        } else if constexpr (std::floating_point<T>) {
            return ConvertibleDetail::Text(v, std::same_as<T, float>, p);
        } else {
            return Utils::NumberFormat::Format(v, "", p);
        }
    }
    static std::any ToType(const T& v, const std::type_info& type, const FormatProvider* p) {
        return ChangeTypeByOwnConversions(v, type, p);
    }
};

// DateTime converts only to itself and to text.
template <> struct ConvertibleTraits<Data::DateTime> {
    using T = Data::DateTime;
    static constexpr bool kDefined = true;
    // Gives the unsupported members below an expression of the right type to return, although
    // control never comes back from it.
    template <class R> [[noreturn]] static R Invalid() { ConvertibleDetail::InvalidCast<T, R>(); }
    static TypeCode GetTypeCode(const T&) { return TypeCode::DateTime; }
    static bool ToBoolean(const T&, const FormatProvider*) { return Invalid<bool>(); }
    static char16_t ToChar(const T&, const FormatProvider*) { return Invalid<char16_t>(); }
    static int8_t ToSByte(const T&, const FormatProvider*) { return Invalid<int8_t>(); }
    static uint8_t ToByte(const T&, const FormatProvider*) { return Invalid<uint8_t>(); }
    static int16_t ToInt16(const T&, const FormatProvider*) { return Invalid<int16_t>(); }
    static uint16_t ToUInt16(const T&, const FormatProvider*) { return Invalid<uint16_t>(); }
    static int32_t ToInt32(const T&, const FormatProvider*) { return Invalid<int32_t>(); }
    static uint32_t ToUInt32(const T&, const FormatProvider*) { return Invalid<uint32_t>(); }
    static int64_t ToInt64(const T&, const FormatProvider*) { return Invalid<int64_t>(); }
    static uint64_t ToUInt64(const T&, const FormatProvider*) { return Invalid<uint64_t>(); }
    static float ToSingle(const T&, const FormatProvider*) { return Invalid<float>(); }
    static double ToDouble(const T&, const FormatProvider*) { return Invalid<double>(); }
    static Data::Decimal ToDecimal(const T&, const FormatProvider*) { return Invalid<Data::Decimal>(); }
    // The value is returned unchanged, and neither this member nor ToString looks at the provider.
    static Data::DateTime ToDateTime(const T& v, const FormatProvider*) { return v; }
    static std::string ToString(const T& v, const FormatProvider*) { return v.ToString(); }
    // With the shared dispatch, DateTime and std::string are the two targets that give a result.
    // The other table types throw from Invalid, and a type outside the table throws from the
    // dispatch itself.
    static std::any ToType(const T& v, const std::type_info& type, const FormatProvider* p) {
        return ChangeTypeByOwnConversions(v, type, p);
    }
};

// Text parses into the other table types with the provider's symbols: "True"/"False" (any case), exactly one
// character, integers (a sign and digits), floating point (also with an exponent, group separators and the NaN and
// infinity symbols), decimals and ISO 8601 dates. Other text raises Engine::FormatException; numbers out of range
// raise OverflowException (floating point becomes an infinity instead).
template <> struct ConvertibleTraits<std::string> {
    using T = std::string;
    static constexpr bool kDefined = true;
    static TypeCode GetTypeCode(const T&) { return TypeCode::String; }
    // The accepted words are fixed, so the provider plays no part. White space around them is
    // ignored, unlike in ToChar, where it counts as a character.
    static bool ToBoolean(const T& v, const FormatProvider*) { return ConvertibleDetail::ParseBoolean(v); }
    static char16_t ToChar(const T& v, const FormatProvider*) { return ConvertibleDetail::ParseChar(v); }
    // The integer members differ only in the type they pass, which sets the range: "200" overflows
    // here but is valid for ToByte.
    static int8_t ToSByte(const T& v, const FormatProvider* p) {
        return ConvertibleDetail::ParseIntegerAs<int8_t>(v, p);
    }
    static uint8_t ToByte(const T& v, const FormatProvider* p) {
        return ConvertibleDetail::ParseIntegerAs<uint8_t>(v, p);
    }
    static int16_t ToInt16(const T& v, const FormatProvider* p) {
        return ConvertibleDetail::ParseIntegerAs<int16_t>(v, p);
    }
    static uint16_t ToUInt16(const T& v, const FormatProvider* p) {
        return ConvertibleDetail::ParseIntegerAs<uint16_t>(v, p);
    }
    static int32_t ToInt32(const T& v, const FormatProvider* p) {
        return ConvertibleDetail::ParseIntegerAs<int32_t>(v, p);
    }
    static uint32_t ToUInt32(const T& v, const FormatProvider* p) {
        return ConvertibleDetail::ParseIntegerAs<uint32_t>(v, p);
    }
    static int64_t ToInt64(const T& v, const FormatProvider* p) {
        return ConvertibleDetail::ParseIntegerAs<int64_t>(v, p);
    }
    static uint64_t ToUInt64(const T& v, const FormatProvider* p) {
        return ConvertibleDetail::ParseIntegerAs<uint64_t>(v, p);
    }
    static float ToSingle(const T& v, const FormatProvider* p) { return ConvertibleDetail::ParseSingle(v, p); }
    static double ToDouble(const T& v, const FormatProvider* p) { return ConvertibleDetail::ParseDouble(v, p); }
    // Decimal and DateTime bring their own parsers. Only the decimal one receives the provider, so
    // the provider's symbols have no influence on how a date is read.
    static Data::Decimal ToDecimal(const T& v, const FormatProvider* p) { return Data::Decimal::Parse(v, p); }
    static Data::DateTime ToDateTime(const T& v, const FormatProvider*) { return Data::DateTime::Parse(v); }
    static std::string ToString(const T& v, const FormatProvider*) { return v; }
    static std::any ToType(const T& v, const std::type_info& type, const FormatProvider* p) {
        return ChangeTypeByOwnConversions(v, type, p);
    }
};

// An enumeration converts as its underlying integer does; its text is that number (C++ keeps no names).
template <class E>
requires std::is_enum_v<E>
struct ConvertibleTraits<E> {
    using U = std::underlying_type_t<E>;
    using Base = ConvertibleTraits<U>;
    // Copied from the underlying type, so an enumeration over a type that has no traits of its own
    // is not Convertible.
    static constexpr bool kDefined = Base::kDefined;
    static U Value(const E& v) { return static_cast<U>(v); }
    // Reports the code of the underlying integer: an enumeration over uint8_t gives Byte, and
    // nothing in the code shows that the value was an enumeration.
    static TypeCode GetTypeCode(const E& v) { return Base::GetTypeCode(Value(v)); }
    static bool ToBoolean(const E& v, const FormatProvider* p) { return Base::ToBoolean(Value(v), p); }
    static char16_t ToChar(const E& v, const FormatProvider* p) { return Base::ToChar(Value(v), p); }
    static int8_t ToSByte(const E& v, const FormatProvider* p) { return Base::ToSByte(Value(v), p); }
    static uint8_t ToByte(const E& v, const FormatProvider* p) { return Base::ToByte(Value(v), p); }
    static int16_t ToInt16(const E& v, const FormatProvider* p) { return Base::ToInt16(Value(v), p); }
    static uint16_t ToUInt16(const E& v, const FormatProvider* p) { return Base::ToUInt16(Value(v), p); }
    static int32_t ToInt32(const E& v, const FormatProvider* p) { return Base::ToInt32(Value(v), p); }
    static uint32_t ToUInt32(const E& v, const FormatProvider* p) { return Base::ToUInt32(Value(v), p); }
    static int64_t ToInt64(const E& v, const FormatProvider* p) { return Base::ToInt64(Value(v), p); }
    static uint64_t ToUInt64(const E& v, const FormatProvider* p) { return Base::ToUInt64(Value(v), p); }
    static float ToSingle(const E& v, const FormatProvider* p) { return Base::ToSingle(Value(v), p); }
    static double ToDouble(const E& v, const FormatProvider* p) { return Base::ToDouble(Value(v), p); }
    static Data::Decimal ToDecimal(const E& v, const FormatProvider* p) { return Base::ToDecimal(Value(v), p); }
    // Throws here instead of passing the call to Base, so that the message names the enumeration
    // and not its underlying type.
    static Data::DateTime ToDateTime(const E&, const FormatProvider*) {
        ConvertibleDetail::InvalidCast<E, Data::DateTime>();
    }
    // The underlying type decides the form, so an enumeration over bool gives "True" or "False"
    // and not a number.
    static std::string ToString(const E& v, const FormatProvider* p) { return Base::ToString(Value(v), p); }
    // Passes the enumeration itself and not Value(v), so that a request for E returns an E. For an
    // enumeration over int32_t, a request for int32_t then goes through ToInt32 and returns the
    // plain number.
    static std::any ToType(const E& v, const std::type_info& type, const FormatProvider* p) {
        return ChangeTypeByOwnConversions(v, type, p);
    }
};

// A class with the members of the interface converts through them.
template <ConvertibleClass T> struct ConvertibleTraits<T> {
    // Neither this constraint nor SimpleType includes the other, so a type that met both would
    // match two specializations and be rejected as ambiguous.
    static constexpr bool kDefined = true;
    static TypeCode GetTypeCode(const T& v) { return v.GetTypeCode(); }
    static bool ToBoolean(const T& v, const FormatProvider* p) { return v.ToBoolean(p); }
    static char16_t ToChar(const T& v, const FormatProvider* p) { return v.ToChar(p); }
    static int8_t ToSByte(const T& v, const FormatProvider* p) { return v.ToSByte(p); }
    static uint8_t ToByte(const T& v, const FormatProvider* p) { return v.ToByte(p); }
    static int16_t ToInt16(const T& v, const FormatProvider* p) { return v.ToInt16(p); }
    static uint16_t ToUInt16(const T& v, const FormatProvider* p) { return v.ToUInt16(p); }
    static int32_t ToInt32(const T& v, const FormatProvider* p) { return v.ToInt32(p); }
    static uint32_t ToUInt32(const T& v, const FormatProvider* p) { return v.ToUInt32(p); }
    static int64_t ToInt64(const T& v, const FormatProvider* p) { return v.ToInt64(p); }
    static uint64_t ToUInt64(const T& v, const FormatProvider* p) { return v.ToUInt64(p); }
    static float ToSingle(const T& v, const FormatProvider* p) { return v.ToSingle(p); }
    static double ToDouble(const T& v, const FormatProvider* p) { return v.ToDouble(p); }
    static Data::Decimal ToDecimal(const T& v, const FormatProvider* p) { return v.ToDecimal(p); }
    static Data::DateTime ToDateTime(const T& v, const FormatProvider* p) { return v.ToDateTime(p); }
    static std::string ToString(const T& v, const FormatProvider* p) { return v.ToString(p); }
    // The class decides for itself which run-time types it supports, and may even accept some
    // outside the table. Its ToType can call ChangeTypeByOwnConversions for the usual behaviour,
    // since that uses the other members and does not come back to ToType; calling this trait from
    // there would recurse without end.
    static std::any ToType(const T& v, const std::type_info& type, const FormatProvider* p) {
        return v.ToType(type, p);
    }
};

} // namespace Tolvex::Common::Algorithm
