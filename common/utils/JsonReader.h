#pragma once

#include "common/utils/JsonToken.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tolvex::Common::Utils {

// A pull reader of JSON text, one token at a time. Besides standard JSON it reads comments (// and /* */) as Comment
// tokens, NaN, Infinity and -Infinity as Float tokens, and undefined as an Undefined token. Read() answers false at
// the end of the input, also inside an unclosed array or object (the caller decides whether that is an error);
// malformed text raises JsonReaderException.
class JsonReader {
public:
    // The value of the current token: an integer (Integer tokens within the 64-bit range), a double (Float), a
    // boolean, a string (String, PropertyName, Comment, and Integer tokens beyond the 64-bit range, as their digits),
    // or nothing.
    using Value = std::variant<std::monostate, int64_t, double, bool, std::string>;

    explicit JsonReader(std::string text);

    bool Read();
    JsonToken TokenType() const { return _token; }
    const Value& TokenValue() const { return _value; }
    // Number of containers the current token is inside (a start or end token counts as outside its container).
    int Depth() const;

    // The current Integer token as a 32-bit integer; raises JsonReaderException when it lies outside that range.
    int32_t Int32Value() const;
    // The current token's text, for messages (the number as written, the string, or empty).
    std::string ValueText() const;

    // On a start token, reads to its matching end token; on any other token does nothing.
    void Skip();

private:
    enum class Container { Object, Array };
    enum class Expect { Value, ValueOrEnd, CommaOrEnd, PropertyOrEnd, Property, Colon, Done };

    bool ReadToken();
    void SkipWhitespace();
    bool AtEnd() const { return _pos >= _text.size(); }
    void ReadComment();
    void ReadValue();
    void ReadNumber();
    std::string ReadString(char quote);
    bool ReadLiteral(std::string_view literal);
    void ValueDone();
    [[noreturn]] void Fail(const std::string& message) const;

    std::string _text;
    size_t _pos = 0;
    JsonToken _token = JsonToken::None;
    Value _value;
    std::vector<Container> _stack;
    Expect _expect = Expect::Value;
    int _depth = 0;
};

} // namespace Tolvex::Common::Utils
