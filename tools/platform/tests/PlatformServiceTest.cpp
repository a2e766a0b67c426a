/*
 * Starts the platform service through LocalPlatform and checks its HTTP answers, the results of
 * its admin commands and the text of its log. Tests put state in with Admin (gifts, table rows,
 * identities, board items) and read it back with Get and Post. Gift tests sign with GiftRequest
 * and mostly read the answer's code through Error, while Startup and Heartbeat do the same work
 * for the anti-addiction routes. A change to the signing rule touches GiftRequest and also the
 * test that works out the reply's signatures itself.
 */
#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tools/platform/testing/PlatformServiceFixture.h"

using ORVANE::Tools::Platform::Testing::LocalPlatform;
using Json = nlohmann::json;

namespace {

// Gives the digest as 40 lower-case hex digits. The case matters: the gift test below expects the
// same digest in upper case to be refused.
std::string Sha1(const std::string& text) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    char hex[2 * SHA_DIGEST_LENGTH + 1];
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) {
        // The size 3 is two digits and the terminating null. Each round overwrites the null of the
        // round before, and the last one (i = 19) fills 38 and 39 and leaves its null at index 40,
        // the end of the buffer.
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    }
    return hex;
}

std::int64_t Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// A gift request signed as the game signs it.
Json GiftRequest(const std::string& code, const std::string& character, const std::string& nonce,
                 std::int64_t timestamp = Now(), const std::string& clientId = LocalPlatform::kClientId) {
    // The signed text is timestamp, nonce and client id joined without separators: 1000, "10001"
    // and "abc" give "100010001abc". The same timestamp must go into the field and the hash, so it
    // is taken once as a parameter.
    return Json{{"client_id", clientId},     {"gift_code", code},
                {"character_id", character}, {"nonce_str", nonce},
                {"timestamp", timestamp},    {"sign", Sha1(std::to_string(timestamp) + nonce + clientId)}};
}

constexpr const char* kGiftPath = "/api/v1.0/cdk/game/submit-simple";

// googletest builds a new fixture object for each TEST_F, so each test talks to its own
// LocalPlatform.
class PlatformServiceTest : public testing::Test {
protected:
    LocalPlatform platform;

    // Gift refusals come back as HTTP 200 with the reason in "error", so the status is only
    // checked here and the code is what tests compare. A body that is not an object, or has no
    // "error", gives -1.
    int Error(const Json& request) {
        const auto reply = platform.Post(kGiftPath, request.dump(), false);
        EXPECT_EQ(reply.status, 200);
        return reply.body.is_object() ? reply.body.value("error", -1) : -1;
    }
    // Returns void because ASSERT_EQ needs it. A failed assert leaves only this helper, and the
    // calling test goes on.
    void AddGift(std::vector<std::string> options) {
        std::vector<std::string> args = {"gift", "add"};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_EQ(platform.Admin(args), 0) << platform.Log();
    }
};

TEST_F(PlatformServiceTest, ServesOnAFreeLoopbackPortAndStopsCleanlyOnSigterm) {
    EXPECT_GT(platform.Port(), 0);
    EXPECT_TRUE(platform.Running());
    EXPECT_EQ(platform.Stop(), 0);
    // The log is read after Stop has returned, since the line is about the shutdown itself.
    EXPECT_NE(platform.Log().find("[platform] stopped"), std::string::npos);
}

TEST_F(PlatformServiceTest, ASigtermAtOnceAfterTheStartStillStopsIt) {
    // The port file is written just before the server runs; a stop in that gap must not be lost.
    for (int i = 0; i < 20; ++i) {
        // A new process for each round: the gap is a race, and a single start could pass by luck.
        LocalPlatform quick;
        EXPECT_EQ(quick.Stop(), 0) << i;
    }
}

TEST_F(PlatformServiceTest, RefusesANonLoopbackAddressWithoutTls) {
    std::string output;
    // Port 0 asks for any free port, so a port already in use can't be the reason for the exit
    // code 1.
    EXPECT_EQ(platform.Admin({"serve", "--listen", "0.0.0.0:0"}, "", &output), 1);
    EXPECT_NE(platform.Log().find("without TLS"), std::string::npos);
}

TEST_F(PlatformServiceTest, RoutesNeedARegisteredAppAndErrorsAreJson) {
    auto reply = platform.Get("/classes/LatestVersionCode", false);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.body["code"], 401);
    EXPECT_TRUE(reply.body["error"].is_string());
    reply = platform.Get("/no/such/route");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body["code"], 404);
    reply = platform.Post("/anti-addiction/startup", "not json");
    EXPECT_EQ(reply.status, 400);
    // The brackets balance, so this is well-formed JSON nested 100000 deep. The 400 has to come
    // from a bound on depth or the like, and the Running check afterwards shows that parsing it
    // did not bring the process down.
    reply = platform.Post("/analytics/events",
                          R"({"event":"launch","deep":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_EQ(reply.status, 400);
    EXPECT_TRUE(platform.Running());
}

