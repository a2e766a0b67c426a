#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tolvex::Common::Utils {

// Writes compact JSON text token by token, placing the commas and colons itself. Doubles and floats are written in
// their shortest round-trip form with ".0" added to whole numbers; NaN and the infinities are written as the strings
// "NaN", "Infinity" and "-Infinity". Non-ASCII text is written as UTF-8; quotes, backslashes and control characters
// are escaped.
class JsonWriter {
public:
    void WriteStartArray();
    void WriteEndArray();
    void WriteStartObject();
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
        if constexpr (std::is_signed_v<T>)
            WriteNumber(std::to_string(static_cast<int64_t>(value)));
        else
            WriteNumber(std::to_string(static_cast<uint64_t>(value)));
    }

    // The text written so far.
    const std::string& Text() const { return _text; }

private:
    void BeforeValue();
    void WriteNumber(const std::string& text);
    void WriteQuoted(std::string_view text);

    std::string _text;
    // Per open container: whether it already holds an item.
    std::vector<bool> _hasItem;
    bool _afterPropertyName = false;
};

} // namespace Tolvex::Common::Utils
