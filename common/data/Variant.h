#pragma once

#include "common/algorithm/BoxlessConvert.h"
#include "common/algorithm/Convertible.h"
#include "common/data/DateTime.h"
#include "common/data/Decimal.h"
#include "common/data/Fraction.h"
#include "common/data/FractionSimple.h"
#include "common/data/VariantType.h"
#include "common/utils/FormatProvider.h"
#include "common/utils/JsonWriter.h"
#include "common/utils/TypeName.h"

#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Tolvex::Common::Data {

// An immutable tagged value: nothing, a boolean, an integer, a float or double, one of the two fraction types, a
// string, or any object. Every numeric or boolean variant carries both an exact fraction and a double (a floating
// point value gets the nearest fraction with a denominator of at most 1000), so it answers every numeric question;
// a string or object variant answers them with 0 or NaN and never parses its text. Compares and hashes by kind and
// value; converts through the standard convertible interface and BoxlessConvert.
//
// Text (ToString with a format) formats Int, Float and Double with the numeric format strings of
// Utils::NumberFormat: the standard ones "" or G[n] (general, shortest round trip by default), R, F[n], N[n], E[n],
// P[n], for Int also D[n] and X[n], and custom ones such as "0.00"; a malformed format raises
// Engine::FormatException. The other kinds ignore the format.
//
// A floating-point value outside what FractionSimple::FromFloat covers (NaN, infinities, magnitudes from 2^31) keeps
// the invalid fraction, so its Int is 0 and its Bool false; its Double is the value.
class Variant : public Algorithm::IBoxlessConvertible {
public:
    static inline const std::type_info& typeFraction = typeid(Data::Fraction);
    static inline const std::type_info& typeFractionSimple = typeid(Data::FractionSimple);

    constexpr Variant() = default;
    Variant(bool v);
    Variant(int32_t v);
    Variant(float v);
    Variant(double v);
    Variant(const Data::Fraction& v);
    Variant(Data::FractionSimple v);
    Variant(std::string v);
    Variant(std::string_view v) : Variant(std::string(v)) {}
    Variant(const char* v); // a null pointer is a missing string: None
    // Any other object; also FromObject. An empty std::any or a null pointer is a missing object: None.
    template <class T>
    requires(std::is_class_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>) &&
        (!std::same_as<T, Variant> && !std::same_as<T, std::string> && !std::same_as<T, Data::Fraction> &&
         !std::same_as<T, Data::FractionSimple> && !std::same_as<T, std::string_view>)explicit Variant(T v) {
        SetObject(std::move(v));
    }
    // The value taken as an object: a string passed this way gives an Object variant.
    template <class T> static Variant FromObject(T value) {
        Variant v;
        v.SetObject(std::move(value));
        return v;
    }
    static Variant None() { return Variant(); }

    VariantType Type() const { return _type; }
    bool Bool() const;
    int32_t Int() const { return _f.Rounded(); }
    float Float() const { return static_cast<float>(_d); }
    double Double() const { return _d; }
    Data::Fraction Fraction() const { return static_cast<Data::Fraction>(_f); }
    Data::FractionSimple FractionSimple() const { return _f; }
    // The string of a String variant, else null.
    const std::string* String() const;
    // The object of an Object variant, else an empty std::any.
    std::any Object() const;

    bool IsNothing() const { return _type == VariantType::None; }
    bool IsNone() const { return _type == VariantType::None; }
    bool IsBoolean() const { return _type == VariantType::Bool; }
    bool IsInteger() const { return _type == VariantType::Int; }
    bool IsFloatPoint() const { return _type == VariantType::Float || _type == VariantType::Double; }
    bool IsFraction() const { return _type == VariantType::Fraction || _type == VariantType::FractionSimple; }
    bool IsNumeral() const { return _type >= VariantType::Int && _type <= VariantType::FractionSimple; }
    bool IsNumeralOrBoolean() const { return _type >= VariantType::Bool && _type <= VariantType::FractionSimple; }
    bool IsString() const { return _type == VariantType::String; }
    bool IsStringEmpty() const;
    bool IsStringWhiteSpace() const;
    bool IsObject() const { return _type == VariantType::Object; }

    bool HasValueOfType(VariantType targetType, bool allowConversion) const;

