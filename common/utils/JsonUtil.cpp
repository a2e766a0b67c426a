/*
 * Checks and steps over expected tokens on a JsonReader whose position is shared with the caller.
 * The kind is tested on the current token, and each step forward goes through
 * ReadAndAssertSuccess, so running out of input raises an exception instead of returning false.
 */
#include "common/utils/JsonUtil.h"

#include "common/utils/JsonException.h"

#include <fmt/format.h>

namespace Tolvex::Common::Utils {

void JsonUtil::ReadAndAssertSuccess(JsonReader& reader) {
    if (!reader.Read()) {
        throw JsonSerializationException("Unexpected end when reading JSON.");
    }
}

bool JsonUtil::ReadOnToken(JsonReader& reader, JsonToken token) {
    if (reader.TokenType() != token) {
        return false;
    }
    ReadAndAssertSuccess(reader);
    return true;
}

bool JsonUtil::ReadOnToken(JsonReader& reader, std::initializer_list<JsonToken> tokens) {
    for (JsonToken token : tokens) {
        if (ReadOnToken(reader, token)) {
            return true;
        }
    }
    return false;
}

JsonToken JsonUtil::NonCommentToken(JsonReader& reader) {
    // None is included so that a reader not yet started takes its first token here. At the end of
    // the input the reader is on None too, and the attempt to read on raises
    // JsonSerializationException.
    while (ReadOnToken(reader, {JsonToken::None, JsonToken::Comment})) {
    }
    return reader.TokenType();
}

void JsonUtil::AssumeToken(JsonReader& reader, JsonToken token) {
    const JsonToken reached = NonCommentToken(reader);
    if (reached != token) {
        throw JsonReaderException(
            fmt::format("Unexpected token type {0}, expected {1}.", ToString(reached), ToString(token)));
    }
}

void JsonUtil::ReadAndAssumeToken(JsonReader& reader, JsonToken token) {
    ReadAndAssertSuccess(reader);
    AssumeToken(reader, token);
}

void JsonUtil::AssumeTokenAndRead(JsonReader& reader, JsonToken token) {
    AssumeToken(reader, token);
    ReadAndAssertSuccess(reader);
}

} // namespace Tolvex::Common::Utils
