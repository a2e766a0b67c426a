/*
 * Checks what the launch version check returns and shows for different pairs of latest and minimum
 * codes. A test publishes the codes to the local service's tables, runs the check through Check,
 * and looks at the result, the popup and the opened URLs. Success tells whether the check could be
 * made, and Target whether the build meets the minimum.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Config.h"
#include "engine/device/Application.h"
#include "online/OrvNetwork.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/testing/OnlineScreenFixture.h"
#include "online/testing/RecordingNetwork.h"
#include "services/global/GameManager.h"

using ORVANE::Global::GameManager;
using ORVANE::Network::OrvNetwork;
using ORVANE::Network::TapTap::OrvNetworkTap;

namespace {

// The launch check against the codes of the local service's tables, for the build 1000800.
class VersionCheckTest : public ORVANE::Network::Testing::OnlineScreenFixture {
protected:
    // The base goes first because it writes the platform settings, which have to be in place
    // before the cloud storage is initialised. A current backend is needed too, as the check fails
    // without one, though the codes do not come from it.
    void SetUp() override {
        OnlineScreenFixture::SetUp();
        Engine::Config::Set("BuildIndex", "1000800");
        OrvNetworkTap::InitCloudStorageShared();
        OrvNetwork::SetCurrentNetwork(&backend);
    }
    // A later call takes the place of an earlier one, since the newest row of a table counts. The
    // loop over cases relies on this.
    void Publish(int latest, int minimum) {
        ASSERT_EQ(platform.Admin({"table", "put", "LatestVersionCode", "taptap_cn=" + std::to_string(latest)}), 0);
        ASSERT_EQ(platform.Admin({"table", "put", "MinimumVersionCode", "taptap_cn=" + std::to_string(minimum)}), 0);
    }
    // The extra frames let a popup requested by the check come in, so that callers can test
    // PopupOpen right away, for its absence as well.
    ORVANE::Network::SuccessFlag<bool> Check() {
        const auto result = Await(GameManager::CheckGameVersionAndUpdate());
        ShowPopup();
        return result;
    }
    // 123456 is the store id that UsePlatform puts in the settings.
    std::string StorePage() const { return platform.Url() + "/pages/store/123456"; }
    // Looks only at the last URL, and tests for an empty list first because back() on one is
    // undefined.
    bool StoreOpened() const {
        const auto urls = Engine::Application::openedURLs();
        return !urls.empty() && urls.back() == StorePage();
    }

    ORVANE::Network::Testing::RecordingNetwork backend;
};

TEST_F(VersionCheckTest, ANewerBuildOffersAnUpdateThatCanWait) {
    // The build equals the minimum and is below the latest, so the update is offered but not
    // required.
    Publish(1000900, 1000800);
    const auto result = Check();
    EXPECT_TRUE(result.Success);
    EXPECT_TRUE(result.Target);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "Update");
    EXPECT_EQ(PopupBody(), "A new version is available: 1.0.9(1000900)\nWould you like to update now?");
    EXPECT_FALSE(ui.IsInteractable(kLeft)); // "later" unlocks after three seconds
    EXPECT_TRUE(ui.IsInteractable(kRight));
    host.StepSeconds(3.0);
    EXPECT_TRUE(ui.IsInteractable(kLeft));
    Answer(kRight);
    ASSERT_TRUE(Until([&] { return StoreOpened(); }));
    EXPECT_FALSE(PopupOpen());
}

TEST_F(VersionCheckTest, ABuildBelowTheMinimumMustUpdateAndThePopupNeverGoes) {
    Publish(1010000, 1010000);
    const auto result = Check();
    EXPECT_TRUE(result.Success);
    EXPECT_FALSE(result.Target);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "Update");
    const std::string text = "A required update is available: 1.1.0(1010000)\nPlease update the game to keep playing.";
    EXPECT_EQ(PopupBody(), text);
    // Two presses show that the popup comes back each time. The URL count must grow by exactly one
    // per press, because StoreOpened alone would still be true from the press before.
    for (int press = 0; press < 2; ++press) {
        const size_t opened = Engine::Application::openedURLs().size();
        Answer(kSingle);
        ASSERT_TRUE(Until([&] { return Engine::Application::openedURLs().size() == opened + 1; }));
        EXPECT_TRUE(StoreOpened());
        ShowPopup();
        EXPECT_TRUE(PopupOpen());
        EXPECT_EQ(PopupBody(), text);
    }
}

TEST_F(VersionCheckTest, TheLatestBuildOrNewerShowsNothing) {
    struct Case {
        int latest, minimum;
        bool target;
    };
    // In the second pair the minimum is above the latest. The build is the latest, so nothing is
    // offered, yet Target is false because 1000800 is below 1000900.
    for (const Case& c : {Case{1000800, 1000800, true}, Case{1000800, 1000900, false}}) {
        Publish(c.latest, c.minimum);
        const auto result = Check();
        EXPECT_TRUE(result.Success) << c.latest;
        EXPECT_EQ(result.Target, c.target) << c.minimum;
        EXPECT_FALSE(PopupOpen());
    }
}

TEST_F(VersionCheckTest, CodesThatCannotBeReadGiveTheFailurePopup) {
    ASSERT_EQ(platform.Admin({"table", "put", "LatestVersionCode", "taptap_cn=1000900"}), 0);
    const auto result = Check(); // no minimum code
    EXPECT_FALSE(result.Success);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "Error");
    EXPECT_EQ(PopupBody(), "Could not check for updates. Please check your connection.");
    // The first popup has to be closed here, or the last PopupOpen could be true because of it and
    // not because of the stopped service.
    Answer(kSingle);
    platform.Stop();
    EXPECT_FALSE(Check().Success);
    EXPECT_TRUE(PopupOpen());
}

TEST_F(VersionCheckTest, OfflineOrWithoutABackendNothingIsAskedOrShown) {
    // These codes would force an update, so a check that went ahead would show a popup.
    Publish(1010000, 1010000);
    Engine::Config::Set("InternetReachability", "NotReachable");
    EXPECT_FALSE(Check().Success);
    // The connection is restored so that the next failure is due to the missing backend alone.
    Engine::Config::Set("InternetReachability", "ReachableViaLocalAreaNetwork");
    OrvNetwork::SetCurrentNetwork(nullptr);
    EXPECT_FALSE(Check().Success);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(platform.Log().find("/classes"), std::string::npos);
}

} // namespace
