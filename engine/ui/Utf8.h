#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::UI {

// UTF-8 helpers for text layout. Malformed bytes read as U+FFFD, one per byte, so every byte is consumed.
struct Utf8 {
    // Reads the code point at `pos` and moves `pos` past it.
    static char32_t Next(std::string_view text, size_t& pos);
    static void Append(std::string& out, char32_t codePoint);
    // How many UTF-16 code units the text has (the game counts string lengths that way).
    static int Utf16Length(std::string_view text);
    // UTF-16 units a code point takes: 2 above U+FFFF, else 1.
    static int Utf16Units(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }
    // The byte offset of the code point that starts at or after UTF-16 unit `index` (text.size() past the end).
    static size_t ByteOffsetOfUtf16(std::string_view text, int index);
};

} // namespace Engine::UI
