/*
 * Turns JSON text held in memory into a stream of tokens, one per Read call. Read clears the value
 * and hands over to ReadToken, which uses _expect, the state left by the previous token, to decide
 * what the next character may be, and sends values on to ReadValue and its helpers. _stack holds
 * the open containers; once a value is finished it decides whether a comma or closing bracket may
 * follow or the document is done. A token's parser starts with _pos on its first character and
 * leaves it just past the last. Malformed text ends in Fail, which throws.
 */
#include "common/utils/JsonReader.h"

#include "common/utils/JsonException.h"
#include "common/utils/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace Tolvex::Common::Utils {

// Covers more kinds than JsonReader produces: it does not yield StartConstructor, EndConstructor,
// Raw, Date or Bytes.
std::string_view ToString(JsonToken token) {
    switch (token) {
    case JsonToken::None:
        return "None";
    case JsonToken::StartObject:
        return "StartObject";
    case JsonToken::StartArray:
        return "StartArray";
    case JsonToken::StartConstructor:
        return "StartConstructor";
    case JsonToken::PropertyName:
        return "PropertyName";
    case JsonToken::Comment:
        return "Comment";
    case JsonToken::Raw:
        return "Raw";
    case JsonToken::Integer:
        return "Integer";
    case JsonToken::Float:
        return "Float";
    case JsonToken::String:
        return "String";
    case JsonToken::Boolean:
        return "Boolean";
    case JsonToken::Null:
        return "Null";
    case JsonToken::Undefined:
        return "Undefined";
    case JsonToken::EndObject:
        return "EndObject";
    case JsonToken::EndArray:
        return "EndArray";
    case JsonToken::EndConstructor:
        return "EndConstructor";
    case JsonToken::Date:
        return "Date";
    case JsonToken::Bytes:
        return "Bytes";
    }
    // Reached only for a number cast to JsonToken that matches no enumerator.
    return "Undefined";
}

namespace {

bool IsDelimiter(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ']' || c == '}' || c == '/' || c == ':';
}

// Encodes one code point in one to four bytes: U+20AC takes the three-byte branch and becomes E2
// 82 AC. ReadString replaces unpaired surrogates beforehand, so they do not reach this point.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Printable(char c) {
    return std::string(1, c);
}

} // namespace

JsonReader::JsonReader(std::string text) : _text(std::move(text)) {}

// Kept apart from the size of _stack, because on a start token the stack already holds the new
// container while the depth does not count it yet.
int JsonReader::Depth() const {
    return _depth;
}

void JsonReader::Fail(const std::string& message) const {
    throw JsonReaderException(message);
}

void JsonReader::SkipWhitespace() {
    while (!AtEnd()) {
        const char c = _text[_pos];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            break;
        }
        ++_pos;
    }
}

bool JsonReader::Read() {
    // Tokens without a value, such as brackets and null, rely on this reset; otherwise they would
    // still show the value of the token before.
    _value = std::monostate{};
    return ReadToken();
}

