/*
 * Runs uploads and restores from start to end against a local platform, and checks what the player
 * and the cloud are left with. The fixture logs a backend in and makes it the current network; a
 * test then starts a flow, steps the host until a task ends or a popup opens, clicks a button and
 * looks at the records, the store and the sync panel. Uploads that stop at a conflict or failure
 * popup are started with Forget and met with UntilPopup instead of being awaited. Timed checks
 * count the steps made inside the helpers too.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Config.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/UIDriver.h"
#include "online/OrvNetwork.h"
#include "online/OrvNetworkUtility.h"
#include "online/cloudsave/CloudSaveRecord.h"
#include "online/offline/OrvNetworkOffline.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/testing/LocalPlatformSettings.h"
#include "online/tools/SyncGameSavePanel.h"
#include "platform/gameplatform/CloudSave.h"
#include "platform/gameplatform/Login.h"
#include "services/global/OrvPrefs.h"
#include "services/global/testing/GameFixture.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/StringEncryptor.h"

using ORVANE::Global::OrvPrefs;
using ORVANE::Global::OrvPrefsData;
using ORVANE::Language::LanguageManager;
using ORVANE::Network::CloudSaveRecord;
using ORVANE::Network::OrvNetwork;
using ORVANE::Network::TapTap::OrvNetworkTap;
using ORVANE::Network::Tools::SyncGameSavePanel;
using ORVANE::Tools::Platform::Testing::LocalPlatform;

namespace {

// Paths into the popup's tree: kLeft and kRight belong to the two-button layout, kSingle to the
// one-button layout.
constexpr const char* kWindow = "targetGroup/Window/";
const std::string kLeft = std::string(kWindow) + "doubleT/doubleBL";
const std::string kRight = std::string(kWindow) + "doubleT/doubleBR";
const std::string kSingle = std::string(kWindow) + "singleT/singleB";
const std::string kBody = std::string(kWindow) + "scrollRect/Viewport/Content/body";

class CloudSaveFlowTest : public ORVANE::Global::Testing::GameFixture {
protected:
    void SetUp() override {
        // The platform has to be in place before the login below, and the login before the backend
        // becomes the current network.
        ORVANE::Network::Testing::UsePlatform(platform);
        // A restore ends in a relaunch request; /bin/true just exits with success, so it is a
        // harmless program to name here.
        Engine::Application::SetCommandLine("/bin/true", {"orvane", "--headless"});
        Engine::Config::Set("DeviceModel", "Desk A");
        OrvPrefs::SetInt("Lang_Type", 20); // English
        BuildPersistentRoot();
        ASSERT_TRUE(Await(backend.LogInAccount()));
        OrvNetwork::SetCurrentNetwork(&backend);
    }

    template <class T> T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(ORVANE::Network::Testing::RunUntil(host, [&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // A task without a result needs its own overload, as there is no Result to hand back.
    void Await(const Engine::Task<>& task) {
        EXPECT_TRUE(ORVANE::Network::Testing::RunUntil(host, [&] { return task.IsCompleted(); }));
    }
    bool PopupOpen() const { return ui.IsActive("targetGroup"); }
    bool UntilPopup() {
        // The comma expression runs 15 more steps once the popup is active and then yields true;
        // if the wait fails, && skips them. Texts and buttons are thus read some frames after
        // opening.
        return ORVANE::Network::Testing::RunUntil(host, [&] { return PopupOpen(); }) && (Step(15), true);
    }
    std::string Body() const { return ui.ReadText(kBody); }
    void Answer(const std::string& button) {
        ASSERT_TRUE(ui.Click(button)) << button;
        // Tests look at PopupOpen right after an answer, so the click gets 0.3 seconds to take
        // effect. Timings that follow must count this time in.
        host.StepSeconds(0.3);
    }
    // Asks the platform anew on each call, so it must not run while a fault for the query is
    // armed: it would use the fault up itself.
    std::size_t Records() { return Await(GamePlatform::CloudSave::Query()).size(); }
    // The login leaves the token in a file; its first line is what PostRecord needs to post as the
    // same account.
    std::string Token() const {
        std::ifstream in(GamePlatform::Login::TokenPath());
        std::string token;
        std::getline(in, token);
        return token;
    }
    // A record written past the game, as another client might.
    void PostRecord(const std::string& name, const std::string& bytes, std::int64_t modified) {
        // The caller picks the modified time, so a test can make a record older or newer than the
        // game's own. The name serves as both record name and file name.
        ASSERT_EQ(platform
                      .PostForm("/gamesaves",
                                {{"name", name, ""},
                                 {"summary", "", ""},
                                 {"modifiedAt", std::to_string(modified), ""},
                                 {"gameFile", bytes, name}},
                                LocalPlatform::Bearer(Token()))
                      .status,
                  200);
    }

    // Declared before the backend and so destroyed after it. The auto-approve option lets the
    // login finish without a person, and the test controls go with InjectFault.
    LocalPlatform platform{{"--auto-approve", "Saver", "--test-controls"}};
    OrvNetworkTap backend;
    Engine::Testing::UIDriver ui{host};
};

TEST_F(CloudSaveFlowTest, AnUploadThenARestoreReplacesTheStoreAndRestartsAboutASecondLater) {
    OrvPrefs::SetInt("Coins", 7);
    Await(OrvNetwork::UploadGameSave()); // no cloud save yet: straight to the upload
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(Records(), 1u);
    EXPECT_TRUE(SyncGameSavePanel::IsRunning());
    host.StepSeconds(1.2);
    EXPECT_FALSE(SyncGameSavePanel::IsRunning()); // done, and gone a second later

    // The local value now differs from the uploaded 7, so the later checks can tell a restored
    // store from an untouched one.
    OrvPrefs::SetInt("Coins", 1);
    Await(OrvNetwork::RetrieveGameSave());
    ASSERT_TRUE(UntilPopup());
    EXPECT_NE(Body().find("Desk A"), std::string::npos) << Body();
    // The confirm stays locked for its first five seconds.
    EXPECT_TRUE(ui.IsInteractable(kLeft));
    EXPECT_FALSE(ui.IsInteractable(kRight));
    // 4.5 seconds still lies inside the five-second lock, so this click must do nothing and its
    // result is not checked. With the 0.3 and 0.5 seconds that follow, at least 5.3 seconds have
    // passed and the button is open.
    host.StepSeconds(4.5);
    ui.Click(kRight);
    host.StepSeconds(0.3);
    EXPECT_EQ(OrvPrefs::GetInt("Coins", 0), 1);
    host.StepSeconds(0.5);
    ASSERT_TRUE(ui.IsInteractable(kRight));
    Answer(kRight);
    EXPECT_EQ(OrvPrefs::GetInt("Coins", 0), 7); // the store is replaced at once
    // Answer has already stepped 0.3 seconds: the first check falls at 0.8 seconds, before the
    // relaunch, and the second at 1.4, after it.
    host.StepSeconds(0.5);
    EXPECT_FALSE(Engine::Application::isRelaunchRequested());
    host.StepSeconds(0.6);
    EXPECT_TRUE(Engine::Application::isRelaunchRequested());

    // The restored record is this device's last: the next upload asks nothing.
    Await(OrvNetwork::UploadGameSave());
    EXPECT_EQ(Records(), 2u);
}

TEST_F(CloudSaveFlowTest, TheFoundAndNotFoundPopupsLeftButtonsOnlyClose) {
    Await(OrvNetwork::RetrieveGameSave()); // nothing in the cloud
    ASSERT_TRUE(UntilPopup());
    EXPECT_EQ(Body(), LanguageManager::Translate("basic.gamesave.finderror"));
    // With no save found there is nothing to confirm, so the right button stays locked.
    EXPECT_FALSE(ui.IsInteractable(kRight));
    Answer(kLeft);
    EXPECT_FALSE(PopupOpen());

    OrvPrefs::SetInt("Coins", 3);
    Await(OrvNetwork::UploadGameSaveForced());
    OrvPrefs::SetInt("Coins", 4);
    Await(OrvNetwork::RetrieveGameSave());
    ASSERT_TRUE(UntilPopup());
    Answer(kLeft);
    // Longer than the roughly one second a confirmed restore waits before its relaunch, so a
    // request made by mistake would have shown by now.
    host.StepSeconds(2);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(OrvPrefs::GetInt("Coins", 0), 4);
    EXPECT_FALSE(Engine::Application::isRelaunchRequested());
}

TEST_F(CloudSaveFlowTest, EachFailingStepEndsInTheFailurePopupAndWritesNoRecord) {
    // The download cases need a record to fetch; the forced upload makes one without asking.
    Await(OrvNetwork::UploadGameSaveForced());
    ASSERT_EQ(Records(), 1u);
    const std::string failed = LanguageManager::Translate("basic.gamesave.failedpopup");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool writesARecord = false; // the arrangement itself
    };
    // The order matters. The last two cases leave unreadable records in the cloud that are newer
    // than the rest, and a case placed after them could fail on those records instead of on its
    // own fault.
    const Case cases[] = {
        {"query", [&] { platform.InjectFault("/gamesaves", 500, 1, "GET"); }},
        {"dropped query", [&] { platform.InjectFault("/gamesaves", 0, 1, "GET"); }},
        {"download", [&] { platform.InjectFault("/files", 503); }},
        {"dropped download", [&] { platform.InjectFault("/files", 0); }},
        {"upload", [&] { platform.InjectFault("/gamesaves", 500, 1, "POST"); }},
        {"no internet", [] { Engine::Config::Set("InternetReachability", "NotReachable"); }},
        {"not decryptable",
         [&] {
             // The case before left the network unreachable; without this reset the flow would
             // fail for that reason and not get as far as the bad payload.
             Engine::Config::Set("InternetReachability", "ReachableViaLocalAreaNetwork");
             // The large modified time makes this the newest record, the one the flow downloads.
             // The next case goes one millisecond higher to pass it in turn.
             PostRecord("OrvPrefs_9_Desk A_x", "garbage bytes", 4102444800000);
         },
         true},
        {"not a body",
         [&] {
             // This text encrypts and decrypts well and is valid JSON, but an array is no store
             // body, so it gets past the cipher and fails at the parse.
             PostRecord("OrvPrefs_9_Desk A_y",
                        ORVANE::Utils::Tools::StringEncryptor::FromBase64(
                            ORVANE::Utils::Tools::StringEncryptor::Encrypt("[1, 2]")),
                        4102444800001);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before the fault is armed, since the count is itself a query. A record the
        // arrangement posts is added up front: with two records in the cloud, the "not
        // decryptable" case expects three afterwards.
        const std::size_t before = Records() + (c.writesARecord ? 1 : 0);
        c.arrange();
        OrvNetwork::UploadGameSave().Forget();
        ASSERT_TRUE(UntilPopup());
        EXPECT_EQ(Body(), failed);
        EXPECT_TRUE(SyncGameSavePanel::IsRunning()); // keeps its running look under the popup
        EXPECT_EQ(Records(), before);
        if (std::string(c.what) == "upload") {
            Answer(kRight); // the whole flow again: the fault is used up
            // The retry started by the button gives the test no task to await, so the new record
            // is the sign that it went through.
            ASSERT_TRUE(ORVANE::Network::Testing::RunUntil(host, [&] { return Records() == before + 1; }));
            EXPECT_FALSE(PopupOpen());
            continue;
        }
        Answer(kLeft);
        EXPECT_FALSE(PopupOpen());
        host.StepSeconds(1.2);
        EXPECT_FALSE(SyncGameSavePanel::IsRunning());
    }
}

TEST_F(CloudSaveFlowTest, AnotherModelOrASameModelDeviceThatNeverSyncedIsAConflict) {
    Await(OrvNetwork::UploadGameSaveForced());
    ASSERT_EQ(Records(), 1u);

    // Only the model changes; account, backend and cloud record stay, so the question comes from
    // the device name alone.
    Engine::Config::Set("DeviceModel", "Desk B");
    OrvNetwork::UploadGameSave().Forget();
    ASSERT_TRUE(UntilPopup());
    EXPECT_EQ(Body(), LanguageManager::TranslateFormat("basic.gamesave.deviceconflict", "Desk A", "Desk B"));
    Answer(kLeft); // nothing uploaded: the overlay goes without its done look
    EXPECT_FALSE(SyncGameSavePanel::IsRunning());
    EXPECT_EQ(Records(), 1u);

    // Another "Desk A" that never synced.
    Engine::Config::Set("DeviceModel", "Desk A");
    // Without this key the device no longer knows the cloud record as its own. An equal model name
    // is not enough to skip the question, and the popup then names "Desk A" twice.
    Engine::PlayerPrefs::DeleteKey(OrvNetwork::LastCloudSavePrefsKey);
    OrvNetwork::UploadGameSave().Forget();
    ASSERT_TRUE(UntilPopup());
    EXPECT_EQ(Body(), LanguageManager::TranslateFormat("basic.gamesave.deviceconflict", "Desk A", "Desk A"));
    // The right button uploads in spite of the conflict and so makes this device the owner of the
    // newest record.
    Answer(kRight);
    ASSERT_TRUE(ORVANE::Network::Testing::RunUntil(host, [&] { return Records() == 2; }));

    // Now it is this device's own: no question.
    Await(OrvNetwork::UploadGameSave());
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(Records(), 3u);
}

TEST_F(CloudSaveFlowTest, OnlyTheStoresRecordsCountAndAnEmptyDeviceComesFromTheName) {
    OrvPrefsData body = OrvPrefs::CurrentPrefs();
    // With the device blank in the body, the record name is the one place left to read it from.
    // "Desk_Tower" holds an underscore, so the name must be cut at its last one and not at the
    // third.
    body.LastSaveDevice = "";
    body.LastSaveTimestamp = 1700000000000;
    const std::string name = CloudSaveRecord::Name(1700000000000, "Desk_Tower", backend.GetAccountUniqueID());
    // A modified time of 5 makes this record far older than the screenshot below; it can be the
    // latest just because the other name lacks the store's prefix.
    PostRecord(name, CloudSaveRecord::BuildPayload(body), 5);
    PostRecord("Screenshot_1", "not a store", 4102444800000); // newer, but not the store's
    const auto latest = Await(backend.GetLatestGameSave());
    ASSERT_TRUE(latest.Success);
    EXPECT_EQ(latest.Target.LastSaveDevice, "Desk_Tower");
    EXPECT_EQ(latest.Target.LastSaveTimestamp, 1700000000000);
}

TEST_F(CloudSaveFlowTest, TheOfflineBackendsUploadShowsTheNotSupportedPopupAndNoOverlay) {
    ORVANE::Network::Offline::OrvNetworkOffline offline;
    OrvNetwork::SetCurrentNetwork(&offline);
    Await(OrvNetwork::UploadGameSave());
    ASSERT_TRUE(UntilPopup());
    EXPECT_EQ(Body(), LanguageManager::Translate("basic.network.networknotsupported"));
    EXPECT_FALSE(SyncGameSavePanel::IsRunning());
    // The first popup has to be closed before the restore, or the UntilPopup after it would be
    // satisfied by the old one.
    Answer(kSingle);
    Await(OrvNetwork::RetrieveGameSave());
    EXPECT_TRUE(UntilPopup());
}

} // namespace
