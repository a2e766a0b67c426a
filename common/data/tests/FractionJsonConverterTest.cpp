/*
 * Runs JSON text through FractionJsonConverter and a real JsonReader, then compares the stored
 * parts and not just the values, so a missing or unexpected reduction shows up. Malformed input is
 * checked by its exact error message, which ErrorOf extracts from the exception. Writing is tested
 * inside an outer array, as a larger document would use it.
 */
#include "common/data/FractionJsonConverter.h"

#include "common/utils/JsonException.h"

#include <gtest/gtest.h>

using namespace Tolvex::Common::Data;
using namespace Tolvex::Common::Utils;

namespace {

template <class T> T Read(const std::string& text) {
    JsonReader reader(text);
    reader.Read();
    T value = FractionJsonConverter::ReadJson<T>(reader);
    // The converter must stop on the last token of its value, otherwise a caller reading a larger
    // document would lose its place.
    EXPECT_TRUE(reader.TokenType() == JsonToken::EndArray || reader.TokenType() == JsonToken::Null);
    return value;
}

// Only the exception matters here, so the value read is dropped; the fallback text makes a missing
// error visible in the comparison.
template <class T> std::string ErrorOf(const std::string& text) {
    try {
        Read<T>(text);
    } catch (const JsonException& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(FractionJsonConverterTest, ReadsArraysIntoEitherType) {
    const Fraction f = Read<Fraction>("[3, 1, 4]");
    EXPECT_EQ(f.ToArray(), (std::vector<int32_t>{3, 1, 4}));
    // Three numbers read into the simple type are folded together: 3 * 4 + 1 = 13, over 4.
    EXPECT_EQ(Read<FractionSimple>("[3, 1, 4]").ToArray(), (std::vector<int32_t>{13, 4}));
    // Two numbers read into the mixed type are split but not reduced: 6/4 becomes 1 2/4.
    EXPECT_EQ(Read<Fraction>("[6, 4]").ToArray(), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(Read<FractionSimple>("[6, 4]").ToArray(), (std::vector<int32_t>{6, 4}));
    EXPECT_EQ(Read<Fraction>("/* c */ [1, /* d */ 2, 3]").ToArray(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(Read<Fraction>("null").IsValid());
    EXPECT_EQ(Read<FractionSimple>("null").ToArray(), (std::vector<int32_t>{0, 0}));
}

TEST(FractionJsonConverterTest, MalformedArraysRaiseTokenErrors) {
    EXPECT_EQ(ErrorOf<Fraction>("[1, 2, 3, 4]"), "Unexpected token type Integer, expected EndArray.");
    EXPECT_EQ(ErrorOf<Fraction>("[\"a\", 1]"), "Unexpected token type String, expected Integer.");
    EXPECT_EQ(ErrorOf<FractionSimple>("{}"), "Unexpected token type StartObject, expected StartArray.");
    EXPECT_EQ(ErrorOf<FractionSimple>("[1, 2"), "Unexpected end when reading JSON.");
    // The array ends where a second integer is still required, so two is the minimum length.
    EXPECT_EQ(ErrorOf<FractionSimple>("[1]"), "Unexpected token type EndArray, expected Integer.");
    // 4294967297 is 2^32 + 1; cutting it to 32 bits would quietly give 1.
    EXPECT_EQ(ErrorOf<FractionSimple>("[4294967297, 2]"),
              "JSON integer 4294967297 is too large or small for an Int32.");
}

TEST(FractionJsonConverterTest, WritesStoredValues) {
    JsonWriter w;
    w.WriteStartArray();
    FractionJsonConverter::WriteJson(w, Fraction(2, 1, 6));
    FractionJsonConverter::WriteJson(w, FractionSimple(6, 4));
    // 4/2 is neither carried into the whole part nor reduced on writing.
    FractionJsonConverter::WriteJson(w, Fraction(0, 4, 2));
    w.WriteEndArray();
    EXPECT_EQ(w.Text(), "[[2,1,6],[6,4],[0,4,2]]");
    EXPECT_TRUE(FractionJsonConverter::CanConvert(typeid(Fraction)));
    EXPECT_TRUE(FractionJsonConverter::CanConvert(typeid(FractionSimple)));
    EXPECT_FALSE(FractionJsonConverter::CanConvert(typeid(int)));
}
