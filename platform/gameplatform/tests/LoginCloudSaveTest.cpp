/*
 * Exercises device login and cloud saves end to end against a LocalPlatform service that each test
 * starts. Use points the clients at that service, the calls hand back tasks, and Await or CodeOf
 * steps the host until a task completes, then takes its value or its error code. Answer plays the
 * person at the login page by posting to the service directly. The kept token file links the
 * steps: it is there after a login, identifies the user in a later run, and is gone after a logout
 * or once the service refuses it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/device/Application.h"
#include "engine/testing/EngineFixture.h"
#include "platform/gameplatform/CloudSave.h"
#include "platform/gameplatform/CloudStorage.h"
#include "platform/gameplatform/Login.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"
#include "tools/platform/testing/PlatformServiceFixture.h"

using namespace GamePlatform;
using ORVANE::Tools::Platform::Testing::LocalPlatform;

namespace {

class LoginCloudSaveTest : public Engine::Testing::EngineFixture {
protected:
    void Use(const LocalPlatform& platform) {
        CloudStorage::Init(LocalPlatform::kClientId, LocalPlatform::kClientToken, platform.Url());
        Login::Init(LocalPlatform::kClientId);
    }

    // The host is stepped before each check, so the condition is tested against a state that has
    // moved on. False means that the deadline passed first.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            host.Step();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // A failed task throws from Result; nothing catches it here, so it fails the calling test.
    template <class T> T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Gives -1 for a task that succeeded, because 0 is itself a code that failures carry, as the
    // oversized save below shows. An exception of another type passes through and fails the test.
    template <class T> int CodeOf(const Engine::Task<T>& task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        try {
            task.Result();
        } catch (const PlatformException& error) {
            return error.code();
        }
        return -1;
    }
    // What a person does on the page the game opened.
    void Answer(const LocalPlatform& platform, const std::string& choice, const std::string& nickname = "") {
        // LoginWithDevice may return before the page is opened, so the host is stepped until a URL
        // shows up.
        ASSERT_TRUE(RunUntil([] { return !Engine::Application::openedURLs().empty(); }));
        const std::string url = Engine::Application::openedURLs().back();
        // 10 is the length of "user_code=": a URL ending in user_code=AB12 yields AB12. The code
        // has to be the last parameter, since the rest of the URL is taken whole.
        const std::string userCode = url.substr(url.find("user_code=") + 10);
        EXPECT_EQ(platform
                      .Post("/login/verify", "user_code=" + userCode + "&choice=" + choice + "&nickname=" + nickname,
                            false, "application/x-www-form-urlencoded")
                      .status,
                  200);
    }
};

// Follows one login through its life: no user, approval on the page, a restart that relies on the
// token file, then logout.
TEST_F(LoginCloudSaveTest, ADeviceLoginOpensThePageWaitsForTheApprovalAndKeepsTheTokenPrivately) {
    LocalPlatform platform;
    Use(platform);
    EXPECT_FALSE(Login::HasLogin());
    EXPECT_FALSE(Await(Login::CurrentUser()).has_value()); // nothing kept: no request
    const auto login = Login::LoginWithDevice();
    Answer(platform, "approve", "Nova");
    const PlatformUser user = Await(login);
    EXPECT_EQ(user.objectId.size(), 24u);
    EXPECT_EQ(user.attributes.value("nickname", ""), "Nova");
    ASSERT_EQ(Engine::Application::openedURLs().size(), 1u);
    EXPECT_TRUE(Engine::Application::openedURLs()[0].starts_with(platform.Url() + "/login/verify?user_code="));

    struct stat info {};
    ASSERT_EQ(::stat(Login::TokenPath().c_str(), &info), 0);
    // The mask keeps the permission bits alone; 0600 lets the owner read and write and gives group
    // and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(Login::TokenPath().starts_with(Engine::Application::persistentDataPath()));

    // A later run finds the user from the kept token alone.
    PlatformConnection::SetUserToken("");
    Use(platform);
    const auto again = Await(Login::CurrentUser());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->objectId, user.objectId);

    Await(Login::Logout());
    EXPECT_FALSE(Login::HasLogin());
    EXPECT_FALSE(std::filesystem::exists(Login::TokenPath()));
    // The service's own log proves what the client's state cannot: the logout was really sent, and
    // no user request was ever refused, so the CurrentUser call before the login did not ask
    // without a token.
    const std::string log = platform.Log();
    EXPECT_NE(log.find("POST /logout 200"), std::string::npos);
    EXPECT_EQ(log.find("GET /users/me 401"), std::string::npos);
}

// The blocks give each of the first two services its own lifetime, and Use must run again for each
// new one because its URL is taken from that instance.
TEST_F(LoginCloudSaveTest, ACancelledLoginIs80003AnExpiredOne80004AndAnApprovedOneAtOnceOpensNoPage) {
    {
        LocalPlatform platform;
        Use(platform);
        const auto cancelled = Login::LoginWithDevice();
        Answer(platform, "cancel");
        EXPECT_EQ(CodeOf(cancelled), 80003);
        EXPECT_FALSE(Login::HasLogin());
    }
    {
        LocalPlatform platform({"--login-seconds", "1"});
        Use(platform);
        // Nobody answers the page, so the one-second login runs out.
        EXPECT_EQ(CodeOf(Login::LoginWithDevice()), 80004);
    }
    LocalPlatform platform({"--auto-approve", "Quick"});
    Use(platform);
    // The list still holds pages opened earlier in this test, so the check compares with this
    // count and not with zero.
    const std::size_t opened = Engine::Application::openedURLs().size();
    EXPECT_EQ(Await(Login::LoginWithDevice()).attributes.value("nickname", ""), "Quick");
    EXPECT_EQ(Engine::Application::openedURLs().size(), opened);
}

TEST_F(LoginCloudSaveTest, ALoginTheServiceNoLongerKnowsIsForgotten) {
    LocalPlatform platform({"--auto-approve", "Gone"});
    Use(platform);
    Await(Login::LoginWithDevice());
    ASSERT_TRUE(Login::HasLogin());
    // The login ends elsewhere (another device logged this token out).
    const std::string token = [] {
        std::ifstream in(Login::TokenPath());
        std::string line;
        std::getline(in, line);
        return line;
    }();
    // Posted straight to the service, past the Login class, so the client still holds a token that
    // the service has dropped.
    ASSERT_EQ(platform.Post("/logout", "{}", true, "application/json", LocalPlatform::Bearer(token)).status, 200);
    // The refused token comes back as "no user" and not as an exception, and the same call clears
    // the login and its file.
    EXPECT_FALSE(Await(Login::CurrentUser()).has_value());
    EXPECT_FALSE(Login::HasLogin());
    EXPECT_FALSE(std::filesystem::exists(Login::TokenPath()));
}

TEST_F(LoginCloudSaveTest, SavesAreWrittenQueriedAndDownloadedWithinTheirBounds) {
    LocalPlatform platform({"--auto-approve", "Saver", "--test-controls"});
    Use(platform);
    EXPECT_EQ(CodeOf(CloudSave::Query()), 401); // nobody signed in: nothing sent
    Await(Login::LoginWithDevice());
    EXPECT_TRUE(Await(CloudSave::Query()).empty());
    // The length is passed because the first byte is zero and would end a C string at once. The
    // zero, the non-ASCII byte, the line break and the dashes would each show up if the upload
    // treated the content as text or as part of its framing.
    const std::string bytes("\x00\xff\r\n--x", 7);
    const GameSave saved =
        Await(CloudSave::Save("OrvPrefs_1_Desk_id", "GameSave at", 1700000000123, "OrvPrefs_1_Desk_id", bytes));
    EXPECT_EQ(saved.name, "OrvPrefs_1_Desk_id");
    const auto saves = Await(CloudSave::Query());
    ASSERT_EQ(saves.size(), 1u);
    // The value does not fit in 32 bits, and its last three digits would reveal a rounding to
    // thousands.
    EXPECT_EQ(saves[0].modifiedAt, 1700000000123);
    EXPECT_EQ(saves[0].summary, "GameSave at");
    EXPECT_EQ(saves[0].gameFileUrl, saved.gameFileUrl);
    EXPECT_EQ(Await(CloudSave::Download(saves[0].gameFileUrl, std::chrono::seconds(5))), bytes);

    // One byte over the limit is enough to be turned down, with 0 and not an HTTP status as the
    // code.
    EXPECT_EQ(CodeOf(CloudSave::Save("big", "", 0, "big", std::string(CloudSave::kMaxFileBytes + 1, 'b'))), 0);
    // The https-or-loopback rule holds for the file's URL too.
    EXPECT_EQ(CodeOf(CloudSave::Download("http://192.0.2.1/files/x", std::chrono::seconds(1))), 0);
    platform.InjectFault("/files", 500);
    EXPECT_EQ(CodeOf(CloudSave::Download(saves[0].gameFileUrl, std::chrono::seconds(5))), 500);
    platform.InjectFault("/files", 0);
    // A fault of 0 does not lift the earlier one: the download still fails, now with code 0, where
    // a success would give -1.
    EXPECT_EQ(CodeOf(CloudSave::Download(saves[0].gameFileUrl, std::chrono::seconds(5))), 0);
    platform.InjectFault("/gamesaves", 503);
    EXPECT_EQ(CodeOf(CloudSave::Query()), 503);
}

} // namespace