    // The value as an object: bool, int32_t, float, double, Fraction, FractionSimple, std::string, the object, or an
    // empty std::any for None.
    std::any ToObject() const;
    template <class T> T ToObject() const {
        const std::any value = ToObject();
        if (const T* p = std::any_cast<T>(&value)) {
            return *p;
        }
        return T{};
    }
    // The object of an Object variant when it is a T, else T's default value.
    template <class T> T GetObject() const {
        if (_type != VariantType::Object || !_o) {
            return T{};
        }
        const std::any value = _o->Value();
        if (const T* p = std::any_cast<T>(&value)) {
            return *p;
        }
        return T{};
    }

    // BoxlessConvert::To<T>::FromBoxlessConvertible with this variant: itself for Variant, else ToType<T>.
    template <class T> T To(const Utils::FormatProvider* provider = nullptr) const {
        return Algorithm::BoxlessConvert::To<T>::FromBoxlessConvertible(*this, provider);
    }
    // The fraction kinds as typed values; any other T raises Engine::InvalidCastException
    // "Variant: Boxless conversion to type {0} is undefined.".
    template <class T> T ToType(const Utils::FormatProvider*) const {
        if constexpr (std::same_as<T, Data::Fraction>) {
            return Algorithm::BoxlessConvert::Identity<Data::Fraction, T>(Fraction());
        } else if constexpr (std::same_as<T, Data::FractionSimple>) {
            return Algorithm::BoxlessConvert::Identity<Data::FractionSimple, T>(_f);
        } else {
            ThrowBoxlessUndefined(Utils::TypeFullName<T>());
        }
    }

    // The standard convertible interface.
    Algorithm::TypeCode GetTypeCode() const;
    bool ToBoolean(const Utils::FormatProvider*) const { return Bool(); }
    char16_t ToChar(const Utils::FormatProvider*) const;
    int8_t ToSByte(const Utils::FormatProvider*) const { return static_cast<int8_t>(Int()); }
    uint8_t ToByte(const Utils::FormatProvider*) const { return static_cast<uint8_t>(Int()); }
    int16_t ToInt16(const Utils::FormatProvider*) const { return static_cast<int16_t>(Int()); }
    uint16_t ToUInt16(const Utils::FormatProvider*) const { return static_cast<uint16_t>(Int()); }
    int32_t ToInt32(const Utils::FormatProvider*) const { return Int(); }
    uint32_t ToUInt32(const Utils::FormatProvider*) const { return static_cast<uint32_t>(Int()); }
    int64_t ToInt64(const Utils::FormatProvider*) const { return Int(); }
    uint64_t ToUInt64(const Utils::FormatProvider*) const { return static_cast<uint64_t>(static_cast<int64_t>(Int())); }
    float ToSingle(const Utils::FormatProvider*) const { return Float(); }
    double ToDouble(const Utils::FormatProvider*) const { return _d; }
    // Raises OverflowException for NaN, the infinities and values beyond the decimal range.
    Data::Decimal ToDecimal(const Utils::FormatProvider*) const { return Data::Decimal::FromDouble(_d); }
    Data::DateTime ToDateTime(const Utils::FormatProvider*) const;
    std::string ToString(const Utils::FormatProvider* provider) const { return ToString(std::string_view(), provider); }
    // The fraction types, or an Object variant's own conversion; anything else raises Engine::InvalidCastException
    // "Variant: Conversion to type {0} is undefined.".
    std::any ToType(const std::type_info& type, const Utils::FormatProvider* provider) const;

    std::string ToString() const { return ToString(std::string_view(), nullptr); }
    std::string ToString(std::string_view format, const Utils::FormatProvider* formatProvider) const;

    bool Equals(const Variant& other) const;
    friend bool operator==(const Variant& a, const Variant& b) { return a.Equals(b); }
    friend bool operator!=(const Variant& a, const Variant& b) { return !a.Equals(b); }
    int32_t GetHashCode() const { return GetHashCode(true); }
    int32_t GetHashCode(bool withVariantType) const;

    // How an Object variant's object takes part in equality, hashing, text, conversion and JSON.
    class ObjectBox {
    public:
        virtual ~ObjectBox() = default;
        virtual const std::type_info& Type() const = 0;
        virtual std::any Value() const = 0;
        virtual bool Equals(const ObjectBox& other) const = 0;
        virtual int32_t Hash() const = 0;
        virtual std::string Text(const Utils::FormatProvider* provider) const = 0;
        virtual std::any ChangeType(const std::type_info& type, const Utils::FormatProvider* provider) const = 0;
        virtual void WriteJson(Utils::JsonWriter& writer) const = 0;
    };
    const ObjectBox* Box() const { return _o.get(); }

private:
    template <class T> class BoxOf;

