/*
 * Runs the Apple backend against a scripted sign-in service and a local platform, and checks its
 * set-up, logins, account data, gifts and age check. Most tests initialise a backend, script the
 * answers of the fake, and then run frames until the returned task completes, because answers
 * arrive only through the updater. Expected warnings, recorded requests and the local platform's
 * log show which path was taken. One test stands outside the fixture to cover a system without
 * Sign in with Apple.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/testing/UIDriver.h"
#include "online/OrvNetwork.h"
#include "online/apple/OrvNetworkApple.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/testing/LocalPlatformSettings.h"
#include "platform/apple/FakeAppleAuth.h"
#include "platform/gameplatform/AntiAddiction.h"
#include "services/global/testing/GameFixture.h"

using AppleAuth::AuthorizationErrorCode;
using AppleAuth::Testing::FakeAppleAuth;
using ORVANE::Network::Apple::OrvNetworkApple;
using ORVANE::Tools::Platform::Testing::LocalPlatform;

namespace {

class OrvNetworkAppleTest : public ORVANE::Global::Testing::GameFixture {
protected:
    void SetUp() override { ORVANE::Network::Testing::UsePlatform(platform); }

    // Runs frames until the task is done, which the logins need because their answers are
    // delivered by a frame update. A task that never completes is reported as a failure here.
    template <class T> T Await(const Engine::Task<T>& task) {
        EXPECT_TRUE(ORVANE::Network::Testing::RunUntil(host, [&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // The updater objects, all of which live in the scene of the first one found.
    static int Updaters() {
        Engine::GameObject* first = Engine::GameObject::Find(OrvNetworkApple::kUpdaterName);
        if (first == nullptr) {
            return 0;
        }
        int count = 0;
        // Find gives just one match, so a duplicate updater would go unnoticed; counting the roots
        // of its scene reveals it.
        for (Engine::GameObject* root : first->scene().GetRootGameObjects()) {
            count += root->name() == OrvNetworkApple::kUpdaterName ? 1 : 0;
        }
        return count;
    }
    // Logs in with the quick login giving this Apple ID.
    void LogIn(OrvNetworkApple& backend, AppleAuth::Credential credential) {
        // A failed assertion leaves only this helper, not the test that called it. InitNetwork
        // comes first because LogInAccount refuses without a manager.
        ASSERT_TRUE(Await(backend.InitNetwork()));
        fake.ScriptQuickLogin(FakeAppleAuth::Success(std::move(credential)));
        ASSERT_TRUE(Await(backend.LogInAccount()));
    }

    LocalPlatform platform;
    FakeAppleAuth fake;
};

// A plain test without the fixture, so no FakeAppleAuth is there to offer the sign-in.
TEST(OrvNetworkAppleUnsupportedTest, WithoutSignInWithAppleInitNetworkIsFalseAndCreatesNothing) {
    Engine::LogCapture log;
    OrvNetworkApple backend;
    const Engine::Task<bool> init = backend.InitNetwork();
    // Completed without a single frame being run: the unsupported path returns before anything is
    // awaited.
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_FALSE(init.Result());
    EXPECT_FALSE(OrvNetworkApple::IsInited());
    EXPECT_EQ(Engine::GameObject::Find(OrvNetworkApple::kUpdaterName), nullptr);
    EXPECT_TRUE(log.Entries().empty()); // no platform service was set up
    EXPECT_FALSE(backend.IsAccountLogged());
    // No manager was made, so the login is refused at once as well.
    const Engine::Task<bool> login = backend.LogInAccount();
    ASSERT_TRUE(login.IsCompleted());
    EXPECT_FALSE(login.Result());
}

TEST_F(OrvNetworkAppleTest, InitNetworkSetsUpOnceWithOneUpdaterThatOutlivesItsScene) {
    LoadScene("Login", [] {});
    OrvNetworkApple backend;
    EXPECT_TRUE(Await(backend.InitNetwork()));
    EXPECT_TRUE(OrvNetworkApple::IsInited());
    // Set-up writes log lines, so an unchanged count after the second call shows that the steps
    // did not run again.
    const size_t setUpLines = log.Messages(Engine::LogType::Log).size();
    EXPECT_TRUE(Await(backend.InitNetwork()));
    EXPECT_EQ(log.Messages(Engine::LogType::Log).size(), setUpLines); // set up once
    EXPECT_EQ(Updaters(), 1);
    LoadScene("Central", [] {});
    // The scene change must neither destroy the updater nor leave a second one behind.
    EXPECT_EQ(Updaters(), 1);
    EXPECT_EQ(Engine::GameObject::Find(OrvNetworkApple::kUpdaterName)->scene().name(), "DontDestroyOnLoad");
    EXPECT_FALSE(backend.SupportedCloudSave());
    EXPECT_TRUE(backend.SupportedGiftCode());
    EXPECT_TRUE(backend.SupportedBillboard());
    // The calls this backend does not offer still complete, with a plain failure, instead of
    // hanging.
    EXPECT_FALSE(Await(backend.LogInAccountCached()));
    EXPECT_FALSE(Await(backend.GetLatestGameSave()).Success);
    EXPECT_FALSE(Await(backend.UploadNewGameSave({})));
}

TEST_F(OrvNetworkAppleTest, AQuickLoginStartedAfterASceneChangeIsStillAnswered) {
    LoadScene("Login", [] {});
    OrvNetworkApple backend;
    ASSERT_TRUE(Await(backend.InitNetwork()));
    LoadScene("Central", [] {});
    const Engine::Task<bool> login = backend.LogInAccount();
    // The answer is scripted after the login has started, which works because the request stays
    // pending until the next pump.
    fake.ScriptQuickLogin(FakeAppleAuth::Success(FakeAppleAuth::AppleId("001.abc")));
    EXPECT_FALSE(login.IsCompleted()); // answered only by the pump
    EXPECT_TRUE(Await(login));
    EXPECT_TRUE(backend.IsAccountLogged());
    // One recorded request shows that a successful quick login stops before the full one.
    ASSERT_EQ(fake.requests().size(), 1u); // no full login
    EXPECT_TRUE(fake.requests()[0].quick);
    EXPECT_EQ(fake.requests()[0].nonce, "");
    EXPECT_EQ(fake.requests()[0].state, "");
}

TEST_F(OrvNetworkAppleTest, TheAccountIsTheAppleIdWithItsFullNameUntilANameIsStored) {
    OrvNetworkApple backend;
    // Before any login there is no credential, so both fallbacks show: the default name and the
    // device's identifier.
    EXPECT_EQ(backend.GetAccountName(), "Player");
    EXPECT_EQ(backend.GetAccountUniqueID(), Engine::SystemInfo::deviceUniqueIdentifier());
    LogIn(backend, FakeAppleAuth::AppleId("001.abc", {"Ada", "", "Lovelace"}, "ada@example.com"));
    EXPECT_EQ(backend.GetAccountUniqueID(), "001.abc");
    EXPECT_EQ(backend.CharacterId(), "Apple001.abc");
    // The empty middle name leaves no extra space between the other two.
    EXPECT_EQ(backend.GetAccountName(), "Ada Lovelace");
    EXPECT_TRUE(backend.ChangeAccountName("Aster"));
    // The credential still carries its own name, but the stored one now comes first.
    EXPECT_EQ(backend.GetAccountName(), "Aster");
    EXPECT_TRUE(log.Messages(Engine::LogType::Warning).empty());
}

TEST_F(OrvNetworkAppleTest, AnAppleIdWithoutANameOrUserIdFallsBackToPlayerAndTheDevice) {
    OrvNetworkApple backend;
    // An Apple ID credential whose user id and name parts are all empty. It still counts as logged
    // in, while the id and the name each take their own fallback.
    LogIn(backend, FakeAppleAuth::AppleId("", {"", "", ""}));
    EXPECT_TRUE(backend.IsAccountLogged());
    EXPECT_EQ(backend.GetAccountName(), "Player");
    EXPECT_EQ(backend.GetAccountUniqueID(), Engine::SystemInfo::deviceUniqueIdentifier());
}

TEST_F(OrvNetworkAppleTest, AFailedQuickLoginThenACancelledFullLoginIsFalseWithTwoWarnings) {
    OrvNetworkApple backend;
    ASSERT_TRUE(Await(backend.InitNetwork()));
    // Both answers are scripted up front; the first failure sends LogInAccount on to the second
    // request within the same call.
    fake.ScriptQuickLogin(FakeAppleAuth::Failure(AuthorizationErrorCode::Failed, "no credential"));
    fake.ScriptLogin(FakeAppleAuth::Failure(AuthorizationErrorCode::Canceled, "the user cancelled"));
    EXPECT_FALSE(Await(backend.LogInAccount()));
    // The numbers are the error codes cast to int: Failed prints as 1004 and Canceled as 1001. The
    // order shows the quick login was tried first.
    EXPECT_EQ(log.Messages(Engine::LogType::Warning),
              (std::vector<std::string>{"Apple : Quick Login Failed 1004 no credential",
                                        "Apple : Sign in with Apple failed 1001 the user cancelled"}));
    ASSERT_EQ(fake.requests().size(), 2u);
    // The second request is the full login, and it asks for the name and the e-mail address.
    EXPECT_FALSE(fake.requests()[1].quick);
    EXPECT_EQ(fake.requests()[1].options,
              AppleAuth::LoginOptions::IncludeFullName | AppleAuth::LoginOptions::IncludeEmail);
    EXPECT_FALSE(backend.IsAccountLogged());
}

TEST_F(OrvNetworkAppleTest, AQuickLoginWithAnotherKindOfCredentialGoesOnToTheFullLogin) {
    OrvNetworkApple backend;
    ASSERT_TRUE(Await(backend.InitNetwork()));
    // The quick login succeeds, but with a password, which the backend does not count as an
    // answer.
    fake.ScriptQuickLogin(FakeAppleAuth::Success(FakeAppleAuth::Password("keychain user")));
    fake.ScriptLogin(FakeAppleAuth::Success(FakeAppleAuth::AppleId("001.abc", {"Ada", "", ""})));
    EXPECT_TRUE(Await(backend.LogInAccount()));
    // Two requests prove that the full login ran, and the account below comes from its Apple ID.
    EXPECT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(backend.GetAccountUniqueID(), "001.abc");
    EXPECT_EQ(backend.GetAccountName(), "Ada");
}

TEST_F(OrvNetworkAppleTest, AFullLoginWithAnotherKindOfCredentialIsTrueWithNoAccountHeld) {
    OrvNetworkApple backend;
    ASSERT_TRUE(Await(backend.InitNetwork()));
    fake.ScriptQuickLogin(FakeAppleAuth::Failure(AuthorizationErrorCode::Unknown, "none"));
    fake.ScriptLogin(FakeAppleAuth::Success(FakeAppleAuth::Password("keychain user")));
    // The full login reports success for any credential, yet the password is not kept. The checks
    // after it show the state this leaves: a true result with no account.
    EXPECT_TRUE(Await(backend.LogInAccount()));
    EXPECT_FALSE(backend.IsAccountLogged());
    EXPECT_EQ(backend.GetAccountName(), "Player");
    EXPECT_EQ(backend.GetAccountUniqueID(), Engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_FALSE(Await(backend.GetGiftsByCode("WELCOME")).Success); // gifts need an Apple ID
}

TEST_F(OrvNetworkAppleTest, ALogoutKeepsTheCredentialAndTellsTheAgeServiceToExit) {
    OrvNetworkApple backend;
    LogIn(backend, FakeAppleAuth::AppleId("001.abc"));
    EXPECT_TRUE(Await(backend.LogOutAccount()));
    // Only the age service is told about the logout, so the account id stays available afterwards.
    EXPECT_TRUE(backend.IsAccountLogged());
    EXPECT_EQ(backend.GetAccountUniqueID(), "001.abc");
    EXPECT_FALSE(GamePlatform::AntiAddiction::IsPlaying());
}

TEST_F(OrvNetworkAppleTest, ARevokedCredentialIsOnlyLogged) {
    OrvNetworkApple backend;
    LogIn(backend, FakeAppleAuth::AppleId("001.abc"));
    fake.RevokeCredentials("credential revoked");
    // One frame lets the updater deliver the revocation to its callback.
    Step();
    EXPECT_TRUE(log.Contains("Apple : Received revoked callback credential revoked"));
    // The callback writes a log line and leaves the credential alone, so the account still counts
    // as logged in.
    EXPECT_TRUE(backend.IsAccountLogged());
}

TEST_F(OrvNetworkAppleTest, WithoutInternetTheLoginIsFalseAndNothingIsAsked) {
    OrvNetworkApple backend;
    ASSERT_TRUE(Await(backend.InitNetwork()));
    // The connection is cut only after the set-up, so the false result comes from the network
    // check and not from a missing manager.
    Engine::Config::Set("InternetReachability", "NotReachable");
    EXPECT_FALSE(Await(backend.LogInAccount()));
    // The refusal comes before the quick login, so the sign-in service sees no request.
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(OrvNetworkAppleTest, GiftsAreRedeemedAsAppleAndTheUserId) {
    ASSERT_EQ(platform.Admin({"gift", "add", "--code", "WELCOME", "--content", R"([{"name":"N_Prism","number":100}])"}),
              0);
    OrvNetworkApple backend;
    LogIn(backend, FakeAppleAuth::AppleId("001.abc"));
    const auto gifts = Await(backend.GetGiftsByCode("WELCOME"));
    ASSERT_TRUE(gifts.Success);
    EXPECT_EQ(gifts.Target.at(0).Name, "N_Prism");
    // The code is redeemed again with the character id written out. The refusal proves that the
    // first redemption was booked under exactly "Apple001.abc".
    const auto again = Await(ORVANE::Network::TapTap::OrvNetworkTap::RequestGifts("WELCOME", "Apple001.abc"));
    EXPECT_EQ(again.ErrorLine, "User's request was limited."); // the same character redeemed it
}

TEST_F(OrvNetworkAppleTest, TheAgeCheckStartsForTheUserIdAndOfflineAPopupTriesAgain) {
    BuildPersistentRoot();
    Engine::Testing::UIDriver ui{host};
    OrvNetworkApple backend;
    LogIn(backend, FakeAppleAuth::AppleId("001.abc"));
    EXPECT_TRUE(platform.Log().find("/anti-addiction/startup") == std::string::npos); // the login does not start it

    // Offline only from here on, because the login above needs a connection.
    Engine::Config::Set("InternetReachability", "NotReachable");
    backend.VerifyAntiAddiction();
    // Gives the popup some frames to open before its text is read.
    Step(15);
    ASSERT_TRUE(ui.IsActive("targetGroup"));
    EXPECT_EQ(ui.ReadText("targetGroup/Window/scrollRect/Viewport/Content/body"), "防沉迷校验失败，请重试。");
    // The connection returns before the click, so the retry reaches the age service instead of
    // opening the popup again.
    Engine::Config::Set("InternetReachability", "ReachableViaLocalAreaNetwork");
    ASSERT_TRUE(ui.Click("targetGroup/Window/singleT/singleB"));
    // Tried again: an unknown user is sent to the identity page.
    ASSERT_TRUE(ORVANE::Network::Testing::RunUntil(host, [] { return Engine::Application::openedURLs().size() == 1; }));
    // The platform's log confirms that the retry sent the start-up request and that it was
    // answered.
    EXPECT_NE(platform.Log().find("POST /anti-addiction/startup 200"), std::string::npos);
}

} // namespace