bool JsonReader::ReadToken() {
    SkipWhitespace();
    if (AtEnd()) {
        // _expect and _stack stay as they are, so an unclosed container also ends here, and a
        // further Read gives false again.
        _token = JsonToken::None;
        _depth = static_cast<int>(_stack.size());
        return false;
    }
    const char c = _text[_pos];
    // Tested before _expect, which a comment leaves unchanged. Comments may therefore stand
    // between any two tokens, even between a property name and its colon or after the finished
    // document.
    if (c == '/') {
        ReadComment();
        return true;
    }
    const bool inArray = !_stack.empty() && _stack.back() == Container::Array;
    const bool inObject = !_stack.empty() && _stack.back() == Container::Object;
    // The pop comes first because both the depth and ValueDone depend on the remaining stack. The
    // end token thus gets the same depth as its start token, which Skip relies on.
    auto closeContainer = [&](JsonToken token) {
        ++_pos;
        _stack.pop_back();
        _token = token;
        _depth = static_cast<int>(_stack.size());
        ValueDone();
        return true;
    };
    switch (_expect) {
    case Expect::Done:
        Fail("Additional text encountered after finished reading JSON content: " + Printable(c) + ".");
    // Set only straight after an opening bracket, so [] closes here, while in [1,] the state after
    // the comma is Value and the bracket fails in ReadValue.
    case Expect::ValueOrEnd:
        if (c == ']') {
            return closeContainer(JsonToken::EndArray);
        }
        [[fallthrough]];
    case Expect::Value:
        ReadValue();
        return true;
    case Expect::CommaOrEnd:
        if (c == ',') {
            ++_pos;
            // This state is set only while a container is open, so anything that is not an array
            // is an object here. The comma is no token itself, hence the second ReadToken call.
            _expect = inArray ? Expect::Value : Expect::Property;
            return ReadToken();
        }
        if (c == ']' && inArray) {
            return closeContainer(JsonToken::EndArray);
        }
        if (c == '}' && inObject) {
            return closeContainer(JsonToken::EndObject);
        }
        Fail("After parsing a value an unexpected character was encountered: " + Printable(c) + ".");
    case Expect::PropertyOrEnd:
        if (c == '}') {
            return closeContainer(JsonToken::EndObject);
        }
        [[fallthrough]];
    // The state after a comma in an object: another name must follow, so {"a":1,} fails on the
    // closing brace.
    case Expect::Property:
        if (c != '"') {
            Fail("Invalid property identifier character: " + Printable(c) + ".");
        }
        _value = ReadString('"');
        _token = JsonToken::PropertyName;
        _depth = static_cast<int>(_stack.size());
        _expect = Expect::Colon;
        return true;
    case Expect::Colon:
        if (c != ':') {
            Fail("Invalid character after parsing property name. Expected ':' but got: " + Printable(c) + ".");
        }
        ++_pos;
        _expect = Expect::Value;
        // The colon is consumed silently; the same Read call goes on to deliver the value, or a
        // comment in front of it.
        return ReadToken();
    }
    return false;
}

// Must run after the stack has its final shape for the finished value: closing the inner array of
// [[1]] leaves one container and expects a comma or end, closing the outer one leaves none and
// gives Done.
void JsonReader::ValueDone() {
    _expect = _stack.empty() ? Expect::Done : Expect::CommaOrEnd;
}

void JsonReader::ReadComment() {
    _depth = static_cast<int>(_stack.size());
    if (_pos + 1 >= _text.size()) {
        Fail("Unexpected end while parsing comment.");
    }
    const char kind = _text[_pos + 1];
    if (kind == '/') {
        const size_t start = _pos + 2;
        // The line break is not part of the comment; SkipWhitespace consumes it on the next read.
        // A comment on the last line runs to the end of the text.
        size_t end = _text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = _text.size();
        }
        _value = _text.substr(start, end - start);
        _pos = end;
    } else if (kind == '*') {
        const size_t start = _pos + 2;
        const size_t end = _text.find("*/", start);
        if (end == std::string::npos) {
            Fail("Unexpected end while parsing comment.");
        }
        _value = _text.substr(start, end - start);
        _pos = end + 2;
    } else {
        Fail("Error parsing comment. Expected: *, got " + Printable(kind) + ".");
    }
    _token = JsonToken::Comment;
}

// Moves _pos only on a full match, so callers can try one literal after another from the same
// place. The delimiter test keeps nullx from being read as null with text left over.
bool JsonReader::ReadLiteral(std::string_view literal) {
    if (_text.compare(_pos, literal.size(), literal) != 0) {
        return false;
    }
    const size_t end = _pos + literal.size();
    if (end < _text.size() && !IsDelimiter(_text[end])) {
        return false;
    }
    _pos = end;
    return true;
}

