#pragma once

#include <string>
#include <string_view>

namespace ORVANE::Utils::Tools {

// Conversions between the game's UTF-8 texts and the UTF-16 code units some of its rules are stated in, plus the
// white-space test the text helpers share. Invalid input never throws: each maximal invalid UTF-8 subpart, and each
// unpaired surrogate, becomes U+FFFD.
class UnicodeText {
public:
    static std::u16string ToUtf16(std::string_view utf8);
    // Lone surrogates become U+FFFD.
    static std::string ToUtf8(std::u16string_view utf16);
    // True when the units hold no unpaired surrogate, so that they convert to UTF-8 without loss.
    static bool IsWellFormed(std::u16string_view utf16);
    // The text with every invalid sequence replaced by U+FFFD (the text itself when it is valid).
    static std::string Sanitize(std::string_view utf8);

    // True for the empty text and for a text made only of Unicode white space (space, tabs, line breaks, no-break and
    // ideographic spaces ...).
    static bool IsNullOrWhiteSpace(std::string_view utf8);
    static bool IsWhiteSpace(char32_t c);

    // Decodes one code point at `pos` and advances `pos`; an invalid subpart gives U+FFFD.
    static char32_t Next(std::string_view utf8, size_t& pos);
    static void Append(std::string& out, char32_t c);
};

} // namespace ORVANE::Utils::Tools
