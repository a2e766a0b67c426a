/*
 * Fills a text asset's two views, raw bytes and text, from either one.
 */
#include "engine/resources/TextAsset.h"

namespace Engine {

// _bytes is declared first, so it copies the characters before text is moved away.
TextAsset::TextAsset(std::string text) : _bytes(text.begin(), text.end()), _text(std::move(text)) {}

TextAsset::TextAsset(std::string name, std::vector<std::uint8_t> bytes)
    : Object(std::move(name)), _bytes(std::move(bytes)) {
    size_t skip = 0;
    if (_bytes.size() >= 3 && _bytes[0] == 0xEF && _bytes[1] == 0xBB && _bytes[2] == 0xBF) {
        skip = 3;
    }
    _text.assign(_bytes.begin() + static_cast<std::ptrdiff_t>(skip), _bytes.end());
}

} // namespace Engine
