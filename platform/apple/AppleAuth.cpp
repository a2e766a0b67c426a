/*
 * Queues login requests and answers them from Update, using the results of an installed fake or,
 * without one, a NotHandled error. One process-wide pointer says which fake is installed; its
 * constructor sets the pointer and its destructor clears it. Both kinds of login go through Ask,
 * which records them with the fake and appends them to one queue. Update first reports
 * revocations, then answers logins from the front of the queue.
 */
#include "platform/apple/AppleAuth.h"

#include <stdexcept>
#include <utility>

#include "platform/apple/FakeAppleAuth.h"

namespace AppleAuth {
namespace {

using Testing::FakeAppleAuth;

// Returns a reference to the pointer, so the fake's constructor and destructor can assign through
// it.
FakeAppleAuth*& InstalledFake() {
    static FakeAppleAuth* fake = nullptr;
    return fake;
}

} // namespace

bool IsSupported() {
    return InstalledFake() != nullptr;
}

std::string FormatFullName(const PersonName& name) {
    std::string text;
    for (const std::string* part : {&name.givenName, &name.middleName, &name.familyName}) {
        if (part->empty()) {
            continue;
        }
        // The space goes in only once there is text before it, so a missing first, middle or last
        // part leaves no stray space: "A", "" and "C" give "A C".
        if (!text.empty()) {
            text += ' ';
        }
        text += *part;
    }
    return text;
}

AppleAuthManager::AppleAuthManager() = default;
AppleAuthManager::~AppleAuthManager() = default;

void AppleAuthManager::QuickLogin(const QuickLoginArgs& args, SuccessCallback onSuccess, ErrorCallback onError) {
    // A quick login cannot ask for account details, so its options are None.
    Ask({true, LoginArgs{LoginOptions::None, args.nonce, args.state}, std::move(onSuccess), std::move(onError)});
}

void AppleAuthManager::LoginWithAppleId(const LoginArgs& args, SuccessCallback onSuccess, ErrorCallback onError) {
    Ask({false, args, std::move(onSuccess), std::move(onError)});
}

void AppleAuthManager::SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) {
    _onRevoked = std::move(callback);
}

void AppleAuthManager::Ask(Request request) {
    // Recorded when asked for, not when answered, and before the request is moved into the queue,
    // while its strings are still intact. A login made with no fake installed is not recorded.
    if (FakeAppleAuth* fake = InstalledFake()) {
        fake->Record({request.quick, request.args.options, request.args.nonce, request.args.state});
    }
    _pending.push_back(std::move(request));
}

// Revocations are taken only when a callback is set; otherwise they stay queued in the fake for a
// later Update. The login loop fixes its count at the start, and its empty check covers a callback
// that calls Update itself and drains the queue.
void AppleAuthManager::Update() {
    FakeAppleAuth* fake = InstalledFake();
    if (fake != nullptr && _onRevoked) {
        while (std::optional<std::string> revoked = fake->TakeRevocation()) {
            _onRevoked(*revoked);
        }
    }
    // Only the logins asked for before this call; those that callbacks start wait for the next one.
    for (std::size_t count = _pending.size(); count > 0 && !_pending.empty(); --count) {
        FakeAppleAuth::Result result;
        if (fake == nullptr) {
            result = FakeAppleAuth::Failure(AuthorizationErrorCode::NotHandled,
                                            "Sign in with Apple is not supported on this system");
        } else if (std::optional<FakeAppleAuth::Result> scripted = fake->Take(_pending.front().quick)) {
            result = std::move(*scripted);
        } else {
            // The front login blocks those behind it: a full login with its result ready still
            // waits while an unanswered quick one is ahead.
            break; // answered later, in order
        }
        // Taken out of the queue before any callback runs, because a callback may start a login,
        // and the vector could then move its elements. It also means pending() no longer counts
        // this login.
        Request request = std::move(_pending.front());
        _pending.erase(_pending.begin());
        // The presence of a credential decides the outcome; the error is read only without one. An
        // empty callback is skipped, and the login still counts as answered.
        if (result.credential) {
            if (request.onSuccess) {
                request.onSuccess(*result.credential);
            }
        } else if (request.onError) {
            request.onError(result.error);
        }
    }
}

namespace Testing {

FakeAppleAuth::Result FakeAppleAuth::Success(Credential credential) {
    return Result{std::move(credential), {}};
}

FakeAppleAuth::Result FakeAppleAuth::Failure(AuthorizationErrorCode code, std::string description) {
    return Result{std::nullopt, AuthorizationError{code, std::move(description)}};
}

Credential FakeAppleAuth::AppleId(std::string user, PersonName fullName, std::string email) {
    // The name is always set here, even when all its parts are empty, unlike in Password, which
    // leaves it unset.
    return Credential{CredentialKind::AppleId, std::move(user), std::move(fullName), std::move(email)};
}

Credential FakeAppleAuth::Password(std::string user) {
    return Credential{CredentialKind::Password, std::move(user), std::nullopt, {}};
}

FakeAppleAuth::FakeAppleAuth() {
    // Throwing before the assignment leaves the first fake installed. The destructor does not run
    // for an object whose constructor threw.
    if (InstalledFake() != nullptr) {
        throw std::logic_error("another FakeAppleAuth is installed");
    }
    InstalledFake() = this;
}

FakeAppleAuth::~FakeAppleAuth() {
    if (InstalledFake() == this) {
        InstalledFake() = nullptr;
    }
}

FakeAppleAuth* FakeAppleAuth::Installed() {
    return InstalledFake();
}

void FakeAppleAuth::ScriptQuickLogin(Result result) {
    _quick.push_back(std::move(result));
}

void FakeAppleAuth::ScriptLogin(Result result) {
    _full.push_back(std::move(result));
}

void FakeAppleAuth::RevokeCredentials(std::string result) {
    _revocations.push_back(std::move(result));
}

// Quick and full logins have separate queues, so a result scripted for one kind is never given to
// the other. Having none is not a failure: Update then leaves the login pending.
std::optional<FakeAppleAuth::Result> FakeAppleAuth::Take(bool quick) {
    std::deque<Result>& queue = quick ? _quick : _full;
    if (queue.empty()) {
        return std::nullopt;
    }
    Result result = std::move(queue.front());
    queue.pop_front();
    return result;
}

// Removes what it returns, so each revocation is reported once.
std::optional<std::string> FakeAppleAuth::TakeRevocation() {
    if (_revocations.empty()) {
        return std::nullopt;
    }
    std::string result = std::move(_revocations.front());
    _revocations.pop_front();
    return result;
}

} // namespace Testing

} // namespace AppleAuth
