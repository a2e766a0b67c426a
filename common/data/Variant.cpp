/*
 * Builds a tagged value, then converts, prints, compares and hashes it by its tag. The
 * constructors set the tag together with the fraction _f and the double _d, and put strings into
 * the shared box _o. Integer, boolean and fraction answers come from _f, floating point ones from
 * _d, text and objects from the box. Equals and GetHashCode are a pair: a change to what counts as
 * equal has to be matched in the hash.
 */
#include "common/data/Variant.h"

#include "common/utils/JsonException.h"
#include "common/utils/NumberFormat.h"
#include "engine/core/Exceptions.h"

#include <bit>
#include <fmt/format.h>

namespace Tolvex::Common::Data {

namespace {

// For the same a, different values of b give different results, since b enters only through an
// addition and an XOR.
uint32_t HashCombine(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u;
    h ^= b + 0x7F4A7C15u + (h << 6) + (h >> 2);
    return h;
}

int32_t FloatHash(float v) {
    if (v == 0) {
        v = 0; // +0 and -0 alike
    }
    if (std::isnan(v)) {
        v = std::numeric_limits<float>::quiet_NaN();
    }
    return std::bit_cast<int32_t>(v);
}

int32_t DoubleHash(double v) {
    // -0.0 passes this test and becomes +0.0; left alone it would hash to 0x80000000 and +0.0 to
    // 0, though Equals finds them equal.
    if (v == 0) {
        v = 0;
    }
    if (std::isnan(v)) {
        v = std::numeric_limits<double>::quiet_NaN();
    }
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    // Folds in the high half: 1.0 is 0x3FF0000000000000 and gives 0x3FF00000, where the low half
    // alone would be 0.
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

bool IsWhiteSpace(uint32_t cp) {
    return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

} // namespace

Variant::Variant(bool v) : _type(VariantType::Bool), _f(v ? 1 : 0, 1), _d(v ? 1.0 : 0.0) {}

Variant::Variant(int32_t v) : _type(VariantType::Int), _f(v, 1), _d(v) {}

// Widening is exact, so Float() gives v back. The fraction is only near: 0.1f has 1/10 in _f,
// while _d stays about 0.1000000015.
Variant::Variant(float v)
    : _type(VariantType::Float), _f(Data::FractionSimple::FromFloat(static_cast<double>(v), 1000)),
      _d(static_cast<double>(v)) {}

Variant::Variant(double v) : _type(VariantType::Double), _f(Data::FractionSimple::FromFloat(v, 1000)), _d(v) {}

Variant::Variant(const Data::Fraction& v) : _type(VariantType::Fraction), _f(static_cast<Data::FractionSimple>(v)) {
    _d = static_cast<double>(_f.Numerator()) / static_cast<double>(_f.Denominator());
}

// Casting before dividing makes 1/2 give 0.5 and not 0, and lets a denominator of 0 yield NaN or
// an infinity.
Variant::Variant(Data::FractionSimple v)
    : _type(VariantType::FractionSimple), _f(v),
      _d(static_cast<double>(v.Numerator()) / static_cast<double>(v.Denominator())) {}

// With the invalid fraction Int is 0. Copies of the variant share the one boxed text.
Variant::Variant(std::string v)
    : _type(VariantType::String), _f(Data::FractionSimple::invalid), _d(std::nan("")),
      _o(std::make_shared<const BoxOf<std::string>>(std::move(v))) {}

Variant::Variant(const char* v) {
    if (v != nullptr) {
        *this = Variant(std::string(v));
    }
}

bool Variant::Bool() const {
    if (IsNumeralOrBoolean()) {
        return _f.Numerator() != 0;
    }
    // Presence decides here, not content: the strings "" and "false" are true, None is false.
    return _o != nullptr;
}

const std::string* Variant::String() const {
    if (_type != VariantType::String || !_o) {
        return nullptr;
    }
    // The cast relies on the String tag being set only together with a BoxOf<std::string>. The
    // pointer stays valid while some variant still shares the box.
    return &static_cast<const BoxOf<std::string>&>(*_o).value();
}

std::any Variant::Object() const {
    if (_type != VariantType::Object || !_o) {
        return {};
    }
    return _o->Value();
}

bool Variant::IsStringEmpty() const {
    const std::string* s = String();
    return _type == VariantType::String && (s == nullptr || s->empty());
}

bool Variant::IsStringWhiteSpace() const {
    if (_type != VariantType::String) {
        return false;
    }
    const std::string* s = String();
    if (s == nullptr) {
        return true;
    }
    // Steps by UTF-8 sequence: C2 A0 becomes (2 << 6) | 0x20 = 0xA0, and E3 80 80 becomes 3 << 12
    // = 0x3000. An empty string skips the loop and counts as white space.
    for (size_t i = 0; i < s->size();) {
        const auto b = static_cast<unsigned char>((*s)[i]);
        uint32_t cp = b;
        size_t len = 1;
        if (b >= 0xE0 && i + 2 < s->size()) {
            len = 3;
            cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>((*s)[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>((*s)[i + 2]) & 0x3Fu);
        } else if (b >= 0xC0 && i + 1 < s->size()) {
            len = 2;
            cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>((*s)[i + 1]) & 0x3Fu);
        }
        // Four-byte sequences encode U+10000 and up, above the last white space. Without the first
        // test F3 80 80 80 would read as U+3000 from its first three bytes.
        if (b >= 0xF0 || !IsWhiteSpace(cp)) {
            return false;
        }
        i += len;
    }
    return true;
}

bool Variant::HasValueOfType(VariantType targetType, bool allowConversion) const {
    if (targetType == _type || _type == VariantType::None) {
        return true;
    }
    switch (targetType) {
    case VariantType::Bool:
        return true;
    case VariantType::Int:
    case VariantType::Float:
    case VariantType::Double:
    case VariantType::Fraction:
    case VariantType::FractionSimple:
        return IsNumeralOrBoolean();
    case VariantType::String:
    case VariantType::Object:
        // Other kinds reach text or an object only by conversion, so the caller's flag decides; it
        // has no effect on the other targets.
        return allowConversion;
    default:
        return false;
    }
}

std::any Variant::ToObject() const {
    switch (_type) {
    case VariantType::Bool:
        return std::any(_f.Numerator() != 0);
    case VariantType::Int:
        // The stored type matters because std::any_cast does not convert: ToObject<double>() on an
        // Int gives 0.0.
        return std::any(Int());
    case VariantType::Float:
        return std::any(Float());
    case VariantType::Double:
        return std::any(_d);
    case VariantType::Fraction:
        return std::any(Fraction());
    case VariantType::FractionSimple:
        return std::any(_f);
    default:
        return _o ? _o->Value() : std::any();
    }
}

Algorithm::TypeCode Variant::GetTypeCode() const {
    using Algorithm::TypeCode;
    switch (_type) {
    case VariantType::None:
        return TypeCode::Empty;
    case VariantType::Bool:
        return TypeCode::Boolean;
    case VariantType::Int:
        return TypeCode::Int32;
    case VariantType::Float:
        return TypeCode::Single;
    case VariantType::Double:
        return TypeCode::Double;
    case VariantType::String:
        return TypeCode::String;
    default:
        return TypeCode::Object;
    }
}

char16_t Variant::ToChar(const Utils::FormatProvider*) const {
    throw Engine::InvalidCastException("Variant: Conversion to char is undefined. Try a string or manually convert "
                                       "the charcode to a numeric type.");
}

Data::DateTime Variant::ToDateTime(const Utils::FormatProvider*) const {
    throw Engine::InvalidCastException(
        "Variant: Conversion to DateTime is undefined. Try a string or a numeric timecode; choose wisely.");
}

std::any Variant::ToType(const std::type_info& type, const Utils::FormatProvider* provider) const {
    // Both fraction types are answered from _f for every kind, before the box is asked, so a
    // string gives an invalid FractionSimple instead of raising.
    if (type == typeFraction) {
        return std::any(Fraction());
    }
    if (type == typeFractionSimple) {
        return std::any(_f);
    }
    if (_type == VariantType::Object && _o) {
        return _o->ChangeType(type, provider);
    }
    throw Engine::InvalidCastException(
        fmt::format("Variant: Conversion to type {0} is undefined.", Utils::TypeFullName(type)));
}

std::string Variant::ToString(std::string_view format, const Utils::FormatProvider* formatProvider) const {
    switch (_type) {
    case VariantType::None:
        return "<None Variant>";
    case VariantType::Bool:
        return _f.Numerator() != 0 ? "True" : "False";
    case VariantType::Int:
        return Utils::NumberFormat::Format(Int(), format, formatProvider);
    case VariantType::Float:
        // Formatted as a float: the shortest text for 0.1f is 0.1, but for the widened _d it is
        // 0.10000000149011612.
        return Utils::NumberFormat::Format(Float(), format, formatProvider);
    case VariantType::Double:
        return Utils::NumberFormat::Format(_d, format, formatProvider);
    case VariantType::Fraction:
        return Fraction().ToString();
    case VariantType::FractionSimple:
        return _f.ToString();
    case VariantType::String:
        return *String();
    case VariantType::Object:
        return _o ? _o->Text(formatProvider) : std::string();
    }
    return "<Undefined Variant>";
}

bool Variant::Equals(const Variant& other) const {
    // Kinds do not mix: Int 1 differs from Double 1.0, and a Fraction from a FractionSimple of the
    // same value.
    if (_type != other._type) {
        return false;
    }
    switch (_type) {
    case VariantType::None:
        return true;
    case VariantType::Bool:
        return (_f.Numerator() != 0) == (other._f.Numerator() != 0);
    case VariantType::Int:
        return Int() == other.Int();
    case VariantType::Float: {
        const float a = Float(), b = other.Float();
        // Unlike plain ==, NaN matches NaN, so a NaN variant equals itself and can be found again
        // as a hash key.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case VariantType::Double:
        return _d == other._d || (std::isnan(_d) && std::isnan(other._d));
    case VariantType::Fraction:
        return Fraction().CompareTo(other.Fraction()) == 0;
    case VariantType::FractionSimple:
        return _f.Equals(other._f);
    case VariantType::String:
        return *String() == *other.String();
    case VariantType::Object:
        // Copies share a box, so they are equal even when the boxed type has no equality of its
        // own.
        if (_o == other._o) {
            return true;
        }
        if (!_o || !other._o) {
            return false;
        }
        return _o->Equals(*other._o);
    }
    return false;
}

int32_t Variant::GetHashCode(bool withVariantType) const {
    // Mixing in the tag separates Int 1 from Bool true, which both hash to 1 without it.
    if (withVariantType) {
        return static_cast<int32_t>(
            HashCombine(static_cast<uint32_t>(GetHashCode(false)), static_cast<uint32_t>(_type)));
    }
    switch (_type) {
    case VariantType::Bool:
        return _f.Numerator() != 0 ? 1 : 0;
    case VariantType::Int:
        return Int();
    case VariantType::Float:
        return FloatHash(Float());
    case VariantType::Double:
        return DoubleHash(_d);
    case VariantType::Fraction:
        return Fraction().GetHashCode();
    case VariantType::FractionSimple:
        return _f.GetHashCode();
    case VariantType::String:
    case VariantType::Object:
        // Strings go through std::hash, whose results may differ between implementations or runs,
        // so this value is not for storing, unlike StringKey::HashOf.
        return _o ? _o->Hash() : 0;
    default:
        return 0;
    }
}

// Ends the branch of the ToType template for types other than the two fractions; being
// [[noreturn]], it needs no return value there.
void Variant::ThrowBoxlessUndefined(const std::string& typeName) {
    throw Engine::InvalidCastException(fmt::format("Variant: Boxless conversion to type {0} is undefined.", typeName));
}

void Variant::ThrowNotConvertible() {
    throw Engine::InvalidCastException("Object must implement IConvertible.");
}

// Reached from BoxOf::WriteJson when the boxed type is not one of the scalar, text, decimal or
// date types it writes.
void Variant::ThrowUnsupportedJson(const std::string& typeName) {
    throw Utils::JsonWriterException(fmt::format(
        "Unsupported type: {0}. Use the JsonSerializer class to get the object's JSON representation.", typeName));
}

} // namespace Tolvex::Common::Data
