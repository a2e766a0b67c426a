/*
 * Checks JsonReader by flattening its token stream into strings, and JsonWriter by comparing its
 * text and then feeding that text back through the reader. The reader is a cursor: Read advances
 * one token, and the accessors describe the token it stands on, so each test has to call Read
 * before looking at a value. Malformed input surfaces as an exception while the tokens are being
 * drained.
 */
#include "common/utils/JsonReader.h"
#include "common/utils/JsonWriter.h"

#include "common/utils/JsonException.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Tolvex::Common::Utils;

namespace {

// Renders each token as its type name, followed by a colon and the value when the value text isn't
// empty: 1 becomes "Integer:1", while a bracket stays "StartArray".
std::vector<std::string> Tokens(const std::string& text) {
    JsonReader reader(text);
    std::vector<std::string> out;
    while (reader.Read()) {
        std::string t(ToString(reader.TokenType()));
        const std::string v = reader.ValueText();
        if (!v.empty()) {
            t += ":" + v;
        }
        out.push_back(t);
    }
    return out;
}

} // namespace

TEST(JsonReaderTest, ReadsTokensInOrder) {
    EXPECT_EQ(Tokens(R"({"a": [1, -2.5, "x\n\u00e9", true, null], "b": {}} // end)"),
              (std::vector<std::string>{"StartObject", "PropertyName:a", "StartArray", "Integer:1", "Float:-2.5",
                                        "String:x\n\xC3\xA9", "Boolean:true", "Null", "EndArray", "PropertyName:b",
                                        "StartObject", "EndObject", "EndObject", "Comment: end"}));
    // A number with an exponent is a Float even when whole, so 1e3 gives "Float:1000". NaN, signed
    // infinity and undefined are accepted as bare words.
    EXPECT_EQ(Tokens("[NaN, -Infinity, undefined, 1e3, /*c*/ 7]"),
              (std::vector<std::string>{"StartArray", "Float:NaN", "Float:-Infinity", "Undefined", "Float:1000",
                                        "Comment:c", "Integer:7", "EndArray"}));
    EXPECT_EQ(Tokens("[1,"), (std::vector<std::string>{"StartArray", "Integer:1"})); // ends early, no error
}

TEST(JsonReaderTest, MalformedTextIsAnError) {
    // Several of these start with valid tokens, so the error appears only because Tokens keeps
    // reading; "[1] 2" fails after the root array has closed.
    for (const char* text : {"[1 2]", "{1:2}", "[tru]", "\"open", "[1] 2", "{\"a\" 1}", "[-]", "[1.]", "/x"}) {
        EXPECT_THROW(Tokens(text), JsonReaderException) << text;
    }
}

TEST(JsonReaderTest, Int32ValueRejectsIntegersOutsideTheRange) {
    // Reading accepts integers of any size here, even one beyond 64 bits, and the range check
    // happens in Int32Value. The failed conversion doesn't stop the next Read.
    JsonReader reader("[2147483647, -2147483648, 2147483648, 99999999999999999999]");
    reader.Read();
    reader.Read();
    EXPECT_EQ(reader.Int32Value(), 2147483647);
    reader.Read();
    EXPECT_EQ(reader.Int32Value(), -2147483648);
    reader.Read();
    try {
        reader.Int32Value();
        FAIL();
    } catch (const JsonReaderException& e) {
        EXPECT_STREQ(e.what(), "JSON integer 2147483648 is too large or small for an Int32.");
    }
    reader.Read();
    EXPECT_EQ(reader.TokenType(), JsonToken::Integer);
    EXPECT_THROW(reader.Int32Value(), JsonReaderException);
}

TEST(JsonReaderTest, SkipLeavesTheReaderOnTheEndToken) {
    JsonReader reader(R"([{"a": [1, {"b": 2}]}, 3])");
    reader.Read();
    reader.Read();
    ASSERT_EQ(reader.TokenType(), JsonToken::StartObject);
    // Skip passes the nested array and inner object and stops on the brace matching the current
    // token, so one more Read reaches the 3.
    reader.Skip();
    EXPECT_EQ(reader.TokenType(), JsonToken::EndObject);
    reader.Read();
    EXPECT_EQ(reader.Int32Value(), 3);
}

TEST(JsonWriterTest, WritesCompactJson) {
    JsonWriter w;
    w.WriteStartObject();
    w.WritePropertyName("n");
    w.WriteStartArray();
    w.WriteValue(2);
    w.WriteValue(1.5);
    // A whole double keeps its ".0" so that it reads back as a Float, and 0.3f is written from its
    // float value without widening noise. NaN becomes a quoted string.
    w.WriteValue(7.0);
    w.WriteValue(0.3f);
    w.WriteValue(std::nan(""));
    w.WriteValue(true);
    w.WriteNull();
    w.WriteEndArray();
    w.WritePropertyName("s");
    w.WriteValue("q\"\\\n\x01\xC3\xA9");
    w.WriteEndObject();
    // The literal is split because a raw string wouldn't interpret the hex escapes.
    EXPECT_EQ(w.Text(), R"({"n":[2,1.5,7.0,0.3,"NaN",true,null],"s":"q\"\\\n\u0001)"
                        "\xC3\xA9\"}");
    EXPECT_EQ(Tokens(w.Text()).size(), 14u);
}

TEST(JsonWriterTest, IndentedKeepsOneLineContainersOnTheirLine) {
    JsonWriter w(JsonWriter::Formatting::Indented);
    w.WriteStartObject();
    w.WritePropertyName("empty");
    w.WriteStartArray();
    w.WriteEndArray();
    w.WritePropertyName("rows");
    w.WriteStartArray();
    // The true argument puts this object on one line, and the array nested inside it follows suit
    // although it doesn't ask for that.
    w.WriteStartObject(true);
    w.WritePropertyName("a");
    w.WriteRawValue("1e+20");
    w.WritePropertyName("b");
    w.WriteStartArray();
    w.WriteValue(1);
    w.WriteValue(2);
    w.WriteEndArray();
    w.WriteEndObject();
    w.WriteNull();
    w.WriteEndArray();
    w.WriteEndObject();
    EXPECT_EQ(w.Text(), "{\n  \"empty\": [],\n  \"rows\": [\n    {\"a\": 1e+20, \"b\": [1, 2]},\n    null\n  ]\n}");
    EXPECT_EQ(Tokens(w.Text()).size(), 18u);
    // The root object is already closed, so there is nothing left to end.
    EXPECT_THROW(w.WriteEndObject(), JsonWriterException);
}