    template <class T> void SetObject(T value);

    [[noreturn]] static void ThrowBoxlessUndefined(const std::string& typeName);
    [[noreturn]] static void ThrowNotConvertible();
    [[noreturn]] static void ThrowUnsupportedJson(const std::string& typeName);

    VariantType _type = VariantType::None;
    Data::FractionSimple _f;
    double _d = 0;
    std::shared_ptr<const ObjectBox> _o;
};

template <class T> class Variant::BoxOf final : public Variant::ObjectBox {
public:
    explicit BoxOf(T value) : _value(std::move(value)) {}
    const T& value() const { return _value; }

    const std::type_info& Type() const override { return typeid(T); }
    std::any Value() const override { return std::any(_value); }

    bool Equals(const ObjectBox& other) const override {
        if (this == &other) {
            return true;
        }
        if (other.Type() != typeid(T)) {
            return false;
        }
        const T& b = static_cast<const BoxOf<T>&>(other)._value;
        if constexpr (requires {
                          { _value.Equals(b) } -> std::convertible_to<bool>;
                      }) {
            return _value.Equals(b);
        } else if constexpr (std::floating_point<T>) {
            return _value == b || (std::isnan(_value) && std::isnan(b));
        } else if constexpr (std::equality_comparable<T>) {
            return _value == b;
        } else {
            return false; // objects without an equality of their own are equal only to themselves
        }
    }

    int32_t Hash() const override {
        if constexpr (requires {
                          { _value.GetHashCode() } -> std::convertible_to<int32_t>;
                      }) {
            return static_cast<int32_t>(_value.GetHashCode());
        } else if constexpr (requires { std::hash<T>{}(_value); }) {
            return static_cast<int32_t>(static_cast<uint32_t>(std::hash<T>{}(_value)));
        } else {
            return static_cast<int32_t>(static_cast<uint32_t>(std::hash<const void*>{}(this)));
        }
    }

    std::string Text(const Utils::FormatProvider* provider) const override {
        if constexpr (Algorithm::Convertible<T>) {
            return Algorithm::ConvertibleTraits<T>::ToString(_value, provider);
        } else if constexpr (requires {
                                 { _value.ToString() } -> std::convertible_to<std::string>;
                             }) {
            return _value.ToString();
        } else if constexpr (requires(std::ostream & os) { os << _value; }) {
            std::ostringstream os;
            os << _value;
            return os.str();
        } else {
            return Utils::TypeFullName<T>();
        }
    }

    std::any ChangeType(const std::type_info& type, const Utils::FormatProvider* provider) const override {
        if (type == typeid(T)) {
            return std::any(_value);
        }
        if constexpr (Algorithm::Convertible<T>) {
            return Algorithm::ConvertibleTraits<T>::ToType(_value, type, provider);
        } else {
            ThrowNotConvertible();
        }
    }

    void WriteJson(Utils::JsonWriter& writer) const override {
        if constexpr (std::same_as<T, bool> || std::same_as<T, std::string> || std::same_as<T, const char*> ||
                      ((std::integral<T> || std::floating_point<T>)&&!std::same_as<T, char16_t> &&
                       !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t>)) {
            writer.WriteValue(_value);
        } else if constexpr (std::same_as<T, char16_t>) {
            writer.WriteValue(Algorithm::ConvertibleTraits<char16_t>::ToString(_value, nullptr));
        } else if constexpr (std::same_as<T, Data::Decimal>) {
            writer.WriteValue(_value.ToDouble());
        } else if constexpr (std::same_as<T, Data::DateTime>) {
            writer.WriteValue(_value.ToString());
        } else {
            ThrowUnsupportedJson(Utils::TypeFullName<T>());
        }
    }

private:
    T _value;
};

template <class T> void Variant::SetObject(T value) {
    if constexpr (std::same_as<T, std::any>) {
        if (!value.has_value()) {
            return; // a missing object: None
        }
    } else if constexpr (std::is_pointer_v<T> || requires { value == nullptr; }) {
        if (value == nullptr) {
            return;
        }
    }
    _type = VariantType::Object;
    _f = Data::FractionSimple::invalid;
    _d = std::nan("");
    _o = std::make_shared<const BoxOf<T>>(std::move(value));
}

} // namespace Tolvex::Common::Data

template <> struct std::hash<Tolvex::Common::Data::Variant> {
    size_t operator()(const Tolvex::Common::Data::Variant& v) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(v.GetHashCode()));
    }
};
