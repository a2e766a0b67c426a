#pragma once

#include "common/algorithm/ConversionMatrix.h"
#include "common/algorithm/Convertible.h"
#include "common/utils/FormatProvider.h"

#include <bit>
#include <concepts>
#include <limits>
#include <type_traits>

namespace Tolvex::Common::Algorithm {

// A type that converts itself to any requested type: it derives from this tag and has
//     template <class TResult> TResult ToType(const Utils::FormatProvider* provider) const;
// which converts or raises its own error.
struct IBoxlessConvertible {};

template <class T>
concept BoxlessConvertible = std::derived_from<T, IBoxlessConvertible>;

// Conversion of a value of one type into another without a type-erased object in between and without any lookup
// per call. Each ordered pair of types resolves, when the program is built, to one caster: the first of the
// identity (same type), an enumeration's conversion to or from an integer type, the primitive conversion matrix
// between the 13 simple types, the source's own conversion to a table type (a convertible source), and the source's
// own generic conversion (an IBoxlessConvertible source). A conversion is then one call through a function pointer.
class BoxlessConvert {
public:
    template <class TSource, class TResult>
    using Caster = TResult (*)(const TSource& source, const Utils::FormatProvider* provider);

    // Through the identity, the matrix, the table or the boxless conversion; raises Engine::InvalidCastException
    // "BoxlessConvert: Cast from TSource to TResult undefined in IConvertible or IBoxlessConvertible." when the pair
    // has none.
    template <class TSource, class TResult>
    requires Convertible<TSource>
    static TResult ChangeType(const TSource& source, const Utils::FormatProvider* provider) {
        constexpr Route route = ConvertibleRoute<TSource, TResult>();
        if constexpr (route == Route::None) {
            ConvertibleDetail::ThrowInvalidCast(
                "BoxlessConvert: Cast from TSource to TResult undefined in IConvertible or IBoxlessConvertible.");
        } else {
            return CasterFor<TSource, TResult, route>()(source, provider);
        }
    }

    // The source itself when both types are the same; otherwise raises Engine::InvalidCastException
    // "BoxlessConvert: Invalid identity cast from TSource to TResult, they are not the same type."
    template <class TSource, class TResult> static TResult Identity(const TSource& source) {
        if constexpr (std::same_as<TSource, TResult>) {
            return source;
        } else {
            ConvertibleDetail::ThrowInvalidCast(
                "BoxlessConvert: Invalid identity cast from TSource to TResult, they are not the same type.");
        }
    }

    // Conversions to TResult. From, FromConvertible and FromIdentity return TResult's default value when the pair
    // has no caster; FromBoxlessConvertible always has one.
    template <class TResult> struct To {
        template <class TSource>
        static TResult From(const TSource& source, const Utils::FormatProvider* provider = nullptr) {
            return InvokeCasterNullable<TSource, TResult, CastRoute<TSource, TResult>()>(source, provider);
        }
        template <class TSource>
        requires Convertible<TSource>
        static TResult FromConvertible(const TSource& source, const Utils::FormatProvider* provider = nullptr) {
            return InvokeCasterNullable<TSource, TResult, ConvertibleRoute<TSource, TResult>()>(source, provider);
        }
        template <class TSource>
        requires BoxlessConvertible<TSource>
        static TResult FromBoxlessConvertible(const TSource& source, const Utils::FormatProvider* provider = nullptr) {
            return InvokeCasterNullable<TSource, TResult, BoxlessRoute<TSource, TResult>()>(source, provider);
        }
        template <class TSource> static TResult FromIdentity(const TSource& source) {
            return InvokeCasterNullable<TSource, TResult, IdentityRoute<TSource, TResult>()>(source, nullptr);
        }
    };

    // The caster the program uses for a pair through From (nullptr when there is none); the same pointer every time.
    template <class TSource, class TResult> static constexpr Caster<TSource, TResult> CasterOf() {
        return CasterFor<TSource, TResult, CastRoute<TSource, TResult>()>();
    }
    // The matrix caster of a pair of simple types, or nullptr for the 8 pairs without an entry and for other types.
    template <class TSource, class TResult> static constexpr Caster<TSource, TResult> MatrixCaster() {
        if constexpr (HasMatrixEntry<TSource, TResult>()) {
            return &MatrixCast<TSource, TResult>;
        } else {
            return nullptr;
        }
    }
    // The number of pairs of simple types with a matrix entry (161 of 169).
    static constexpr int MatrixEntryCount();

    // Ahead-of-time preservation hooks of the platform the game was first written for. The pairs are instantiated
    // by the compiler wherever they are used, so these do nothing.
    template <class TEnum>
    requires std::is_enum_v<TEnum>
    static void PreserveForEnum() {}
    static void PreserveSimpleType_DoNotCall() {}

private:
    // Where a pair's caster comes from; None when the pair has none.
    enum class Route { None, Identity, EnumToInteger, IntegerToEnum, Matrix, Table, Boxless };

    template <class S, class R, Route route>
    static R InvokeCasterNullable(const S& source, const Utils::FormatProvider* provider) {
        if constexpr (route == Route::None) {
            return R{};
        } else {
            return CasterFor<S, R, route>()(source, provider);
        }
    }

