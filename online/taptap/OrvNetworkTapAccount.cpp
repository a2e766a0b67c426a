// The platform backend's instance part: login, the account, the age service and cloud saves.
#include <algorithm>
#include <chrono>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/device/SystemInfo.h"
#include "engine/prefs/PlayerPrefs.h"
#include "online/OrvNetwork.h"
#include "online/OrvNetworkUtility.h"
#include "online/cloudsave/CloudSaveRecord.h"
#include "online/taptap/OrvNetworkTap.h"
#include "platform/gameplatform/AntiAddiction.h"
#include "platform/gameplatform/GamePlatform.h"
#include "platform/gameplatform/PlatformException.h"
#include "services/global/GameManager.h"
#include "services/utils/tools/UnicodeText.h"
#include "ui/popup/PopupManager.h"

namespace ORVANE::Network::TapTap {
namespace {

using GamePlatform::PlatformException;
using Utils::Tools::UnicodeText;

// Held outside the backend object, so the instances share one flag: once InitNetwork has succeeded
// on one of them, the others skip the platform set-up too.
struct TapInstanceState {
    bool inited = false;
};

TapInstanceState& InstanceState() {
    // The function-local static calls MakeState on the first use and keeps the reference, so later
    // calls reach the same object.
    static TapInstanceState& state =
        Engine::StaticReset::MakeState<TapInstanceState>("ORVANE::Network::TapTap::OrvNetworkTap::IsInited");
    return state;
}

constexpr int kLoginCancelled = 80003;

// The id as log lines show it.
std::string LoggedId(const std::string& objectId) {
    // Hashed, so that the raw objectId stays out of the log.
    return OrvNetworkUtility::ToNetworkHashed(objectId, 8);
}

// Tells a platform error, which has a code, from other exceptions by dynamic_cast. A cancelled
// login gets two lines, the general failure line with its code and then the cancel line.
void LogLoginFailure(const std::exception& error) {
    if (const auto* platform = dynamic_cast<const PlatformException*>(&error)) {
        char line[64];
        // In UTF-8 the fixed text takes 33 bytes and an int at most 11, so with the terminator 45
        // of the 64 bytes are used. The exception's own text has no fixed length and is therefore
        // appended as a std::string.
        std::snprintf(line, sizeof line, "TapTap登录失败 : %d \nmessage : ", platform->code());
        Engine::Debug::Log(line + std::string(platform->what()));
        if (platform->code() == kLoginCancelled) {
            Engine::Debug::Log("TapTap登录被取消");
        }
    } else {
        Engine::Debug::Log(std::string("TapTap登录出现未知错误 : ") + error.what());
    }
}

std::chrono::milliseconds DownloadTimeout() {
    const double seconds = Engine::Config::GetDouble("CloudSaveTimeoutSeconds", 30);
    // The setting is clamped to between one second and one hour before it is converted, so 0 gives
    // 1000 ms and the default gives 30000 ms. Multiplying before the cast keeps fractions: 2.5
    // becomes 2500 ms.
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::clamp(seconds, 1.0, 3600.0) * 1000));
}

} // namespace

bool OrvNetworkTap::IsInited() {
    return InstanceState().inited;
}

bool OrvNetworkTap::SupportedBillboard() {
    return !Global::GameManager::IsInternationalBuild();
}

std::string OrvNetworkTap::GetAccountUniqueID() {
    // An empty string stands for "nobody is logged in"; callers get no other sign of it.
    return _tapUser ? _tapUser->objectId : "";
}

void OrvNetworkTap::OnAntiStatus(int code, const std::string& message) {
    AntiCallback(*this, code, message);
}

