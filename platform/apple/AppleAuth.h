#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Sign in with Apple, as far as the game uses it: a manager that logs in quickly (with a credential the system
// already holds) or fully (asking the person, with the parts of the account it may share), that reports revoked
// credentials, and that delivers every answer from Update, which the game calls once a frame. The service exists only
// on Apple's systems: on this one IsSupported() is false and every login fails. Tests install the fake
// (AppleAuth::Testing::FakeAppleAuth), which answers with the results they script. Main thread only.
namespace AppleAuth {

// Whether Sign in with Apple can be used on this system: false on Linux, unless a test's fake stands in for it.
bool IsSupported();

// Why a login failed (the numbers the service reports).
enum class AuthorizationErrorCode {
    Unknown = 1000,
    Canceled = 1001,
    InvalidResponse = 1002,
    NotHandled = 1003,
    Failed = 1004,
    NotInteractive = 1005,
};

struct AuthorizationError {
    AuthorizationErrorCode code = AuthorizationErrorCode::Unknown;
    std::string description;
};

// A person's name as the account shares it; parts it does not share are empty.
struct PersonName {
    std::string givenName;
    std::string middleName;
    std::string familyName;
};

// The name in the default style: the given, middle and family names joined by single spaces, empty parts skipped.
std::string FormatFullName(const PersonName& name);

enum class CredentialKind {
    // An Apple ID: the stable user id, and the name and e-mail address when the login asked for them.
    AppleId,
    // A password the system keeps for the game; only its user name is passed on.
    Password,
};

struct Credential {
    CredentialKind kind = CredentialKind::AppleId;
    std::string user;
    std::optional<PersonName> fullName;
    std::string email;
};

// What a full login asks the account to share.
enum LoginOptions : unsigned {
    None = 0,
    IncludeFullName = 1u << 0,
    IncludeEmail = 1u << 1,
};

struct QuickLoginArgs {
    std::string nonce;
    std::string state;
};

struct LoginArgs {
    unsigned options = LoginOptions::None;
    std::string nonce;
    std::string state;
};

using SuccessCallback = std::function<void(const Credential& credential)>;
using ErrorCallback = std::function<void(const AuthorizationError& error)>;

class AppleAuthManager {
public:
    AppleAuthManager();
    ~AppleAuthManager();
    AppleAuthManager(const AppleAuthManager&) = delete;
    AppleAuthManager& operator=(const AppleAuthManager&) = delete;

    // Logs in with a credential the system already holds for the game, without asking the person.
    void QuickLogin(const QuickLoginArgs& args, SuccessCallback onSuccess, ErrorCallback onError);
    // Asks the person to log in with their Apple ID, sharing what `args.options` names.
    void LoginWithAppleId(const LoginArgs& args, SuccessCallback onSuccess, ErrorCallback onError);
    // Called with the service's text when the person revokes the game's credentials.
    void SetCredentialsRevokedCallback(std::function<void(const std::string& result)> callback);

    // Delivers the answers that came in since the last call, in the order the logins were asked for; nothing is
    // called from anywhere else. A callback may start another login: it is answered at a later Update.
    void Update();

    // Logins asked for and not answered yet.
    std::size_t pending() const { return _pending.size(); }

private:
    struct Request {
        bool quick = false;
        LoginArgs args;
        SuccessCallback onSuccess;
        ErrorCallback onError;
    };

    void Ask(Request request);

    std::vector<Request> _pending;
    std::function<void(const std::string&)> _onRevoked;
};

} // namespace AppleAuth