void JsonReader::ReadValue() {
    const char c = _text[_pos];
    // Taken before a container is pushed, so the start token counts as outside its own container:
    // the first bracket of [[1]] has depth 0, the second 1 and the number 2.
    _depth = static_cast<int>(_stack.size());
    switch (c) {
    case '{':
        ++_pos;
        _stack.push_back(Container::Object);
        _token = JsonToken::StartObject;
        _expect = Expect::PropertyOrEnd;
        // Returns without ValueDone, since a container is a finished value only when
        // closeContainer sees its end.
        return;
    case '[':
        ++_pos;
        _stack.push_back(Container::Array);
        _token = JsonToken::StartArray;
        _expect = Expect::ValueOrEnd;
        return;
    case '"':
        _value = ReadString('"');
        _token = JsonToken::String;
        ValueDone();
        return;
    default:
        break;
    }
    // A leading minus covers -Infinity as well, which ReadNumber tries before any digits.
    if (c == '-' || (c >= '0' && c <= '9')) {
        ReadNumber();
    } else if (ReadLiteral("true")) {
        _token = JsonToken::Boolean;
        _value = true;
    } else if (ReadLiteral("false")) {
        _token = JsonToken::Boolean;
        _value = false;
    } else if (ReadLiteral("null")) {
        _token = JsonToken::Null;
    } else if (ReadLiteral("undefined")) {
        _token = JsonToken::Undefined;
    } else if (ReadLiteral("NaN")) {
        _token = JsonToken::Float;
        _value = std::numeric_limits<double>::quiet_NaN();
    } else if (ReadLiteral("Infinity")) {
        _token = JsonToken::Float;
        _value = std::numeric_limits<double>::infinity();
    } else {
        Fail("Unexpected character encountered while parsing value: " + Printable(c) + ".");
    }
    ValueDone();
}

// Scans the number's extent first and converts it afterwards. A fraction or an exponent makes it a
// Float even when the value is whole, so 1e2 is a Float and 100 an Integer.
void JsonReader::ReadNumber() {
    if (ReadLiteral("-Infinity")) {
        _token = JsonToken::Float;
        _value = -std::numeric_limits<double>::infinity();
        return;
    }
    const size_t start = _pos;
    bool isFloat = false;
    // Answers whether at least one digit was consumed; this is what rejects a lone minus, 1. and
    // 1e+.
    auto digits = [&] {
        const size_t from = _pos;
        while (!AtEnd() && _text[_pos] >= '0' && _text[_pos] <= '9') {
            ++_pos;
        }
        return _pos > from;
    };
    if (_text[_pos] == '-') {
        ++_pos;
    }
    bool ok = digits();
    if (ok && !AtEnd() && _text[_pos] == '.') {
        ++_pos;
        isFloat = true;
        ok = digits();
    }
    if (ok && !AtEnd() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
        ++_pos;
        isFloat = true;
        if (!AtEnd() && (_text[_pos] == '+' || _text[_pos] == '-')) {
            ++_pos;
        }
        ok = digits();
    }
    // The number must also end at a delimiter or at the end of the text, so 12abc fails instead of
    // giving 12. At the end of the text a space stands in for the bad character.
    if (!ok || (!AtEnd() && !IsDelimiter(_text[_pos]))) {
        const char bad = AtEnd() ? ' ' : _text[_pos];
        Fail("Unexpected character encountered while parsing number: " + Printable(bad) + ".");
    }
    const char* first = _text.data() + start;
    const char* last = _text.data() + _pos;
    if (!isFloat) {
        int64_t v = 0;
        auto res = std::from_chars(first, last, v);
        // 9223372036854775808 is one above the largest int64_t, so its digits are kept as a string
        // and the token is still an Integer.
        if (res.ec == std::errc::result_out_of_range) {
            _value = std::string(first, last);
        } else {
            _value = v;
        }
        _token = JsonToken::Integer;
        return;
    }
    double d = 0;
    auto res = std::from_chars(first, last, d);
    // from_chars leaves d at 0 when it reports a range error, so the result is rebuilt from the
    // text: 1e400 becomes infinity and -1e-400 becomes -0.0.
    if (res.ec == std::errc::result_out_of_range) {
        // Too large becomes an infinity, too small a zero, each with the number's sign.
        const std::string_view text(first, static_cast<size_t>(last - first));
        const size_t e = text.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && text.substr(e + 1).starts_with('-');
        d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (text.starts_with('-')) {
            d = -d;
        }
    }
    _value = d;
    _token = JsonToken::Float;
}