// Sets up the platform, analytics, login and age service in that order, and marks the state as
// inited last. An exception on the way is logged and leaves the flag false, so the next call runs
// the whole sequence again. Without a connection the answer is false even if the set-up was done
// earlier, because that check comes first.
Engine::Task<bool> OrvNetworkTap::InitNetwork() {
    if (!OrvNetwork::NetworkConnected()) {
        co_return false;
    }
    if (IsInited()) {
        co_return true;
    }
    try {
        GamePlatform::Platform::Init(GetCurrentConfigShared());
        GamePlatform::Platform::SetPreferredLanguage("auto");
        InitAnalyticsShared();
        Engine::Debug::Log("TapSDK : 平台服务已初始化");
        GamePlatform::Login::Init(CurrentTapAppData().ClientId);
        GamePlatform::AntiAddictionConfig config;
        config.gameId = CurrentTapAppData().ClientId;
        config.region = "CN";
        config.useTapLogin = true;
        config.showSwitchAccount = false;
        config.useAgeRange = true;
        // The callback captures this, so the backend object has to outlive the age service's use
        // of it.
        GamePlatform::AntiAddiction::Init(
            config, [this](int code, const std::string& message) { OnAntiStatus(code, message); });
        Engine::Debug::Log("TapAnti : 防沉迷服务已初始化");
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("OrvNetworkTap : 初始化失败 : ") + error.what());
        co_return false;
    }
    InstanceState().inited = true;
    co_return true;
}

// The login that may involve the player; LogInAccountCached is the one that resumes an earlier
// login. It initialises on demand, and with a user already present it returns true without a new
// login or age check.
Engine::Task<bool> OrvNetworkTap::LogInAccount() {
    if (!OrvNetwork::NetworkConnected()) {
        co_return false;
    }
    if (!IsInited() && !co_await InitNetwork()) {
        co_return false;
    }
    if (_tapUser) {
        co_return true;
    }
    std::optional<GamePlatform::PlatformUser> user;
    try {
        user = co_await GamePlatform::Login::LoginWithDevice();
    } catch (const std::exception& error) {
        LogLoginFailure(error);
    }
    // Covers both a login that threw, which was logged above and left user empty, and one that
    // returned no user.
    if (!user) {
        co_return false;
    }
    _tapUser = std::move(user);
    // LogInAccountCached reads this flag and gives up without it, so it is saved at once.
    Engine::PlayerPrefs::SetInt(LoggedInPrefsKey, 1);
    Engine::PlayerPrefs::Save();
    Engine::Debug::Log("使用SDK登录TapTap : id" + LoggedId(_tapUser->objectId));
    // Must follow the assignment of _tapUser, since the check takes the account id from there. Its
    // outcome does not change the result of the login.
    VerifyAntiAddiction();
    co_return true;
}

Engine::Task<bool> OrvNetworkTap::LogInAccountCached() {
    if (!OrvNetwork::NetworkConnected()) {
        co_return false;
    }
    if (!IsInited() && !co_await InitNetwork()) {
        co_return false;
    }
    if (_tapUser) {
        co_return true;
    }
    // No recorded login, or one ended by LogOutAccount, means there is nothing to resume, and the
    // platform is not asked. The failures below leave the flag as it is, so a later call can try
    // again.
    if (Engine::PlayerPrefs::GetInt(LoggedInPrefsKey, 0) == 0) {
        co_return false;
    }
    std::optional<GamePlatform::PlatformUser> user;
    try {
        user = co_await GamePlatform::Login::CurrentUser();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("TapTap缓存登录失败 : ") + error.what());
        co_return false;
    }
    if (!user) {
        Engine::Debug::Log("TapTap未登录");
        co_return false;
    }
    _tapUser = std::move(user);
    VerifyAntiAddiction();
    Engine::Debug::Log("使用缓存登录TapTap : id:" + LoggedId(_tapUser->objectId));
    co_return true;
}

// Offline this returns false and the account stays logged in. With nobody logged in it returns
// true and does nothing.
Engine::Task<bool> OrvNetworkTap::LogOutAccount() {
    if (!OrvNetwork::NetworkConnected()) {
        co_return false;
    }
    if (_tapUser) {
        // Cleared before the await, so code that runs while Logout is pending already sees no
        // user.
        _tapUser.reset();
        co_await GamePlatform::Login::Logout();
        GamePlatform::AntiAddiction::Exit();
        Engine::PlayerPrefs::SetInt(LoggedInPrefsKey, 0);
        Engine::PlayerPrefs::Save();
    }
    co_return true;
}

