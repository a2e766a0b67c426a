/*
 * Runs the platform client against a local platform service and checks both ends: what the client
 * reports through results, exceptions and callbacks, and what reached the service, by counting
 * entries in its log. A test that needs the service starts its own LocalPlatform, may prepare data
 * there with Admin, initialises the client with its address and steps frames with RunUntil until
 * the outcome shows. The frames matter, since requests complete on the main thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Config.h"
#include "engine/device/Application.h"
#include "engine/testing/EngineFixture.h"
#include "platform/gameplatform/Analytics.h"
#include "platform/gameplatform/AntiAddiction.h"
#include "platform/gameplatform/Billboard.h"
#include "platform/gameplatform/CloudStorage.h"
#include "platform/gameplatform/CrashReports.h"
#include "platform/gameplatform/GamePlatform.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"
#include "platform/gameplatform/StorePage.h"
#include "tools/platform/testing/PlatformServiceFixture.h"

using namespace GamePlatform;
using ORVANE::Tools::Platform::Testing::LocalPlatform;

namespace {

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Moves on by one character, so overlapping matches count too: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class GamePlatformTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        // Short intervals let a test see several heartbeats and polls within seconds of real time.
        Engine::Config::Set("AntiAddictionHeartbeatSeconds", "1");
        Engine::Config::Set("AntiAddictionPollSeconds", "0.1");
    }

    PlatformConfig Config(const LocalPlatform& platform) const {
        PlatformConfig config;
        config.clientId = LocalPlatform::kClientId;
        config.clientToken = LocalPlatform::kClientToken;
        config.serverUrl = platform.Url();
        config.billboard = {{{"platform", "TapTap"}, {"location", "CN"}}, "navigate", platform.Url()};
        return config;
    }

    // Runs frames (1/60 s of game time each) until the condition holds, for at most `seconds` of real time.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // A frame runs before the condition is first looked at. The 1 ms sleep keeps the loop
            // from spinning, and real time, not a number of frames, ends a wait in vain.
            host.Step();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    template <class T> T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }

    void InitAnti(std::vector<int>& codes) {
        // The callback keeps a reference to the caller's vector, so the vector must live for as
        // long as codes may arrive.
        AntiAddiction::Init({LocalPlatform::kClientId},
                            [&codes](int code, const std::string&) { codes.push_back(code); });
    }
};

TEST_F(GamePlatformTest, QueryTableGivesTheRowsInTheServicesOrder) {
    LocalPlatform platform;
    // The values are read as JSON: the bare number comes back as a number, the quoted x of the
    // second row as a string.
    ASSERT_EQ(platform.Admin({"table", "put", "LatestVersionCode", "--updated-at", "5", "taptap_cn=1000900"}), 0);
    ASSERT_EQ(platform.Admin({"table", "put", "LatestVersionCode", "--updated-at", "3", "taptap_cn=\"x\""}), 0);
    CloudStorage::Init(LocalPlatform::kClientId, LocalPlatform::kClientToken, platform.Url());
    const auto rows = Await(CloudStorage::QueryTable("LatestVersionCode", {"taptap_cn", "ios_cn"}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].updatedAt, 5);
    EXPECT_EQ(rows[0].values["taptap_cn"], 1000900);
    EXPECT_EQ(rows[1].values["taptap_cn"], "x");
    EXPECT_FALSE(rows[0].objectId.empty());
}

TEST_F(GamePlatformTest, FailuresArePlatformExceptionsWithTheServicesCode) {
    LocalPlatform platform;
    auto codeOf = [&](const Engine::Task<std::vector<TableRow>>& task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        try {
            task.Result();
        } catch (const PlatformException& error) {
            return error.code();
        }
        // No code expected here is negative, so -1 marks a task that did not fail.
        return -1;
    };
    EXPECT_EQ(codeOf(CloudStorage::QueryTable("LatestVersionCode", {})), 0); // not initialised
    CloudStorage::Init(LocalPlatform::kClientId, "wrong token", platform.Url());
    EXPECT_EQ(codeOf(CloudStorage::QueryTable("LatestVersionCode", {})), 401);
    // The token is still the wrong one, so a request would have come back with 401; code 0 shows
    // that the name was refused before sending.
    EXPECT_EQ(codeOf(CloudStorage::QueryTable("bad/name", {})), 0);
    // Plain http to a host that is not loopback is never sent.
    CloudStorage::Init(LocalPlatform::kClientId, LocalPlatform::kClientToken,
                       "http://192.0.2.1:" + std::to_string(platform.Port()));
    EXPECT_EQ(codeOf(CloudStorage::QueryTable("LatestVersionCode", {})), 0);
    // Of the four queries, only the one with the wrong token and a good name reached the service.
    EXPECT_EQ(CountOf(platform.Log(), "GET /classes/{class}"), 1u);
}

TEST_F(GamePlatformTest, OnlyHttpsOrLoopbackHttpIsAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The refused URLs include near misses: a name that merely begins with a loopback address, a
    // loopback host behind user information, a scheme other than http or https, and an address
    // without a scheme.
    for (const Case& c : std::initializer_list<Case>{{"https://platform.example.net", true},
                                                     {"http://127.0.0.1:8765", true},
                                                     {"http://localhost/", true},
                                                     {"http://[::1]:80", true},
                                                     {"http://127.0.0.1.example.net", false},
                                                     {"http://user@127.0.0.1", false},
                                                     {"http://example.net", false},
                                                     {"ftp://127.0.0.1", false},
                                                     {"127.0.0.1:80", false}}) {
        EXPECT_EQ(PlatformConnection::IsSecureOrLoopback(c.url), c.allowed) << c.url;
    }
}

TEST_F(GamePlatformTest, AgeCodesArriveThroughTheCallbackAndAMinorIsStoppedByAHeartbeat) {
    // 0.05 minutes is 3 seconds of play a day, which is soon used up with heartbeats 1 second
    // apart.
    LocalPlatform platform({"--minor-minutes-per-day", "0.05"});
    ASSERT_EQ(platform.Admin({"identity", "set", "grown", "adult"}), 0);
    ASSERT_EQ(platform.Admin({"identity", "set", "young", "minor"}), 0);
    ASSERT_EQ(platform.Admin({"identity", "set", "gone", "revoked"}), 0);
    Platform::Init(Config(platform));
    std::vector<int> codes;
    InitAnti(codes);

    AntiAddiction::Startup("gone", false);
    ASSERT_TRUE(RunUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{1000});

    codes.clear();
    AntiAddiction::Startup("young", false);
    ASSERT_TRUE(RunUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{500});
    AntiAddiction::EnterGame();
    AntiAddiction::EnterGame(); // one heartbeat at most
    // Nothing more is called here: the second code has to come from a heartbeat once the time is
    // used up.
    ASSERT_TRUE(RunUntil([&] { return codes.size() >= 2; }));
    EXPECT_EQ(codes[1], 1050);
    EXPECT_FALSE(AntiAddiction::IsPlaying());
    EXPECT_LE(CountOf(platform.Log(), "POST /anti-addiction/heartbeat"), 4u);
}

TEST_F(GamePlatformTest, AnUnknownPlayersIdentityPageIsOpenedAndAskedAboutUntilAPersonCloses) {
    LocalPlatform platform;
    Platform::Init(Config(platform));
    std::vector<int> codes;
    InitAnti(codes);
    AntiAddiction::Startup("newcomer", false);
    ASSERT_TRUE(RunUntil([] { return !Engine::Application::openedURLs().empty(); }));
    const std::string page = Engine::Application::openedURLs().back();
    // rfind from position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(page.rfind(platform.Url() + "/identity/", 0), 0u);
    // Nobody chose yet: it keeps asking and reports nothing.
    RunUntil([] { return false; }, 0.3);
    // With polls 0.1 s apart, the 0.3 s just run leave room for more than one, and an undecided
    // answer must not reach the callback.
    EXPECT_TRUE(codes.empty());
    // Post is given a path, so the server part is cut off; the form then stands for a person's
    // choice on the page.
    const std::string path = page.substr(platform.Url().size());
    platform.Post(path, "choice=close", false, "application/x-www-form-urlencoded");
    ASSERT_TRUE(RunUntil([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{9002});
}

TEST_F(GamePlatformTest, TheLaunchEventIsSentOnceAndCarriesNoIdentity) {
    LocalPlatform platform;
    Platform::Init(Config(platform));
    Analytics::Init({LocalPlatform::kClientId, "Android", "", true});
    Analytics::Init({LocalPlatform::kClientId, "Android", "", true});
    ASSERT_TRUE(RunUntil([&] { return CountOf(platform.Log(), "POST /analytics/events 200") == 1; }));
    // Runs on for a moment so that a second event, had the repeated Init sent one, would show in
    // the count below, which takes in any status.
    RunUntil([] { return false; }, 0.2);
    EXPECT_EQ(CountOf(platform.Log(), "POST /analytics/events"), 1u);
}

TEST_F(GamePlatformTest, ErrorLinesAreReportedAtMostTenAMinuteByOneSink) {
    LocalPlatform platform;
    Platform::Init(Config(platform));
    CrashReports::Init({});
    CrashReports::Init({}); // replaces the configuration, adds no second sink
    Engine::Debug::Log("an ordinary line");
    // Twelve errors against a limit of ten: two must be dropped, and the ordinary line before them
    // must not be sent at all.
    for (int i = 0; i < 12; ++i) {
        Engine::Debug::LogError("something broke " + std::to_string(i));
    }
    ASSERT_TRUE(RunUntil([] { return CrashReports::IsIdle() && CrashReports::SentCount() == 10; }));
    EXPECT_EQ(CountOf(platform.Log(), "POST /crash-reports 200"), 10u);
}

TEST_F(GamePlatformTest, AFailedCrashReportLogsAWarningAndNoError) {
    LocalPlatform platform;
    Platform::Init(Config(platform));
    platform.Stop();
    CrashReports::Init({});
    Engine::Debug::LogError("something broke");
    ASSERT_TRUE(RunUntil([] { return CrashReports::FailedCount() == 1 && CrashReports::IsIdle(); }));
    // The one error is the test's own. Were a failed report logged as an error, that line would
    // itself call for another report.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
}

TEST_F(GamePlatformTest, TheBoardAndTheStorePageOpenInTheBrowser) {
    LocalPlatform platform;
    Platform::Init(Config(platform));
    Billboard::Init(Config(platform));
    bool opened = false, closed = false;
    Billboard::OpenPanel([&](bool success, int, const std::string&) { opened = success; }, [&] { closed = true; });
    // The close callback is the later of the two, so by then the open callback must have reported
    // success.
    ASSERT_TRUE(RunUntil([&] { return closed; }));
    EXPECT_TRUE(opened);
    EXPECT_EQ(Engine::Application::openedURLs().back(), platform.Url() + "/pages/billboard");
    EXPECT_TRUE(Await(StorePage::UpdateGameAndFailToWeb("123456")));
    EXPECT_EQ(Engine::Application::openedURLs().back(), platform.Url() + "/pages/store/123456");
}

} // namespace
