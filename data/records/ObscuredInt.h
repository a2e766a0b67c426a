#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace ORVANE::Data::CustomTypes {

// A 32-bit signed integer that is never held in plain form: it is kept XOR-masked with a key drawn afresh from
// ObscuredRandom on every write (construction, assignment and every operator result). Outside memory (JSON, text,
// hashing, comparison) it behaves exactly like the int it holds. Arithmetic wraps in two's complement; division by
// 0 gives 0 and the remainder by 0 gives the dividend, so no operator fails.
class ObscuredInt {
public:
    // Reads 0; both fields are 0.
    constexpr ObscuredInt() = default;
    ObscuredInt(int value) { SetValue(value); } // NOLINT(google-explicit-constructor): an int stands for one

    int Value() const { return _obscured ^ _key; }
    // Draws a new key, then stores value XOR key.
    void SetValue(int value);

    operator int() const { return Value(); } // NOLINT(google-explicit-constructor)

    ObscuredInt& operator=(int value) {
        SetValue(value);
        return *this;
    }

    friend bool operator==(const ObscuredInt& a, const ObscuredInt& b) { return a.Value() == b.Value(); }
    friend bool operator==(const ObscuredInt& a, int b) { return a.Value() == b; }
    friend std::strong_ordering operator<=>(const ObscuredInt& a, const ObscuredInt& b) {
        return a.Value() <=> b.Value();
    }
    friend std::strong_ordering operator<=>(const ObscuredInt& a, int b) { return a.Value() <=> b; }

    ObscuredInt& operator++() { return *this = Add(Value(), 1); }
    ObscuredInt& operator--() { return *this = Subtract(Value(), 1); }
    ObscuredInt operator++(int) {
        ObscuredInt before = *this;
        ++*this;
        return before;
    }
    ObscuredInt operator--(int) {
        ObscuredInt before = *this;
        --*this;
        return before;
    }

    friend ObscuredInt operator+(const ObscuredInt& a, const ObscuredInt& b) { return Add(a.Value(), b.Value()); }
    friend ObscuredInt operator+(const ObscuredInt& a, int b) { return Add(a.Value(), b); }
    friend ObscuredInt operator+(int a, const ObscuredInt& b) { return Add(a, b.Value()); }
    friend ObscuredInt operator-(const ObscuredInt& a, const ObscuredInt& b) { return Subtract(a.Value(), b.Value()); }
    friend ObscuredInt operator-(const ObscuredInt& a, int b) { return Subtract(a.Value(), b); }
    friend ObscuredInt operator-(int a, const ObscuredInt& b) { return Subtract(a, b.Value()); }
    friend ObscuredInt operator*(const ObscuredInt& a, const ObscuredInt& b) { return Multiply(a.Value(), b.Value()); }
    friend ObscuredInt operator*(const ObscuredInt& a, int b) { return Multiply(a.Value(), b); }
    friend ObscuredInt operator*(int a, const ObscuredInt& b) { return Multiply(a, b.Value()); }
    friend ObscuredInt operator/(const ObscuredInt& a, const ObscuredInt& b) { return Divide(a.Value(), b.Value()); }
    friend ObscuredInt operator/(const ObscuredInt& a, int b) { return Divide(a.Value(), b); }
    friend ObscuredInt operator/(int a, const ObscuredInt& b) { return Divide(a, b.Value()); }
    friend ObscuredInt operator%(const ObscuredInt& a, const ObscuredInt& b) { return Remainder(a.Value(), b.Value()); }
    friend ObscuredInt operator%(const ObscuredInt& a, int b) { return Remainder(a.Value(), b); }
    friend ObscuredInt operator%(int a, const ObscuredInt& b) { return Remainder(a, b.Value()); }

    ObscuredInt& operator+=(int b) { return *this = *this + b; }
    ObscuredInt& operator-=(int b) { return *this = *this - b; }
    ObscuredInt& operator*=(int b) { return *this = *this * b; }
    ObscuredInt& operator/=(int b) { return *this = *this / b; }
    ObscuredInt& operator%=(int b) { return *this = *this % b; }

    // True for another ObscuredInt or an int of the same value; false for every other type (a 64-bit 5 included).
    template <class T> bool Equals(const T& other) const {
        if constexpr (std::is_same_v<T, ObscuredInt>) {
            return other.Value() == Value();
        } else if constexpr (std::is_same_v<T, int>) {
            return other == Value();
        } else {
            return false;
        }
    }
    // The plain value, as the int's own hash.
    int GetHashCode() const { return Value(); }
    // The plain value as decimal text.
    std::string ToString() const { return std::to_string(Value()); }

    // The stored bit patterns (for tests of the masking).
    int ObscuredBits() const { return _obscured; }
    int KeyBits() const { return _key; }

    // The wrapping two's-complement operations behind the operators.
    static int Add(int a, int b);
    static int Subtract(int a, int b);
    static int Multiply(int a, int b);
    static int Divide(int a, int b);
    static int Remainder(int a, int b);

    // The JSON reading: an integer number as it is, null as 0, a whole or rounded (half to even) float, true/false as
    // 1/0, a decimal text; a value outside the int range throws Tolvex::Common::Utils::OverflowException, a text that
    // is no number Engine::FormatException, any other token Engine::InvalidCastException.
    static int FromJsonValue(const nlohmann::json& json);
    static int FromJsonValue(const nlohmann::ordered_json& json);

private:
    int _obscured = 0;
    int _key = 0;
};

// JSON form: the plain value as a JSON integer.
void to_json(nlohmann::json& json, const ObscuredInt& value);
void to_json(nlohmann::ordered_json& json, const ObscuredInt& value);
void from_json(const nlohmann::json& json, ObscuredInt& value);
void from_json(const nlohmann::ordered_json& json, ObscuredInt& value);

} // namespace ORVANE::Data::CustomTypes

template <> struct std::hash<ORVANE::Data::CustomTypes::ObscuredInt> {
    std::size_t operator()(const ORVANE::Data::CustomTypes::ObscuredInt& value) const noexcept {
        return std::hash<int>{}(value.Value());
    }
};