TEST_F(PlatformServiceTest, TableRowsComeInInsertionOrderWithTheirUpdateTimeAndTheAskedColumns) {
    // The first row gets the later time on purpose: sorting by update time would put the second
    // row first, so the checks below tell insertion order from time order.
    ASSERT_EQ(platform.Admin({"table", "put", "Versions", "--updated-at", "2000", "a=1", "b=\"x\""}), 0);
    ASSERT_EQ(platform.Admin({"table", "put", "Versions", "--updated-at", "1000", "a=2"}), 0);
    const auto reply = platform.Get("/classes/Versions?keys=a");
    ASSERT_EQ(reply.status, 200);
    const Json& rows = reply.body["results"];
    // Asserted, not just expected, because the lines below index into rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["updatedAt"], 2000);
    EXPECT_EQ(rows[0]["a"], 1);
    EXPECT_FALSE(rows[0].contains("b"));
    EXPECT_EQ(rows[1]["a"], 2);
    EXPECT_TRUE(rows[1]["objectId"].is_string());
    EXPECT_EQ(platform.Get("/classes/Nothing").body["results"], Json::array());
    EXPECT_EQ(platform.Get("/classes/Versions?keys=a;DROP").status, 400);
}

TEST_F(PlatformServiceTest, SeedsEmptyVersionTables) {
    LocalPlatform seeded({"--seed-version-code", "1000900"});
    const auto reply = seeded.Get("/classes/MinimumVersionCode");
    ASSERT_EQ(reply.body["results"].size(), 1u);
    for (const char* column : {"taptap_cn", "taptap_io", "ios_cn", "ios_io"}) {
        EXPECT_EQ(reply.body["results"][0][column], 1000900) << column;
    }
}

TEST_F(PlatformServiceTest, GiftRulesAreCheckedInOrder) {
    // Taken once, so that the start of LATE and the age of the stale request are measured from the
    // same moment.
    const std::int64_t now = Now();
    AddGift({"--code", "OPEN", "--content", R"([{"name":"N_Prism","number":100}])", "--per-character", "1"});
    AddGift(
        {"--code", "LATE", "--content", R"([{"name":"N_Prism","number":1}])", "--from", std::to_string(now + 3600)});
    AddGift({"--code", "PAUSED", "--content", R"([{"name":"N_Prism","number":1}])", "--paused"});
    AddGift({"--code", "GONE", "--content", R"([{"name":"N_Prism","number":1}])", "--uses", "0"});

    EXPECT_EQ(Error(Json{{"gift_code", "OPEN"}}), 100001);
    // GiftRequest signs with the id it is given, so the signature fits and only the unknown client
    // is wrong.
    EXPECT_EQ(Error(GiftRequest("OPEN", "c1", "10001", now, "unknownclient00000")), 100005);
    Json badSign = GiftRequest("OPEN", "c1", "10002");
    badSign["sign"] = Sha1("something else");
    EXPECT_EQ(Error(badSign), 100004);
    Json upperSign = GiftRequest("OPEN", "c1", "10003");
    std::string upper = upperSign["sign"];
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(c));
    }
    upperSign["sign"] = upper;
    EXPECT_EQ(Error(upperSign), 100004);
    // Signed with its own old timestamp, so only the age is at fault. A slow run makes it older
    // still and can't turn the result.
    EXPECT_EQ(Error(GiftRequest("OPEN", "c1", "10004", now - 301)), 100005);
    // The first try gets as far as looking up the code. That it failed there doesn't free its
    // nonce, as the next line shows.
    EXPECT_EQ(Error(GiftRequest("NOPE", "c1", "10005", now)), 100016);
    EXPECT_EQ(Error(GiftRequest("NOPE", "c1", "10005", now)), 100005); // the same nonce again
    EXPECT_EQ(Error(GiftRequest("LATE", "c1", "10006")), 100008);
    EXPECT_EQ(Error(GiftRequest("PAUSED", "c1", "10007")), 100009);
    EXPECT_EQ(Error(GiftRequest("GONE", "c1", "10008")), 100012);
    EXPECT_EQ(Error(GiftRequest("OPEN", "c1", "10009")), 0);
    // A fresh nonce, so what refuses this one is the single use per character given to OPEN. New
    // cases are better sent under another character, since c1 also draws on the ten requests a
    // minute tested below.
    EXPECT_EQ(Error(GiftRequest("OPEN", "c1", "10010")), 100017);
}

