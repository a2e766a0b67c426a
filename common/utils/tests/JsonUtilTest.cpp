/*
 * Checks the JsonUtil helpers that move a JsonReader past comments and insist on a given token
 * type. They share the reader's position, so the tests assert where it stands after each call as
 * well as what is returned. Failures are compared by message through ErrorOf.
 */
#include "common/utils/JsonUtil.h"

#include "common/utils/JsonException.h"

#include <gtest/gtest.h>

using namespace Tolvex::Common::Utils;

namespace {

// Returns the message of a JsonException, or a marker text when nothing was thrown, so a missing
// error shows up as a readable mismatch. Other exception types pass through.
template <class F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const JsonException& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(JsonUtilTest, NonCommentTokenSkipsCommentsAndStopsOnTheValue) {
    JsonReader reader("/* note */ 42");
    ASSERT_TRUE(reader.Read());
    ASSERT_EQ(reader.TokenType(), JsonToken::Comment);
    EXPECT_EQ(JsonUtil::NonCommentToken(reader), JsonToken::Integer);
    EXPECT_EQ(reader.TokenType(), JsonToken::Integer);
    EXPECT_EQ(reader.Int32Value(), 42);
}

TEST(JsonUtilTest, AssumeTokenOnAFreshReaderReadsTheFirstToken) {
    JsonReader reader("// first\n[1]");
    // No Read is needed first: the helper starts the reader and skips the comment. The next call
    // advances and then checks the 1, while the last checks the 1 and then advances to the closing
    // bracket.
    JsonUtil::AssumeToken(reader, JsonToken::StartArray);
    EXPECT_EQ(reader.TokenType(), JsonToken::StartArray);
    JsonUtil::ReadAndAssumeToken(reader, JsonToken::Integer);
    JsonUtil::AssumeTokenAndRead(reader, JsonToken::Integer);
    EXPECT_EQ(reader.TokenType(), JsonToken::EndArray);
}

TEST(JsonUtilTest, Messages) {
    EXPECT_EQ(ErrorOf([] {
                  JsonReader reader("5");
                  reader.Read();
                  JsonUtil::AssumeToken(reader, JsonToken::StartArray);
              }),
              "Unexpected token type Integer, expected StartArray.");
    EXPECT_EQ(ErrorOf([] {
                  // The only token is consumed by Read, so the helper finds no more input and
                  // turns that into an exception.
                  JsonReader reader("[");
                  reader.Read();
                  JsonUtil::ReadAndAssertSuccess(reader);
              }),
              "Unexpected end when reading JSON.");
    EXPECT_EQ(ErrorOf([] {
                  JsonReader reader("");
                  JsonUtil::NonCommentToken(reader);
              }),
              "Unexpected end when reading JSON.");
    EXPECT_THROW(
        [] {
            JsonReader reader("\"a\"");
            JsonUtil::AssumeToken(reader, JsonToken::Integer);
        }(),
        JsonReaderException);
}

TEST(JsonUtilTest, ReadOnTokenReadsOnlyOnAMatch) {
    JsonReader reader("[true]");
    reader.Read();
    // A mismatch leaves the reader where it was, which is why the same StartArray can still match
    // below. With a list, matching one entry is enough.
    EXPECT_FALSE(JsonUtil::ReadOnToken(reader, JsonToken::Integer));
    EXPECT_EQ(reader.TokenType(), JsonToken::StartArray);
    EXPECT_TRUE(JsonUtil::ReadOnToken(reader, {JsonToken::Comment, JsonToken::StartArray}));
    EXPECT_EQ(reader.TokenType(), JsonToken::Boolean);
    EXPECT_FALSE(JsonUtil::ReadOnToken(reader, {JsonToken::Null, JsonToken::Float}));
}
