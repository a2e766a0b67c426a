/*
 * Fractions are written as flat integer arrays and read back in two steps: the token walk first
 * collects two or three integers, then an overload chosen by the target type interprets them.
 * Because the element count alone selects the meaning, either type can read the array written for
 * the other.
 */
#include "common/data/FractionJsonConverter.h"

#include "common/utils/JsonUtil.h"
#include "common/utils/Wrapping.h"

namespace Tolvex::Common::Data {

using Utils::JsonToken;
using Utils::JsonUtil;

bool FractionJsonConverter::CanConvert(const std::type_info& type) {
    return type == typeid(Fraction) || type == typeid(FractionSimple);
}

void FractionJsonConverter::WriteJson(Utils::JsonWriter& writer, const Fraction& value) {
    writer.WriteStartArray();
    for (int32_t v : value.ToArray()) {
        writer.WriteValue(v);
    }
    writer.WriteEndArray();
}

void FractionJsonConverter::WriteJson(Utils::JsonWriter& writer, const FractionSimple& value) {
    writer.WriteStartArray();
    for (int32_t v : value.ToArray()) {
        writer.WriteValue(v);
    }
    writer.WriteEndArray();
}

// Each step checks the current token before advancing, so the result holds two or three values and
// the FractionOfType overloads can index it without a size check.
std::vector<int32_t> FractionJsonConverter::ReadIntArrayForFraction(Utils::JsonReader& reader) {
    std::vector<int32_t> values;
    values.reserve(3);
    JsonUtil::AssumeToken(reader, JsonToken::StartArray);
    JsonUtil::ReadAndAssertSuccess(reader);
    for (int i = 0; i < 2; ++i) {
        JsonUtil::AssumeToken(reader, JsonToken::Integer);
        values.push_back(reader.Int32Value());
        JsonUtil::ReadAndAssertSuccess(reader);
    }
    if (reader.TokenType() == JsonToken::Integer) {
        values.push_back(reader.Int32Value());
        JsonUtil::ReadAndAssertSuccess(reader);
    }
    // A fourth element is rejected here, since the bracket must follow the optional third integer.
    JsonUtil::AssumeToken(reader, JsonToken::EndArray);
    return values;
}

// The unnamed pointer is passed as null and only selects the overload, as return types cannot.
// Three values are kept as read, while a pair is split: [7, 4] becomes (1, 3, 4).
Fraction FractionJsonConverter::FractionOfType(const std::vector<int32_t>& values, const Fraction*) {
    if (values.size() == 3) {
        return Fraction(values[0], values[1], values[2]);
    }
    return Fraction(0, values[0], values[1]).Normalized();
}

FractionSimple FractionJsonConverter::FractionOfType(const std::vector<int32_t>& values, const FractionSimple*) {
    namespace W = Utils::Wrapping;
    if (values.size() == 3) {
        // The integer part is folded into the numerator: [1, 3, 4] becomes 7/4.
        return FractionSimple(W::Add(W::Mul(values[0], values[2]), values[1]), values[2]);
    }
    return FractionSimple(values[0], values[1]);
}

Fraction FractionJsonConverter::ReadFraction(Utils::JsonReader& reader) {
    // Null has to be handled first, because the array reader insists on an opening bracket.
    if (reader.TokenType() == JsonToken::Null) {
        return Fraction::invalid;
    }
    return FractionOfType(ReadIntArrayForFraction(reader), static_cast<const Fraction*>(nullptr));
}

FractionSimple FractionJsonConverter::ReadFractionSimple(Utils::JsonReader& reader) {
    if (reader.TokenType() == JsonToken::Null) {
        return FractionSimple::invalid;
    }
    return FractionOfType(ReadIntArrayForFraction(reader), static_cast<const FractionSimple*>(nullptr));
}

} // namespace Tolvex::Common::Data
