/*
 * Checks the gift request itself: what is sent, which replies are accepted and which line each
 * refusal gives. The first group of tests talks to the local platform, set up through admin
 * commands. The second replaces it with a small HTTP server in the test, which signs replies
 * correctly and then spoils one aspect at a time. In both, a request is a coroutine that completes
 * only while the host is being stepped, so results are fetched through Await.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "engine/core/Config.h"
#include "engine/testing/EngineFixture.h"
#include "online/offline/OrvNetworkOffline.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/testing/LocalPlatformSettings.h"
#include "services/utils/tools/StringEncryptor.h"

using ORVANE::Network::Offline::OrvNetworkOffline;
using ORVANE::Network::TapTap::OrvNetworkTap;
using ORVANE::Tools::Platform::Testing::LocalPlatform;
using Json = nlohmann::json;

namespace {

class GiftRequestTest : public Engine::Testing::EngineFixture {
protected:
    // Points the settings at the local platform before each test. Tests that need another host or
    // client id override single settings afterwards.
    void SetUp() override { ORVANE::Network::Testing::UsePlatform(platform); }

    // Steps the host until the task is complete and only then reads its result.
    template <class T> T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(ORVANE::Network::Testing::RunUntil(host, [&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Calls RequestGifts directly, because its result carries the error line, which GetGiftsByCode
    // reduces to success or failure.
    OrvNetworkTap::GiftResult Request(const std::string& code, const std::string& character = "c1") {
        return Await(OrvNetworkTap::RequestGifts(code, character));
    }
    void AddGift(std::vector<std::string> options) {
        std::vector<std::string> args = {"gift", "add"};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_EQ(platform.Admin(args), 0);
    }

    LocalPlatform platform;
};

TEST_F(GiftRequestTest, TheOfflineBackendRedeemsACodeOnce) {
    AddGift({"--code", "WELCOME", "--content", R"([{"name":"N_Prism","number":100},{"name":"A_A001","number":0}])"});
    OrvNetworkOffline backend;
    ASSERT_TRUE(Await(backend.InitNetwork()));
    const auto gifts = Await(backend.GetGiftsByCode("WELCOME"));
    ASSERT_TRUE(gifts.Success);
    ASSERT_EQ(gifts.Target.size(), 2u);
    EXPECT_EQ(gifts.Target[0].Name, "N_Prism");
    EXPECT_EQ(gifts.Target[0].Number, 100);
    EXPECT_EQ(gifts.Target[1].Name, "A_A001");
    // Uses the backend's own character id, so the platform sees the character that has just
    // redeemed the code. Another id would not test the repeat.
    const auto again = Await(OrvNetworkTap::RequestGifts("WELCOME", backend.CharacterId()));
    EXPECT_FALSE(again.Success);
    EXPECT_EQ(again.ErrorLine, "User's request was limited.");
    EXPECT_FALSE(Await(backend.GetGiftsByCode("WELCOME")).Success);
}

TEST_F(GiftRequestTest, EachRefusalGivesItsLine) {
    const std::string now = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    // Each of these three codes exists and has valid content, so the refusal comes from its one
    // special option: paused, an end time long past, or no uses left.
    AddGift({"--code", "PAUSED", "--content", R"([{"name":"N_Prism","number":1}])", "--paused"});
    AddGift({"--code", "OVER", "--content", R"([{"name":"N_Prism","number":1}])", "--until", "1000"});
    AddGift({"--code", "GONE", "--content", R"([{"name":"N_Prism","number":1}])", "--uses", "0"});
    EXPECT_EQ(Request("NOPE").ErrorLine, "Requested CDKey was invalid.");
    EXPECT_EQ(Request("PAUSED").ErrorLine, "Activity was paused.");
    EXPECT_EQ(Request("OVER").ErrorLine, "Activity was out of time.");
    EXPECT_EQ(Request("GONE").ErrorLine, "Requested CDKey was not enough.");
    // Ten requests go out under a character of their own, apart from the ones made above as "c1".
    // The eleventh must then get the rate-limit line instead of the invalid-code line.
    for (int i = 0; i < 10; ++i) {
        Request("NOPE", "busy");
    }
    EXPECT_EQ(Request("NOPE", "busy").ErrorLine, "Requested much times, please try again later.");
}

TEST_F(GiftRequestTest, AnUnregisteredClientIdIsRefused) {
    // Twelve letters and six zeros make 18 characters, the form TapAppData::FromSettings demands.
    // The value therefore passes the local check, and it is the service that refuses it.
    Engine::Config::Set("TapChinaClientId", "unregistered000000");
    const auto result = Request("ANY");
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.ErrorLine, "Requested params was wrong.");
}

TEST_F(GiftRequestTest, NothingIsSentWithoutInternetOrToAnOffLoopbackHttpHost) {
    Engine::Config::Set("InternetReachability", "NotReachable");
    EXPECT_EQ(Request("ANY").ErrorLine, "No internet.");
    // Reachability has to be restored first, or the next requests would end in "No internet."
    // before the host mattered.
    Engine::Config::Set("InternetReachability", "ReachableViaLocalAreaNetwork");
    Engine::Config::Set("GiftHost", "http://192.0.2.1:" + std::to_string(platform.Port()));
    // The time limit shows that the plain http host is turned down at once. An actual attempt to
    // connect to that unreachable address could wait for a timeout.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Request("ANY").ErrorLine, "Failed to connect server.");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Plain http is allowed on loopback, so here it is the connection that fails, with the same
    // line.
    Engine::Config::Set("GiftHost", "http://127.0.0.1:1");
    EXPECT_EQ(Request("ANY").ErrorLine, "Failed to connect server.");
    EXPECT_EQ(platform.Log().find("submit-simple"), std::string::npos);
}

// A stand-in gift service whose reply the test writes, for the reply cases the real service never sends.
class CraftedReplyTest : public GiftRequestTest {
protected:
    using Craft = std::function<std::string(const Json& request)>;

    // Starts the server and redirects GiftHost to it. The port is bound before the thread starts,
    // so its number is known for the setting and the server can already be reached when a request
    // follows.
    void Serve(Craft craft) {
        _craft = std::move(craft);
        // The handler runs on the server's thread. A test reads lastBody only after Request has
        // returned, when the handler has already stored it.
        _server.Post("/api/v1.0/cdk/game/submit-simple", [this](const httplib::Request& req, httplib::Response& res) {
            lastBody = req.body;
            res.set_content(_craft(Json::parse(req.body)), "application/json");
        });
        const int port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        Engine::Config::Set("GiftHost", "http://127.0.0.1:" + std::to_string(port));
    }
    std::string lastBody;

    // stop makes listen_after_bind return, and without it the join would wait forever. The thread
    // must be joined because destroying a joinable std::thread terminates the program. The
    // joinable check covers a test that never called Serve.
    void TearDown() override {
        _server.stop();
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    // A reply to the request, signed as the service signs (with `patch` applied before signing when it changes the
    // nonce or time stamp, after signing otherwise).
    static Json Signed(const Json& request, const std::string& content, bool success = true, int error = 0) {
        using ORVANE::Utils::Tools::StringEncryptor;
        const std::string nonce = request["nonce_str"];
        const std::int64_t t = request["timestamp"];
        const std::string id = LocalPlatform::kClientId;
        // Both signatures are SHA-1 over joined text: sign covers time stamp, nonce and client id,
        // c_sign has the content in place of the nonce. With time stamp 1700000000 and nonce
        // 12345, sign hashes "170000000012345" followed by the id.
        return Json{{"activity_id", "a"},
                    {"nonce_str", nonce},
                    {"timestamp", t},
                    {"content", content},
                    {"success", success},
                    {"error", error},
                    {"sign", StringEncryptor::EncryptSHA1(std::to_string(t) + nonce + id)},
                    {"c_sign", StringEncryptor::EncryptSHA1(std::to_string(t) + content + id)}};
    }

private:
    Craft _craft;
    httplib::Server _server;
    std::thread _thread;
};

// Runs one request per case and expects failure, no gifts and the given line. The case name is
// printed with a failed check, as the loop would otherwise not show which reply was at fault.
TEST_F(CraftedReplyTest, RepliesThatDoNotCheckFail) {
    struct Case {
        const char* name;
        Craft craft;
        const char* line;
    };
    const std::string one = R"([{"name":"N_Prism","number":5}])";
    // Most cases start from a correctly signed reply, so that a single deviation decides the
    // outcome. The last one appends 70 * 1024 = 71680 spaces, more than 65536; trailing spaces are
    // legal JSON, which leaves the size as the only reason to refuse.
    const std::vector<Case> cases = {
        {"not JSON", [](const Json&) { return std::string("<html>busy</html>"); }, "Received data was broken."},
        {"refused 100007", [&](const Json& r) { return Signed(r, "", false, 100007).dump(); },
         "Received data was broken."},
        {"no c_sign",
         [&](const Json& r) {
             Json reply = Signed(r, one);
             reply.erase("c_sign");
             return reply.dump();
         },
         "Received data was broken."},
        {"upper-case sign",
         [&](const Json& r) {
             // The digest is the right one and only its hex letters change case, so this pins down
             // that the comparison is case-sensitive.
             Json reply = Signed(r, one);
             std::string sign = reply["sign"];
             for (char& c : sign) {
                 c = static_cast<char>(std::toupper(c));
             }
             reply["sign"] = sign;
             return reply.dump();
         },
         "Received data was broken."},
        {"another nonce",
         [&](const Json& r) {
             // Signed over its own nonce, so the signature agrees with the reply and only a
             // comparison with the request's nonce reveals the mismatch. The reply also carries an
             // error code, and the expected line is the one for that code, not the broken-data
             // line.
             Json other = r;
             other["nonce_str"] = "12345";
             return Signed(other, one, true, 100016).dump();
         },
         "Requested CDKey was invalid."},
        {"another time stamp",
         [&](const Json& r) {
             // Again consistent in itself, but one less than the time stamp that was sent. It
             // carries no error code, so the broken-data line is expected.
             Json other = r;
             other["timestamp"] = r["timestamp"].get<std::int64_t>() - 1;
             return Signed(other, one).dump();
         },
         "Received data was broken."},
        {"content not a list", [&](const Json& r) { return Signed(r, R"({"name":"N_Prism"})").dump(); },
         "Received data was broken."},
        {"33 items",
         [&](const Json& r) {
             // Every item is well formed and the content is signed as sent, so the number of items
             // alone causes the refusal.
             Json many = Json::array();
             for (int i = 0; i < 33; ++i) {
                 many.push_back({{"name", "N_Prism"}, {"number", 1}});
             }
             return Signed(r, many.dump()).dump();
         },
         "Received data was broken."},
        {"over 64 KiB", [&](const Json& r) { return Signed(r, one).dump() + std::string(70 * 1024, ' '); },
         "Received data was broken."},
    };
    std::size_t index = 0;
    // The handler picks its case through the captured index. The loop advances it only after
    // Request has returned, so the server thread answers with the case being checked.
    Serve([&](const Json& request) { return cases[index].craft(request); });
    for (; index < cases.size(); ++index) {
        const auto result = Request("ANY");
        EXPECT_FALSE(result.Success) << cases[index].name;
        EXPECT_TRUE(result.Gifts.empty()) << cases[index].name;
        EXPECT_EQ(result.ErrorLine, cases[index].line) << cases[index].name;
    }
}

// The two layers differ on purpose here: RequestGifts reports success for a valid grant of
// nothing, while GetGiftsByCode reports failure because there is no gift to hand out.
TEST_F(CraftedReplyTest, AGrantWithAnEmptyListIsNoRedemption) {
    Serve([](const Json& request) { return Signed(request, "[]").dump(); });
    const auto result = Request("ANY");
    EXPECT_TRUE(result.Success);
    EXPECT_TRUE(result.Gifts.empty());
    OrvNetworkOffline backend;
    ASSERT_TRUE(Await(backend.InitNetwork()));
    EXPECT_FALSE(Await(backend.GetGiftsByCode("ANY")).Success);
}

TEST_F(CraftedReplyTest, TheRequestIsSignedCompactJsonInItsOrder) {
    Serve([&](const Json& request) { return Signed(request, "[]").dump(); });
    Request("CODE1", "who");
    // ordered_json keeps the keys in the order they were sent. The plain json type sorts them by
    // name and would hide a wrong order.
    const auto request = nlohmann::ordered_json::parse(lastBody);
    std::vector<std::string> names;
    for (const auto& [name, value] : request.items()) {
        names.push_back(name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"client_id", "gift_code", "character_id", "nonce_str", "timestamp", "sign"}));
    // None of the values sent here contains a space, so any space found would come from the
    // formatting.
    EXPECT_EQ(lastBody.find(' '), std::string::npos);
    EXPECT_EQ(request["gift_code"], "CODE1");
    EXPECT_EQ(request["character_id"], "who");
    // The nonce travels as a string of five digits, from 10000 to 99999.
    const int nonce = std::stoi(request["nonce_str"].get<std::string>());
    EXPECT_GE(nonce, 10000);
    EXPECT_LT(nonce, 100000);
    // Recomputed from the request's own fields with the formula that Signed uses for a reply's
    // sign.
    EXPECT_EQ(request["sign"], ORVANE::Utils::Tools::StringEncryptor::EncryptSHA1(
                                   std::to_string(request["timestamp"].get<std::int64_t>()) +
                                   request["nonce_str"].get<std::string>() + LocalPlatform::kClientId));
}

} // namespace
