#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Engine::FormatException (derived from std::runtime_error) is thrown for a malformed composite format string or
// number format specifier, or an argument index with no argument.
#include "engine/core/Exceptions.h"

namespace Engine {

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

// One argument of a composite format, captured by value: an integer, a float, a double, a bool or a text.
// Anything with `std::string ToString() const` is captured as its text.
class FormatArg {
public:
    enum class Kind { None, Signed, Unsigned, Float, Double, Bool, String };

    FormatArg() = default;
    FormatArg(bool value) : _kind(Kind::Bool), _bool(value) {}
    FormatArg(char value) : _kind(Kind::String), _text(1, value) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T value) : _kind(Kind::Signed), _signed(value), _bits(sizeof(T) * 8) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : _kind(Kind::Unsigned), _unsigned(value), _bits(sizeof(T) * 8) {}
    FormatArg(float value) : _kind(Kind::Float), _double(value) {}
    FormatArg(double value) : _kind(Kind::Double), _double(value) {}
    FormatArg(long double value) : _kind(Kind::Double), _double(static_cast<double>(value)) {}
    FormatArg(const char* value) : _kind(Kind::String), _text(value ? value : "") {}
    FormatArg(std::string_view value) : _kind(Kind::String), _text(value) {}
    FormatArg(const std::string& value) : _kind(Kind::String), _text(value) {}
    template <HasToString T> FormatArg(const T& value) : _kind(Kind::String), _text(value.ToString()) {}

    Kind kind() const { return _kind; }
    int64_t signedValue() const { return _signed; }
    uint64_t unsignedValue() const { return _unsigned; }
    double doubleValue() const { return _double; }
    bool boolValue() const { return _bool; }
    const std::string& text() const { return _text; }
    // Width in bits of the original integer type (for hexadecimal output of negative values).
    int bits() const { return _bits; }

private:
    Kind _kind = Kind::None;
    int64_t _signed = 0;
    uint64_t _unsigned = 0;
    double _double = 0.0;
    bool _bool = false;
    int _bits = 0;
    std::string _text;
};

// Composite formatting over already captured arguments; see Format.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

// Composite formatting in the usual .NET syntax, always with the "en" number culture ('.' decimal point, ','
// group separator) whatever the process locale: "{0}", "{1,5}", "{0,-5}", "{0:F2}", "{0:D3}", "{0:0000000}",
// "{0:N0}", "{0:P1}", "{0:X}", "{0:#.##}"; "{{" and "}}" are literal braces. Throws FormatException for a bad
// format string or an index with no argument.
template <class... Args> std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
    }
}

// One value formatted with a number format specifier, as ToString("F2") would ("" is the default form).
std::string FormatNumber(const FormatArg& value, std::string_view formatSpec);
std::string FormatNumber(double value, std::string_view formatSpec);
std::string FormatNumber(float value, std::string_view formatSpec);
template <std::integral T> std::string FormatNumber(T value, std::string_view formatSpec) {
    return FormatNumber(FormatArg(value), formatSpec);
}

} // namespace Engine
