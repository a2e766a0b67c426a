/*
 * Runs the game in an SDL window with an OpenGL 3.3 core context. The constructor opens the
 * window, then installs the clock, graphics device, renderer and an event poller in the engine's
 * global slots; the destructor takes the last three out again before it frees the context. Step
 * runs frames and paces each one, while PumpEvents turns SDL events into input, focus, pause and
 * quit notices. The window and its context belong to this object.
 */
#include "engine/host/DesktopHost.h"

#include <SDL2/SDL.h>

#include <thread>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/host/Engine.h"
#include "engine/host/PlatformEvents.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GLGraphicsDevice.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Texture2D.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

constexpr int kFallbackRefreshRate = 60;

// Opens SDL's video and loads the GL library once for the rest of the process. Closing them would close the
// display connection and unload the GL driver, so a second window would load it all again, and the driver's
// one-time allocations would be lost track of.
bool OpenVideo() {
    static bool open = false;
    if (!open) {
        // A failure leaves `open` false, so a later call tries again.
        open = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (open) {
            SDL_GL_LoadLibrary(nullptr);
        }
    }
    return open;
}

} // namespace

DesktopHostSettings DesktopHostSettings::FromConfig() {
    DesktopHostSettings s;
    s.fullscreen = Config::GetBool("Fullscreen", false);
    s.vsync = Config::GetBool("VSync", true);
    // The struct's own default is passed as the fallback, so a missing setting keeps it.
    s.width = Config::GetInt("WindowWidth", s.width);
    s.height = Config::GetInt("WindowHeight", s.height);
    return s;
}

DesktopHost::DesktopHost(DesktopHostSettings settings) : _settings(std::move(settings)) {
    if (!OpenVideo()) {
        throw DisplayUnavailable(std::string("no display can be opened: ") + SDL_GetError());
    }
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // The context and buffer attributes must be set before the window is made, since SDL uses them
    // when it creates the window and the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No depth buffer is asked for in the window itself.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (_settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (_settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Sizes below 1 are raised to 1, so a zero or negative setting still asks for a valid window.
    _window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, _settings.width), std::max(1, _settings.height), flags);
    if (_window == nullptr) {
        std::string reason = SDL_GetError();
        throw std::runtime_error("the game window cannot be opened: " + reason);
    }
    _context = SDL_GL_CreateContext(_window);
    // Collects the reason from either failure, no context or an unsuitable one, so that one block
    // below can clean up for both.
    std::string problem = _context == nullptr ? std::string("no OpenGL 3.3 core context: ") + SDL_GetError() : "";
    if (_context != nullptr) {
        SDL_GL_MakeCurrent(_window, _context);
        problem = GLGraphicsDevice::ContextProblem();
    }
    if (!problem.empty()) {
        // The destructor does not run when a constructor throws, so the context and window have to
        // be freed here.
        if (_context != nullptr) {
            SDL_GL_DeleteContext(_context);
        }
        SDL_DestroyWindow(_window);
        throw std::runtime_error("the game window cannot draw: " + problem);
    }
    // A failure matters only when vsync was wanted; Pace() limits the frame rate either way.
    if (SDL_GL_SetSwapInterval(_settings.vsync ? 1 : 0) != 0 && _settings.vsync) {
        Debug::Log(std::string("DesktopHost: vsync is not available (") + SDL_GetError() + "); frames are paced");
    }
    // SDL starts with text input on; input fields ask for it when they edit.
    SDL_StopTextInput();

    // Remembered once because it changes two things: Step advances such a clock by hand, and Pace
    // does not sleep.
    _manualClock = _settings.clock && dynamic_cast<ManualClock*>(_settings.clock.get()) != nullptr;
    Time::SetClock(_settings.clock ? _settings.clock : std::make_shared<RealClock>());
    UpdateSizes();
    float ddpi = 0;
    // An unknown or zero dpi leaves the value Screen already has.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        Screen::SetDpi(ddpi);
    }
    GraphicsDevice::Set(std::make_shared<GLGraphicsDevice>(_window));
    RenderBackend::Set(std::make_shared<SceneRenderer>());
    // The poller captures `this`, so the destructor must remove it before the host is gone.
    _pollerId = PlatformEvents::AddPoller([this] { PumpEvents(); });
    _nextFrame = std::chrono::steady_clock::now();
}

