#pragma once

#include "common/data/Variant.h"
#include "common/utils/JsonReader.h"
#include "common/utils/JsonWriter.h"

#include <typeinfo>

namespace Tolvex::Common::Data {

// The JSON form of Variant: null for None, true/false, an integer, a number, the fraction arrays of
// FractionJsonConverter, a string, or an Object variant's value as the writer's plain values allow.
class VariantJsonConverter {
public:
    // True for exactly Variant.
    static bool CanConvert(const std::type_info& type);

    // Raises Utils::JsonWriterException for an Object variant whose value is not a plain JSON value.
    static void WriteJson(Utils::JsonWriter& writer, const Variant& value);

    // Reads the value the reader stands on: an array becomes a Fraction (three integers) or a FractionSimple (two),
    // an integer an Int (outside the 32-bit range: JsonReaderException), a float a Double, a string a String and a
    // boolean a Bool. An object is skipped whole and, like every other token (null, comments, end tokens), gives the
    // starting result: existingValue when given, else None. The reader is left on the value's last token.
    static Variant ReadJson(Utils::JsonReader& reader, const Variant* existingValue = nullptr);
};

} // namespace Tolvex::Common::Data