// Expects _pos on the opening quote and leaves it after the closing one. The result is the decoded
// text without quotes, with Unicode escapes turned into UTF-8.
std::string JsonReader::ReadString(char quote) {
    ++_pos;
    std::string out;
    // Reads exactly four hex digits of either case, shifting four bits for each: 00e9 gives 0xE9.
    auto hex4 = [&]() -> uint32_t {
        if (_pos + 4 > _text.size()) {
            Fail("Unexpected end while parsing Unicode escape sequence.");
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = _text[_pos++];
            v <<= 4;
            if (h >= '0' && h <= '9') {
                v |= static_cast<uint32_t>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                v |= static_cast<uint32_t>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                v |= static_cast<uint32_t>(h - 'A' + 10);
            } else {
                Fail("Invalid Unicode escape sequence.");
            }
        }
        return v;
    };
    while (true) {
        if (AtEnd()) {
            Fail(std::string("Unterminated string. Expected delimiter: ") + quote + ".");
        }
        const char c = _text[_pos++];
        if (c == quote) {
            return out;
        }
        // Everything but the quote and the backslash is copied byte by byte, so UTF-8 sequences
        // pass unchanged and raw line breaks are accepted.
        if (c != '\\') {
            out += c;
            continue;
        }
        if (AtEnd()) {
            Fail(std::string("Unterminated string. Expected delimiter: ") + quote + ".");
        }
        const char e = _text[_pos++];
        switch (e) {
        case '"':
            out += '"';
            break;
        case '\'':
            out += '\'';
            break;
        case '\\':
            out += '\\';
            break;
        case '/':
            out += '/';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            uint32_t cp = hex4();
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (_text.compare(_pos, 2, "\\u") == 0) {
                    const size_t save = _pos;
                    _pos += 2;
                    const uint32_t low = hex4();
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        _pos = save;
                        cp = 0xFFFD;
                    }
                } else {
                    cp = 0xFFFD;
                }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                cp = 0xFFFD;
            }
            AppendUtf8(out, cp);
            break;
        }
        default:
            Fail(std::string("Bad JSON escape sequence: \\") + e + ".");
        }
    }
}

// Reads the token without consuming it. A Float is refused even when whole, so 3.0 raises the
// unexpected token error.
int32_t JsonReader::Int32Value() const {
    if (const int64_t* v = std::get_if<int64_t>(&_value)) {
        if (*v >= std::numeric_limits<int32_t>::min() && *v <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(*v);
        }
    }
    if (_token != JsonToken::Integer) {
        throw JsonReaderException("Unexpected token when reading integer: " + std::string(Utils::ToString(_token)) +
                                  ".");
    }
    // Left for Integer tokens out of range, including those beyond 64 bits, whose value is a
    // string of digits that ValueText can still show.
    throw JsonReaderException("JSON integer " + ValueText() + " is too large or small for an Int32.");
}

// An int64_t or a double is formatted anew from the stored value; strings, comments and oversized
// integers come back as stored. Tokens without a value give an empty string.
std::string JsonReader::ValueText() const {
    if (const int64_t* v = std::get_if<int64_t>(&_value)) {
        return std::to_string(*v);
    }
    if (const double* d = std::get_if<double>(&_value)) {
        return NumberFormat::Format(*d, "R");
    }
    if (const bool* b = std::get_if<bool>(&_value)) {
        return *b ? "true" : "false";
    }
    if (const std::string* s = std::get_if<std::string>(&_value)) {
        return *s;
    }
    return {};
}

void JsonReader::Skip() {
    if (_token != JsonToken::StartObject && _token != JsonToken::StartArray) {
        return;
    }
    // Nested containers end at a greater depth, so only the matching end token has this one. If
    // the input ends first, the loop stops without raising and the reader stands on None.
    const int depth = _depth;
    while (Read()) {
        if ((_token == JsonToken::EndObject || _token == JsonToken::EndArray) && _depth == depth) {
            return;
        }
    }
}

} // namespace Tolvex::Common::Utils