TEST_F(PlatformServiceTest, MoreThanTenRequestsAMinuteFromOneCharacterAreRefused) {
    // Each request has its own nonce (20000 to 20009), so the nonce rule stays out of it. 100016
    // means the request passed the limit and failed on the code, and such failures count too.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Error(GiftRequest("NOPE", "busy", std::to_string(20000 + i))), 100016) << i;
    }
    // The eleventh is stopped before its code is looked up, or it would answer 100016 like the
    // others.
    EXPECT_EQ(Error(GiftRequest("NOPE", "busy", "20010")), 100011);
    EXPECT_EQ(Error(GiftRequest("NOPE", "calm", "20011")), 100016);
}

TEST_F(PlatformServiceTest, AGrantedCodeEchoesTheRequestAndSignsItsContent) {
    const std::string content = R"([{"name":"N_Prism","number":100},{"name":"A_A001","number":0}])";
    AddGift({"--code", "WELCOME", "--content", content});
    const std::int64_t t = Now();
    const auto reply = platform.Post(kGiftPath, GiftRequest("WELCOME", "c1", "31337", t).dump(), false);
    ASSERT_EQ(reply.status, 200);
    const Json& body = reply.body;
    EXPECT_TRUE(body["success"].get<bool>());
    EXPECT_EQ(body["nonce_str"], "31337");
    EXPECT_EQ(body["timestamp"], t);
    // Compared as parsed JSON, so spacing and key order in the returned string don't matter.
    EXPECT_EQ(Json::parse(body["content"].get<std::string>()), Json::parse(content));
    const std::string id = LocalPlatform::kClientId;
    EXPECT_EQ(body["sign"], Sha1(std::to_string(t) + "31337" + id));
    // Here the content takes the place of the nonce. The hash is over the string exactly as it was
    // sent back, so it can't be worked out from the local content, which may be spaced
    // differently.
    EXPECT_EQ(body["c_sign"], Sha1(std::to_string(t) + body["content"].get<std::string>() + id));
}

TEST_F(PlatformServiceTest, GiftContentIsCheckedWhenAdded) {
    EXPECT_EQ(platform.Admin({"gift", "add", "--code", "X", "--content", "[]"}), 1);
    EXPECT_EQ(platform.Admin({"gift", "add", "--code", "X", "--content", R"([{"name":"N_Prism","number":1000001}])"}),
              1);
    EXPECT_EQ(platform.Admin({"gift", "add", "--code", "X", "--content", R"([{"name":"N_Prism","number":-1}])"}), 1);
    Json many = Json::array();
    for (int i = 0; i < 33; ++i) {
        many.push_back(Json{{"name", "N_Prism"}, {"number", 1}});
    }
    EXPECT_EQ(platform.Admin({"gift", "add", "--code", "X", "--content", many.dump()}), 1);
    // One item fewer turns 33 into 32, which is accepted: the two calls pin the limit from both
    // sides.
    many.erase(many.begin());
    EXPECT_EQ(platform.Admin({"gift", "add", "--code", "X", "--content", many.dump()}), 0);
}

// Session works both ways: a non-empty one is sent along, and the one in the answer is written
// back, so repeated calls with the same string carry on one session. Null means the caller doesn't
// care, and a missing "code" gives -1.
int Startup(const LocalPlatform& platform, const std::string& user, std::string* session = nullptr,
            std::string* url = nullptr) {
    Json body = {{"userId", user}, {"isPlatformUser", false}};
    if (session && !session->empty()) {
        body["session"] = *session;
    }
    const auto reply = platform.Post("/anti-addiction/startup", body.dump());
    EXPECT_EQ(reply.status, 200) << reply.text;
    if (session && reply.body.contains("session")) {
        *session = reply.body["session"];
    }
    if (url && reply.body.contains("url")) {
        *url = reply.body["url"];
    }
    return reply.body.value("code", -1);
}

int Heartbeat(const LocalPlatform& platform, const std::string& user, double seconds) {
    return platform.Post("/anti-addiction/heartbeat", Json{{"userId", user}, {"seconds", seconds}}.dump())
        .body.value("code", -1);
}

