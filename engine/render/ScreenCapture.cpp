/*
 * Reads the screen back from the graphics device and writes it out as PNG files. On a real device
 * CaptureScreenshot only queues a path; EndOfFrame then takes one picture and saves it to every
 * queued path, so it has to run while the finished frame is still on the screen buffer. The null
 * device skips the queue.
 */
#include "engine/render/ScreenCapture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/resources/Texture2D.h"

namespace Engine {
namespace {

std::vector<std::string>& Pending() {
    static std::vector<std::string>& state =
        StaticReset::MakeState<std::vector<std::string>>("Engine::ScreenCapture", [](auto& s) { s.clear(); });
    return state;
}

} // namespace

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    GraphicsDevice& device = GraphicsDevice::current();
    Vector2Int size = device.screenSize();
    device.SetRenderTarget(nullptr);
    std::vector<std::uint8_t> bottomUp;
    device.ReadPixels(RectInt(0, 0, size.x, size.y), bottomUp);
    std::vector<std::uint8_t> rgba(bottomUp.size());
    const size_t row = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        // ReadPixels delivers the bottom row first while the texture wants the top row first, so
        // rows are copied in reverse: with a height of 3, row 0 comes from row 2.
        std::copy_n(bottomUp.data() + row * static_cast<size_t>(size.y - 1 - y), row,
                    rgba.data() + row * static_cast<size_t>(y));
    }
    // A window is opaque: the alpha that blending left in its buffer is never seen, so the picture keeps none of it
    // (a translucent capture would let what is drawn under it show through, and a saved one would look washed out).
    if (!device.isNull()) {
        for (size_t i = 3; i < rgba.size(); i += 4) {
            rgba[i] = 255;
        }
    }
    auto texture = std::make_shared<Texture2D>(size.x, size.y, std::move(rgba));
    texture->SetName("Screenshot");
    return texture;
}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    if (GraphicsDevice::current().isNull()) {
        SavePNG(*CaptureScreenshotAsTexture(), path);
        return;
    }
    Pending().push_back(path);
}

bool ScreenCapture::SavePNG(const Texture2D& texture, const std::string& path) {
    // The surface borrows the texture's pixels without copying them, so the texture must outlive
    // it, and freeing the surface leaves them alone. The const_cast only satisfies SDL's
    // signature; saving does not write to them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.pixels().data()), texture.width(),
                                           texture.height(), 32, texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Debug::LogError("ScreenCapture: cannot make an image of " + std::to_string(texture.width()) + "x" +
                        std::to_string(texture.height()) + ": " + SDL_GetError());
        return false;
    }
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        Debug::LogError("ScreenCapture: cannot write " + path + ": " + IMG_GetError());
    }
    return saved;
}

void ScreenCapture::EndOfFrame() {
    if (Pending().empty()) {
        return;
    }
    std::vector<std::string> paths = std::move(Pending());
    // A moved-from vector has no promised content, so it is emptied explicitly. Paths queued from
    // here on wait for the next call.
    Pending().clear();
    std::shared_ptr<Texture2D> frame = CaptureScreenshotAsTexture();
    for (const std::string& path : paths) {
        SavePNG(*frame, path);
    }
}

bool ScreenCapture::hasPendingCaptures() {
    return !Pending().empty();
}

} // namespace Engine
