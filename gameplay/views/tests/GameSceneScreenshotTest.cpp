// A content level mid-play drawn through the OpenGL device (under Xvfb): tracks with their judge lines, notes, and
// the head-up display. The picture is kept as a test artefact under $ORVANE_DATA_DIR_ROOT/artefacts (or the
// temporary folder) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "audio/TolAudio.h"
#include "data/levels/ContentAssets.h"
#include "data/levels/LevelDataHelper.h"
#include "data/levels/LevelDataObject.h"
#include "data/records/ScoreRecord.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/host/DesktopHost.h"
#include "engine/math/Color32.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "gameplay/controls/NoteControl.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/replay/LevelRun.h"

namespace ORVANE::Gameplay {
namespace {

class GameSceneScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        Engine::PlayerPrefs::UseMemory();
        Data::DataAssets::ContentAssets::RegisterAll();
        Engine::AudioSettings::UseManualDevice(true);
        Engine::DesktopHostSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.clock = std::make_shared<Engine::ManualClock>();
        settings.vsync = false;
        settings.resizable = false;
        settings.hidden = true;
        try {
            host.emplace(settings);
        } catch (const Engine::DesktopHost::DisplayUnavailable& e) {
            GTEST_SKIP() << "no display: " << e.what();
        }
        // The window renders the native output itself, one frame step per frame.
        setenv("TOLAUDIO_DEVICE", "manual", 1);
        Tolvex::Audio::TolAudio::LoadForEngine();
    }
    void TearDown() override {
        Tolvex::Audio::TolAudio::UnloadForEngine();
        Engine::SceneManager::DestroyAll(false);
        host.reset();
    }

    static std::shared_ptr<Data::LevelData> Level(const std::string& id, Data::LevelHarder harder) {
        for (const auto& asset : Engine::Resources::LoadAll<Data::DataAssets::LevelDataObject>("Levels")) {
            const auto& level = asset->CurrentData();
            if (level != nullptr && level->identifier == id && Data::LevelDataHelper::LoadChart(*level, harder)) {
                level->UsingLevelHarder = harder;
                return level;
            }
        }
        return nullptr;
    }

    std::optional<Engine::DesktopHost> host;
};

TEST_F(GameSceneScreenshotTest, AContentLevelMidPlayShowsTracksNotesAndTheHeadUpDisplay) {
    // A busy moment of the song, clicks (some highlighted) and drags in view; the pack's holds, flicks and double
    // flicks are few and never meet the other kinds at once.
    constexpr float kAt = 43.3f;
    auto level = Level("SpectralRush", Data::LevelHarder::Havoc);
    ASSERT_NE(level, nullptr);
    Replay::LevelRun run(level, nullptr, std::nullopt);
    run.Run(
        [&] {
            Tolvex::Audio::TolAudio::AdvanceManualOutput(1.0 / 60.0);
            run.DeliverComing();
            host->Step();
        },
        false, [] { return Managers::ProgressManager::NowTime() < kAt; });
    ASSERT_GE(Managers::ProgressManager::NowTime(), kAt);

    // Notes of several kinds are in view, and the play so far is all Precise.
    std::set<Data::NoteType> kinds;
    for (Controls::TrackControl* track : Managers::LevelManager::Instance()->Tracks) {
        EXPECT_TRUE(track->IsActive());
        for (const auto& note : track->Notes()) {
            if (note->NoteInstance != nullptr) {
                kinds.insert(note->CurrentData().Type);
            }
        }
    }
    EXPECT_GE(kinds.size(), 2u);
    EXPECT_GT(static_cast<int>(run.Record()->Precise), 0);
    EXPECT_EQ(static_cast<int>(run.Record()->Miss), 0);

    const auto frame = host->CaptureLastFrame();
    ASSERT_NE(frame, nullptr);
    auto at = [&](int x, int y) {
        const auto row = static_cast<std::size_t>(y); // rows from the top
        const auto* p =
            &frame->pixels()[(row * static_cast<std::size_t>(frame->width()) + static_cast<std::size_t>(x)) * 4];
        return Engine::Color32{p[0], p[1], p[2], p[3]};
    };
    // Mean brightness (r + g + b) of an area.
    auto mean = [&](int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto c = at(x, y);
                sum += c.r + c.g + c.b;
            }
        }
        return sum / ((x1 - x0) * (y1 - y0));
    };
    const int w = frame->width();
    const int h = frame->height();
    // The luminous tracks in the middle stand out of the dark field at the left; the score (top right) and the song
    // name (bottom left) are drawn in light text.
    const double field = mean(10, h / 3, w / 8, 2 * h / 3);
    EXPECT_GT(mean(w / 3, h / 2, 2 * w / 3, 3 * h / 4), field + 30);
    auto brightest = [&](int x0, int y0, int x1, int y1) {
        int best = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto c = at(x, y);
                best = std::max(best, c.r + c.g + c.b);
            }
        }
        return best;
    };
    EXPECT_GT(brightest(3 * w / 4, 0, w - 20, h / 8), 600);
    EXPECT_GT(brightest(20, 7 * h / 8, w / 6, h - 10), 600);

    const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
    const std::filesystem::path folder =
        std::filesystem::path(root != nullptr ? root : std::filesystem::temp_directory_path().string()) / "artefacts";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "gameplay-midplay.png").string();
    EXPECT_TRUE(host->SaveScreenshot(file));
    std::printf("screenshot: %s\n", file.c_str());
}

} // namespace
} // namespace ORVANE::Gameplay
