#pragma once

#include <cstdint>
#include <string_view>

namespace Tolvex::Common::Utils {

// The kinds of token of the JSON token reader. A reader that has read nothing, or has reached the end, stands on None.
enum class JsonToken : int32_t {
    None,
    StartObject,
    StartArray,
    StartConstructor,
    PropertyName,
    Comment,
    Raw,
    Integer,
    Float,
    String,
    Boolean,
    Null,
    Undefined,
    EndObject,
    EndArray,
    EndConstructor,
    Date,
    Bytes,
};

// The kind's name as used in messages ("StartArray", "Integer").
std::string_view ToString(JsonToken token);

} // namespace Tolvex::Common::Utils
