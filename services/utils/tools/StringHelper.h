#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ORVANE::Utils::Tools {

// Splitting and replacing without regular expressions. The separator is searched as a whole text with ordinal
// comparison over views of the source; only the resulting pieces are allocated. A separator must not be empty
// (an empty one raises Engine::ArgumentException).
class StringHelper {
public:
    // The pieces between separators, in order. With `ignoreSpace`, empty and white-space-only pieces are dropped,
    // except the last piece (the text after the last separator, or the whole text), which is always appended.
    static std::vector<std::string> FastSplit(std::string_view str, std::string_view splitStr, bool ignoreSpace);

    // Exactly `length` entries (none for length <= 0): successive pieces; when no separator remains, the rest of the
    // text fills the current entry and filling stops; text after the last consumed separator is dropped once every
    // entry is filled. With `ignoreSpace` a blank piece leaves its entry "" but still takes its index.
    static std::vector<std::string> FastSplit(std::string_view str, std::string_view splitStr, int length,
                                              bool ignoreSpace);
    // Guards against FastSplit(str, sep, n) silently choosing the list form with n read as a flag.
    static std::vector<std::string> FastSplit(std::string_view str, std::string_view splitStr, int length) = delete;

    // Fills the caller's entries like the fixed-count split, without clearing or padding them. Returns the number of
    // pieces that ended at a separator (the array's length when it filled first); a trailing piece is not counted.
    static int FastSplitTo(std::string_view str, std::string_view splitStr, std::span<std::string> array,
                           bool ignoreSpace);

    // Every occurrence of `originStr` becomes `desStr`.
    static std::string FastReplace(std::string_view str, std::string_view originStr, std::string_view desStr);
    // The reverse direction with the same argument order: every `desStr` becomes `originStr`.
    static std::string FastReplaceD(std::string_view str, std::string_view originStr, std::string_view desStr);
};

} // namespace ORVANE::Utils::Tools
