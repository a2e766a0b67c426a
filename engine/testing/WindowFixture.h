#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/host/DesktopHost.h"
#include "engine/math/Color32.h"
#include "engine/resources/Texture2D.h"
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

    // Where a screenshot for a person to look at goes: $ORVANE_DATA_DIR_ROOT (or the temporary folder) / name; the
    // folder is made.
    static std::filesystem::path ScreenshotFile(const std::string& name) {
        const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
        const std::filesystem::path dir = root != nullptr ? root : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    // The pixel at (x, y) from the bottom left of a captured frame.
    static Color32 PixelAt(const Texture2D& image, int x, int y) {
        const auto row = static_cast<std::size_t>(image.height() - 1 - y);
        const auto* p =
            &image.pixels()[(row * static_cast<std::size_t>(image.width()) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::optional<DesktopHost> host;

private:
    int _width;
    int _height;
};

} // namespace Engine::Testing
