/*
 * Switches on the variant's type to write JSON and on the reader's current token to read it back.
 * Both fraction kinds go through FractionJsonConverter, so their array form is defined in one
 * place. The two directions are not fully symmetric: a Float is written as a number and comes back
 * as a Double.
 */
#include "common/data/VariantJsonConverter.h"

#include "common/data/FractionJsonConverter.h"

namespace Tolvex::Common::Data {

using Utils::JsonToken;

bool VariantJsonConverter::CanConvert(const std::type_info& type) {
    return type == typeid(Variant);
}

void VariantJsonConverter::WriteJson(Utils::JsonWriter& writer, const Variant& value) {
    switch (value.Type()) {
    case VariantType::Bool:
        // The flag is taken from the variant's fraction form: a non-zero numerator writes true.
        writer.WriteValue(value.FractionSimple().Numerator() != 0);
        return;
    case VariantType::Int:
        writer.WriteValue(value.Int());
        return;
    case VariantType::Float:
        writer.WriteValue(value.Float());
        return;
    case VariantType::Double:
        writer.WriteValue(value.Double());
        return;
    case VariantType::Fraction:
        FractionJsonConverter::WriteJson(writer, value.Fraction());
        return;
    case VariantType::FractionSimple:
        FractionJsonConverter::WriteJson(writer, value.FractionSimple());
        return;
    case VariantType::String:
        writer.WriteValue(*value.String());
        return;
    case VariantType::Object:
        // An Object variant without a box leaves the switch and is written as null, the same as
        // None.
        if (value.Box() != nullptr) {
            value.Box()->WriteJson(writer);
            return;
        }
        break;
    default:
        break;
    }
    writer.WriteNull();
}

Variant VariantJsonConverter::ReadJson(Utils::JsonReader& reader, const Variant* existingValue) {
    const Variant start = existingValue ? *existingValue : Variant::None();
    switch (reader.TokenType()) {
    case JsonToken::StartArray: {
        const auto values = FractionJsonConverter::ReadIntArrayForFraction(reader);
        // The length picks the type: [1, 1, 2] gives 1 1/2 and [1, 2] gives 1/2. Indexing two
        // elements below relies on the array reader raising an error for other lengths.
        if (values.size() == 3) {
            return Variant(Data::Fraction(values[0], values[1], values[2]));
        }
        return Variant(Data::FractionSimple(values[0], values[1]));
    }
    case JsonToken::Integer:
        return Variant(reader.Int32Value());
    case JsonToken::Float:
        return Variant(std::get<double>(reader.TokenValue()));
    case JsonToken::String:
        return Variant(std::get<std::string>(reader.TokenValue()));
    case JsonToken::Boolean:
        return Variant(std::get<bool>(reader.TokenValue()));
    case JsonToken::Raw:
    case JsonToken::Date:
    case JsonToken::Bytes:
        return Variant::FromObject(reader.ValueText());
    case JsonToken::StartObject:
    case JsonToken::StartConstructor:
        // Skipping moves to the matching end token, so the caller's next Read continues after the
        // whole value.
        reader.Skip();
        return start;
    default:
        return start;
    }
}

} // namespace Tolvex::Common::Data
