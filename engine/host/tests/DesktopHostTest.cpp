/*
 * Runs the desktop host with a real SDL window and checks what the engine reports. Window events
 * pushed into SDL's queue must arrive as focus, pause and quit changes, the screen size must
 * follow the window, and frames on the real clock must keep to the target rate. Each test opens
 * the host through the fixture and returns early when there is no display.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/host/DesktopHost.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

using namespace Engine;

#if defined(__SANITIZE_THREAD__)
// The GL driver (Mesa's software rasteriser) is not built for ThreadSanitizer: its worker threads synchronise in
// ways the tool cannot see, so what it reports from inside the driver is not about our code.
extern "C" const char* __tsan_default_suppressions() {
    // The ThreadSanitizer runtime finds this function by its name, hence the C linkage. Each line
    // of the string is one suppression, a kind and a library to match.
    return "race:swrast_dri.so\nrace:libgallium\nrace:libLLVM\nrace:libGLX_mesa.so\nrace:libEGL_mesa.so\n"
           "called_from_lib:swrast_dri.so\n";
}
#endif

namespace {

// Keeps the callbacks in the order they came, so a test can compare the whole sequence and not
// just the last state.
class PlatformProbe : public Behaviour {
public:
    std::vector<std::string> calls;

protected:
    void OnApplicationFocus(bool focus) override { calls.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
};

class DesktopHostTest : public ::testing::Test {
protected:
    void Open(std::shared_ptr<Clock> clock) {
        DesktopHostSettings settings;
        settings.clock = std::move(clock);
        try {
            host.emplace(settings);
        } catch (const DesktopHost::DisplayUnavailable& e) {
            // GTEST_SKIP returns from Open only, so host stays empty and each test has to check it
            // and return by itself. Other exceptions are not caught here and fail the test.
            GTEST_SKIP() << "no display: " << e.what();
        }
    }
    void TearDown() override {
        // The test's objects go first, while the host and its graphics device still exist.
        SceneManager::DestroyAll(false);
        host.reset();
    }
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        // Names the host's own window, so the event reads like one SDL sent for it.
        e.window.windowID = SDL_GetWindowID(host->window());
        SDL_PushEvent(&e);
    }

    std::optional<DesktopHost> host;
};

} // namespace

TEST_F(DesktopHostTest, WindowEventsBecomeFocusPauseAndQuit) {
    Open(std::make_shared<ManualClock>());
    if (!host) {
        return;
    }
    EXPECT_FALSE(GraphicsDevice::current().isNull());
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    auto* probe = GameObject::Create("Probe")->AddComponent<PlatformProbe>();
    host->Step();
    // Opening the window may bring focus events of its own, so the record starts after the first
    // frame.
    probe->calls.clear();

    // Both events are queued before one step, so that a single frame has to deliver both and keep
    // their order.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    host->Step();
    EXPECT_FALSE(Application::isFocused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    host->Step();
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    Input::SetTextInputActive(true);
    // The request is checked against SDL only after a step, which gives the host a frame to pass
    // it on.
    host->Step();
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    Input::SetTextInputActive(false);
    host->Step();
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    host->Step();
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(DesktopHostTest, TheScreenFollowsTheWindowAndClosingGivesBackTheNullDevice) {
    Open(std::make_shared<ManualClock>());
    if (!host) {
        return;
    }
    SDL_SetWindowSize(host->window(), 1280, 720);
    // The window system may apply the new size some frames later, so the loop waits for it, up to
    // 60 frames.
    for (int i = 0; i < 60 && Screen::width() != 1280; ++i) {
        host->Step();
    }
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    // Draws once more after the new size was seen, so the captured image belongs to that size.
    host->Step();
    EXPECT_EQ(host->CaptureLastFrame()->width(), 1280);
    host.reset();
    EXPECT_TRUE(GraphicsDevice::current().isNull());
}

TEST_F(DesktopHostTest, FramesKeepToTheTargetFrameRateOnTheRealClock) {
    Open(nullptr);
    if (!host) {
        return;
    }
    Application::SetTargetFrameRate(20);
    auto start = std::chrono::steady_clock::now();
    host->Step(5);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Five frames at 20 per second take about 5 * 0.05 = 0.25 s with a wait after each. The bound
    // lies just under four intervals (0.2 s), which leaves room for timing differences.
    EXPECT_GE(elapsed, 0.19);
}
