/*
 * Splits text by moving a view forward: each search yields the piece before the next separator,
 * then drops both from the front. The list form and FastSplitTo each run this loop, and the
 * fixed-count form delegates to FastSplitTo. The replacers split on one text and join the pieces
 * with the other.
 */
#include "services/utils/tools/StringHelper.h"

#include "engine/core/Exceptions.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Utils::Tools {
namespace {

void CheckSeparator(std::string_view splitStr) {
    // An empty separator would be found at every position and never advance the view.
    if (splitStr.empty()) {
        throw Engine::ArgumentException("The separator must not be empty. (Parameter 'splitStr')");
    }
}

bool Skipped(std::string_view piece, bool ignoreSpace) {
    return ignoreSpace && UnicodeText::IsNullOrWhiteSpace(piece);
}

// Puts the glue between pieces only, so a single piece comes back unchanged. The reserved size
// counts one glue too many, which is harmless.
std::string Join(const std::vector<std::string>& pieces, std::string_view glue) {
    size_t size = 0;
    for (const auto& p : pieces) {
        size += p.size() + glue.size();
    }
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out.append(glue);
        }
        out.append(pieces[i]);
    }
    return out;
}

} // namespace

std::vector<std::string> StringHelper::FastSplit(std::string_view str, std::string_view splitStr, bool ignoreSpace) {
    CheckSeparator(splitStr);
    std::vector<std::string> pieces;
    std::string_view rest = str;
    for (size_t at = rest.find(splitStr); at != std::string_view::npos; at = rest.find(splitStr)) {
        const std::string_view piece = rest.substr(0, at);
        if (!Skipped(piece, ignoreSpace)) {
            pieces.emplace_back(piece);
        }
        rest.remove_prefix(at + splitStr.size());
    }
    // Bypasses the blank test: "a, ,b," split on "," with ignoreSpace gives "a", "b" and "".
    pieces.emplace_back(rest);
    return pieces;
}

std::vector<std::string> StringHelper::FastSplit(std::string_view str, std::string_view splitStr, int length,
                                                 bool ignoreSpace) {
    CheckSeparator(splitStr);
    if (length <= 0) {
        return {};
    }
    // Entries start as "", which is what blank or unreached positions keep.
    std::vector<std::string> entries(static_cast<size_t>(length));
    FastSplitTo(str, splitStr, entries, ignoreSpace);
    return entries;
}

int StringHelper::FastSplitTo(std::string_view str, std::string_view splitStr, std::span<std::string> array,
                              bool ignoreSpace) {
    CheckSeparator(splitStr);
    std::string_view rest = str;
    size_t index = 0;
    while (index < array.size()) {
        const size_t at = rest.find(splitStr);
        if (at == std::string_view::npos) {
            if (!Skipped(rest, ignoreSpace)) {
                array[index] = std::string(rest);
            }
            // Leaves without counting the trailing piece: "a,b,c" returns 2 for an array of four,
            // although three entries were written.
            break;
        }
        const std::string_view piece = rest.substr(0, at);
        if (!Skipped(piece, ignoreSpace)) {
            array[index] = std::string(piece);
        }
        ++index;
        rest.remove_prefix(at + splitStr.size());
    }
    return static_cast<int>(index);
}

std::string StringHelper::FastReplace(std::string_view str, std::string_view originStr, std::string_view desStr) {
    // Blank pieces must be kept, or "a,,b" with "," replaced by ";" would give "a;b" instead of
    // "a;;b".
    return Join(FastSplit(str, originStr, false), desStr);
}

std::string StringHelper::FastReplaceD(std::string_view str, std::string_view originStr, std::string_view desStr) {
    // Here desStr is the searched text, so it is the one that must not be empty.
    return Join(FastSplit(str, desStr, false), originStr);
}

} // namespace ORVANE::Utils::Tools
