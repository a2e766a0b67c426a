// The pause screen drawn through the OpenGL device (under Xvfb): a content level paused mid-play by two clicks on
// the pause button shows the frozen frame blurred behind the dimmed panel with its buttons, then the count-down.
// Both pictures are kept (the window fixture's ScreenshotFile) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "audio/TolAudio.h"
#include "data/levels/ContentAssets.h"
#include "data/levels/LevelDataHelper.h"
#include "data/levels/LevelDataObject.h"
#include "engine/audio/AudioSettings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture2D.h"
#include "engine/testing/UIDriver.h"
#include "engine/testing/WindowFixture.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/managers/StateManager.h"
#include "gameplay/replay/LevelRun.h"
#include "services/global/CharacterSystem.h"

namespace ORVANE::Gameplay {
namespace {

using Managers::ProgressManager;
using Managers::StateManager;

class PauseScreenScreenshotTest : public Engine::Testing::WindowFixture {
protected:
    PauseScreenScreenshotTest() : WindowFixture(1280, 720) {}

    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        Engine::PlayerPrefs::UseMemory();
        Data::DataAssets::ContentAssets::RegisterAll();
        // The selected character, whose pause picture the panel shows, as the game's start-up reads it.
        Global::CharacterSystem::Init();
        Engine::AudioSettings::UseManualDevice(true);
        WindowFixture::SetUp();
        if (!host) {
            return;
        }
        // The window renders the native output itself, one frame step per frame.
        setenv("TOLAUDIO_DEVICE", "manual", 1);
        Tolvex::Audio::TolAudio::LoadForEngine();
    }
    void TearDown() override {
        Tolvex::Audio::TolAudio::UnloadForEngine();
        WindowFixture::TearDown();
    }

    void Frame() {
        Tolvex::Audio::TolAudio::AdvanceManualOutput(1.0 / 60.0);
        host->Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // Over an area (rows from the top): the mean and the largest r + g + b, and the mean step between neighbouring
    // pixels.
    struct AreaStats {
        double brightness = 0;
        double brightest = 0;
        double roughness = 0;
    };
    static AreaStats Stats(const Engine::Texture2D& frame, int x0, int y0, int x1, int y1) {
        auto sum = [&](int x, int y) {
            const Engine::Color32 c = PixelAt(frame, x, frame.height() - 1 - y);
            return static_cast<double>(c.r + c.g + c.b);
        };
        AreaStats stats;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                stats.brightness += sum(x, y);
                stats.brightest = std::max(stats.brightest, sum(x, y));
                stats.roughness += std::abs(sum(x + 1, y) - sum(x, y)) + std::abs(sum(x, y + 1) - sum(x, y));
            }
        }
        const double n = static_cast<double>((x1 - x0) * (y1 - y0));
        stats.brightness /= n;
        stats.roughness /= n;
        return stats;
    }
};

TEST_F(PauseScreenScreenshotTest, APausedLevelShowsItsFrameBlurredAndThenTheCountDown) {
    constexpr float kAt = 43.3f;
    std::shared_ptr<Data::LevelData> level;
    for (const auto& asset : Engine::Resources::LoadAll<Data::DataAssets::LevelDataObject>("Levels")) {
        const auto& data = asset->CurrentData();
        if (data != nullptr && data->identifier == "SpectralRush" &&
            Data::LevelDataHelper::LoadChart(*data, Data::LevelHarder::Havoc)) {
            data->UsingLevelHarder = Data::LevelHarder::Havoc;
            level = data;
        }
    }
    ASSERT_NE(level, nullptr);
    Replay::LevelRun run(level, nullptr, std::nullopt);
    run.Run(
        [&] {
            Tolvex::Audio::TolAudio::AdvanceManualOutput(1.0 / 60.0);
            run.DeliverComing();
            host->Step();
        },
        false, [] { return ProgressManager::NowTime() < kAt; });
    ASSERT_TRUE(StateManager::IsPlaying());
    const auto playing = host->CaptureLastFrame();
    ASSERT_NE(playing, nullptr);

    Engine::Testing::UIDriver ui([this] { Frame(); });
    ASSERT_TRUE(ui.Click("Pause Canvas/Pause Button"));
    ASSERT_TRUE(ui.Click("Pause Canvas/Pause Button"));
    ASSERT_FALSE(StateManager::IsPlaying());
    Frames(40); // the panel is in
    const float frozen = ProgressManager::NowTime();
    const auto paused = host->CaptureLastFrame();
    ASSERT_NE(paused, nullptr);
    EXPECT_TRUE(host->SaveScreenshot(ScreenshotFile("gameplay-pause.png").string()));

    // The level under the panel (left of the band) is blurred and dimmed: smoother and darker than it was.
    const int w = paused->width();
    const int h = paused->height();
    const AreaStats before = Stats(*playing, w / 4, h / 8, w / 2, h / 4);
    const AreaStats after = Stats(*paused, w / 4, h / 8, w / 2, h / 4);
    EXPECT_LT(after.roughness, before.roughness / 2);
    EXPECT_LT(after.brightness, before.brightness);
    EXPECT_TRUE(ui.IsInteractable("Pause Canvas/Pause Panel/Pause Mask/Continue"));

    ASSERT_TRUE(ui.Click("Pause Canvas/Pause Panel/Pause Mask/Continue"));
    Frames(20);
    EXPECT_EQ(ui.ReadText("Pause Canvas/Counter"), "3");
    EXPECT_TRUE(host->SaveScreenshot(ScreenshotFile("gameplay-countdown.png").string()));
    // The count-down shows a white digit in the middle of the screen over the live level, sharp again.
    const auto counting = host->CaptureLastFrame();
    ASSERT_NE(counting, nullptr);
    EXPECT_GT(Stats(*counting, w / 2 - 40, h / 2 - 60, w / 2 + 40, h / 2 + 60).brightest, 720);
    EXPECT_GT(Stats(*counting, w / 4, h / 8, w / 2, h / 4).roughness, after.roughness * 2);
    EXPECT_FLOAT_EQ(ProgressManager::NowTime(), frozen);
    Frames(200);
    EXPECT_TRUE(StateManager::IsPlaying());
    EXPECT_GT(ProgressManager::NowTime(), frozen);
}

} // namespace
} // namespace ORVANE::Gameplay
