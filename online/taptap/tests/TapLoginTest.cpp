/*
 * Exercises the TapTap backend's login, cached login, logout and account name against a platform
 * service run locally for each test. A test first calls Serve, which creates the service and
 * points the settings at it; a login then opens a page URL, Answer posts the player's choice for
 * it, and Await steps the host until the task completes. The outcome is read from the backend, the
 * preferences, the game's log and the service's request log. Where no answer is posted, the login
 * is approved by the service, runs out, or is expected to fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "engine/core/Config.h"
#include "engine/device/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "online/OrvNetwork.h"
#include "online/OrvNetworkUtility.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/testing/LocalPlatformSettings.h"
#include "platform/gameplatform/AntiAddiction.h"
#include "platform/gameplatform/Login.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "services/global/OrvPrefs.h"

using ORVANE::Network::OrvNetwork;
using ORVANE::Network::TapTap::OrvNetworkTap;
using ORVANE::Tools::Platform::Testing::LocalPlatform;

namespace {

// The search resumes one character after each hit, not past the whole match, so overlapping hits
// count too: "aa" is found twice in "aaa".
std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The service is created by Serve and not in a SetUp, because the tests pass different options to
// it. Until Serve has run, platform is null, and Answer must not be called.
class TapLoginTest : public Engine::Testing::EngineFixture {
protected:
    void Serve(std::vector<std::string> options = {}) {
        platform = std::make_unique<LocalPlatform>(std::move(options));
        ORVANE::Network::Testing::UsePlatform(*platform);
    }
    template <class T> T Await(const Engine::Task<T>& task, double seconds = 60) {
        EXPECT_TRUE(ORVANE::Network::Testing::RunUntil(
            host, [&] { return task.IsCompleted(); }, seconds));
        return task.Result();
    }
    bool Until(const std::function<bool()>& condition) { return ORVANE::Network::Testing::RunUntil(host, condition); }
    // What a person does on the login page the game opened.
    void Answer(const std::string& choice, const std::string& nickname = "") {
        // opened holds the number of URLs seen by the previous Answer, so a second call waits for
        // a new page and cannot answer the old one again. An ASSERT that fails in here leaves only
        // this helper, not the test that called it.
        const std::size_t before = opened;
        ASSERT_TRUE(Until([&] { return Engine::Application::openedURLs().size() > before; }));
        opened = Engine::Application::openedURLs().size();
        const std::string url = Engine::Application::openedURLs().back();
        ASSERT_NE(url.find("/login/verify?user_code="), std::string::npos) << url;
        // 10 is the length of "user_code=", and the code is taken to the end of the URL, so it has
        // to be the last parameter.
        const std::string code = url.substr(url.find("user_code=") + 10);
        // The form body is joined without encoding, so callers pass the nickname already
        // percent-encoded: "Nova%20Lane" arrives as "Nova Lane".
        ASSERT_EQ(platform
                      ->Post("/login/verify", "user_code=" + code + "&choice=" + choice + "&nickname=" + nickname,
                             false, "application/x-www-form-urlencoded")
                      .status,
                  200);
    }
    // Reads the first line of the token file. If the file cannot be opened, the result is an empty
    // string.
    std::string KeptToken() const {
        std::ifstream in(GamePlatform::Login::TokenPath());
        std::string token;
        std::getline(in, token);
        return token;
    }

    std::unique_ptr<LocalPlatform> platform;
    std::size_t opened = 0;
};

TEST_F(TapLoginTest, AnApprovedLoginIsRememberedAcrossARestartUntilALogout) {
    Serve();
    OrvNetworkTap backend;
    EXPECT_FALSE(backend.IsAccountLogged());
    EXPECT_EQ(backend.GetAccountName(), "Player");
    // The task is kept and not awaited yet: it cannot finish before Answer has posted a choice, so
    // awaiting it here would only run into the time limit.
    const auto login = backend.LogInAccount(); // initialises the platform first
    Answer("approve", "Nova%20Lane");
    ASSERT_TRUE(Await(login));
    EXPECT_TRUE(OrvNetworkTap::IsInited());
    const std::string id = backend.GetAccountUniqueID();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{24}")));
    EXPECT_EQ(backend.GetAccountName(), "Nova Lane");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OrvNetworkTap::LoggedInPrefsKey, 0), 1);
    // The log names the user by the first 8 digits of the id's hash, which lets the end of this
    // test demand that the id itself is in no line.
    EXPECT_TRUE(log.Contains("使用SDK登录TapTap : id" + ORVANE::Network::OrvNetworkUtility::ToNetworkHashed(id, 8)));
    // The age check runs for the platform user with its login.
    ASSERT_TRUE(Until([&] { return platform->Log().find("/anti-addiction/startup 200") != std::string::npos; }));
    EXPECT_TRUE(Await(backend.LogInAccount())); // held already: true at once

    // A restart: a new backend finds the remembered user.
    const std::string token = KeptToken();
    // The user token belongs to the connection and not to a backend object, so a new backend alone
    // would not stand for a restart; the token is emptied as well. The copy for the later log
    // check was taken before this.
    GamePlatform::PlatformConnection::SetUserToken("");
    OrvNetworkTap restarted;
    ASSERT_TRUE(Await(restarted.LogInAccountCached()));
    EXPECT_EQ(restarted.GetAccountUniqueID(), id);
    EXPECT_TRUE(log.Contains("使用缓存登录TapTap : id:" + ORVANE::Network::OrvNetworkUtility::ToNetworkHashed(id, 8)));

    EXPECT_TRUE(Await(restarted.LogOutAccount()));
    EXPECT_FALSE(restarted.IsAccountLogged());
    // The default 1 differs from the expected 0, so this holds only if the logout stored a 0; a
    // removed key would read as 1.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(OrvNetworkTap::LoggedInPrefsKey, 1), 0);
    // The platform would still know a user, but a logged-out login is not resumed, and nothing is asked.
    ASSERT_EQ(platform->Admin({"identity", "set", id, "adult"}), 0);
    // The steps above may have asked for the user already, so the count is compared with its value
    // just before the new backend and not with zero.
    const std::size_t asked = CountOf(platform->Log(), "GET /users/me");
    OrvNetworkTap afterLogout;
    EXPECT_FALSE(Await(afterLogout.LogInAccountCached()));
    EXPECT_EQ(CountOf(platform->Log(), "GET /users/me"), asked);

    // No nickname, object id or token in any line of the game's log, the service's log or the plain preferences.
    std::string lines;
    for (auto type : {Engine::LogType::Log, Engine::LogType::Warning, Engine::LogType::Error}) {
        for (const auto& line : log.Messages(type)) {
            lines += line + "\n";
        }
    }
    // "Nova" alone finds the nickname in its encoded and its decoded form. An empty token would be
    // found at position 0, so these checks also fail if no token had been kept.
    for (const std::string& secret : {std::string("Nova"), id, token}) {
        EXPECT_EQ(lines.find(secret), std::string::npos) << secret;
        EXPECT_EQ(platform->Log().find(secret), std::string::npos) << secret;
    }
}

TEST_F(TapLoginTest, ACancelledOrExpiredLoginIsFalseAndLeavesTheRememberedFlag) {
    Serve({"--login-seconds", "1"});
    OrvNetworkTap backend;
    ASSERT_TRUE(Await(backend.InitNetwork()));
    const auto cancelled = backend.LogInAccount();
    Answer("cancel");
    EXPECT_FALSE(Await(cancelled));
    EXPECT_TRUE(log.Contains("TapTap登录失败 : 80003 \nmessage : "));
    EXPECT_TRUE(log.Contains("TapTap登录被取消"));
    // HasKey and not GetInt: a login that fails must not write the flag at all, not even as 0.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(OrvNetworkTap::LoggedInPrefsKey));

    // Nobody answers this login, so it ends when the one second given to the service runs out. It
    // logs 80004, where the cancelled one logged 80003.
    EXPECT_FALSE(Await(backend.LogInAccount()));
    EXPECT_TRUE(log.Contains("TapTap登录失败 : 80004"));
    EXPECT_FALSE(backend.IsAccountLogged());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(OrvNetworkTap::LoggedInPrefsKey));
}

TEST_F(TapLoginTest, AFailedInitialisationMakesBothLoginsFalse) {
    Serve();
    // Set after Serve, which writes a working URL under the same key.
    Engine::Config::Set("TapChinaClientUrl", "http://platform.example.net");
    OrvNetworkTap backend;
    EXPECT_FALSE(Await(backend.LogInAccount()));
    // With the flag at 1 the cached login has a remembered login to resume, so its false result
    // comes from the failed initialisation and not from a missing flag.
    Engine::PlayerPrefs::SetInt(OrvNetworkTap::LoggedInPrefsKey, 1);
    EXPECT_FALSE(Await(backend.LogInAccountCached()));
    EXPECT_FALSE(OrvNetworkTap::IsInited());
    EXPECT_TRUE(log.ContainsError("TapChinaClientUrl"));
}

TEST_F(TapLoginTest, WithoutInternetEveryAccountStepIsFalseAtOnce) {
    Serve();
    Engine::Config::Set("InternetReachability", "NotReachable");
    OrvNetworkTap backend;
    EXPECT_FALSE(Await(backend.InitNetwork()));
    EXPECT_FALSE(Await(backend.LogInAccount()));
    EXPECT_FALSE(Await(backend.LogInAccountCached()));
    EXPECT_FALSE(Await(backend.LogOutAccount()));
    // The service saw no login request, so the false results were reached on the device.
    EXPECT_EQ(CountOf(platform->Log(), "/login/"), 0u);
}

TEST_F(TapLoginTest, TheAccountNameIsTheStoredOneElseTheNicknameElsePlayer) {
    // The service approves the login itself under the nickname Skyline, so no Answer is needed.
    Serve({"--auto-approve", "Skyline"});
    OrvNetworkTap backend;
    ORVANE::Global::OrvPrefs::SetString(OrvNetwork::AccountNamePrefsKey, "Stored");
    EXPECT_EQ(backend.GetAccountName(), "Player"); // no user: even with a stored name
    ASSERT_TRUE(Await(backend.LogInAccount()));
    EXPECT_EQ(backend.GetAccountName(), "Stored");
    // A stored name of spaces alone counts as no name, and the nickname is used.
    ORVANE::Global::OrvPrefs::SetString(OrvNetwork::AccountNamePrefsKey, "  ");
    EXPECT_EQ(backend.GetAccountName(), "Skyline");
    EXPECT_TRUE(backend.ChangeAccountName("Renamed"));
    EXPECT_EQ(backend.GetAccountName(), "Renamed");
}

} // namespace
