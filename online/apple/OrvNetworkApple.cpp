/*
 * Signs the player in with an Apple ID and answers account questions from the credential that
 * gives. InitNetwork has to succeed first: it makes the manager, points the shared updater at it
 * and sets up the platform services. LogInAccount then sends a request and waits frame by frame,
 * while the updater pumps the manager until a callback fills the shared flags. The credential kept
 * by those callbacks decides the account id, the shown name and whether gifts can be redeemed.
 */
#include "online/apple/OrvNetworkApple.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/device/SystemInfo.h"
#include "engine/tasks/Waits.h"
#include "online/OrvNetwork.h"
#include "online/taptap/OrvNetworkTap.h"
#include "platform/gameplatform/AntiAddiction.h"
#include "platform/gameplatform/Billboard.h"
#include "platform/gameplatform/Moments.h"
#include "services/utils/EngineHelper.h"
#include "ui/popup/PopupManager.h"

namespace ORVANE::Network::Apple {
namespace {

using TapTap::OrvNetworkTap;

// Shared by all instances, whereas the manager and the credential belong to one instance.
struct AppleState {
    bool inited = false;
    // The live updater, whichever instance made it.
    Engine::Ref<OrvNetworkApple::AppleCallbackUpdater> updater;
};

AppleState& State() {
    static AppleState& state = Engine::StaticReset::MakeState<AppleState>("ORVANE::Network::OrvNetworkApple");
    return state;
}

// How one login went: whether it answered, and whether it gave what the step counts as success.
struct LoginFlags {
    bool succeeded = false;
    bool completed = false;
};

// The flags are shared between the callbacks and the waiting coroutine, and each holds its own
// reference. The wait ends only when completed is set, so every login callback must set it on all
// its paths, failures included.
Engine::Task<void> WaitForAnswer(std::shared_ptr<LoginFlags> flags) {
    while (!flags->completed) {
        co_await Engine::NextFrame{};
    }
}

void LogLoginError(const char* format, const AppleAuth::AuthorizationError& error) {
    Engine::Debug::LogWarning(Engine::Format(format, static_cast<int>(error.code), error.description));
}

} // namespace

void OrvNetworkApple::AppleCallbackUpdater::Update() {
    // The updater does not own the manager: once the manager is gone, a frame does nothing. The
    // locked pointer keeps it alive while its callbacks run.
    if (const std::shared_ptr<AppleAuth::AppleAuthManager> target = TargetAuth.lock()) {
        target->Update();
    }
}

bool OrvNetworkApple::IsInited() {
    return State().inited;
}

std::string OrvNetworkApple::GetAccountUniqueID() {
    // A credential can be held with an empty user id; the device's identifier then stands in, just
    // as it does without a credential.
    if (_appleIDCredential && !_appleIDCredential->user.empty()) {
        return _appleIDCredential->user;
    }
    return Engine::SystemInfo::deviceUniqueIdentifier();
}

std::string OrvNetworkApple::CharacterId() {
    return "Apple" + GetAccountUniqueID();
}

Engine::Task<bool> OrvNetworkApple::InitNetwork() {
    if (!AppleAuth::IsSupported()) {
        co_return false;
    }
    if (_appleAuthManager || IsInited()) {
        co_return true;
    }
    try {
        // The settings first: a malformed one ends the set-up before anything is made.
        const GamePlatform::PlatformConfig config = OrvNetworkTap::GetCurrentConfigShared();
        auto manager = std::make_shared<AppleAuth::AppleAuthManager>();
        manager->SetCredentialsRevokedCallback(
            [](const std::string& result) { Engine::Debug::Log("Apple : Received revoked callback " + result); });
        AppleState& state = State();
        // An existing updater is reused and only pointed at the new manager, so there is no second
        // holder object. It has a single target, the manager set last.
        if (!state.updater) {
            Engine::GameObject* holder = Engine::GameObject::Create(kUpdaterName);
            Engine::DontDestroyOnLoad(holder);
            state.updater = holder->AddComponent<AppleCallbackUpdater>();
        }
        state.updater->TargetAuth = manager;
        _appleCallbackUpdater = state.updater;
        _appleAuthManager = manager;
        GamePlatform::Billboard::Init(config);
        GamePlatform::Moments::Init(config.clientId);
        OrvNetworkTap::InitCloudStorageShared();
        OrvNetworkTap::InitAntiAddictionShared(
            [this](int code, const std::string& message) { OrvNetworkTap::AntiCallback(*this, code, message); });
        OrvNetworkTap::InitAnalyticsShared();
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("OrvNetworkApple : 初始化失败 : ") + error.what());
        // The manager was stored before the platform services were set up. Without this reset the
        // next InitNetwork would see it and answer true; dropping it also leaves the updater with
        // nothing to pump.
        _appleAuthManager.reset();
        co_return false;
    }
    // Set only after every step has gone through, so a failed set-up can be tried again.
    State().inited = true;
    co_return true;
}

