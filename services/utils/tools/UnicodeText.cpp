/*
 * Decodes and encodes Unicode text one code point at a time. Next reads UTF-8 and Append writes
 * it; ToUtf16 builds on the first, ToUtf8 on the second, and Sanitize chains the two. Both
 * substitute U+FFFD for what they cannot represent, so the loops above them need no error path.
 */
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Utils::Tools {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

// The position must lie inside the text. It moves by at least one byte on every path, which is
// what lets the callers' loops end. The bytes E2 82 AC collect 0x2, 0x82, then 0x20AC.
char32_t UnicodeText::Next(std::string_view utf8, size_t& pos) {
    const auto b0 = static_cast<unsigned char>(utf8[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int need = 0;
    char32_t cp = 0;
    // Bounds of the second byte follow the Unicode table of well-formed sequences (no overlongs, no surrogates,
    // nothing above U+10FFFF).
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) {
            lo = 0xA0;
        }
        if (b0 == 0xED) {
            hi = 0x9F;
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) {
            lo = 0x90;
        }
        if (b0 == 0xF4) {
            hi = 0x8F;
        }
    } else {
        // Reached by stray continuation bytes and by C0, C1 and F5 to FF, which start no valid
        // sequence; one byte is consumed.
        ++pos;
        return kReplacement;
    }
    size_t p = pos + 1;
    for (int k = 0; k < need; ++k, ++p) {
        if (p >= utf8.size()) {
            // A sequence cut off by the end of the text gives one replacement for all its bytes.
            pos = p;
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(utf8[p]);
        // Only the second byte has narrowed bounds; later ones need just the continuation form.
        const bool ok = k == 0 ? (b >= lo && b <= hi) : IsContinuation(b);
        if (!ok) {
            // The maximal valid prefix counts as one replacement; the offending byte starts the next sequence.
            pos = p;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos = p;
    return cp;
}

void UnicodeText::Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // The lead byte holds the top bits and each following byte six more: U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // Recurses once at most, since U+FFFD takes the three-byte branch.
        Append(out, kReplacement);
    }
}

std::u16string UnicodeText::ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = Next(utf8, pos);
        if (c >= 0x10000) {
            // Splits the 20 bits above 0x10000 over two surrogates: U+1F600 leaves 0xF600, giving
            // 0xD83D and 0xDE00.
            const char32_t v = c - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string UnicodeText::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // The bounds test must precede the look at the next unit, as a high surrogate may end the
        // text.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            Append(out, c);
            // Skips the low surrogate already consumed, which would otherwise be written again as
            // U+FFFD.
            ++i;
        } else {
            Append(out, u); // a lone surrogate becomes U+FFFD inside Append
        }
    }
    return out;
}

bool UnicodeText::IsWellFormed(std::u16string_view utf16) {
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) {
                return false;
            }
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            // A low surrogate after a high one was skipped above, so one met here has no partner.
            return false;
        }
    }
    return true;
}

std::string UnicodeText::Sanitize(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        // The output can outgrow the reserved size, since one invalid byte becomes the three bytes
        // of U+FFFD.
        Append(out, Next(utf8, pos));
    }
    return out;
}

bool UnicodeText::IsWhiteSpace(char32_t c) {
    switch (c) {
    case 0x20:
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // The range stops before U+200B, so the zero-width space does not count as white space.
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool UnicodeText::IsNullOrWhiteSpace(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            if (!IsWhiteSpace(b)) {
                return false;
            }
            ++pos;
            continue;
        }
        // An invalid sequence decodes to U+FFFD, which is not white space, so damaged text is
        // never taken for blank.
        if (!IsWhiteSpace(Next(utf8, pos))) {
            return false;
        }
    }
    return true;
}

} // namespace ORVANE::Utils::Tools
