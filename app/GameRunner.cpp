#include "app/GameRunner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "services/global/FirstScene.h"

namespace ORVANE::App {
namespace {

// The scene the game opens with; the engine's empty boot scene when it is not registered.
constexpr const char* kFirstScene = "0SplashScene";
constexpr const char* kBootScene = "Empty";
constexpr int kDefaultFrameRate = 60;

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
    stopRequested = 1;
}

void InstallStopSignals() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr); // the terminal closed: quit and save as for Ctrl+C
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Whether the run should go on after `frames` frames.
bool KeepRunning(const GameOptions& options, long frames) {
    if (stopRequested != 0 || Engine::Application::isQuitRequested()) {
        return false;
    }
    if (options.frames >= 0 && frames >= options.frames) {
        return false;
    }
    if (options.seconds >= 0 && Engine::Time::unscaledTimeAsDouble() >= options.seconds - 1e-9) {
        return false;
    }
    return true;
}

void StartEngine(const GameOptions& options) {
    Engine::Boot(options.ForBoot(Engine::BootMode::Game));
    ORVANE::Global::FirstScene::Register();

    if (!Engine::SceneManager::IsRegistered(kBootScene)) {
        // Until the screens exist: a camera clearing to the field colour of the game's look.
        Engine::SceneManager::Register(
            kBootScene, [] { Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>(); });
    }
    Engine::SceneManager::LoadScene(Engine::SceneManager::IsRegistered(kFirstScene) ? kFirstScene : kBootScene);
}

// Sleeps until the next frame is due at the target frame rate.
void PaceFrame(std::chrono::steady_clock::time_point& next) {
    int fps = Engine::Application::targetFrameRate();
    auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / (fps > 0 ? fps : kDefaultFrameRate)));
    next += period;
    auto now = std::chrono::steady_clock::now();
    if (next > now) {
        std::this_thread::sleep_until(next);
    } else {
        next = now; // fell behind: do not try to catch up
    }
}

// The game's exit code, or the relaunch it asked for (unless a signal stopped it meanwhile).
int Finish(int code) {
    if (stopRequested != 0) {
        return code;
    }
    return Engine::Application::ExecRelaunchIfRequested(code);
}

} // namespace

int RunGame(const GameOptions& options) {
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "orvane: --screenshot needs the game window; nothing is drawn with --headless.\n");
        return 2;
    }
    if (options.frames == 0 && !options.screenshot.empty()) {
        std::fprintf(stderr, "orvane: --screenshot saves the last frame drawn, and --frames 0 draws none; nothing "
                             "was saved.\n");
        return 2;
    }
    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr, "orvane: the game window needs a display (DISPLAY is not set).\n"
                             "Run 'orvane --headless' to play the frame loop without a window, "
                             "or start it under a display server (for example 'xvfb-run -a orvane').\n");
        return 2;
    }
    stopRequested = 0;
    InstallStopSignals();
    if (options.headless) {
        // No sound card either: the native output renders on demand, following the manual clock.
        setenv("TOLAUDIO_DEVICE", "manual", 0);
    }
    // One game per data dir: a second one would save over the first one's files.
    if (std::string error; !Engine::DataDirLock::Acquire(Engine::Application::FindDataDir(options.dataDir), error)) {
        std::fprintf(stderr, "orvane: %s\n", error.c_str());
        return 2;
    }
    StartEngine(options);

    long frames = 0;
    int code = 0;
    if (options.headless) {
        // A manual clock moves one fixed step per frame. With a frame or time limit the frames run as fast as they
        // can; without one the run keeps pace with real time until it is stopped.
        bool paced = options.frames < 0 && options.seconds < 0;
        auto next = std::chrono::steady_clock::now();
        {
            Engine::HeadlessHost host;
            while (KeepRunning(options, frames)) {
                host.Step();
                ++frames;
                if (paced) {
                    PaceFrame(next);
                }
            }
            Engine::Shutdown();
        }
        return Finish(Engine::Application::exitCode());
    }

    std::unique_ptr<Engine::DesktopHost> window;
    try {
        window = std::make_unique<Engine::DesktopHost>(Engine::DesktopHostSettings::FromConfig());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane: %s\n", e.what());
        Engine::Shutdown();
        return 1;
    }
    // The window keeps to the target frame rate (or the display's) itself.
    while (KeepRunning(options, frames)) {
        window->Step();
        ++frames;
    }
    if (!options.screenshot.empty() && frames == 0) {
        std::fprintf(stderr, "orvane: the game stopped before it drew a frame; no screenshot was saved.\n");
        code = 2;
    } else if (!options.screenshot.empty() && !window->SaveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "orvane: cannot save the screenshot to %s\n", options.screenshot.c_str());
        code = 1;
    }
    Engine::Shutdown();
    window.reset();
    return code != 0 ? code : Finish(Engine::Application::exitCode());
}

} // namespace ORVANE::App
