#pragma once

#include "common/utils/JsonReader.h"
#include "common/utils/JsonToken.h"

#include <initializer_list>

namespace Tolvex::Common::Utils {

// Token assertions over the JSON token reader, for converters that read small fixed shapes.
class JsonUtil {
public:
    // Reads the next token; at the end of the input raises JsonSerializationException
    // "Unexpected end when reading JSON.".
    static void ReadAndAssertSuccess(JsonReader& reader);
    // When the current token is of that kind, reads on and answers true; otherwise answers false and reads nothing.
    static bool ReadOnToken(JsonReader& reader, JsonToken token);
    // Tries the kinds in order with the single-kind form; true at the first that reads on.
    static bool ReadOnToken(JsonReader& reader, std::initializer_list<JsonToken> tokens);
    // Reads past None and Comment tokens; returns the kind of the token reached.
    static JsonToken NonCommentToken(JsonReader& reader);
    // NonCommentToken, then raises JsonReaderException "Unexpected token type {0}, expected {1}." when the token
    // reached is not of the given kind.
    static void AssumeToken(JsonReader& reader, JsonToken token);
    static void ReadAndAssumeToken(JsonReader& reader, JsonToken token);
    static void AssumeTokenAndRead(JsonReader& reader, JsonToken token);
};

} // namespace Tolvex::Common::Utils
