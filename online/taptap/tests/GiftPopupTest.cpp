/*
 * Checks what the player sees when a gift code is redeemed: the hourglass overlay, its final
 * colour and the popups. The tests run against a local platform whose gifts are added by admin
 * command, while the fixture's host steps time forward. Requests go either straight through
 * GetTapGifts or through the offline backend, whose gifts are then handed to RedeemGifts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "engine/ui/Image.h"
#include "online/OrvNetwork.h"
#include "online/offline/OrvNetworkOffline.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/testing/OnlineScreenFixture.h"
#include "online/tools/SyncGameSavePanel.h"
#include "services/global/GlobalNumericalSystem.h"

using ORVANE::Network::OrvGiftContent;
using ORVANE::Network::OrvNetwork;
using ORVANE::Network::Offline::OrvNetworkOffline;
using ORVANE::Network::TapTap::OrvNetworkTap;
using ORVANE::Network::Tools::SyncGameSavePanel;

namespace {

class GiftPopupTest : public ORVANE::Network::Testing::OnlineScreenFixture {
protected:
    void AddGift(const std::string& code, const std::string& content) {
        ASSERT_EQ(platform.Admin({"gift", "add", "--code", code, "--content", content}), 0);
    }
    static Engine::Color OverlayColor() { return SyncGameSavePanel::Instance()->hourglass->color(); }
};

TEST_F(GiftPopupTest, ARefusedCodeShowsTheFailurePopupAndTheFailedOverlayWhichThenGoes) {
    // Not awaited yet, so that the next line can see the overlay while the request is still open.
    const auto task = OrvNetworkTap::GetTapGifts("NOPE", "c1");
    ASSERT_TRUE(SyncGameSavePanel::IsRunning()); // the hourglass runs while the request is open
    const std::vector<OrvGiftContent> gifts = Await(task);
    EXPECT_TRUE(gifts.empty());
    ShowPopup();
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "Redemption Failed");
    EXPECT_EQ(PopupBody(), "The gift code could not be redeemed: \nMessage: Requested CDKey was invalid.");
    ASSERT_TRUE(SyncGameSavePanel::IsRunning());
    // The overlay has its failed colour 0.3 seconds after the answer and must be gone by 1.3
    // seconds.
    host.StepSeconds(0.3);
    EXPECT_EQ(OverlayColor(), SyncGameSavePanel::Instance()->failedColor);
    host.StepSeconds(1.0);
    EXPECT_FALSE(SyncGameSavePanel::IsRunning());
}

TEST_F(GiftPopupTest, WithoutInternetTheFailurePopupSaysSoAndNothingIsSent) {
    Engine::Config::Set("InternetReachability", "NotReachable");
    EXPECT_TRUE(Await(OrvNetworkTap::GetTapGifts("ANY", "c1")).empty());
    ShowPopup();
    EXPECT_EQ(PopupBody(), "The gift code could not be redeemed: \nMessage: No internet.");
    // The platform's log would hold the request path if a request had arrived.
    EXPECT_EQ(platform.Log().find("submit-simple"), std::string::npos);
}

TEST_F(GiftPopupTest, AGrantedCodeTurnsTheOverlayToDoneAndIsRedeemedWithItsSummary) {
    using ORVANE::Global::GlobalNumericalSystem;
    AddGift("WELCOME", R"([{"name":"N_Prism","number":100},{"name":"A_A001","number":0}])");
    OrvNetworkOffline offline;
    ASSERT_TRUE(Await(offline.InitNetwork()));
    const auto flag = Await(offline.GetGiftsByCode("WELCOME"));
    ASSERT_TRUE(flag.Success);
    ShowPopup();
    EXPECT_FALSE(PopupOpen()); // success shows no popup of its own
    ASSERT_TRUE(SyncGameSavePanel::IsRunning());
    host.StepSeconds(0.3);
    EXPECT_EQ(OverlayColor(), SyncGameSavePanel::Instance()->succeedColor);

    // Read after the code was granted but before RedeemGifts, so the difference of 100 checked
    // below comes from RedeemGifts and not from the request.
    const int prism = GlobalNumericalSystem::CurrentPrism();
    OrvNetwork::RedeemGifts(flag.Target, true);
    ShowPopup();
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(PopupTitle(), "Gift Redeemed");
    // rfind with position 0 yields 0 only if the body starts with this text. The avatar's
    // displayed name after it is left open.
    EXPECT_EQ(PopupBody().rfind("You received:\nPrism * 100\nAvatar - ", 0), 0u) << PopupBody();
    EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), prism + 100);
    host.StepSeconds(1.0);
    EXPECT_FALSE(SyncGameSavePanel::IsRunning());
    Answer(kSingle);

    // The same code again: the per-character limit, told in the failure popup.
    EXPECT_FALSE(Await(offline.GetGiftsByCode("WELCOME")).Success);
    ShowPopup();
    EXPECT_EQ(PopupBody(), "The gift code could not be redeemed: \nMessage: User's request was limited.");
    // Still the total after the first redemption: the refused second attempt adds nothing.
    EXPECT_EQ(GlobalNumericalSystem::CurrentPrism(), prism + 100);
}

} // namespace
