/*
 * Prepares levels whose charts hold storyboards and plays them, checking the outcome, the error
 * log and the manager's storyboard slots. The fixture builds a temporary resource root, Level
 * makes a small chart with a given number of storyboards, and WriteConfig stores a configuration
 * at the path the manager computes for that level. A configuration has to be written before the
 * level is prepared, since the preparation is what reads it. Prepare hands the level to
 * LevelManager and runs the task to its end, while the last test leaves that work to the gameplay
 * transition.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/chart/StoryboardData.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/GameScene.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/StoryboardManager.h"
#include "gameplay/tests/GameplayFixture.h"
#include "services/global/SceneDatabase.h"
#include "services/utils/tools/StringEncryptor.h"
#include "ui/GlobalUI.h"
#include "ui/transition/TransitionManager.h"

namespace {

namespace fs = std::filesystem;
using ORVANE::Gameplay::GameScene;
using ORVANE::Gameplay::Managers::LevelManager;
using ORVANE::Gameplay::Managers::StoryboardManager;
using ORVANE::Gameplay::Testing::ChartText;
using ORVANE::GameUI::Global::Transition::TransitionManager;
using ORVANE::GameUI::Global::Transition::TransitionType;
using ORVANE::Utils::Tools::StringEncryptor;

// The bundled content seen through a folder of links, beside a level folder of the test's own.
class StoryboardSceneTest : public ORVANE::Gameplay::Testing::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Both values are set before a test body runs, because the tests encrypt their
        // configurations with StringEncryptor and the load has to decrypt them with the same pair.
        Engine::Config::Set("StringKey", "0123456789abcdef");
        Engine::Config::Set("StringIV", "fedcba9876543210");
        // The process id keeps test processes that run side by side apart. Tests of one process
        // share the name, so what an earlier one left is removed first.
        _root = fs::temp_directory_path() / ("orvane-storyboard-scene-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "Levels");
        for (const auto& entry : fs::directory_iterator(ORVANE_SOURCE_CONTENT)) {
            // "Levels" already exists as a real folder, so a link of that name could not be made,
            // and files written through it would land in the source content.
            if (entry.path().filename() != "Levels") {
                fs::create_directory_symlink(entry.path(), _root / entry.path().filename());
            }
        }
        Engine::Resources::SetRoot(_root.string());
    }
    void TearDown() override {
        // remove_all deletes the links themselves and does not follow them, so the bundled content
        // stays.
        fs::remove_all(_root);
        GameplayFixture::TearDown();
    }

    std::shared_ptr<ORVANE::Data::LevelData> Level(int storyboards) {
        ChartText chart;
        chart.AddNote(chart.AddTrack(), {.beat = 1});
        auto level = LevelOf(chart.Read());
        // With this the level's configuration path is
        // Levels/Pack/Fixture/Res/Storyboard_EZ/config.
        level->PathFather = "Pack";
        for (int i = 0; i < storyboards; ++i) {
            level->UsingChart->Storyboards.push_back(std::make_shared<ORVANE::Data::StoryboardData>());
        }
        return level;
    }
    void WriteConfig(const ORVANE::Data::LevelData& level, const std::string& text) {
        // ConfigPath gives a resource name without an extension; the file on disk needs ".txt".
        const fs::path file = _root / (StoryboardManager::ConfigPath(level) + ".txt");
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before a load starts.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Runs the preparation to its end.
    Engine::Task<> Prepare(std::shared_ptr<ORVANE::Data::LevelData> level) {
        // The scene is left before the level is replaced, because the tracks of a game scene read
        // the current level's chart.
        LeaveGameScene();
        LevelManager::SetLevelData(std::move(level));
        auto prepare = LevelManager::PrepareBeforeGame();
        // This only checks that the task ended; success or failure is for the caller to check.
        EXPECT_TRUE(StepUntilDone(prepare));
        return prepare;
    }

    void PrepareAndPlay(bool withConfig);

    fs::path _root;
};

TEST_F(StoryboardSceneTest, AChartWithoutStoryboardsReadsNoConfiguration) {
    auto level = Level(0);
    // The text would fail a load, as the broken configurations below do, so a successful
    // preparation shows that it was not read.
    WriteConfig(*level, "not a configuration");
    EXPECT_TRUE(Prepare(level).IsCompletedSuccessfully());
    EXPECT_FALSE(log.ContainsError("storyboard"));
}

// Prepares a level of two storyboards and plays its first frames: no storyboard object is made.
void StoryboardSceneTest::PrepareAndPlay(bool withConfig) {
    auto level = Level(2);
    if (withConfig) {
        WriteConfig(*level, StringEncryptor::Encrypt(R"([{"ResourceType":0,"ResourceName":"Star"}])"));
    }
    // The ASSERT macros return from the enclosing function, which therefore has to be void. A
    // failure here ends only the helper, and the calling tests do nothing after it.
    ASSERT_TRUE(Prepare(level).IsCompletedSuccessfully());
    // The scene is loaded by name, so it has to be registered first.
    GameScene::Register();
    Engine::SceneManager::LoadScene(GameScene::kName);
    Step(3);
    ASSERT_TRUE(LevelManager::HasLevel());
    StoryboardManager* manager = StoryboardManager::Instance();
    ASSERT_NE(manager, nullptr);
    // There is one slot for each of the chart's two storyboards even though no object was made,
    // and the loop then finds both slots empty.
    ASSERT_EQ(manager->StoryboardControls.size(), 2u);
    for (const auto& control : manager->StoryboardControls) {
        EXPECT_FALSE(control);
    }
    EXPECT_FALSE(log.ContainsError("storyboard"));
}

TEST_F(StoryboardSceneTest, StoryboardsWithoutAConfigurationPrepareAndPlayWithoutObjects) {
    PrepareAndPlay(false);
}

TEST_F(StoryboardSceneTest, AReadableConfigurationLoadsNoPicturesAndPlaysWithoutObjects) {
    PrepareAndPlay(true);
}

TEST_F(StoryboardSceneTest, ABrokenConfigurationFailsThePreparationWithTheErrorLogged) {
    auto level = Level(1);
    WriteConfig(*level, "%%% not base64 %%%");
    const auto prepare = Prepare(level);
    EXPECT_TRUE(prepare.IsFaulted());
    // The logged name is the resource path, without the ".txt" that WriteConfig appends.
    EXPECT_TRUE(log.ContainsError("the storyboard configuration \"Levels/Pack/Fixture/Res/Storyboard_EZ/config\""));
}

// Through the gameplay transition: the card comes down again and the player stays where the level was chosen.
TEST_F(StoryboardSceneTest, ABrokenConfigurationEndsTheGameplayTransitionWithItsFailure) {
    // The global UI has to outlive scene loads, since the transition runs across them.
    Engine::DontDestroyOnLoad(ORVANE::GameUI::Global::GlobalUI::Build(nullptr));
    Engine::SceneManager::Register("Level Select", [] { Engine::GameObject::Create("Chooser"); });
    Engine::SceneManager::LoadScene("Level Select");
    Step();
    GameScene::Register();
    auto level = Level(1);
    // Encryption is valid here and only the JSON inside is broken, so the failure comes at a later
    // stage than in the test above.
    WriteConfig(*level, StringEncryptor::Encrypt("[not json"));
    // The level is only set, not prepared: the transition runs the preparation and meets its
    // failure.
    LevelManager::SetLevelData(level);
    TransitionManager::DoScene(ORVANE::Global::SceneDatabase::Gameplay, TransitionType::Gameplay);
    Step();
    TransitionManager* transition = TransitionManager::Instance();
    ASSERT_NE(transition, nullptr);
    // The limit of 3600 frames is a minute at 60 frames a second, so a transition that hangs fails
    // the test instead of blocking it.
    ASSERT_TRUE(StepUntil([transition] { return !transition->isTransitioning(); }, 60 * 60));
    EXPECT_FALSE(transition->gameplayGroup->gameObject()->activeSelf());
    EXPECT_TRUE(log.ContainsError("the storyboard configuration"));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Level Select");
    // The failed level is also dropped, so nothing is left set for a later scene to play.
    EXPECT_FALSE(LevelManager::HasLevel());
}

} // namespace
