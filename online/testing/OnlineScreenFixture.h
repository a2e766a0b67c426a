#pragma once

#include <string>

#include "engine/tasks/Task.h"
#include "engine/testing/UIDriver.h"
#include "online/testing/LocalPlatformSettings.h"
#include "services/global/OrvPrefs.h"
#include "services/global/testing/GameFixture.h"
#include "tools/platform/testing/PlatformServiceFixture.h"

namespace ORVANE::Network::Testing {

// The online flows as the player meets them: the game's persistent root (so popups show in the real popup window,
// in English), a local platform service the settings point at, and a UI driver to answer the popups.
class OnlineScreenFixture : public Global::Testing::GameFixture {
protected:
    static constexpr const char* kSingle = "targetGroup/Window/singleT/singleB";
    static constexpr const char* kLeft = "targetGroup/Window/doubleT/doubleBL";
    static constexpr const char* kRight = "targetGroup/Window/doubleT/doubleBR";

    void SetUp() override {
        Global::OrvPrefs::SetInt("Lang_Type", 20); // English
        BuildPersistentRoot();
        UsePlatform(platform);
    }

    template <class T> T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(RunUntil(host, [&] { return task.IsCompleted(); }));
        return task.Result();
    }
    bool Until(const std::function<bool()>& condition, double seconds = 60) {
        return RunUntil(host, condition, seconds);
    }

    // A popup is on screen (or still closing).
    bool PopupOpen() const { return ui.IsActive("targetGroup"); }
    std::string PopupTitle() const { return ui.ReadText("targetGroup/Window/title"); }
    std::string PopupBody() const { return ui.ReadText("targetGroup/Window/scrollRect/Viewport/Content/body"); }
    // Lets a requested popup come in.
    void ShowPopup() { Step(15); }
    // Clicks a button of the open popup and lets its action and the next waiting popup come.
    void Answer(const std::string& button) {
        ASSERT_TRUE(ui.Click(button));
        host.StepSeconds(0.5);
    }

    Tools::Platform::Testing::LocalPlatform platform;
    Engine::Testing::UIDriver ui{host};
};

} // namespace ORVANE::Network::Testing
