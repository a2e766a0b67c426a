/*
 * Drives the shared UI through two scene changes and a popup in a drawn window, comparing a few
 * texts and saving a picture at each stage. The set-up registers bare scenes and loads the splash
 * scene, after which the test reaches the managers through their static Instance(). The stages
 * share one running host and depend on their order: a fixed number of steps leads up to each
 * picture, and the steps after it carry the UI on to the next stage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "data/levels/LevelDataHelper.h"
#include "data/levels/LevelDataObject.h"
#include "engine/core/GameObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Delay.h"
#include "engine/testing/UIDriver.h"
#include "engine/testing/WindowFixture.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "gameplay/managers/LevelManager.h"
#include "services/global/FirstScene.h"
#include "services/global/OrvPrefs.h"
#include "services/global/SceneDatabase.h"
#include "ui/popup/PopupButton.h"
#include "ui/popup/PopupManager.h"
#include "ui/transition/TransitionGameplay.h"
#include "ui/transition/TransitionManager.h"
#include "ui/transition/TransitionTips.h"

namespace {

using Engine::Testing::UIDriver;
using ORVANE::GameUI::Global::Popup::PopupManager;
using ORVANE::GameUI::Global::Transition::TransitionManager;
using ORVANE::GameUI::Global::Transition::TransitionType;
using ORVANE::Global::SceneDatabase;

// Draws the shared UI through the OpenGL device (under Xvfb) and saves what a player sees: the loading cover with a
// tip, a content level's card and a popup counting down.
class GlobalUIScreenshotTest : public Engine::Testing::WindowFixture {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        WindowFixture::SetUp();
        // The base set-up can mark the test skipped, but this function would still run on and step
        // a host that may not exist.
        if (IsSkipped()) {
            return;
        }
        ORVANE::Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        // DoScene goes to these scenes below; a camera alone is enough, since the pictures are of
        // the UI above them.
        for (const auto& scene : {SceneDatabase::Entry, SceneDatabase::Gameplay}) {
            Engine::SceneManager::Register(
                scene.Name, [] { Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>(); });
        }
        ORVANE::Global::FirstScene::Register();
        Engine::SceneManager::LoadScene(SceneDatabase::Splash.Name);
        host->Step();
    }

    void Save(const std::string& name) {
        const std::filesystem::path file = ScreenshotFile(name);
        UIDriver driver([this] { host->Step(); });
        EXPECT_TRUE(driver.Screenshot(file.string()));
        std::cout << "Screenshot: " << file.string() << "\n";
    }
};

} // namespace

TEST_F(GlobalUIScreenshotTest, LoadingCoverCardAndPopup) {
    if (!host) {
        return;
    }
    TransitionManager* manager = TransitionManager::Instance();
    ASSERT_NE(manager, nullptr);
    TransitionManager::DoScene(SceneDatabase::Entry, TransitionType::Loading);
    host->Step(45); // covered, the tip shown
    EXPECT_FALSE(manager->loadingTips->titleText->text().empty());
    Save("loading_cover.png");
    host->Step(120);

    std::shared_ptr<ORVANE::Data::LevelData> level;
    // There is no break on a match, so a later asset with the same identifier would win. Without a
    // match level stays null, and the assertion below ends the test before it is dereferenced.
    for (const auto& asset : Engine::Resources::LoadAll<ORVANE::Data::DataAssets::LevelDataObject>("Levels")) {
        if (asset->levelData->identifier == "Refraction") {
            level = asset->CurrentData();
        }
    }
    ASSERT_NE(level, nullptr);
    level->UsingLevelHarder = ORVANE::Data::LevelHarder::Havoc;
    ORVANE::Data::LevelDataHelper::LoadIllustration(*level);
    ORVANE::Gameplay::Managers::LevelManager::SetLevelData(level);
    TransitionManager::SetPreparation(
        []() -> Engine::Task<> { co_await Engine::Delay(3000, Engine::DelayType::Realtime); });
    TransitionManager::DoScene(SceneDatabase::Gameplay, TransitionType::Gameplay);
    host->Step(70); // past the card's way in
    EXPECT_EQ(manager->gameplayCtrl->musicName->text(), level->musicName);
    Save("level_card.png");
    host->Step(400);

    PopupManager::PopupSingleDynamic("Your progress was uploaded to the cloud save.\nIt can be restored on any device.",
                                     5, {});
    // Eighty steps are about 1.3 s at sixty a second, so 5 s have fallen to about 3.7 and the
    // button shows 4. The text is compared before Save, whose driver can step the host further.
    host->Step(80);
    EXPECT_EQ(PopupManager::Instance()->singleB->Text()->text(), "OK(4s)");
    Save("popup_countdown.png");
}
