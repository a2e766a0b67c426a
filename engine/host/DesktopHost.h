#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/time/Clock.h"

struct SDL_Window;

namespace Engine {

class Texture2D;

// How the game window opens.
struct DesktopHostSettings {
    std::string title = "ORVANE";
    int width = 1920;
    int height = 1080;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;
    // The clock frames read; a real clock when null. A manual clock moves 1/60 s per Step, with no waiting.
    std::shared_ptr<Clock> clock;

    // The defaults with the settings "Fullscreen" (off), "VSync" (on), "WindowWidth" and "WindowHeight"
    // (1920 x 1080) from Config.
    static DesktopHostSettings FromConfig();
};

// Runs the frame loop in an SDL window with an OpenGL 3.3 core context: the OpenGL graphics device and the scene
// renderer draw every frame, and in the platform-event phase the window's events become input (SdlInput), focus
// changes, pauses (minimising the window pauses, restoring resumes), screen size changes and quit requests
// (closing the window calls Application::Quit). Frames keep to Application::targetFrameRate, or to the display's
// refresh rate when it is -1 (with vsync the swap waits for the display as well). Screen::width/height follow the
// window's drawable size. One host at a time; it takes over Time's clock, the graphics device and the render
// backend, and gives the last two back to the null ones when it closes.
class DesktopHost {
public:
    // Thrown when no display can be opened at all (no video device), as opposed to other failures.
    class DisplayUnavailable : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Opens the window; throws DisplayUnavailable without a display and std::runtime_error with the reason when
    // the window or an OpenGL 3.3 context cannot be made.
    explicit DesktopHost(DesktopHostSettings settings = DesktopHostSettings::FromConfig());
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Runs `frames` frames, each followed by the wait for the next frame's time (none with a manual clock).
    void Step(int frames = 1);

    // The last frame drawn (the screen image as it was presented).
    std::shared_ptr<Texture2D> CaptureLastFrame() const;
    // Saves it as a PNG; false (with an error logged) when it cannot.
    bool SaveScreenshot(const std::string& path) const;

    SDL_Window* window() const { return _window; }
    const DesktopHostSettings& settings() const { return _settings; }

private:
    void PumpEvents();
    void UpdateSizes();
    void Pace();

    DesktopHostSettings _settings;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _pollerId = 0;
    bool _minimised = false;
    bool _manualClock = false;
    std::chrono::steady_clock::time_point _nextFrame;
};

} // namespace Engine
