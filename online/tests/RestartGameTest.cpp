/*
 * Checks the two outcomes of OrvNetwork::RestartGame through the engine's quit and relaunch flags
 * and the popup drawn from the fixture's host. The command line set beforehand selects the
 * outcome: a program that exists leads to a relaunch, a missing one to an error popup whose button
 * quits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/Application.h"
#include "engine/testing/UIDriver.h"
#include "online/OrvNetwork.h"
#include "services/global/OrvPrefs.h"
#include "services/global/testing/GameFixture.h"
#include "services/language/LanguageManager.h"
#include "ui/popup/PopupManager.h"

using ORVANE::Network::OrvNetwork;

namespace {

constexpr const char* kBody = "targetGroup/Window/scrollRect/Viewport/Content/body";
constexpr const char* kButton = "targetGroup/Window/singleT/singleB";

class RestartGameTest : public ORVANE::Global::Testing::GameFixture {
protected:
    void SetUp() override {
        ORVANE::Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        BuildPersistentRoot();
    }

    Engine::Testing::UIDriver ui{host};
};

TEST_F(RestartGameTest, TheGameQuitsToRunItsCommandLineAgain) {
    Engine::Application::SetCommandLine("/bin/true", {"orvane", "--headless"});
    OrvNetwork::RestartGame();
    EXPECT_TRUE(Engine::Application::isRelaunchRequested());
    EXPECT_TRUE(Engine::Application::isQuitRequested());
    EXPECT_EQ(Engine::Application::exitCode(), 0);
    // The same number of steps brings the popup up in the failing case, so its absence here is
    // meaningful.
    Step(15);
    EXPECT_FALSE(ui.IsActive("targetGroup"));
}

TEST_F(RestartGameTest, WhenTheGameCannotRestartItsPopupAsksThePlayerAndItsButtonQuits) {
    Engine::Application::SetCommandLine("/nonexistent/orvane", {"orvane"});
    OrvNetwork::RestartGame();
    EXPECT_FALSE(Engine::Application::isQuitRequested());
    EXPECT_TRUE(log.ContainsError("cannot restart the game"));
    Step(15);
    ASSERT_TRUE(ui.IsActive("targetGroup"));
    EXPECT_EQ(ui.ReadText(kBody), ORVANE::Language::LanguageManager::Translate("basic.gamesave.restarterror"));
    // The comparison above would also pass if both sides held the same wrong text. This one pins
    // the English wording, which depends on the Lang_Type set in SetUp.
    EXPECT_NE(ui.ReadText(kBody).find("could not restart"), std::string::npos);
    ASSERT_TRUE(ui.Click(kButton));
    host.StepSeconds(0.5);
    EXPECT_TRUE(Engine::Application::isQuitRequested());
    // Quitting from the popup must not leave a relaunch requested.
    EXPECT_FALSE(Engine::Application::isRelaunchRequested());
}

} // namespace
