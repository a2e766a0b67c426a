/*
 * Takes two pictures of the cloud save popups in a real window: one for a found save, one for a
 * device conflict. The fixture prepares the window, platform, scene and camera, and the test then
 * runs upload, restore and a second upload under another device name, pausing to save each popup.
 * The images are written for a person to look at; the test itself checks that the steps succeed
 * and that the files can be saved.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/UIDriver.h"
#include "engine/testing/WindowFixture.h"
#include "online/OrvNetwork.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/testing/LocalPlatformSettings.h"
#include "services/global/FirstScene.h"
#include "services/global/OrvPrefs.h"
#include "services/global/SceneDatabase.h"
#include "ui/popup/PopupManager.h"

using ORVANE::Network::OrvNetwork;
using ORVANE::Tools::Platform::Testing::LocalPlatform;

namespace {

// Draws the cloud save's popups through the OpenGL device (under Xvfb), as a player sees them after a restore was
// asked for and after an upload met another device's save.
class CloudSaveScreenshotTest : public Engine::Testing::WindowFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp so that whatever it loads already comes from the source
        // content.
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        WindowFixture::SetUp();
        // A skip in the base SetUp leaves just that function, so this one must stop by itself
        // before it steps the host.
        if (IsSkipped()) {
            return;
        }
        ORVANE::Network::Testing::UsePlatform(platform);
        Engine::Config::Set("DeviceModel", "Desk A");
        ORVANE::Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        ORVANE::Global::FirstScene::Register();
        Engine::SceneManager::LoadScene(ORVANE::Global::SceneDatabase::Splash.Name);
        // The scene gets a step to load before the camera is made, so that the camera belongs to
        // it.
        host->Step();
        Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    }
    bool Finish(const Engine::Task<bool>& task) {
        // False means either a wait that ran out or a task that reported failure; && keeps Result
        // from being read before the task is complete.
        return ORVANE::Network::Testing::RunUntil(*host, [&] { return task.IsCompleted(); }) && task.Result();
    }
    bool Finish(const Engine::Task<>& task) {
        return ORVANE::Network::Testing::RunUntil(*host, [&] { return task.IsCompleted(); });
    }
    void Save(const std::string& name) {
        const auto file = ScreenshotFile(name);
        Engine::Testing::UIDriver driver([this] { host->Step(); });
        EXPECT_TRUE(driver.Screenshot(file.string()));
        std::cout << "Screenshot: " << file.string() << "\n";
    }

    LocalPlatform platform{{"--auto-approve", "Saver"}};
};

} // namespace

TEST_F(CloudSaveScreenshotTest, TheFoundAndTheConflictPopups) {
    if (!host) {
        return;
    }
    ORVANE::Network::TapTap::OrvNetworkTap backend;
    ASSERT_TRUE(Finish(backend.LogInAccount()));
    OrvNetwork::SetCurrentNetwork(&backend);
    ASSERT_TRUE(Finish(OrvNetwork::UploadGameSaveForced()));
    // Gives the upload's overlay time to leave, so it does not cover the popup in the first
    // picture.
    host->Step(90);

    ASSERT_TRUE(Finish(OrvNetwork::RetrieveGameSave()));
    host->Step(60);
    Save("cloudsave_found.png");
    Engine::Testing::UIDriver ui([this] { host->Step(); });
    // The left button closes the popup without restoring. It must be gone before the next upload,
    // or the wait for an active popup would end on this one.
    ASSERT_TRUE(ui.Click("targetGroup/Window/doubleT/doubleBL"));
    host->Step(60);

    // Changed after the first upload, so the cloud record still names "Desk A" and the next upload
    // meets a conflict.
    Engine::Config::Set("DeviceModel", "Desk B");
    OrvNetwork::UploadGameSave().Forget();
    ASSERT_TRUE(ORVANE::Network::Testing::RunUntil(*host, [&] { return ui.IsActive("targetGroup"); }));
    host->Step(60);
    Save("cloudsave_conflict.png");
}