TEST_F(PlatformServiceTest, AgeCodesFollowTheIdentityAndTheMinorsPlayTime) {
    LocalPlatform limited({"--minor-minutes-per-day", "1"});
    ASSERT_EQ(limited.Admin({"identity", "set", "grown", "adult"}), 0);
    ASSERT_EQ(limited.Admin({"identity", "set", "young", "minor"}), 0);
    ASSERT_EQ(limited.Admin({"identity", "set", "gone", "revoked"}), 0);
    EXPECT_EQ(Startup(limited, "grown"), 500);
    EXPECT_EQ(Heartbeat(limited, "grown", 3000), 500);
    EXPECT_EQ(Startup(limited, "gone"), 1000);
    EXPECT_EQ(Startup(limited, "young"), 500);
    EXPECT_EQ(Heartbeat(limited, "young", 30), 500);
    // 30 + 30 seconds makes the one minute allowed, so reaching the limit is enough to be stopped.
    // A later startup answers with a different code, 1030.
    EXPECT_EQ(Heartbeat(limited, "young", 30), 1050);
    EXPECT_EQ(Startup(limited, "young"), 1030);
}

TEST_F(PlatformServiceTest, AnUnknownPlayerGetsAnIdentityPageThatWaitsForAPerson) {
    std::string session, url;
    EXPECT_EQ(Startup(platform, "newcomer", &session, &url), 0);
    ASSERT_EQ(session.size(), 32u);
    EXPECT_EQ(url, platform.Url() + "/identity/" + session);
    // Asked again, it keeps waiting: nothing closes the page but a person.
    EXPECT_EQ(Startup(platform, "newcomer", &session), 0);
    EXPECT_NE(platform.Get("/identity/" + session, false).text.find("<form"), std::string::npos);
    EXPECT_EQ(platform.Post("/identity/" + session, "choice=close", false, "application/x-www-form-urlencoded").status,
              200);
    EXPECT_EQ(Startup(platform, "newcomer", &session), 9002);

    // An empty string makes Startup leave the session out, so the player gets a new one in place
    // of the closed one.
    session.clear();
    EXPECT_EQ(Startup(platform, "newcomer", &session), 0);
    platform.Post("/identity/" + session, "choice=adult", false, "application/x-www-form-urlencoded");
    EXPECT_EQ(Startup(platform, "newcomer", &session), 500);
    // No session is sent this time: the answer comes from the identity now stored for the user.
    EXPECT_EQ(Startup(platform, "newcomer"), 500);
}

TEST_F(PlatformServiceTest, AutoApproveRecordsAnAdult) {
    LocalPlatform approving({"--auto-approve", "Tester"});
    EXPECT_EQ(Startup(approving, "someone"), 500);
}

TEST_F(PlatformServiceTest, TheAccessLogHoldsMethodRouteAndStatusOnly) {
    AddGift({"--code", "SECRETCODE", "--content", R"([{"name":"N_Prism","number":1}])"});
    // The reply is ignored, as only the log line it leaves is of interest.
    platform.Post(kGiftPath, GiftRequest("SECRETCODE", "characterXYZ", "40404").dump(), false);
    Startup(platform, "userXYZ");
    platform.Get("/classes/LatestVersionCode");
    const std::string log = platform.Log();
    EXPECT_NE(log.find("POST /api/v1.0/cdk/game/submit-simple 200"), std::string::npos) << log;
    // The log names the route's pattern, not the path asked for, which is why the class name can
    // be among the words that must be absent.
    EXPECT_NE(log.find("GET /classes/{class} 200"), std::string::npos) << log;
    for (const char* secret : {"SECRETCODE", "characterXYZ", "userXYZ", "40404", LocalPlatform::kClientToken,
                               LocalPlatform::kClientId, "LatestVersionCode"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

TEST_F(PlatformServiceTest, BoardStoreAndReportsAnswer) {
    ASSERT_EQ(platform.Admin({"board", "add", "--title", "News", "--body", "<b>new songs</b>"}), 0);
    auto board = platform.Get("/billboard");
    ASSERT_EQ(board.status, 200);
    EXPECT_EQ(board.body["items"][0]["title"], "News");
    const std::string page = platform.Get("/pages/billboard", false).text;
    // The board's body was given with real tags, and the page must show them escaped as text.
    EXPECT_NE(page.find("&lt;b&gt;new songs"), std::string::npos);
    EXPECT_EQ(platform.Get("/store/123456").body["url"], platform.Url() + "/pages/store/123456");
    EXPECT_EQ(platform.Post("/analytics/events", R"({"event":"launch"})").status, 200);
    EXPECT_EQ(platform.Post("/crash-reports", R"({"message":"boom"})").status, 200);
    EXPECT_EQ(platform.Post("/moments", R"({"text":"","images":[{"name":"a.jpg","data":"AAAA"}]})").status, 200);
    EXPECT_EQ(platform.Post("/crash-reports", R"({"message":5})").status, 400);
}

} // namespace