// Prefers the stored name, then the platform nickname, then "Player". Without a login the stored
// name is not consulted at all.
std::string OrvNetworkTap::GetAccountName() {
    if (!_tapUser) {
        return "Player";
    }
    if (std::optional<std::string> stored = OrvNetwork::StoredAccountName()) {
        return *stored;
    }
    const auto nickname = _tapUser->attributes.find("nickname");
    // The order of the tests matters: the iterator must be valid before it is read, and get_ref to
    // a string throws on a JSON value of another type.
    if (nickname != _tapUser->attributes.end() && nickname->is_string() &&
        !UnicodeText::IsNullOrWhiteSpace(nickname->get_ref<const std::string&>())) {
        return nickname->get<std::string>();
    }
    return "Player";
}

bool OrvNetworkTap::ChangeAccountName(const std::string& newName) {
    return OrvNetwork::StoreAccountName(newName);
}

// Starts the age check for the current account. Offline it shows a popup instead, whose button
// calls this method again, so the player comes back to the popup until there is a connection.
void OrvNetworkTap::VerifyAntiAddiction() {
    if (OrvNetwork::NetworkConnected()) {
        GamePlatform::AntiAddiction::Startup(GetAccountUniqueID(), true);
        return;
    }
    GameUI::Global::Popup::PopupManager::PopupSingleStatic("防沉迷校验失败，请重试。",
                                                           [this] { VerifyAntiAddiction(); });
}

void OrvNetworkTap::StartAntiAddiction() {
    StartAntiAddictionShared();
}

void OrvNetworkTap::StopAntiAddiction() {
    StopAntiAddictionShared();
}

// An empty gift list counts as failure, so a caller that sees success has at least one gift. The
// code is taken by value because the coroutine must own it across its suspension.
Engine::Task<SuccessFlag<std::vector<OrvGiftContent>>> OrvNetworkTap::GetGiftsByCode(std::string cdCode) {
    using Result = SuccessFlag<std::vector<OrvGiftContent>>;
    if (!OrvNetwork::NetworkConnected() || !_tapUser) {
        co_return Result(false);
    }
    std::vector<OrvGiftContent> gifts = co_await GetTapGifts(std::move(cdCode), _tapUser->objectId);
    if (gifts.empty()) {
        co_return Result(false);
    }
    co_return Result(true, std::move(gifts));
}

// Returns the account's saves, oldest first, whatever their names. An empty list can mean no
// saves, no login, no connection or a failed query.
Engine::Task<std::vector<GamePlatform::GameSave>> OrvNetworkTap::GetOrderedTapSaves() {
    std::vector<GamePlatform::GameSave> saves;
    if (!OrvNetwork::NetworkConnected() || !_tapUser) {
        co_return saves;
    }
    try {
        saves = co_await GamePlatform::CloudSave::Query();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("TapTap云存档查询失败 : ") + error.what());
        saves.clear();
    }
    std::stable_sort(saves.begin(), saves.end(),
                     [](const auto& a, const auto& b) { return a.modifiedAt < b.modifiedAt; });
    co_return saves;
}

