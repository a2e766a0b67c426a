/*
 * Holds a CPU image whose buffer length has to equal ByteCount of its size; the constructors and
 * SetPixels enforce this. Decode turns encoded bytes into RGBA rows through SDL and throws on
 * failure, which LoadImage reports as false.
 */
#include "engine/resources/Texture2D.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// The sign check comes first because a negative int cast to size_t becomes huge. Widening before
// multiplying avoids int overflow; 3 x 2 gives 24.
size_t ByteCount(int width, int height) {
    if (width < 0 || height < 0) {
        throw ArgumentException("Texture2D: negative size");
    }
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

} // namespace

Texture2D::Texture2D(int width, int height) : _width(width), _height(height), _pixels(ByteCount(width, height), 0) {}

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width), _height(height), _pixels(std::move(rgba)) {
    // rgba has been moved from by now, so the member is measured instead.
    if (_pixels.size() != ByteCount(width, height)) {
        throw ArgumentException("Texture2D: the pixel data does not match the size");
    }
}

void Texture2D::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != ByteCount(_width, _height)) {
        throw ArgumentException("Texture2D: the pixel data does not match the size");
    }
    _pixels = std::move(rgba);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& encoded) {
    try {
        // Decode finishes or throws before a member is assigned, which is what keeps the old image
        // intact on failure.
        Image image = Decode(encoded.data(), encoded.size());
        _width = image.width;
        _height = image.height;
        _pixels = std::move(image.rgba);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Texture2D::Image Texture2D::Decode(const std::uint8_t* data, size_t size) {
    static std::once_flag init;
    std::call_once(init, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
    // SDL_RWFromConstMem takes the size as an int, so a larger value would not survive the cast.
    if (size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        throw std::runtime_error("the image is empty or too large");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close rw itself, also when decoding fails.
    SDL_Surface* decoded = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (decoded == nullptr) {
        throw std::runtime_error(std::string("the image cannot be decoded: ") + IMG_GetError());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check so that both outcomes release it.
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
        throw std::runtime_error(std::string("the image cannot be converted: ") + SDL_GetError());
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(ByteCount(rgba->w, rgba->h));
    SDL_LockSurface(rgba);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    // SDL may pad rows, making pitch larger than the 4 * width bytes of pixels. Copying row by row
    // drops the padding.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.rgba.data() + row * static_cast<size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * y, row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace Engine
