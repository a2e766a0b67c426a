#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// An image held on the CPU: width, height and 8-bit RGBA pixels, four bytes per pixel, the top row first.
// Images of the content (.png, .jpg) are decoded with SDL2_image, so their sizes are known headless.
class Texture2D : public Object {
public:
    // A transparent black image.
    Texture2D(int width, int height);
    // `rgba` holds width * height * 4 bytes.
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    // Replaces the pixels; `rgba` holds width * height * 4 bytes (else ArgumentException).
    void SetPixels(std::vector<std::uint8_t> rgba);
    // Replaces size and pixels with the decoded PNG or JPEG image; false (image unchanged) when it cannot be read.
    bool LoadImage(const std::vector<std::uint8_t>& encoded);

    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    // Decodes a PNG or JPEG image; throws std::runtime_error with the decoder's reason. Safe on any thread.
    static Image Decode(const std::uint8_t* data, size_t size);

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
};

} // namespace Engine