// Looks at the newest save made by this game and reports one of three outcomes: the untouched
// default state when there is none, Failed, or Found with the body. If the newest save cannot be
// read, no older one is tried in its place.
Engine::Task<OrvNetworkTap::LatestSave> OrvNetworkTap::FindLatestSave() {
    LatestSave latest;
    if (!OrvNetwork::NetworkConnected() || !_tapUser) {
        latest.state = LatestSave::State::Failed;
        co_return latest;
    }
    std::vector<GamePlatform::GameSave> saves;
    try {
        saves = co_await GamePlatform::CloudSave::Query();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("TapTap云存档查询失败 : ") + error.what());
        latest.state = LatestSave::State::Failed;
        co_return latest;
    }
    // Saves without the game's name prefix are dropped before sorting, or a foreign save could be
    // taken for the newest.
    std::erase_if(saves, [](const auto& save) { return !save.name.starts_with(CloudSaveRecord::NamePrefix); });
    if (saves.empty()) {
        co_return latest; // none
    }
    std::stable_sort(saves.begin(), saves.end(),
                     [](const auto& a, const auto& b) { return a.modifiedAt < b.modifiedAt; });
    // With times 100, 300 and 300 this is the second 300, as the stable sort keeps the query's
    // order for equal times. The reference points into saves, which must stay unchanged while it
    // is in use.
    const GamePlatform::GameSave& newest = saves.back();
    latest.name = newest.name;
    // Set in advance, so that each early return below reports Failed together with the save's
    // name. Only the last step turns it into Found.
    latest.state = LatestSave::State::Failed;
    if (UnicodeText::IsNullOrWhiteSpace(newest.gameFileUrl)) {
        Engine::Debug::LogWarning("TapTap云存档没有文件");
        co_return latest;
    }
    std::string bytes;
    try {
        bytes = co_await GamePlatform::CloudSave::Download(newest.gameFileUrl, DownloadTimeout());
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("TapTap云存档下载失败 : ") + error.what());
        co_return latest;
    }
    std::optional<Global::OrvPrefsData> body = CloudSaveRecord::ReadPayload(bytes);
    if (!body) {
        Engine::Debug::LogWarning("TapTap云存档无法读取");
        co_return latest;
    }
    // A payload that names no device gets the one taken from the save's name.
    if (UnicodeText::IsNullOrWhiteSpace(body->LastSaveDevice)) {
        body->LastSaveDevice = CloudSaveRecord::DeviceOfName(newest.name);
    }
    latest.body = std::move(*body);
    latest.state = LatestSave::State::Found;
    co_return latest;
}

// Folds "no save" and "failed" into one false; FindLatestSave keeps them apart.
Engine::Task<SuccessFlag<Global::OrvPrefsData>> OrvNetworkTap::GetLatestGameSave() {
    LatestSave latest = co_await FindLatestSave();
    if (latest.state != LatestSave::State::Found) {
        co_return SuccessFlag<Global::OrvPrefsData>(false);
    }
    co_return SuccessFlag<Global::OrvPrefsData>(true, std::move(latest.body));
}

// Name, summary and modified time all derive from data.LastSaveTimestamp, so they describe the
// same moment. An exception from building the record or from sending it is logged and becomes
// false.
Engine::Task<bool> OrvNetworkTap::UploadNewTapSave(Global::OrvPrefsData data) {
    if (!OrvNetwork::NetworkConnected() || !_tapUser) {
        co_return false;
    }
    try {
        const std::string model = Engine::SystemInfo::deviceModel();
        const std::string name = CloudSaveRecord::Name(data.LastSaveTimestamp, model, _tapUser->objectId);
        const std::string summary = CloudSaveRecord::Summary(data.LastSaveTimestamp, model, GetAccountName());
        const std::int64_t modified = CloudSaveRecord::ModifiedTime(data.LastSaveTimestamp);
        co_await GamePlatform::CloudSave::Save(name, summary, modified, CloudSaveRecord::FileName(name),
                                               CloudSaveRecord::BuildPayload(data));
        // Reached only after Save has completed without throwing, so a failed upload is not
        // remembered.
        OrvNetwork::RememberCloudSave(name);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("TapTap云存档上传失败 : ") + error.what());
        co_return false;
    }
    co_return true;
}

Engine::Task<bool> OrvNetworkTap::UploadNewGameSave(Global::OrvPrefsData data) {
    if (!OrvNetwork::NetworkConnected() || !_tapUser) {
        co_return false;
    }
    co_return co_await UploadNewTapSave(std::move(data));
}

} // namespace ORVANE::Network::TapTap
