#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// A text or binary file of the content (.txt, .json, .bytes): `bytes()` as stored, `text()` as UTF-8 with a leading
// byte-order mark removed.
class TextAsset : public Object {
public:
    explicit TextAsset(std::string text);
    TextAsset(std::string name, std::vector<std::uint8_t> bytes);

    const std::string& text() const { return _text; }
    const std::vector<std::uint8_t>& bytes() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
    std::string _text;
};

} // namespace Engine
