#include "engine/core/JsonRead.h"

namespace Engine {

bool JsonNestsTooDeep(std::string_view text, bool ignoreComments) {
    // One pass over the bytes: brackets outside strings (and, when comments are allowed, outside comments) open and
    // close the levels. For JSON this is exactly its nesting; text that is not JSON fails its parse either way.
    int depth = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        switch (text[i]) {
        case '"':
            for (++i; i < size && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                }
            }
            break;
        case '[':
        case '{':
            if (++depth > kMaxJsonDepth) {
                return true;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) {
                --depth;
            }
            break;
        case '/':
            if (!ignoreComments || i + 1 >= size) {
                break;
            }
            if (text[i + 1] == '/') {
                const std::size_t end = text.find('\n', i + 2);
                i = end == std::string_view::npos ? size : end;
            } else if (text[i + 1] == '*') {
                const std::size_t end = text.find("*/", i + 2);
                i = end == std::string_view::npos ? size : end + 1;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

std::string JsonTooDeepReason() {
    return "nests arrays and objects deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

} // namespace Engine
