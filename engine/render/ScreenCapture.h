#pragma once

#include <memory>
#include <string>

namespace Engine {

class Texture2D;

// Pictures of the screen: what the frame has drawn so far, as a texture, or the finished frame as a PNG file.
// Take a texture at the end of the frame (an EndOfFrame wait) to get the whole frame. A window's picture is opaque;
// with the null device it is transparent black at the screen's size.
class ScreenCapture {
public:
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    // Saves the frame as a PNG once it is complete (at the end of this frame); with the null device at once.
    static void CaptureScreenshot(const std::string& path);
    // Writes a texture as a PNG file; false (with an error logged) when it cannot.
    static bool SavePNG(const Texture2D& texture, const std::string& path);

    // The end of the frame: takes the captures asked for during it.
    static void EndOfFrame();
    static bool hasPendingCaptures();
};

} // namespace Engine
