/*
 * Tests the storyboard configuration load and the storyboard controls without a game scene. The
 * fixture points the resources at an empty temporary folder and describes one level, from whose
 * fields the manager derives the configuration path. Load tests write a file with WriteConfig, run
 * the static loader through Load and look at the task: false for nothing kept, faulted for a
 * broken file. The last two tests build controls by hand and pass them the song time directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Config.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Transform.h"
#include "engine/testing/EngineFixture.h"
#include "gameplay/controls/StoryboardTextureControl.h"
#include "gameplay/managers/StoryboardManager.h"
#include "services/utils/tools/StringEncryptor.h"

namespace {

namespace fs = std::filesystem;
using ORVANE::Data::LevelData;
using ORVANE::Data::LevelHarder;
using ORVANE::Data::TrackEvent;
using ORVANE::Gameplay::Controls::StoryboardBaseControl;
using ORVANE::Gameplay::Controls::StoryboardTextureControl;
using ORVANE::Gameplay::Managers::StoryboardManager;
using ORVANE::Utils::Tools::StringEncryptor;

class StoryboardTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        // Set before the test body, so that the text encrypted by a test and the decryption in the
        // load use the same key pair.
        Engine::Config::Set("StringKey", "0123456789abcdef");
        Engine::Config::Set("StringIV", "fedcba9876543210");
        _root = fs::temp_directory_path() / ("orvane-storyboard-" + std::to_string(::getpid()));
        // Clears what a run that was cut short under the same process id may have left.
        fs::remove_all(_root);
        fs::create_directories(_root);
        Engine::Resources::SetRoot(_root.string());
        // These three fields decide the configuration path: Pack, Song and Havoc give
        // Levels/Pack/Song/Res/Storyboard_HC/config.
        level->PathFather = "Pack";
        level->identifier = "Song";
        level->UsingLevelHarder = LevelHarder::Havoc;
    }
    void TearDown() override { fs::remove_all(_root); }

    void WriteConfig(const std::string& text) {
        const fs::path file = _root / (StoryboardManager::ConfigPath(*level) + ".txt");
        // The root starts empty, so the nested level folders have to exist before the stream can
        // create the file.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Runs the configuration load of the level to its end.
    Engine::Task<bool> Load() {
        Engine::Task<bool> task = StoryboardManager::LoadResourcesAsync(level);
        // The file is read on a worker thread: frames run in real time until it is there.
        EXPECT_TRUE(StepUntilDone(task));
        return task;
    }

    // GoogleTest builds a new fixture object for each test, so changes to the level do not carry
    // over to the next one.
    std::shared_ptr<LevelData> level = std::make_shared<LevelData>();
    fs::path _root;
};

TEST_F(StoryboardTest, TheConfigurationLiesInTheLevelsFolderOfItsDifficulty) {
    EXPECT_EQ(StoryboardManager::ConfigPath(*level), "Levels/Pack/Song/Res/Storyboard_HC/config");
}

TEST_F(StoryboardTest, NoConfigurationOrAPictureReportsFalse) {
    // Nothing has been written yet: a missing file gives a false result, not a faulted task.
    EXPECT_FALSE(Load().Result());
    // A resource under the name that is not text.
    const fs::path dir = _root / "Levels/Pack/Song/Res/Storyboard_HC";
    fs::create_directories(dir);
    // Resource names carry no extension, so config.png answers to the same name as a text
    // configuration would.
    fs::copy_file(fs::path(ORVANE_SOURCE_CONTENT) / "Levels/Tutorial/Tutorial/Illustration_Mini.png",
                  dir / "config.png");
    EXPECT_FALSE(Load().Result());
}

// A readable configuration completes the task but still gives false, the same result as having
// none. The two static collections stay empty too, so nothing of the parsed entries is carried
// into play.
TEST_F(StoryboardTest, AValidConfigurationIsParsedAndKeepsNothing) {
    WriteConfig(StringEncryptor::Encrypt(R"([{"ResourceType":0,"ResourceName":"Star"},{"ResourceType":-1,)"
                                         R"("TextList":[{"TargetText":"Hi","Alignment":0}]}])"));
    const auto task = Load();
    // Checked before the result, because false alone would not tell a parsed configuration from a
    // load that failed.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(StoryboardManager::CurrentConfigs().empty());
    EXPECT_TRUE(StoryboardManager::TextureDict().empty());
}

// Each case passes the stages before it and breaks at the next: Base64, decryption, JSON, then the
// shape of the JSON. "twelve bytes" is valid Base64 content but 12 bytes long, which is not a
// whole number of 16-byte AES blocks.
TEST_F(StoryboardTest, ABrokenConfigurationFailsTheLoad) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not Base64", "this is not base64!"},
        {"not AES text", StringEncryptor::ToBase64("twelve bytes")},
        {"not JSON", StringEncryptor::Encrypt("[{\"ResourceType\":0,")},
        {"not a list of configurations", StringEncryptor::Encrypt(R"({"ResourceType":"picture"})")},
    };
    int song = 0;
    for (const Case& c : cases) {
        // A level of its own for each case, so that no configuration is read from the loaded set.
        level->identifier = "Song" + std::to_string(++song);
        WriteConfig(c.text);
        const auto task = Load();
        EXPECT_TRUE(task.IsFaulted()) << c.what;
    }
}

TEST_F(StoryboardTest, ObjectsAreWhiteAndTransparentByDefaultAndStillBeforeTheSong) {
    auto* object = Engine::GameObject::Create("Storyboard");
    auto* control = object->AddComponent<StoryboardTextureControl>();
    ORVANE::Data::StoryboardData data;
    // Start and end value are both 4, so x is 4 at any moment between 0 and 2 s, whatever the
    // easing.
    data.MoveXEvent = std::vector{
        std::make_shared<TrackEvent>(TrackEvent{.StartTime = 0, .EndTime = 2, .StartValue = 4, .EndValue = 4})};
    // Only the y factor is changed, so the scale expected below is (1, 2, 1).
    data.ScaleFactorY = 2;
    control->Init(data, 3);
    EXPECT_EQ(control->StoryboardIndex, 3);

    // A time before 0 applies nothing: the colour keeps its all-zero start value and the object
    // stays at the origin, although the move event would put it at x = 4.
    control->OnUpdate(-0.5f);
    EXPECT_EQ(control->TargetColor, Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(object->transform()->localPosition(), Engine::Vector3(0, 0, 0));

    // One second lies inside the move event. The data sets no colour or alpha, so the defaults
    // show: white with alpha 0.
    control->OnUpdate(1.0f);
    EXPECT_EQ(control->TargetColor, Engine::Color(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 4.0f);
    EXPECT_EQ(object->transform()->localScale(), Engine::Vector3(1, 2, 1));
}

TEST_F(StoryboardTest, TheFrameStepSkipsEmptyEntries) {
    auto* object = Engine::GameObject::Create("StoryboardManager");
    auto* manager = object->AddComponent<StoryboardManager>();
    auto* live = Engine::GameObject::Create("Live")->AddComponent<StoryboardBaseControl>();
    // The live control sits between two empty entries, so the loop has to go on after the first
    // one and also get past the last.
    manager->StoryboardControls = {nullptr, Engine::Ref<StoryboardBaseControl>(live), nullptr};
    manager->UpdateControls(2.0f);
    // White with alpha 0 is what an update during the song leaves when nothing else is set, so it
    // shows that the live control was reached.
    EXPECT_EQ(live->TargetColor, Engine::Color(1, 1, 1, 0));
}

} // namespace
