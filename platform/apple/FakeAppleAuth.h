#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/apple/AppleAuth.h"

namespace AppleAuth::Testing {

// Stands in for Sign in with Apple while it lives: IsSupported() is true, and managers get the results scripted here,
// each delivered at the manager's next Update (a login asked for before its result is scripted waits for it, as a
// person would take their time). One at a time. Main thread.
class FakeAppleAuth {
public:
    // A login's outcome: the credential, or the error when there is none.
    struct Result {
        std::optional<Credential> credential;
        AuthorizationError error;
    };
    static Result Success(Credential credential);
    static Result Failure(AuthorizationErrorCode code, std::string description);
    static Credential AppleId(std::string user, PersonName fullName = {}, std::string email = {});
    static Credential Password(std::string user);

    // A login a manager asked for.
    struct Request {
        bool quick = false;
        unsigned options = LoginOptions::None;
        std::string nonce;
        std::string state;
    };

    // Throws std::logic_error when another fake is installed.
    FakeAppleAuth();
    ~FakeAppleAuth();
    FakeAppleAuth(const FakeAppleAuth&) = delete;
    FakeAppleAuth& operator=(const FakeAppleAuth&) = delete;

    // The results of the next quick logins and of the next full logins, in order.
    void ScriptQuickLogin(Result result);
    void ScriptLogin(Result result);
    // The person revokes the game's credentials: the revoked callback gets `result` at the next Update.
    void RevokeCredentials(std::string result);

    // Every login asked for, in order.
    const std::vector<Request>& requests() const { return _requests; }

    // The installed fake, or nullptr.
    static FakeAppleAuth* Installed();

private:
    friend class ::AppleAuth::AppleAuthManager;

    void Record(Request request) { _requests.push_back(std::move(request)); }
    // The next scripted result for a login of this kind, when there is one.
    std::optional<Result> Take(bool quick);
    std::optional<std::string> TakeRevocation();

    std::deque<Result> _quick;
    std::deque<Result> _full;
    std::deque<std::string> _revocations;
    std::vector<Request> _requests;
};

} // namespace AppleAuth::Testing
