/*
 * Builds JSON text in _text as the caller names each token. Values, names and start brackets first
 * pass through BeforeValue, which uses the innermost entry of _open to place commas, line breaks
 * and indentation. A property name sets _afterPropertyName, so the value that follows it gets no
 * separator of its own.
 */
#include "common/utils/JsonWriter.h"

#include "common/utils/JsonException.h"
#include "common/utils/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace Tolvex::Common::Utils {

namespace {

// Keeps whole numbers recognisable as floating point: 3 becomes 3.0, while 1.5 or text with an
// exponent stays unchanged. Only finite values may come here, since NaN would turn into NaN.0.
std::string FloatingText(std::string text) {
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace

void JsonWriter::NewLine() {
    _text += '\n';
    _text.append(2 * _open.size(), ' ');
}

void JsonWriter::BeforeValue() {
    // The comma and indentation were already written in front of the name.
    if (_afterPropertyName) {
        _afterPropertyName = false;
        return;
    }
    if (_open.empty()) {
        return;
    }
    Container& container = _open.back();
    const bool indented = _formatting == Formatting::Indented;
    if (container.hasItem) {
        _text += indented && container.oneLine ? ", " : ",";
    }
    if (indented && !container.oneLine) {
        NewLine();
    }
    container.hasItem = true;
}

void JsonWriter::WriteStart(char bracket, bool oneLine) {
    BeforeValue();
    _text += bracket;
    // BeforeValue has to run first, while the parent is still the innermost container. One-line
    // mode is inherited, so nothing nested can break the line.
    _open.push_back({false, oneLine || (!_open.empty() && _open.back().oneLine)});
}

void JsonWriter::WriteEnd(char bracket) {
    if (_open.empty()) {
        throw JsonWriterException("No token to close.");
    }
    const Container container = _open.back();
    _open.pop_back();
    // The container is already popped, so the bracket lines up with the parent's indentation. An
    // empty container stays [] or {} on one line.
    if (_formatting == Formatting::Indented && container.hasItem && !container.oneLine) {
        NewLine();
    }
    _text += bracket;
}

void JsonWriter::WriteStartArray(bool oneLine) {
    WriteStart('[', oneLine);
}

void JsonWriter::WriteEndArray() {
    WriteEnd(']');
}

void JsonWriter::WriteStartObject(bool oneLine) {
    WriteStart('{', oneLine);
}

void JsonWriter::WriteEndObject() {
    WriteEnd('}');
}

void JsonWriter::WritePropertyName(std::string_view name) {
    BeforeValue();
    WriteQuoted(name);
    _text += _formatting == Formatting::Indented ? ": " : ":";
    _afterPropertyName = true;
}

void JsonWriter::WriteRawValue(std::string_view json) {
    BeforeValue();
    _text += json;
}

void JsonWriter::WriteNull() {
    BeforeValue();
    _text += "null";
}

void JsonWriter::WriteValue(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
}

void JsonWriter::WriteValue(double value) {
    // JSON has no literals for these values, so they go out quoted, and JsonReader would return
    // them as String tokens.
    if (!std::isfinite(value)) {
        return WriteValue(NumberFormat::Format(value, "R"));
    }
    WriteNumber(FloatingText(NumberFormat::Format(value, "R")));
}

void JsonWriter::WriteValue(float value) {
    if (!std::isfinite(value)) {
        return WriteValue(NumberFormat::Format(value, "R"));
    }
    WriteNumber(FloatingText(NumberFormat::Format(value, "R")));
}

void JsonWriter::WriteValue(std::string_view value) {
    BeforeValue();
    WriteQuoted(value);
}

void JsonWriter::WriteNumber(const std::string& text) {
    BeforeValue();
    _text += text;
}

void JsonWriter::WriteQuoted(std::string_view text) {
    _text += '"';
    for (char c : text) {
        switch (c) {
        case '"':
            _text += "\\\"";
            break;
        case '\\':
            _text += "\\\\";
            break;
        case '\n':
            _text += "\\n";
            break;
        case '\r':
            _text += "\\r";
            break;
        case '\t':
            _text += "\\t";
            break;
        case '\b':
            _text += "\\b";
            break;
        case '\f':
            _text += "\\f";
            break;
        default:
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and wrongly escaped as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                _text += buf;
            } else {
                _text += c;
            }
        }
    }
    _text += '"';
}

} // namespace Tolvex::Common::Utils
