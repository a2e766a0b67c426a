/*
 * Drives the offline backend against a local platform service and checks what it returns, logs and
 * sends. A typical test sets an identity or a setting first, logs in through the fixture, and then
 * runs the host until the awaited effect shows. That order matters, since the age service's answer
 * comes only after LogInAccount has already completed.
 */
#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/testing/EngineFixture.h"
#include "online/OrvNetwork.h"
#include "online/offline/OrvNetworkOffline.h"
#include "online/testing/LocalPlatformSettings.h"
#include "platform/gameplatform/AntiAddiction.h"

using ORVANE::Network::OrvNetwork;
using ORVANE::Network::Offline::OrvNetworkOffline;
using ORVANE::Tools::Platform::Testing::LocalPlatform;

namespace {

class OrvNetworkOfflineTest : public Engine::Testing::EngineFixture {
protected:
    explicit OrvNetworkOfflineTest(std::vector<std::string> serveOptions = {}) : platform(std::move(serveOptions)) {}
    void SetUp() override { ORVANE::Network::Testing::UsePlatform(platform); }

    // A task that does not finish within RunUntil's limit is recorded as a failure, but Result is
    // still called on it.
    template <class T> T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(ORVANE::Network::Testing::RunUntil(host, [&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Returns false when the time runs out first, so callers assert on the result unless they only
    // want time to pass.
    bool Until(const std::function<bool()>& condition, double seconds = 60) {
        return ORVANE::Network::Testing::RunUntil(host, condition, seconds);
    }
    // Returns void because the ASSERT macros need it; a failure leaves this helper, not the
    // calling test.
    void LogIn(OrvNetworkOffline& backend) {
        ASSERT_TRUE(Await(backend.InitNetwork()));
        ASSERT_TRUE(Await(backend.LogInAccount()));
    }

    LocalPlatform platform;
};

TEST_F(OrvNetworkOfflineTest, TheUniqueIdEndsInTheAccountCounterWhichALogoutRaisesForGood) {
    OrvNetworkOffline backend;
    const std::string device = Engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(backend.GetAccountUniqueID(), device + "UniqueID0");
    EXPECT_TRUE(Await(backend.LogOutAccount()));
    EXPECT_EQ(backend.GetAccountUniqueID(), device + "UniqueID1");
    OrvNetworkOffline restarted; // a new process reads the stored counter
    EXPECT_EQ(restarted.GetAccountUniqueID(), device + "UniqueID1");
    EXPECT_EQ(restarted.CharacterId(), "Offline" + device + "UniqueID1");
}

TEST_F(OrvNetworkOfflineTest, InitNetworkSetsThePlatformUpOnEveryCall) {
    OrvNetworkOffline backend;
    EXPECT_FALSE(backend.IsAccountLogged());
    EXPECT_TRUE(Await(backend.InitNetwork()));
    EXPECT_TRUE(backend.IsAccountLogged());
    EXPECT_TRUE(Await(backend.InitNetwork()));
    // InitAnalyticsShared writes two Log lines per call, so two calls give 2 x 2 = 4. Another Log
    // line anywhere in the set-up would break this count.
    EXPECT_EQ(log.Messages(Engine::LogType::Log).size(), 4u); // two set-ups of two services each
    EXPECT_FALSE(Await(backend.GetLatestGameSave()).Success);
    EXPECT_TRUE(Await(backend.UploadNewGameSave({})));
    EXPECT_EQ(backend.GetAccountName(), "Player");
}

TEST_F(OrvNetworkOfflineTest, AMalformedPlatformSettingMakesInitNetworkFalseNamingIt) {
    // Must be set before the first InitNetwork, because the China configuration is kept once it
    // has been read.
    Engine::Config::Set("TapChinaClientUrl", "http://platform.example.net");
    OrvNetworkOffline backend;
    EXPECT_FALSE(Await(backend.InitNetwork()));
    EXPECT_FALSE(backend.IsAccountLogged());
    EXPECT_TRUE(log.ContainsError("TapChinaClientUrl"));
}

TEST_F(OrvNetworkOfflineTest, AnAdultsCode500StartsThePlayTimeReport) {
    OrvNetworkOffline backend;
    // The identity is stored under the same unique id that the login will send, so it has to be
    // set before LogIn.
    ASSERT_EQ(platform.Admin({"identity", "set", backend.GetAccountUniqueID(), "adult"}), 0);
    LogIn(backend);
    ASSERT_TRUE(Until([] { return GamePlatform::AntiAddiction::IsPlaying(); }));
    EXPECT_TRUE(log.Contains("TapAnti : 用户登录"));
    EXPECT_TRUE(log.Contains("TapAnti : 开始轮询上报游戏时长"));
    backend.StopAntiAddiction();
    EXPECT_FALSE(GamePlatform::AntiAddiction::IsPlaying());
    EXPECT_TRUE(log.Contains("TapAnti : 暂停轮询上报游戏时长"));
}

TEST_F(OrvNetworkOfflineTest, ClosingTheIdentityPageAsksAgain) {
    OrvNetworkOffline backend;
    LogIn(backend);
    ASSERT_TRUE(Until([] { return Engine::Application::openedURLs().size() == 1; }));
    const std::string first = Engine::Application::openedURLs()[0];
    // Cutting the service's base address off the opened page leaves the path that Post takes.
    platform.Post(first.substr(platform.Url().size()), "choice=close", false, "application/x-www-form-urlencoded");
    // The second page comes from status 9002, for which AntiCallback calls VerifyAntiAddiction
    // again.
    ASSERT_TRUE(Until([] { return Engine::Application::openedURLs().size() == 2; }));
    EXPECT_TRUE(log.Contains("TapAnti : 实名过程中点击了关闭实名窗"));
    EXPECT_NE(Engine::Application::openedURLs()[1], first);
}

TEST_F(OrvNetworkOfflineTest, ARevokedLoginQuitsTheApp) {
    OrvNetworkOffline backend;
    ASSERT_EQ(platform.Admin({"identity", "set", backend.GetAccountUniqueID(), "revoked"}), 0);
    LogIn(backend);
    ASSERT_TRUE(Until([] { return Engine::Application::isQuitRequested(); }));
    // Status 1001 quits the app as well, so this line is what shows that 1000 arrived.
    EXPECT_TRUE(log.Contains("TapAnti : 用户登出"));
}

TEST_F(OrvNetworkOfflineTest, WithoutInternetLoginSucceedsAndNothingIsAsked) {
    Engine::Config::Set("InternetReachability", "NotReachable");
    OrvNetworkOffline backend;
    LogIn(backend);
    const auto gifts = Await(backend.GetGiftsByCode("ANY"));
    EXPECT_FALSE(gifts.Success);
    // The condition stays false, so the host runs to the full limit and a late request would have
    // time to reach the service log.
    Until([] { return false; }); // nothing is on its way either
    const std::string serviceLog = platform.Log();
    EXPECT_EQ(serviceLog.find("/anti-addiction/startup"), std::string::npos);
    EXPECT_EQ(serviceLog.find("submit-simple"), std::string::npos);
}

TEST_F(OrvNetworkOfflineTest, TheAccountNameIsStoredWhenItPassesTheCheck) {
    OrvNetworkOffline backend;
    EXPECT_TRUE(backend.ChangeAccountName("Aster"));
    EXPECT_EQ(backend.GetAccountName(), "Aster");
    EXPECT_TRUE(Await(backend.LogOutAccount()));
    // The name is kept apart from the account counter, so a logout changes the id but not the
    // name.
    EXPECT_EQ(backend.GetAccountName(), "Aster");
    // A blank name is accepted and brings back the default.
    EXPECT_TRUE(backend.ChangeAccountName("   "));
    EXPECT_EQ(backend.GetAccountName(), "Player");
}

class OrvNetworkOfflineMinorTest : public OrvNetworkOfflineTest {
protected:
    // 0.01 minutes are 0.6 seconds of play a day, so the limit falls well within the 20 seconds
    // the test waits.
    OrvNetworkOfflineMinorTest() : OrvNetworkOfflineTest({"--minor-minutes-per-day", "0.01"}) {}
};

TEST_F(OrvNetworkOfflineMinorTest, AMinorsHeartbeatBringsTheTimeLimitAndNoIdLeavesInALog) {
    OrvNetworkOffline backend;
    const std::string id = backend.GetAccountUniqueID();
    ASSERT_EQ(platform.Admin({"identity", "set", id, "minor"}), 0);
    LogIn(backend);
    ASSERT_TRUE(Until([&] { return log.Contains("TapAnti : 时长限制"); }, 20));
    // AntiCallback only logs status 1050, so play is ended by the age service and not by the
    // handler.
    EXPECT_FALSE(GamePlatform::AntiAddiction::IsPlaying());
    const std::string device = Engine::SystemInfo::deviceUniqueIdentifier();
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find(device), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(LocalPlatform::kClientToken), std::string::npos) << entry.message;
    }
    const std::string serviceLog = platform.Log();
    EXPECT_EQ(serviceLog.find(device), std::string::npos);
    // Shows that a heartbeat really reached the service, so the missing device id above was not
    // due to an empty log.
    EXPECT_NE(serviceLog.find("POST /anti-addiction/heartbeat 200"), std::string::npos);
}

} // namespace