Engine::Task<bool> OrvNetworkApple::LogInAccount() {
    // Before a successful InitNetwork there is no manager, and the login is refused without
    // sending a request.
    if (!OrvNetwork::NetworkConnected() || !_appleAuthManager) {
        co_return false;
    }
    // A reference of its own keeps the manager alive across the waits below, even if the member is
    // reset meanwhile.
    const std::shared_ptr<AppleAuth::AppleAuthManager> manager = _appleAuthManager;
    auto flags = std::make_shared<LoginFlags>();
    // A quick login counts only with an Apple ID credential; anything else goes on to the full login.
    manager->QuickLogin(
        {},
        [this, flags](const AppleAuth::Credential& credential) {
            if (credential.kind == AppleAuth::CredentialKind::AppleId) {
                _appleIDCredential = credential;
                flags->succeeded = true;
            } else {
                Engine::Debug::LogWarning("Apple : Quick Login gave no Apple ID credential");
                flags->succeeded = false;
            }
            flags->completed = true;
        },
        [flags](const AppleAuth::AuthorizationError& error) {
            LogLoginError("Apple : Quick Login Failed {0} {1}", error);
            flags->succeeded = false;
            flags->completed = true;
        });
    co_await WaitForAnswer(flags);
    if (flags->succeeded) {
        co_return true;
    }

    // The same flags serve the second request. Left set, completed would end the next wait at
    // once, with the quick login's answer.
    flags->completed = false;
    const AppleAuth::LoginArgs args{
        AppleAuth::LoginOptions::IncludeFullName | AppleAuth::LoginOptions::IncludeEmail, {}, {}};
    manager->LoginWithAppleId(
        args,
        [this, flags](const AppleAuth::Credential& credential) {
            // Any credential counts as a successful login here, but only an Apple ID is kept, and
            // another kind clears the one held before. The result can therefore be true while
            // IsAccountLogged is false.
            if (credential.kind == AppleAuth::CredentialKind::AppleId) {
                _appleIDCredential = credential;
            } else {
                _appleIDCredential.reset();
            }
            flags->succeeded = true;
            flags->completed = true;
        },
        [flags](const AppleAuth::AuthorizationError& error) {
            LogLoginError("Apple : Sign in with Apple failed {0} {1}", error);
            flags->succeeded = false;
            flags->completed = true;
        });
    co_await WaitForAnswer(flags);
    co_return flags->succeeded;
}

Engine::Task<bool> OrvNetworkApple::LogOutAccount() {
    GamePlatform::AntiAddiction::Exit();
    co_return true;
}

std::string OrvNetworkApple::GetAccountName() {
    if (!_appleIDCredential) {
        return "Player";
    }
    // The stored name is asked first, so a name set through ChangeAccountName wins over the one
    // Apple gave. Without a credential it is not consulted at all.
    if (std::optional<std::string> stored = OrvNetwork::StoredAccountName()) {
        return *stored;
    }
    if (_appleIDCredential->fullName) {
        std::string name = AppleAuth::FormatFullName(*_appleIDCredential->fullName);
        // A full name can be present with all its parts blank; the formatted text is then rejected
        // and "Player" is used.
        if (!Utils::EngineHelper::IsInvalid(name)) {
            return name;
        }
    }
    return "Player";
}

bool OrvNetworkApple::ChangeAccountName(const std::string& newName) {
    return OrvNetwork::StoreAccountName(newName);
}

void OrvNetworkApple::VerifyAntiAddiction() {
    if (OrvNetwork::NetworkConnected()) {
        GamePlatform::AntiAddiction::Startup(GetAccountUniqueID(), true);
        return;
    }
    // The button runs the whole check again, so the popup comes back for as long as the connection
    // is missing.
    GameUI::Global::Popup::PopupManager::PopupSingleStatic("防沉迷校验失败，请重试。",
                                                           [this] { VerifyAntiAddiction(); });
}

void OrvNetworkApple::StartAntiAddiction() {
    OrvNetworkTap::StartAntiAddictionShared();
}

void OrvNetworkApple::StopAntiAddiction() {
    OrvNetworkTap::StopAntiAddictionShared();
}

Engine::Task<SuccessFlag<Global::OrvPrefsData>> OrvNetworkApple::GetLatestGameSave() {
    // The two cloud-save calls always report failure, in line with SupportedCloudSave being false.
    co_return SuccessFlag<Global::OrvPrefsData>(false);
}

Engine::Task<bool> OrvNetworkApple::UploadNewGameSave(Global::OrvPrefsData /*data*/) {
    co_return false;
}

Engine::Task<SuccessFlag<std::vector<OrvGiftContent>>> OrvNetworkApple::GetGiftsByCode(std::string cdCode) {
    using Result = SuccessFlag<std::vector<OrvGiftContent>>;
    // The credential is required because CharacterId would otherwise fall back to the device's
    // identifier and redeem the code under that.
    if (!OrvNetwork::NetworkConnected() || !_appleIDCredential) {
        co_return Result(false);
    }
    std::vector<OrvGiftContent> gifts = co_await OrvNetworkTap::GetTapGifts(std::move(cdCode), CharacterId());
    // An empty list counts as failure, so a successful result holds at least one gift.
    if (gifts.empty()) {
        co_return Result(false);
    }
    co_return Result(true, std::move(gifts));
}

} // namespace ORVANE::Network::Apple
