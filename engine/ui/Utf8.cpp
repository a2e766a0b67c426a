/*
 * Converts between UTF-8 bytes and code points, and measures text in UTF-16 units. Both measuring
 * functions walk the text through Next, which moves `pos` forward by at least one byte even on
 * malformed input, so their loops end.
 */
#include "engine/ui/Utf8.h"

namespace Engine::UI {

// Needs pos < text.size(), since the lead byte is read unchecked. Malformed input yields U+FFFD.
char32_t Utf8::Next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + static_cast<size_t>(length) > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + static_cast<size_t>(i));
        // Skips just the lead byte, so a valid character after a broken sequence survives: E4 41
        // 42 reads as U+FFFD, 'A', 'B'.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Smallest code point for each length, to reject overlong forms: C0 80 decodes to 0, below
    // 0x80.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<size_t>(length);
    return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For example, U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int Utf8::Utf16Length(std::string_view text) {
    int units = 0;
    for (size_t pos = 0; pos < text.size();) {
        units += Utf16Units(Next(text, pos));
    }
    return units;
}

// An index of zero or less gives 0, and one past the end gives text.size(). An index that falls
// inside a character counted as several units gives the offset after that character, never one in
// its middle.
size_t Utf8::ByteOffsetOfUtf16(std::string_view text, int index) {
    int units = 0;
    size_t pos = 0;
    while (pos < text.size() && units < index) {
        units += Utf16Units(Next(text, pos));
    }
    return pos;
}

} // namespace Engine::UI
