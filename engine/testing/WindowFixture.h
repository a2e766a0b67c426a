#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/host/DesktopHost.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

namespace Engine::Testing {

// The base of tests that draw through the OpenGL device: a hidden window of the given size on SDL's offscreen video
// driver (EGL: it makes no X window, so it takes no focus from the windows of tests running beside it) with a
// manual clock. Without a display the test is skipped.
class WindowFixture : public ::testing::Test {
protected:
    explicit WindowFixture(int width = 1920, int height = 1080) : _width(width), _height(height) {}

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        DesktopHostSettings settings;
        settings.width = _width;
        settings.height = _height;
        settings.clock = std::make_shared<ManualClock>();
        settings.vsync = false;
        settings.resizable = false;
        settings.hidden = true;
        try {
            host.emplace(settings);
        } catch (const DesktopHost::DisplayUnavailable& e) {
            GTEST_SKIP() << "no display: " << e.what();
        }
    }
    void TearDown() override {
        SceneManager::DestroyAll(false);
        host.reset();
    }

    std::optional<DesktopHost> host;

private:
    int _width;
    int _height;
};

} // namespace Engine::Testing
