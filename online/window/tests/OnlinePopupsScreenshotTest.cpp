/*
 * Plays two online flows in a real window against a local platform and saves a picture of each.
 * SetUp loads the splash scene and points the online code at that platform; the test then redeems
 * a gift code that is refused, closes its popup, and raises the required version above the build's
 * own. Await keeps frames running while a task is pending, and Save writes the screenshot.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/UIDriver.h"
#include "engine/testing/WindowFixture.h"
#include "online/OrvNetwork.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/testing/LocalPlatformSettings.h"
#include "online/testing/RecordingNetwork.h"
#include "online/tools/SyncGameSavePanel.h"
#include "services/global/FirstScene.h"
#include "services/global/GameManager.h"
#include "services/global/OrvPrefs.h"
#include "services/global/SceneDatabase.h"
#include "tools/platform/testing/PlatformServiceFixture.h"

using ORVANE::Global::GameManager;
using ORVANE::Network::OrvNetwork;
using ORVANE::Network::TapTap::OrvNetworkTap;
using ORVANE::Network::Tools::SyncGameSavePanel;

namespace {

// The online popups drawn through the OpenGL device (under Xvfb) as the player sees them: a forced update and a
// refused gift code with its failed hourglass; the pictures are kept for a person to look at.
class OnlinePopupsScreenshotTest : public Engine::Testing::WindowFixture {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(ORVANE_SOURCE_CONTENT);
        WindowFixture::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be checked
        // here before the host is used.
        if (IsSkipped()) {
            return;
        }
        ORVANE::Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        ORVANE::Global::FirstScene::Register();
        Engine::SceneManager::LoadScene(ORVANE::Global::SceneDatabase::Splash.Name);
        host->Step();
        ORVANE::Network::Testing::UsePlatform(platform);
    }
    // Steps the host while waiting, so work that advances with frames can go on, and sleeps a
    // millisecond between steps to leave time for work outside this thread. The deadline turns a
    // hang into a failed expectation.
    template <class T> T Await(const Engine::Task<T>& task) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::seconds(60); // generous: a loaded machine is slow
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            host->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    void Save(const std::string& name) {
        const std::filesystem::path file = ScreenshotFile(name);
        Engine::Testing::UIDriver driver([this] { host->Step(); });
        EXPECT_TRUE(driver.Screenshot(file.string()));
        std::cout << "Screenshot: " << file.string() << "\n";
    }

    ORVANE::Tools::Platform::Testing::LocalPlatform platform;
};

} // namespace

TEST_F(OnlinePopupsScreenshotTest, ARefusedGiftCodeAndAForcedUpdate) {
    // Without a window there is no host and nothing to draw.
    if (!host) {
        return;
    }
    Engine::Testing::UIDriver ui([this] { host->Step(); });
    // The task is not awaited at once, so the next line can see that the request itself launched
    // the hourglass.
    const auto gifts = OrvNetworkTap::GetTapGifts("NOPE", "c1");
    EXPECT_TRUE(SyncGameSavePanel::IsRunning());
    // A refused code gives an empty list of gifts.
    EXPECT_TRUE(Await(gifts).empty());
    host->Step(30); // the popup in, the hourglass turned to its failed look
    EXPECT_TRUE(SyncGameSavePanel::IsRunning());
    Save("online_gift_refused.png");
    ASSERT_TRUE(ui.Click("targetGroup/Window/singleT/singleB"));
    // Enough frames for the failed hourglass to be disposed after the popup's button is clicked.
    host->Step(90);
    EXPECT_FALSE(SyncGameSavePanel::IsRunning());

    // The build, 1000800, is below the 1010000 set as both the latest and the minimum version, so
    // the update is required and not merely offered.
    Engine::Config::Set("BuildIndex", "1000800");
    ASSERT_EQ(platform.Admin({"table", "put", "LatestVersionCode", "taptap_cn=1010000"}), 0);
    ASSERT_EQ(platform.Admin({"table", "put", "MinimumVersionCode", "taptap_cn=1010000"}), 0);
    OrvNetworkTap::InitCloudStorageShared();
    ORVANE::Network::Testing::RecordingNetwork backend;
    OrvNetwork::SetCurrentNetwork(&backend);
    const auto check = Await(GameManager::CheckGameVersionAndUpdate());
    // The check itself succeeds, but its answer is false because the build is too old.
    EXPECT_TRUE(check.Success);
    EXPECT_FALSE(check.Target);
    // Gives the update popup time to appear before the picture is taken.
    host->Step(30);
    Save("online_forced_update.png");
}
