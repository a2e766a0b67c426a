/*
 * Runs variants through VariantJsonConverter with a real writer and reader, in each direction and
 * then both in turn. The Write and Read helpers treat one value as a whole document, while the
 * reader position test steps through a larger array by hand. Types are checked as well as values,
 * because the JSON token decides which kind of variant comes back.
 */
#include "common/data/VariantJsonConverter.h"

#include "common/utils/JsonException.h"

#include <gtest/gtest.h>

using namespace Tolvex::Common::Data;
using namespace Tolvex::Common::Utils;

namespace {

std::string Write(const Variant& v) {
    JsonWriter w;
    VariantJsonConverter::WriteJson(w, v);
    return w.Text();
}

Variant Read(const std::string& text, const Variant* existing = nullptr) {
    JsonReader reader(text);
    // ReadJson converts the token the reader already stands on, so the reader must first be moved
    // onto one.
    reader.Read();
    return VariantJsonConverter::ReadJson(reader, existing);
}

} // namespace

TEST(VariantJsonConverterTest, Writes) {
    EXPECT_EQ(Write(Variant(true)), "true");
    EXPECT_EQ(Write(Variant(7)), "7");
    EXPECT_EQ(Write(Variant(Fraction(2, 1, 6))), "[2,1,6]");
    EXPECT_EQ(Write(Variant(FractionSimple(6, 4))), "[6,4]");
    EXPECT_EQ(Write(Variant::None()), "null");
    // The float is written with its own short digits, not with the longer ones it would show after
    // widening to double.
    EXPECT_EQ(Write(Variant(0.3f)), "0.3");
    // The ".0" matters: without it the text would read back as an Int.
    EXPECT_EQ(Write(Variant(2.0)), "2.0");
    EXPECT_EQ(Write(Variant("a\"b")), "\"a\\\"b\"");
    EXPECT_EQ(Write(Variant::FromObject(5)), "5");
    // A Fraction wrapped as an Object does not take the fraction path; its box is asked to write
    // it and raises.
    EXPECT_THROW(Write(Variant::FromObject(Fraction(1))), JsonWriterException);
    EXPECT_TRUE(VariantJsonConverter::CanConvert(typeid(Variant)));
    EXPECT_FALSE(VariantJsonConverter::CanConvert(typeid(Fraction)));
}

TEST(VariantJsonConverterTest, Reads) {
    const Variant seven = Read("7");
    EXPECT_EQ(seven.Type(), VariantType::Int);
    EXPECT_EQ(seven.Int(), 7);
    EXPECT_EQ(Read("1.5").Type(), VariantType::Double);
    EXPECT_EQ(Read("[1, 2]"), Variant(FractionSimple(1, 2)));
    const Variant mixed = Read("[1, 1, 2]");
    EXPECT_EQ(mixed.Type(), VariantType::Fraction);
    EXPECT_EQ(mixed.Fraction().ToString(), "1 1/2");
    EXPECT_EQ(Read("true"), Variant(true));
    EXPECT_EQ(Read("\"hi\""), Variant("hi"));
    EXPECT_TRUE(Read("null").IsNone());
    const Variant existing(3);
    // Null carries no value of its own, so the existing one is returned.
    EXPECT_EQ(Read("null", &existing), existing);
    // 2^32 does not fit an Int and is not widened to a Double.
    EXPECT_THROW(Read("4294967296"), JsonReaderException);
}

TEST(VariantJsonConverterTest, ReaderStaysOnTheValue) {
    JsonReader reader(R"([null, {"a": [1, 2]}, 5])");
    // The first Read enters the outer array and the second lands on its null element.
    reader.Read();
    reader.Read();
    EXPECT_TRUE(VariantJsonConverter::ReadJson(reader).IsNone());
    EXPECT_EQ(reader.TokenType(), JsonToken::Null);
    reader.Read();
    EXPECT_TRUE(VariantJsonConverter::ReadJson(reader).IsNone());
    // The nested object is skipped up to its own end token, so the next Read reaches 5 and not the
    // inner array.
    EXPECT_EQ(reader.TokenType(), JsonToken::EndObject);
    reader.Read();
    EXPECT_EQ(VariantJsonConverter::ReadJson(reader).Int(), 5);
}

TEST(VariantJsonConverterTest, RoundTrips) {
    // These types come back unchanged. The text includes a two-byte UTF-8 character to show that
    // non-ASCII bytes survive.
    for (const Variant& v : {Variant(true), Variant(-12), Variant(2.25), Variant(Fraction(2, 1, 6)),
                             Variant(FractionSimple(6, 4)), Variant("text \xC3\xA9"), Variant::None()}) {
        EXPECT_EQ(Read(Write(v)), v) << v.ToString();
    }
    // 0.5 is exact in both float and double, so only the type changes.
    const Variant f(0.5f);
    EXPECT_EQ(Read(Write(f)), Variant(0.5)); // a Float reads back as a Double
}
