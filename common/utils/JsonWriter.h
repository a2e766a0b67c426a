#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvex::Common::Utils {

// Writes JSON text token by token, placing the commas and colons itself. Doubles and floats are written in their
// shortest round-trip form with ".0" added to whole numbers; NaN and the infinities are written as the strings "NaN",
// "Infinity" and "-Infinity". Non-ASCII text is written as UTF-8; quotes, backslashes and control characters are
// escaped.
//
// Compact text by default. Indented text puts each item of a container on a line of its own, two spaces deeper than
// the container, and a space after each colon; a container started "on one line" keeps its items (and everything in
// them) on the line it starts on, separated by ", ", which suits small records in long lists.
class JsonWriter {
public:
    enum class Formatting { None, Indented };

    explicit JsonWriter(Formatting formatting = Formatting::None) : _formatting(formatting) {}

    void WriteStartArray(bool oneLine = false);
    void WriteEndArray();
    void WriteStartObject(bool oneLine = false);
    void WriteEndObject();
    void WritePropertyName(std::string_view name);

    void WriteNull();
    void WriteValue(bool value);
    void WriteValue(double value);
    void WriteValue(float value);
    void WriteValue(std::string_view value);
    void WriteValue(const char* value) { WriteValue(std::string_view(value)); }
    void WriteValue(const std::string& value) { WriteValue(std::string_view(value)); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) void WriteValue(T value) {
        if constexpr (std::is_signed_v<T>) {
            WriteNumber(std::to_string(static_cast<int64_t>(value)));
        } else {
            WriteNumber(std::to_string(static_cast<uint64_t>(value)));
        }
    }
    // A value whose JSON text the caller has made (a number in a format of its own, say), written as it stands.
    void WriteRawValue(std::string_view json);

    // The text written so far.
    const std::string& Text() const { return _text; }

private:
    struct Container {
        bool hasItem = false;
        bool oneLine = false;
    };

    void BeforeValue();
    void WriteStart(char bracket, bool oneLine);
    void WriteEnd(char bracket);
    void WriteNumber(const std::string& text);
    void WriteQuoted(std::string_view text);
    void NewLine();

    Formatting _formatting;
    std::string _text;
    std::vector<Container> _open;
    bool _afterPropertyName = false;
};

} // namespace Tolvex::Common::Utils
