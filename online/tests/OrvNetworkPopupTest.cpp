/*
 * Checks what the player sees when OrvNetwork shows a notice, opens the billboard, redeems gifts
 * or publishes a screenshot. Each test makes the call, runs frames through ShowPopup or Until, and
 * then reads the popup, the log, the opened URLs or the service's request log. The current backend
 * is shared through OrvNetwork, and the billboard test moves it from none to an unsupporting one
 * and then to the offline one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/device/Application.h"
#include "online/OrvNetwork.h"
#include "online/offline/OrvNetworkOffline.h"
#include "online/testing/OnlineScreenFixture.h"
#include "online/testing/RecordingNetwork.h"
#include "services/global/GlobalNumericalSystem.h"

using ORVANE::Network::OrvNetwork;
using ORVANE::Network::Offline::OrvNetworkOffline;
using ORVANE::Network::Testing::RecordingNetwork;

namespace {

class OrvNetworkPopupTest : public ORVANE::Network::Testing::OnlineScreenFixture {};

TEST_F(OrvNetworkPopupTest, TheNotSupportedPopupsShowTheirTextUnderTheTipsTitle) {
    OrvNetwork::ShowPlatformNotSupportedPopup();
    ShowPopup();
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "Tips");
    EXPECT_EQ(PopupBody(), "This sign-in is not supported on this platform.");
    // The first popup has to be closed before the second is requested, so that the texts read next
    // belong to the second.
    Answer(kSingle);
    EXPECT_FALSE(PopupOpen());
    OrvNetwork::ShowNetworkNotSupportedPopup();
    ShowPopup();
    EXPECT_EQ(PopupTitle(), "Tips");
    EXPECT_EQ(PopupBody(), "The current account does not support this feature.");
}

TEST_F(OrvNetworkPopupTest, TheBoardOpensOnlyForABackendThatSupportsItAndAFailureIsOnlyLogged) {
    EXPECT_FALSE(OrvNetwork::CheckBillboardValid());
    ShowPopup();
    EXPECT_FALSE(PopupOpen()); // no backend: nothing to tell the player

    RecordingNetwork withoutBoard;
    OrvNetwork::SetCurrentNetwork(&withoutBoard);
    // Taken before the call, so that the comparison after the popup is closed shows that neither
    // the call nor the answer opened a page.
    const size_t openedBefore = Engine::Application::openedURLs().size();
    OrvNetwork::OpenBillboardStandard();
    ShowPopup();
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupBody(), "The current account does not support this feature.");
    Answer(kSingle);
    EXPECT_EQ(Engine::Application::openedURLs().size(), openedBefore);

    OrvNetworkOffline offline;
    ASSERT_TRUE(Await(offline.InitNetwork()));
    OrvNetwork::SetCurrentNetwork(&offline);
    EXPECT_TRUE(OrvNetwork::CheckBillboardValid());
    OrvNetwork::OpenBillboardStandard();
    // Waits for the message of the closing, the later of the two, so the opening message can then
    // be checked without another wait.
    ASSERT_TRUE(Until([&] { return log.Contains("公告板已关闭"); }));
    EXPECT_TRUE(log.Contains("公告板已打开"));
    EXPECT_EQ(Engine::Application::openedURLs().back(), platform.Url() + "/pages/billboard");

    // The backend still supports the billboard, but its service is gone, so this call reaches the
    // error path.
    platform.Stop();
    OrvNetwork::OpenBillboardStandard();
    ASSERT_TRUE(Until([&] { return log.ContainsError("公告板错误"); }));
    EXPECT_TRUE(log.Contains("公告板打开失败"));
    // Exactly one error in the log means that the earlier steps of this test logged none either.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    ShowPopup();
    EXPECT_FALSE(PopupOpen());
}

TEST_F(OrvNetworkPopupTest, RedeemedGiftsAreSummedUpInAPopupOnlyWhenAskedAndWhenThereAreAny) {
    using ORVANE::Global::GlobalNumericalSystem;
    OrvNetwork::RedeemGifts({}, true);
    ShowPopup();
    EXPECT_FALSE(PopupOpen());

    // The starting balance is not fixed here, so the checks below compare with this value.
    const int prism = GlobalNumericalSystem::CurrentPrism();
    // The flag only controls the popup: with false the 5 prisms are still added.
    OrvNetwork::RedeemGifts({{"N_Prism", 5}}, false);
    ShowPopup();
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), prism + 5);

    OrvNetwork::RedeemGifts({{"N_Prism", 100}, {"A_A001", 0}}, true);
    ShowPopup();
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "Gift Redeemed");
    const std::string body = PopupBody();
    // rfind with position 0 tests for a beginning: the result is 0 only if the body starts with
    // this text. The avatar's name after the dash is left open.
    EXPECT_EQ(body.rfind("You received:\nPrism * 100\nAvatar - ", 0), 0u) << body;
    // 105 is the 5 from the silent gift and the 100 from this one; the avatar adds nothing to the
    // balance.
    EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), prism + 105);
}

TEST_F(OrvNetworkPopupTest, AScreenshotIsSavedUnderTheDataFolderAndSharedToTheMoments) {
    OrvNetworkOffline offline;
    ASSERT_TRUE(Await(offline.InitNetwork()));
    OrvNetwork::PublishScreenshot();
    // The service logs the request with its status, so this waits for an accepted share and not
    // just for a sent one.
    ASSERT_TRUE(Until([&] { return platform.Log().find("POST /moments 200") != std::string::npos; }));
    const std::filesystem::path folder =
        std::filesystem::path(Engine::Application::persistentDataPath()) / "Screenshots";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // One call must leave exactly one file, and names[0] below needs the list not to be empty.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(OrvScreenshot_\d{8}_\d{6}\.jpg)"))) << names[0];
    // The name would also match an empty file, so the size is checked as well.
    EXPECT_GT(std::filesystem::file_size(folder / names[0]), 0u);
}

} // namespace
