#pragma once

#include "common/data/Fraction.h"
#include "common/data/FractionSimple.h"
#include "common/utils/JsonReader.h"
#include "common/utils/JsonWriter.h"

#include <concepts>
#include <typeinfo>
#include <vector>

namespace Tolvex::Common::Data {

// The JSON form of the fraction types: a Fraction as the integer array [int, num, den], a FractionSimple as
// [num, den], with the stored values; null reads as the invalid value.
class FractionJsonConverter {
public:
    // True for exactly Fraction and FractionSimple.
    static bool CanConvert(const std::type_info& type);

    static void WriteJson(Utils::JsonWriter& writer, const Fraction& value);
    static void WriteJson(Utils::JsonWriter& writer, const FractionSimple& value);

    // Reads the value the reader stands on; the reader is left on its last token. Three integers (p, q, s) give the
    // Fraction (p, q, s) as read or the FractionSimple (p * s + q, s); two integers (p, q) give the Fraction (0, p, q)
    // normalised or the FractionSimple (p, q) as read. Malformed arrays raise the token errors of JsonUtil.
    template <class T>
    requires std::same_as<T, Fraction> || std::same_as<T, FractionSimple>
    static T ReadJson(Utils::JsonReader& reader) {
        if constexpr (std::same_as<T, Fraction>) {
            return ReadFraction(reader);
        } else {
            return ReadFractionSimple(reader);
        }
    }

    // Reads "[a, b]" or "[a, b, c]" of 32-bit integers, skipping comments before the array and before each of the
    // first two integers; leaves the reader on the closing bracket. An integer outside the 32-bit range raises
    // JsonReaderException.
    static std::vector<int32_t> ReadIntArrayForFraction(Utils::JsonReader& reader);

private:
    static Fraction ReadFraction(Utils::JsonReader& reader);
    static FractionSimple ReadFractionSimple(Utils::JsonReader& reader);
    static Fraction FractionOfType(const std::vector<int32_t>& values, const Fraction*);
    static FractionSimple FractionOfType(const std::vector<int32_t>& values, const FractionSimple*);
};

} // namespace Tolvex::Common::Data
