/*
 * Runs an account without a platform login: the account id is built from the device identifier and
 * a stored counter, and platform work is handed to the shared steps of OrvNetworkTap. InitNetwork
 * has to come first, because it passes on the age-status handler and sets the process-wide flag
 * that GetGiftsByCode checks. LogInAccount then starts the age check, whose answer arrives later
 * through AntiCallback, which calls back into this backend.
 */
#include "online/offline/OrvNetworkOffline.h"

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/device/SystemInfo.h"
#include "engine/prefs/PlayerPrefs.h"
#include "online/OrvNetwork.h"
#include "online/taptap/OrvNetworkTap.h"
#include "platform/gameplatform/AntiAddiction.h"
#include "platform/gameplatform/Billboard.h"
#include "platform/gameplatform/Moments.h"

namespace ORVANE::Network::Offline {
namespace {

using TapTap::OrvNetworkTap;

struct OfflineState {
    bool inited = false;
};

OfflineState& State() {
    static OfflineState& state = Engine::StaticReset::MakeState<OfflineState>("ORVANE::Network::OrvNetworkOffline");
    return state;
}

} // namespace

OrvNetworkOffline::OrvNetworkOffline() : _accountID(Engine::PlayerPrefs::GetInt(AccountIdPrefsKey, 0)) {}

bool OrvNetworkOffline::IsInited() {
    return State().inited;
}

// With counter 2 on a device "abc" this gives "abcUniqueID2", and CharacterId turns that into
// "OfflineabcUniqueID2".
std::string OrvNetworkOffline::GetAccountUniqueID() {
    return Engine::SystemInfo::deviceUniqueIdentifier() + "UniqueID" + std::to_string(_accountID);
}

std::string OrvNetworkOffline::CharacterId() {
    return "Offline" + GetAccountUniqueID();
}

Engine::Task<bool> OrvNetworkOffline::InitNetwork() {
    try {
        // Reading the platform settings can throw, so the set-up steps come before the flag is
        // set; a failed first call leaves IsInited false.
        OrvNetworkTap::InitCloudStorageShared();
        const GamePlatform::PlatformConfig config = OrvNetworkTap::GetCurrentConfigShared();
        GamePlatform::Billboard::Init(config);
        GamePlatform::Moments::Init(config.clientId);
        // The handler captures this object's address, so the backend has to outlive the status
        // calls.
        OrvNetworkTap::InitAntiAddictionShared(
            [this](int code, const std::string& message) { OrvNetworkTap::AntiCallback(*this, code, message); });
        OrvNetworkTap::InitAnalyticsShared();
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("OrvNetworkOffline : 初始化失败 : ") + error.what());
        co_return false;
    }
    State().inited = true;
    co_return true;
}

// Does not wait for the age check, so true says nothing about its outcome.
Engine::Task<bool> OrvNetworkOffline::LogInAccount() {
    VerifyAntiAddiction();
    co_return true;
}

// Saves the raised counter before leaving the age service, so the next login uses the new id even
// after a restart.
Engine::Task<bool> OrvNetworkOffline::LogOutAccount() {
    ++_accountID;
    Engine::PlayerPrefs::SetInt(AccountIdPrefsKey, _accountID);
    Engine::PlayerPrefs::Save();
    GamePlatform::AntiAddiction::Exit();
    co_return true;
}

std::string OrvNetworkOffline::GetAccountName() {
    return OrvNetwork::StoredAccountName().value_or("Player");
}

bool OrvNetworkOffline::ChangeAccountName(const std::string& newName) {
    return OrvNetwork::StoreAccountName(newName);
}

void OrvNetworkOffline::VerifyAntiAddiction() {
    if (OrvNetwork::NetworkConnected()) {
        GamePlatform::AntiAddiction::Startup(GetAccountUniqueID(), false);
    }
}

void OrvNetworkOffline::StartAntiAddiction() {
    OrvNetworkTap::StartAntiAddictionShared();
}

void OrvNetworkOffline::StopAntiAddiction() {
    OrvNetworkTap::StopAntiAddictionShared();
}

Engine::Task<SuccessFlag<Global::OrvPrefsData>> OrvNetworkOffline::GetLatestGameSave() {
    co_return SuccessFlag<Global::OrvPrefsData>(false);
}

Engine::Task<bool> OrvNetworkOffline::UploadNewGameSave(Global::OrvPrefsData /*data*/) {
    co_return true;
}

Engine::Task<SuccessFlag<std::vector<OrvGiftContent>>> OrvNetworkOffline::GetGiftsByCode(std::string cdCode) {
    using Result = SuccessFlag<std::vector<OrvGiftContent>>;
    // Refused before GetTapGifts runs, so neither overlay nor popup appears.
    if (!OrvNetwork::NetworkConnected() || !IsInited()) {
        co_return Result(false);
    }
    std::vector<OrvGiftContent> gifts = co_await OrvNetworkTap::GetTapGifts(std::move(cdCode), CharacterId());
    // An accepted reply that lists no items ends here too, just like a failed request.
    if (gifts.empty()) {
        co_return Result(false);
    }
    co_return Result(true, std::move(gifts));
}

} // namespace ORVANE::Network::Offline