DesktopHost::~DesktopHost() {
    PlatformEvents::RemovePoller(_pollerId);
    // The renderer goes before the device, and both before the context, because releasing GL
    // objects needs a live context.
    RenderBackend::Set(nullptr);
    GraphicsDevice::Set(nullptr);
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

void DesktopHost::UpdateSizes() {
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(_window, &pointsW, &pointsH);
    // On a high-dpi display the two sizes differ, for example 800 x 600 points and 1600 x 1200
    // pixels. Screen gets pixels, and SdlInput gets both.
    SDL_GL_GetDrawableSize(_window, &pixelsW, &pixelsH);
    // An empty drawable is not passed on, so Screen keeps its last usable size.
    if (pixelsW > 0 && pixelsH > 0) {
        Screen::SetSize(pixelsW, pixelsH);
    }
    SdlInput::SetWindowSize(pointsW, pointsH, pixelsW, pixelsH);
}

void DesktopHost::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        // An event that SdlInput takes is finished here and does not reach the switch.
        if (SdlInput::Feed(e)) {
            continue;
        }
        switch (e.type) {
        case SDL_QUIT:
            Application::Quit(0);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            PlatformEvents::PostPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            PlatformEvents::PostPause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                PlatformEvents::PostFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST: {
                // The cancel is queued before the focus notice is posted.
                InputEvent cancel;
                cancel.type = InputEvent::Type::CancelAll;
                Input::Queue(cancel);
                PlatformEvents::PostFocus(false);
                break;
            }
            case SDL_WINDOWEVENT_MINIMIZED:
                // The flag pairs the notices: repeated minimise events give one pause, and the
                // shown event of a new window gives no resume, because nothing was minimised.
                if (!_minimised) {
                    _minimised = true;
                    PlatformEvents::PostPause(true);
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                if (_minimised) {
                    _minimised = false;
                    PlatformEvents::PostPause(false);
                }
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateSizes();
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    // Compares the engine's wish with SDL's state after the events are drained, so SDL is called
    // just when they differ.
    if (Input::textInputActive() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (Input::textInputActive()) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

void DesktopHost::Pace() {
    if (_manualClock) {
        return;
    }
    int fps = Application::targetFrameRate();
    // Without a target rate the display's own rate is used, or 60 when SDL cannot tell it.
    if (fps <= 0) {
        SDL_DisplayMode mode;
        fps = SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                                     : kFallbackRefreshRate;
    }
    auto period =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // The deadline moves on from the last deadline, not from now, so small delays do not add up.
    // At 60 fps a deadline of 100 ms is followed by about 116.7 ms, even if the frame began at 103
    // ms.
    _nextFrame += period;
    auto now = std::chrono::steady_clock::now();
    if (_nextFrame > now) {
        std::this_thread::sleep_until(_nextFrame);
    } else {
        _nextFrame = now; // fell behind: do not try to catch up
    }
}

void DesktopHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame runs, so the frame sees the new time; 60 frames make
        // one second. The cast below relies on the type check made in the constructor.
        if (_manualClock) {
            // A manual clock moves one step of the display's rate per frame.
            static_cast<ManualClock&>(*_settings.clock).Advance(1.0 / kFallbackRefreshRate);
        }
        RunFrame();
        Pace();
    }
}

std::shared_ptr<Texture2D> DesktopHost::CaptureLastFrame() const {
    return ScreenCapture::CaptureScreenshotAsTexture();
}

bool DesktopHost::SaveScreenshot(const std::string& path) const {
    return ScreenCapture::SavePNG(*CaptureLastFrame(), path);
}

} // namespace Engine
