/*
 * Applies and removes the XOR mask, does the integer arithmetic behind the operators and converts
 * to and from JSON. A write goes through SetValue, which takes a fresh key from ObscuredRandom;
 * the arithmetic functions work on plain ints, so a result is masked again only when an operator
 * builds its ObscuredInt. JSON reading runs from from_json through FromJsonValue to ReadValue,
 * which picks a conversion by token type. Both JSON flavours share that template, so a change
 * there affects both.
 */
#include "data/records/ObscuredInt.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/utils/OverflowException.h"
#include "data/records/ObscuredRandom.h"
#include "engine/core/Exceptions.h"

namespace ORVANE::Data::CustomTypes {
namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr const char* kOverflow = "Value was either too large or too small for an Int32.";

// Signed overflow is undefined in C++, while unsigned arithmetic wraps, so sums are made as uint32
// and come back here: 2147483647 + 1 is 2147483648 unsigned and returns as -2147483648.
int Wrap(std::uint32_t bits) {
    return static_cast<int>(bits); // modular since C++20
}

int Checked(long double value) {
    // Written as a negated "inside" test so that NaN, which fails both comparisons, also throws.
    if (!(value >= static_cast<long double>(kMin) && value <= static_cast<long double>(kMax))) {
        throw Tolvex::Common::Utils::OverflowException(kOverflow);
    }
    return static_cast<int>(value);
}

// A decimal text as Int32 parsing takes it: white space around, an optional sign, digits.
int ParseText(const std::string& text) {
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Catches empty text, text of white space alone and a lone sign.
    if (i == end) {
        throw Engine::FormatException();
    }
    std::int64_t magnitude = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            throw Engine::FormatException();
        }
        magnitude = magnitude * 10 + (c - '0');
        // Tested after each digit, so magnitude cannot overflow its 64 bits. One more than kMax
        // passes here because "-2147483648" is valid; the test after the loop rejects the same
        // digits without a minus.
        if (magnitude > static_cast<std::int64_t>(kMax) + 1) {
            throw Tolvex::Common::Utils::OverflowException(kOverflow);
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > kMax) {
        throw Tolvex::Common::Utils::OverflowException(kOverflow);
    }
    return static_cast<int>(value);
}

template <class Json> int ReadValue(const Json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return 0;
    case nlohmann::json::value_t::boolean:
        return json.template get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::number_integer:
        return Checked(static_cast<long double>(json.template get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        return Checked(static_cast<long double>(json.template get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float: {
        const double value = json.template get<double>();
        if (std::isnan(value)) {
            throw Tolvex::Common::Utils::OverflowException(kOverflow);
        }
        // Rounding comes before the range test: 2147483647.4 becomes 2147483647 and passes,
        // 2147483647.5 becomes 2147483648 and throws.
        return Checked(static_cast<long double>(std::nearbyint(value))); // the default rounding: half to even
    }
    case nlohmann::json::value_t::string:
        return ParseText(json.template get<std::string>());
    default:
        throw Engine::InvalidCastException("ObscuredInt: a JSON " + std::string(json.type_name()) +
                                           " cannot be read as an integer.");
    }
}

} // namespace

void ObscuredInt::SetValue(int value) {
    // Key and masked value must change together, since Value() XORs the two: 5 with key 3 is
    // stored as 6, and 6 XOR 3 gives 5.
    _key = ObscuredRandom::NextInteger();
    _obscured = value ^ _key;
}

int ObscuredInt::Add(int a, int b) {
    return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int ObscuredInt::Subtract(int a, int b) {
    return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

int ObscuredInt::Multiply(int a, int b) {
    return Wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

int ObscuredInt::Divide(int a, int b) {
    if (b == 0) {
        return 0;
    }
    // The true quotient, 2147483648, does not fit an int and the plain division would be
    // undefined, so the wrapped result is returned.
    if (a == kMin && b == -1) {
        return kMin;
    }
    return a / b;
}

int ObscuredInt::Remainder(int a, int b) {
    if (b == 0) {
        return a;
    }
    // Every int divides evenly by -1; answering here avoids kMin % -1, which is undefined too.
    if (b == -1) {
        return 0;
    }
    return a % b;
}

int ObscuredInt::FromJsonValue(const nlohmann::json& json) {
    return ReadValue(json);
}

int ObscuredInt::FromJsonValue(const nlohmann::ordered_json& json) {
    return ReadValue(json);
}

void to_json(nlohmann::json& json, const ObscuredInt& value) {
    json = value.Value();
}

void to_json(nlohmann::ordered_json& json, const ObscuredInt& value) {
    json = value.Value();
}

void from_json(const nlohmann::json& json, ObscuredInt& value) {
    // The reading finishes before the assignment, so a throw leaves value as it was.
    value = ObscuredInt(ObscuredInt::FromJsonValue(json));
}

void from_json(const nlohmann::ordered_json& json, ObscuredInt& value) {
    value = ObscuredInt(ObscuredInt::FromJsonValue(json));
}

} // namespace ORVANE::Data::CustomTypes