    // The shared casters, one function per pair.
    template <class S> static S IdentityCaster(const S& source, const Utils::FormatProvider*) { return source; }
    template <class S, class R> static R MatrixCast(const S& source, const Utils::FormatProvider*) {
        return ConvertSimple<R>(source);
    }
    template <class S, class R> static R TableCast(const S& source, const Utils::FormatProvider* provider) {
        return ConvertWithOwnConversion<R>(source, provider);
    }
    template <class S, class R> static R BoxlessCast(const S& source, const Utils::FormatProvider* provider) {
        return source.template ToType<R>(provider);
    }
    template <class E, class X> static X EnumToInteger(const E& source, const Utils::FormatProvider* provider) {
        using U = std::underlying_type_t<E>;
        return CasterOf<U, X>()(std::bit_cast<U>(source), provider);
    }
    template <class X, class E> static E IntegerToEnum(const X& source, const Utils::FormatProvider* provider) {
        using U = std::underlying_type_t<E>;
        return std::bit_cast<E>(CasterOf<X, U>()(source, provider));
    }

    template <class S, class R, Route route> static constexpr Caster<S, R> CasterFor() {
        if constexpr (route == Route::Identity) {
            return &IdentityCaster<S>;
        } else if constexpr (route == Route::EnumToInteger) {
            return &EnumToInteger<S, R>;
        } else if constexpr (route == Route::IntegerToEnum) {
            return &IntegerToEnum<S, R>;
        } else if constexpr (route == Route::Matrix) {
            return &MatrixCast<S, R>;
        } else if constexpr (route == Route::Table) {
            return &TableCast<S, R>;
        } else if constexpr (route == Route::Boxless) {
            return &BoxlessCast<S, R>;
        } else {
            return nullptr;
        }
    }

    // The four resolutions of a pair.
    template <class S, class R> static constexpr Route IdentityRoute() {
        return std::same_as<S, R> ? Route::Identity : Route::None;
    }
    template <class S, class R> static constexpr Route ConvertibleRoute() {
        if constexpr (std::same_as<S, R>) {
            return Route::Identity;
        } else {
            return ConvertibleCreate<S, R>();
        }
    }
    template <class S, class R> static constexpr Route BoxlessRoute() {
        return std::same_as<S, R> ? Route::Identity : Route::Boxless;
    }
    template <class S, class R> static constexpr Route CastRoute() {
        if constexpr (std::same_as<S, R>) {
            return Route::Identity;
        } else if constexpr (std::is_enum_v<S> && IntegerType<R>) {
            return Route::EnumToInteger;
        } else if constexpr (std::is_enum_v<R> && IntegerType<S>) {
            return Route::IntegerToEnum;
        } else if constexpr (HasMatrixEntry<S, R>()) {
            return Route::Matrix;
        } else if constexpr (Convertible<S>) {
            return ConvertibleCreate<S, R>();
        } else {
            return Route::None;
        }
    }
    // A convertible source: the matrix, then its own conversion to a table type, then its boxless conversion.
    template <class S, class R> static constexpr Route ConvertibleCreate() {
        if constexpr (HasMatrixEntry<S, R>()) {
            return Route::Matrix;
        } else if constexpr (TableType<R>) {
            return Route::Table;
        } else if constexpr (BoxlessConvertible<S>) {
            return Route::Boxless;
        } else {
            return Route::None;
        }
    }

    template <class S, class... Rs> static constexpr int RowCount() {
        return (0 + ... + (HasMatrixEntry<S, Rs>() ? 1 : 0));
    }
    template <class... Ts> static constexpr int MatrixCount() { return (0 + ... + RowCount<Ts, Ts...>()); }
};

constexpr int BoxlessConvert::MatrixEntryCount() {
    return MatrixCount<bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, float,
                       double, Data::Decimal>();
}

// A cast to T with overflow checking: integers keep their value or raise OverflowException, floating point
// truncates toward zero with a range check (NaN overflows); any other pair uses the explicit conversion, and a pair
// without one does not compile.
template <class T> struct CastTo {
    template <class S>
    requires requires(const S& s) { static_cast<T>(s); }
    static T From(const S& s) {
        if constexpr (std::is_arithmetic_v<S> && std::is_arithmetic_v<T> && !std::same_as<T, bool> &&
                      !std::same_as<S, bool>) {
            if constexpr (std::integral<T> && std::integral<S>) {
                if (!std::in_range<T>(s)) {
                    MatrixDetail::ThrowOverflow("Arithmetic operation resulted in an overflow.");
                }
                return static_cast<T>(s);
            } else if constexpr (std::integral<T>) {
                const long double t = std::trunc(static_cast<long double>(s));
                if (!(t >= static_cast<long double>(std::numeric_limits<T>::min()) &&
                      t <= static_cast<long double>(std::numeric_limits<T>::max()))) {
                    MatrixDetail::ThrowOverflow("Arithmetic operation resulted in an overflow.");
                }
                return static_cast<T>(t);
            } else if constexpr (std::same_as<T, float> && std::same_as<S, double>) {
                return MatrixDetail::NarrowToFloat(s);
            } else {
                return static_cast<T>(s);
            }
        } else {
            return static_cast<T>(s);
        }
    }
};

} // namespace Tolvex::Common::Algorithm
