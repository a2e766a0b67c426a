/*
 * Checks the login manager with and without the installed fake: when answers arrive, in which
 * order, and what the fake records. Most tests queue logins, script results and call Update by
 * hand, comparing the event strings that Seen collects from the callbacks. A fake is installed
 * only for the scope of its test, which is why the first test finds the service unsupported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/apple/AppleAuth.h"
#include "platform/apple/FakeAppleAuth.h"

using AppleAuth::AppleAuthManager;
using AppleAuth::AuthorizationErrorCode;
using AppleAuth::Credential;
using AppleAuth::Testing::FakeAppleAuth;

namespace {

// What the callbacks of a manager saw, in order.
struct Seen {
    std::vector<std::string> events;

    // The callbacks hold a pointer to this object, so it must outlive any Update that may call
    // them; the login's label is copied. A password credential adds " other" to the event, as in
    // "full ok p1 other".
    AppleAuth::SuccessCallback Success(const std::string& login) {
        return [this, login](const Credential& c) {
            events.push_back(login + " ok " + c.user + (c.kind == AppleAuth::CredentialKind::AppleId ? "" : " other"));
        };
    }
    AppleAuth::ErrorCallback Error(const std::string& login) {
        return [this, login](const AppleAuth::AuthorizationError& e) {
            events.push_back(login + " error " + std::to_string(static_cast<int>(e.code)));
        };
    }
};

TEST(AppleAuthTest, WithoutTheServiceNothingIsSupportedAndLoginsFailAtTheNextUpdate) {
    EXPECT_FALSE(AppleAuth::IsSupported());
    AppleAuthManager manager;
    Seen seen;
    manager.QuickLogin({}, seen.Success("quick"), seen.Error("quick"));
    manager.LoginWithAppleId({AppleAuth::LoginOptions::IncludeFullName, {}, {}}, seen.Success("full"),
                             seen.Error("full"));
    EXPECT_TRUE(seen.events.empty()); // nothing is called outside Update
    manager.Update();
    // 1003 is NotHandled. One Update answers both logins, in the order they were asked for.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"quick error 1003", "full error 1003"}));
    EXPECT_EQ(manager.pending(), 0u);
}

TEST(AppleAuthTest, TheFakeAnswersWithTheScriptedResultsOnlyFromUpdateInTheOrderAskedFor) {
    FakeAppleAuth fake;
    EXPECT_TRUE(AppleAuth::IsSupported());
    AppleAuthManager manager;
    Seen seen;
    manager.QuickLogin({"n", "s"}, seen.Success("quick"), seen.Error("quick"));
    manager.LoginWithAppleId({AppleAuth::LoginOptions::IncludeFullName | AppleAuth::LoginOptions::IncludeEmail, {}, {}},
                             seen.Success("full"), seen.Error("full"));
    manager.Update();
    EXPECT_TRUE(seen.events.empty()); // the person has not answered yet
    // The result for the second login is scripted first, to show that having an answer ready does
    // not let it overtake the first.
    fake.ScriptLogin(FakeAppleAuth::Success(FakeAppleAuth::Password("p1")));
    manager.Update();
    EXPECT_TRUE(seen.events.empty()); // the full login waits behind the quick one
    fake.ScriptQuickLogin(FakeAppleAuth::Failure(AuthorizationErrorCode::Canceled, "cancelled"));
    EXPECT_TRUE(seen.events.empty());
    manager.Update();
    // With the quick login answered, the same Update goes on to the full one, whose result had
    // been waiting.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"quick error 1001", "full ok p1 other"}));
    // Both logins were recorded as they were asked for, with the quick one first.
    ASSERT_EQ(fake.requests().size(), 2u);
    EXPECT_TRUE(fake.requests()[0].quick);
    EXPECT_EQ(fake.requests()[0].nonce, "n");
    EXPECT_EQ(fake.requests()[0].state, "s");
    EXPECT_FALSE(fake.requests()[1].quick);
    // IncludeFullName is 1 and IncludeEmail is 2, so together they give 3.
    EXPECT_EQ(fake.requests()[1].options, 3u);
}

TEST(AppleAuthTest, ALoginStartedByACallbackIsAnsweredAtALaterUpdate) {
    FakeAppleAuth fake;
    AppleAuthManager manager;
    Seen seen;
    fake.ScriptQuickLogin(FakeAppleAuth::Failure(AuthorizationErrorCode::Failed, "no credential"));
    // Scripted ahead of time, so only Update's fixed count can hold the second login back, not a
    // missing result.
    fake.ScriptLogin(FakeAppleAuth::Success(FakeAppleAuth::AppleId("u1")));
    manager.QuickLogin({}, seen.Success("quick"), [&](const AppleAuth::AuthorizationError& e) {
        seen.Error("quick")(e);
        // Adds to the manager's queue while Update is still working through it.
        manager.LoginWithAppleId({}, seen.Success("full"), seen.Error("full"));
    });
    manager.Update();
    // The queue held one login when Update began, so the one added by the callback is left for the
    // next call.
    EXPECT_EQ(seen.events, std::vector<std::string>{"quick error 1004"});
    manager.Update();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"quick error 1004", "full ok u1"}));
}

TEST(AppleAuthTest, ARevocationReachesTheRevokedCallbackAtTheNextUpdate) {
    FakeAppleAuth fake;
    AppleAuthManager manager;
    std::vector<std::string> revoked;
    manager.SetCredentialsRevokedCallback([&](const std::string& result) { revoked.push_back(result); });
    fake.RevokeCredentials("revoked in settings");
    // Scripting a revocation calls nothing by itself; delivery waits for Update.
    EXPECT_TRUE(revoked.empty());
    manager.Update();
    EXPECT_EQ(revoked, std::vector<std::string>{"revoked in settings"});
    manager.Update();
    // The second Update finds the revocation already taken, so it is not reported again.
    EXPECT_EQ(revoked.size(), 1u);
}

TEST(AppleAuthTest, OneFakeAtATime) {
    FakeAppleAuth fake;
    EXPECT_THROW(FakeAppleAuth(), std::logic_error);
    // The failed construction must neither replace nor uninstall the first fake.
    EXPECT_EQ(FakeAppleAuth::Installed(), &fake);
}

TEST(AppleAuthTest, TheFullNameJoinsItsPartsBySingleSpacesSkippingEmptyOnes) {
    // The cases leave out parts at the start, middle and end, and finally all of them, which gives
    // an empty text.
    struct Case {
        AppleAuth::PersonName name;
        const char* text;
    } cases[] = {
        {{"Ada", "King", "Lovelace"}, "Ada King Lovelace"},
        {{"Ada", "", "Lovelace"}, "Ada Lovelace"},
        {{"", "", "Lovelace"}, "Lovelace"},
        {{"Ada", "", ""}, "Ada"},
        {{"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppleAuth::FormatFullName(c.name), c.text);
    }
}

} // namespace
