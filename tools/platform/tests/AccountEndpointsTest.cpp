/*
 * Tests the login, save, age-start and fault endpoints end to end, with service processes and
 * databases that belong to one test alone. A login has two codes: the client polls /login/token
 * with the device code, while the person answers on the page with the user code. DeviceLogin,
 * Choose and AskToken play these steps in that order, and SignIn covers them in one call when the
 * service approves by itself. The login token then goes into a Bearer header next to the app's
 * headers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "tools/platform/testing/PlatformServiceFixture.h"

using ORVANE::Tools::Platform::Testing::LocalPlatform;
using Json = nlohmann::json;

namespace {

// A missing file reads as empty, so a caller may ask for one that need not exist, such as the
// database's -wal file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses EXPECT because gtest's ASSERT macros work only in functions that return void; after a
// failure the test goes on with whatever body came back.
Json DeviceLogin(const LocalPlatform& platform) {
    const auto reply = platform.Post("/login/device", "{}");
    EXPECT_EQ(reply.status, 200) << reply.text;
    return reply.body;
}

// Hands back the whole reply, since tests check refusals here as often as approvals.
LocalPlatform::Reply AskToken(const LocalPlatform& platform, const Json& device) {
    return platform.Post("/login/token", Json{{"device_code", device["device_code"]}}.dump());
}

// The page's form as a browser posts it.
int Choose(const LocalPlatform& platform, const std::string& userCode, const std::string& choice,
           const std::string& nickname = "") {
    // The values are inserted as they are, so callers must percent-encode them: "Lumen%20Fox" for
    // Lumen Fox.
    const std::string form = "user_code=" + userCode + "&choice=" + choice + "&nickname=" + nickname;
    return platform.Post("/login/verify", form, false, "application/x-www-form-urlencoded").status;
}

std::vector<LocalPlatform::FormPart> SaveForm(const std::string& name, const std::string& bytes,
                                              const std::string& modified = "1700000000000") {
    // The name serves as both the name field and the file name of gameFile. An empty name
    // therefore also turns gameFile into a plain field.
    return {{"name", name, ""},
            {"summary", "GameSave at now", ""},
            {"modifiedAt", modified, ""},
            {"gameFile", bytes, name}};
}

TEST(AccountEndpointsTest, APersonApprovesADeviceLoginOnThePageAndTheTokenIsGivenOnceAndStoredHashed) {
    LocalPlatform platform;
    const Json device = DeviceLogin(platform);
    // regex_match must cover the whole text, so this also fixes the length at 64 digits, the form
    // of 32 bytes in hexadecimal.
    EXPECT_TRUE(std::regex_match(device.value("device_code", ""), std::regex("[0-9a-f]{64}")));
    const std::string userCode = device.value("user_code", "");
    EXPECT_TRUE(std::regex_match(userCode, std::regex("[A-Z]{4}-[A-Z]{4}")));
    EXPECT_EQ(device.value("verification_url", ""), platform.Url() + "/login/verify?user_code=" + userCode);
    EXPECT_EQ(device.value("expires_in", 0), 300);
    EXPECT_GE(device.value("interval", 0), 1);

    // Asking early must not use up the device code, because the same one is asked again after the
    // approval.
    EXPECT_EQ(AskToken(platform, device).body.value("status", ""), "pending");
    const auto page = platform.Get("/login/verify?user_code=" + userCode, false);
    EXPECT_NE(page.text.find("name=\"nickname\""), std::string::npos);
    EXPECT_EQ(Choose(platform, userCode, "approve", "Lumen%20Fox"), 200);
    EXPECT_EQ(Choose(platform, userCode, "approve", "Other"), 404); // answered already

    const auto approved = AskToken(platform, device);
    ASSERT_EQ(approved.status, 200) << approved.text;
    const std::string token = approved.body.value("token", "");
    const std::string objectId = approved.body["user"].value("objectId", "");
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}")));
    EXPECT_TRUE(std::regex_match(objectId, std::regex("[0-9a-f]{24}")));
    EXPECT_EQ(approved.body["user"].value("nickname", ""), "Lumen Fox");
    // The approved answer spends the device code, so a second request cannot fetch the token
    // again.
    EXPECT_EQ(AskToken(platform, device).status, 404);

    const auto me = platform.Get("/users/me", true, LocalPlatform::Bearer(token));
    EXPECT_EQ(me.body.value("objectId", ""), objectId);
    EXPECT_EQ(me.body.value("nickname", ""), "Lumen Fox");
    // This token has the right length and alphabet but was not issued, so a check of the form
    // alone would let it through.
    EXPECT_EQ(platform.Get("/users/me", true, LocalPlatform::Bearer(std::string(64, 'a'))).status, 401);
    EXPECT_EQ(platform.Get("/users/me").status, 401);
    EXPECT_EQ(platform.Get("/users/me", false, LocalPlatform::Bearer(token)).status, 401); // no app

    // The same nickname is the same user.
    const Json again = DeviceLogin(platform);
    EXPECT_EQ(Choose(platform, again.value("user_code", ""), "approve", "Lumen%20Fox"), 200);
    EXPECT_EQ(AskToken(platform, again).body["user"].value("objectId", ""), objectId);

    // Logging out ends the token itself: the same header that worked above gives 401 on the next
    // line.
    EXPECT_EQ(platform.Post("/logout", "{}", true, "application/json", LocalPlatform::Bearer(token)).status, 200);
    EXPECT_EQ(platform.Get("/users/me", true, LocalPlatform::Bearer(token)).status, 401);

    // The process has to end before its files are read, so that nothing is written during the
    // search. Recent changes may sit only in the -wal file, hence both are searched.
    platform.Stop();
    const std::string db = ReadAll(platform.DatabasePath()) + ReadAll(platform.DatabasePath() + "-wal");
    EXPECT_EQ(db.find(token), std::string::npos);
    EXPECT_EQ(db.find(device.value("device_code", "")), std::string::npos);
    const std::string log = platform.Log();
    // Searching for "Lumen" alone finds the nickname in the log whether its space was written
    // plainly or as %20.
    for (const std::string& secret : {token, objectId, userCode, std::string("Lumen")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

TEST(AccountEndpointsTest, ACancelledLoginGives80003AndAnExpiredOne80004) {
    // The one-second lifetime holds for every login of this test, so the steps for the cancelled
    // one have to finish within it too.
    LocalPlatform platform({"--login-seconds", "1"});
    const Json cancelled = DeviceLogin(platform);
    EXPECT_EQ(Choose(platform, cancelled.value("user_code", ""), "cancel"), 200);
    const auto reply = AskToken(platform, cancelled);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body.value("code", 0), 80003);
    // The refusal is delivered once, like a token: 80003 first, then the code is unknown.
    EXPECT_EQ(AskToken(platform, cancelled).status, 404);
    // Uses a fresh login, so the 400 comes from the empty nickname and not from a code that was
    // answered before.
    EXPECT_EQ(Choose(platform, DeviceLogin(platform).value("user_code", ""), "approve", ""), 400); // no nickname

    const Json expiring = DeviceLogin(platform);
    // More than twice the lifetime, which leaves room even if expiry is counted in whole seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(Choose(platform, expiring.value("user_code", ""), "approve", "Late"), 404);
    // The late approval above changed nothing: the device still learns that its login expired.
    EXPECT_EQ(AskToken(platform, expiring).body.value("code", 0), 80004);
}

TEST(AccountEndpointsTest, AutoApproveSignsEveryDeviceInAsTheOneUserOfThatNickname) {
    LocalPlatform platform({"--auto-approve", "Tester"});
    const LocalPlatform::SignedIn first = platform.SignIn();
    const LocalPlatform::SignedIn second = platform.SignIn();
    EXPECT_EQ(first.objectId, second.objectId);
    // One user, but a separate token for each login.
    EXPECT_NE(first.token, second.token);
    EXPECT_EQ(platform.Get("/users/me", true, LocalPlatform::Bearer(second.token)).body.value("nickname", ""),
              "Tester");
}

TEST(AccountEndpointsTest, SavesBelongToTheirUserTheirFilesNeedNoHeadersAndTheNewest50AreKept) {
    LocalPlatform platform({"--auto-approve", "Saver"});
    const auto user = platform.SignIn();
    const auto headers = LocalPlatform::Bearer(user.token);
    // The length is needed because the text starts with a zero byte and would otherwise be empty:
    // 4 raw bytes and the 8 of " payload" make 12. Such bytes show whether the file survives the
    // upload unchanged.
    const std::string bytes("\x00\x01\xfe\xff payload", 12);
    const auto saved = platform.PostForm("/gamesaves", SaveForm("OrvPrefs_1_Desk_x", bytes), headers);
    ASSERT_EQ(saved.status, 200) << saved.text;
    const std::string url = saved.body["gameFile"].value("url", "");
    EXPECT_TRUE(std::regex_match(url, std::regex(platform.Url() + "/files/[0-9a-f]{32}")));

    const auto list = platform.Get("/gamesaves", true, headers);
    ASSERT_EQ(list.body["results"].size(), 1u);
    const Json record = list.body["results"][0];
    EXPECT_EQ(record.value("name", ""), "OrvPrefs_1_Desk_x");
    EXPECT_EQ(record.value("summary", ""), "GameSave at now");
    // Sent as text and returned as a number. The LL default makes value() read 64 bits; with an
    // int default, 1700000000000 would not fit.
    EXPECT_EQ(record.value("modifiedAt", 0LL), 1700000000000LL);
    EXPECT_EQ(record["gameFile"].value("url", ""), url);
    // Cuts the service's address off the link, leaving the /files/ path that Get expects; false
    // sends it without the app's headers.
    const auto file = platform.Get(url.substr(platform.Url().size()), false);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.text, bytes);

    // Nobody without a login sees or writes saves.
    EXPECT_EQ(platform.Get("/gamesaves").status, 401);
    EXPECT_EQ(platform.PostForm("/gamesaves", SaveForm("OrvPrefs_2", "x")).status, 401);

    // Bounds of a save.
    EXPECT_EQ(platform.PostForm("/gamesaves", SaveForm("OrvPrefs_big", std::string(4 * 1024 * 1024 + 1, 'b')), headers)
                  .status,
              413);
    // "12ab" starts with digits, so a parser that stops at the first letter would accept it as 12.
    EXPECT_EQ(platform.PostForm("/gamesaves", SaveForm("OrvPrefs_t", "x", "12ab"), headers).status, 400);
    EXPECT_EQ(platform.PostForm("/gamesaves", SaveForm("", "x"), headers).status, 400);
    // A JSON body instead of the multipart form is refused even with a valid login.
    EXPECT_EQ(platform.Post("/gamesaves", "{}", true, "application/json", headers).status, 400);

    // With the save from above this makes 51, one over the limit, so just the oldest drops out.
    // What remains is n0 to n49, listed oldest first.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(platform.PostForm("/gamesaves", SaveForm("OrvPrefs_n" + std::to_string(i), "y"), headers).status,
                  200);
    }
    const auto kept = platform.Get("/gamesaves", true, headers).body["results"];
    ASSERT_EQ(kept.size(), 50u);
    EXPECT_EQ(kept.front().value("name", ""), "OrvPrefs_n0");
    EXPECT_EQ(kept.back().value("name", ""), "OrvPrefs_n49");
    EXPECT_EQ(platform.Get(url.substr(platform.Url().size()), false).status, 404); // the oldest file went with it
}

TEST(AccountEndpointsTest, AnotherUsersSavesAreNeverListed) {
    // Started without --auto-approve, which knows a single nickname; two users have to be approved
    // through the page.
    LocalPlatform platform;
    std::vector<LocalPlatform::SignedIn> users;
    for (const char* nickname : {"One", "Two"}) {
        const Json device = DeviceLogin(platform);
        ASSERT_EQ(Choose(platform, device.value("user_code", ""), "approve", nickname), 200);
        const auto token = AskToken(platform, device).body;
        users.push_back({token.value("token", ""), token["user"].value("objectId", "")});
    }
    ASSERT_EQ(
        platform.PostForm("/gamesaves", SaveForm("OrvPrefs_one", "1"), LocalPlatform::Bearer(users[0].token)).status,
        200);
    EXPECT_TRUE(platform.Get("/gamesaves", true, LocalPlatform::Bearer(users[1].token)).body["results"].empty());
    // The owner still sees the save, so the empty list above means separation and not a save that
    // was lost.
    EXPECT_EQ(platform.Get("/gamesaves", true, LocalPlatform::Bearer(users[0].token)).body["results"].size(), 1u);
}

TEST(AccountEndpointsTest, APlatformUsersAgeStartMustNameTheUserOfItsLogin) {
    LocalPlatform platform({"--auto-approve", "Adult"});
    const auto user = platform.SignIn();
    const auto headers = LocalPlatform::Bearer(user.token);
    // Sends the same request with a chosen id and login, so the cases below differ in nothing
    // else.
    const auto start = [&](const std::string& id, const LocalPlatform::Headers& extra) {
        return platform.Post("/anti-addiction/startup", Json{{"userId", id}, {"isPlatformUser", true}}.dump(), true,
                             "application/json", extra);
    };
    EXPECT_EQ(start("someone-else", headers).status, 403);
    // This 500 is the code field in the JSON body, not the HTTP status.
    EXPECT_EQ(start(user.objectId, headers).body.value("code", 0), 500);
    // The id is right but the token is unknown: a bad login is refused, not treated like a missing
    // one.
    EXPECT_EQ(start(user.objectId, LocalPlatform::Bearer("0")).status, 401);
    // Without a login (another backend's account) the id is a plain id.
    EXPECT_EQ(start("apple-user-1", {}).body.value("code", 0), 500);
}

TEST(AccountEndpointsTest, TestControlsMakeTheNextRequestsUnderAPathFailOrDrop) {
    LocalPlatform platform({"--test-controls", "--auto-approve", "Faulty"});
    const auto user = platform.SignIn();
    const auto headers = LocalPlatform::Bearer(user.token);
    // Two requests are to fail, so the first two below give 503 and the third goes through again.
    platform.InjectFault("/gamesaves", 503, 2);
    EXPECT_EQ(platform.Get("/gamesaves", true, headers).status, 503);
    EXPECT_EQ(platform.Get("/gamesaves", true, headers).status, 503);
    EXPECT_EQ(platform.Get("/gamesaves", true, headers).status, 200);
    // The fault names /users and the request goes to /users/me, which shows that paths below the
    // given one are hit too.
    platform.InjectFault("/users", 0);
    EXPECT_EQ(platform.Get("/users/me", true, headers).status, 0); // no complete reply
    EXPECT_EQ(platform.Get("/users/me", true, headers).status, 200);
    // A fault must be a failure, so status 200 is refused; the next line leaves out the leading
    // slash of the path and is refused as well.
    EXPECT_EQ(platform.Post("/test/faults", Json{{"path", "/x"}, {"status", 200}}.dump(), false).status, 400);
    EXPECT_EQ(platform.Post("/test/faults", Json{{"path", "x"}, {"status", 500}}.dump(), false).status, 400);

    // A second service without --test-controls: a fault of valid form gets 404 there.
    LocalPlatform plain;
    EXPECT_EQ(plain.Post("/test/faults", Json{{"path", "/"}, {"status", 500}}.dump(), false).status, 404);
}

} // namespace
