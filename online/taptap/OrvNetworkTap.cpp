/*
 * Turns the cached platform configuration into the set-up steps the backends share, and runs the
 * age-status handler, the gift-code request and the version lookup. CurrentTapAppData is the
 * common source: the service set-ups take their client id from it, and so do the request signature
 * and the reply check. A gift code passes from GetTapGifts, which shows the overlay, to
 * RequestGifts, which sends it and accepts gifts only from a reply that matches the request and
 * its signatures. Version codes come from the newest row of a cloud table, in the column chosen
 * for this build. Expected failures of the gift request and the version lookup become an error
 * line or -1 instead of an exception.
 */
#include "online/taptap/OrvNetworkTap.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonRead.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/net/WebRequest.h"
#include "online/IOrvNetwork.h"
#include "online/OrvNetwork.h"
#include "online/tools/SyncGameSavePanel.h"
#include "platform/gameplatform/Analytics.h"
#include "platform/gameplatform/AntiAddiction.h"
#include "platform/gameplatform/CloudStorage.h"
#include "platform/gameplatform/CrashReports.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "services/global/GameManager.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/StringEncryptor.h"
#include "ui/popup/PopupManager.h"

namespace ORVANE::Network::TapTap {
namespace {

using Json = nlohmann::json;
using Utils::Tools::StringEncryptor;

constexpr const char* kGiftPath = "/api/v1.0/cdk/game/submit-simple";
// In bytes; a longer reply is treated as broken before it is parsed.
constexpr std::size_t kMaxGiftReply = 64 * 1024;
constexpr std::size_t kMaxGiftItems = 32;
// Both bounds are inclusive. GetVersionCodeAsync turns a code outside them into -1, so 1000800
// passes and 1000799 does not.
constexpr int kLowestVersionCode = 1000800;
constexpr int kHighestVersionCode = 9999999;

// The flag tells a configuration that has been read from the default-constructed one.
struct TapState {
    bool haveCurrent = false;
    TapAppData current;
};

TapState& State() {
    static TapState& state = Engine::StaticReset::MakeState<TapState>("ORVANE::Network::TapTap::OrvNetworkTap");
    return state;
}

// Gives a five-digit number, both ends included. Each thread seeds its own engine once, so
// concurrent callers share no generator state.
int DrawNonce() {
    static thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(10000, 99999)(engine);
}

// Whole seconds since 1970-01-01 UTC, truncated, as a 32-bit number.
std::int32_t NowSeconds() {
    using namespace std::chrono;
    return static_cast<std::int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// A gift list as the service's "content" holds it: at most 32 items {"name": text, "number": 32-bit integer}.
bool ReadGifts(const std::string& text, std::vector<OrvGiftContent>& gifts) {
    const Json content = Engine::ParseJsonOrDiscard(text);
    // Text that is not a JSON array fails here, while an empty array passes and yields no gifts.
    if (!content.is_array() || content.size() > kMaxGiftItems) {
        return false;
    }
    for (const Json& item : content) {
        if (!item.is_object()) {
            return false;
        }
        OrvGiftContent gift;
        // A missing or null name is allowed and leaves the field at its default; a value of
        // another type rejects the whole list.
        if (const auto name = item.find("name"); name != item.end() && !name->is_null()) {
            if (!name->is_string()) {
                return false;
            }
            gift.Name = name->get<std::string>();
        }
        if (const auto number = item.find("number"); number != item.end() && !number->is_null()) {
            // Compared as 64-bit before narrowing, so 3000000000 is refused rather than wrapped
            // into an int.
            if (!number->is_number_integer() || number->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                number->get<std::int64_t>() > std::numeric_limits<int>::max()) {
                return false;
            }
            gift.Number = number->get<int>();
        }
        // Items are added as they are read, so a later bad item leaves earlier ones in the list.
        // The caller must ignore the list when the result is false.
        gifts.push_back(std::move(gift));
    }
    return true;
}

} // namespace

TapAppData OrvNetworkTap::TapAppDataChina() {
    return TapAppData::FromSettings("China");
}

TapAppData OrvNetworkTap::TapAppDataInternational() {
    return TapAppData::FromSettings("International");
}

TapAppData OrvNetworkTap::TapAppDataTest() {
    return TapAppData::FromSettings("Test");
}

// The returned reference points into the shared state, and later changes to the settings do not
// show in it.
const TapAppData& OrvNetworkTap::CurrentTapAppData() {
    TapState& state = State();
    if (!state.haveCurrent) {
        // The flag is set only after the read has succeeded, so a malformed setting that throws is
        // read again on the next call.
        state.current = TapAppDataChina();
        state.haveCurrent = true;
    }
    return state.current;
}

std::map<std::string, std::string> OrvNetworkTap::GetBillboardDimensionShared(std::string& billboardTemplate) {
    const Engine::RuntimePlatform platform = Engine::Application::platform();
    const bool apple =
        platform == Engine::RuntimePlatform::OSXPlayer || platform == Engine::RuntimePlatform::IPhonePlayer;
    billboardTemplate = "navigate";
    return {{"platform", apple ? "ios" : "TapTap"}, {"location", "CN"}};
}

GamePlatform::PlatformConfig OrvNetworkTap::GetCurrentConfigShared() {
    const TapAppData& app = CurrentTapAppData();
    GamePlatform::PlatformConfig config;
    config.clientId = app.ClientId;
    config.clientToken = app.ClientToken;
    config.serverUrl = app.ClientUrl;
    config.region = "CN";
    // One call fills both board fields: the dimensions are returned and the template name is
    // written through the reference.
    config.billboard.dimensions = GetBillboardDimensionShared(config.billboard.templateName);
    config.billboard.serverUrl = app.BillboardUrl;
    return config;
}

void OrvNetworkTap::InitCloudStorageShared() {
    const TapAppData& app = CurrentTapAppData();
    GamePlatform::CloudStorage::Init(app.ClientId, app.ClientToken, app.ClientUrl);
}

// The callback is handed on to the age service, so whatever it captures must live as long as
// statuses can arrive.
void OrvNetworkTap::InitAntiAddictionShared(std::function<void(int code, const std::string& message)> callback) {
    GamePlatform::AntiAddictionConfig config;
    config.gameId = CurrentTapAppData().ClientId;
    config.useTapLogin = false;
    config.showSwitchAccount = false;
    config.region = "CN";
    config.useAgeRange = true;
    GamePlatform::AntiAddiction::Init(config, std::move(callback));
}

// Does not remember earlier calls, so repeating it initialises both services and logs both lines
// again.
void OrvNetworkTap::InitAnalyticsShared() {
    GamePlatform::AnalyticsConfig analytics;
    analytics.clientId = CurrentTapAppData().ClientId;
    analytics.channel = Global::GameManager::IsIOSBuild() ? "iOS" : "Android";
    analytics.gameVersion = "";
    analytics.isCN = !Global::GameManager::IsInternationalBuild();
    GamePlatform::Analytics::Init(analytics);
    Engine::Debug::Log("TapDB : 统计服务已初始化");
    GamePlatform::CrashReports::Init({Engine::LogType::Error, false});
    Engine::Debug::Log("TapBugly : 崩溃上报已初始化");
}

// Works only through the backend interface, so the same handler serves each backend with its own
// start and verify steps. The message is not used, and codes without a case are ignored.
void OrvNetworkTap::AntiCallback(IOrvNetwork& backend, int code, const std::string& /*message*/) {
    switch (code) {
    case 500:
        Engine::Debug::Log("TapAnti : 用户登录");
        backend.StartAntiAddiction();
        break;
    case 1000:
        Engine::Debug::Log("TapAnti : 用户登出");
        Engine::Application::Quit();
        break;
    case 1001:
        Engine::Debug::Log("TapAnti : 切换账号");
        Engine::Application::Quit();
        break;
    case 1030:
        Engine::Debug::Log("TapAnti : 用户当前无法进行游戏");
        break;
    case 1050:
        Engine::Debug::Log("TapAnti : 时长限制");
        break;
    case 9002:
        Engine::Debug::Log("TapAnti : 实名过程中点击了关闭实名窗");
        // Closing the identity page asks again, so the request comes back each time the player
        // closes it.
        backend.VerifyAntiAddiction();
        break;
    default:
        break;
    }
}

void OrvNetworkTap::StartAntiAddictionShared() {
    GamePlatform::AntiAddiction::EnterGame();
    Engine::Debug::Log("TapAnti : 开始轮询上报游戏时长");
}

void OrvNetworkTap::StopAntiAddictionShared() {
    GamePlatform::AntiAddiction::LeaveGame();
    Engine::Debug::Log("TapAnti : 暂停轮询上报游戏时长");
}

// Reads into a local object and moves it to the output at the very end, so a rejected reply leaves
// the caller's object unchanged. Missing and null fields keep their defaults, while a field of the
// wrong type rejects the reply.
bool OrvNetworkTap::TapGiftResponse::FromJson(const std::string& text, TapGiftResponse& out) {
    const Json reply = Engine::ParseJsonOrDiscard(text);
    if (!reply.is_object()) {
        return false;
    }
    TapGiftResponse response;
    // True means the field is usable, which includes absent or null; only a value that is not text
    // gives false. The optional flag lets CheckSign tell an absent signature from an empty one.
    auto text_of = [&](const char* name, std::string& field, bool* present = nullptr) {
        const auto it = reply.find(name);
        if (it == reply.end() || it->is_null()) {
            return true;
        }
        if (!it->is_string()) {
            return false;
        }
        field = it->get<std::string>();
        if (present) {
            *present = true;
        }
        return true;
    };
    if (!text_of("activity_id", response.ActivityId) || !text_of("nonce_str", response.NonceStr) ||
        !text_of("content", response.ContentJson) || !text_of("sign", response.ReturnSign, &response.HasReturnSign) ||
        !text_of("c_sign", response.ContentSign, &response.HasContentSign)) {
        return false;
    }
    if (const auto it = reply.find("timestamp"); it != reply.end() && !it->is_null()) {
        // The field is 64 bits wide, but the value must fit 32 bits like the time stamp NowSeconds
        // puts into the request.
        if (!it->is_number_integer() || it->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        response.Timestamp = it->get<std::int64_t>();
    }
    if (const auto it = reply.find("success"); it != reply.end() && !it->is_null()) {
        // Only a JSON boolean counts; a reply with the number 1 here is rejected.
        if (!it->is_boolean()) {
            return false;
        }
        response.Success = it->get<bool>();
    }
    if (const auto it = reply.find("error"); it != reply.end() && !it->is_null()) {
        if (!it->is_number_integer() || it->get<std::int64_t>() < std::numeric_limits<int>::min() ||
            it->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            return false;
        }
        response.ErrorCode = it->get<int>();
    }
    out = std::move(response);
    return true;
}

// Both hashes start with the time stamp and end with the client id. With Timestamp 1000, NonceStr
// "12345", ContentJson "[]" and client id "abc", the hashed texts are "100012345abc" and
// "1000[]abc". The content is hashed as the text received, so it must not be parsed and written
// out again before this check.
bool OrvNetworkTap::TapGiftResponse::CheckSign() const {
    const std::string& id = CurrentTapAppData().ClientId;
    const std::string t = std::to_string(Timestamp);
    const bool returnSign = HasReturnSign && ReturnSign == StringEncryptor::EncryptSHA1(t + NonceStr + id);
    // A reply without a content signature fails even when its return signature matches.
    if (!HasContentSign) {
        return false;
    }
    return returnSign && ContentSign == StringEncryptor::EncryptSHA1(t + ContentJson + id);
}

// The default code 0 has no case, so an empty TapGiftResponse gives the line for broken data,
// which RequestGifts uses for replies it cannot read.
std::string OrvNetworkTap::TapGiftResponse::GetErrorLog() const {
    switch (ErrorCode) {
    case 100001:
        return "Input params was wrong.";
    case 100004:
        return "Input verify-code was wrong.";
    case 100005:
        return "Requested params was wrong.";
    case 100006:
        return "Requested CDKey was limited.";
    case 100008:
        return "Activity was out of time.";
    case 100009:
        return "Activity was paused.";
    case 100010:
        return "Server's region was wrong.";
    case 100011:
        return "Requested much times, please try again later.";
    case 100012:
        return "Requested CDKey was not enough.";
    case 100013:
        return "Requested CDKey was not signed.";
    case 100014:
        return "Server traffic is restricted.";
    case 100015:
        return "Send gift failed.";
    case 100016:
        return "Requested CDKey was invalid.";
    case 100017:
        return "User's request was limited.";
    case 100018:
        return "Activity was not able to request api.";
    case 100022:
        return "Application's region was wrong.";
    case 500001:
        return "TapTap server was broken.";
    case 500002:
        return "TapTap api was broken.";
    default:
        return "Received data was broken.";
    }
}

// The parameters are taken by value because the coroutine keeps using its own copies after it
// suspends. Connection, configuration and host are checked before anything is sent, and each
// failure returns with its own error line set.
Engine::Task<OrvNetworkTap::GiftResult> OrvNetworkTap::RequestGifts(std::string cdKey, std::string characterId) {
    GiftResult result;
    if (!OrvNetwork::NetworkConnected()) {
        result.ErrorLine = "No internet.";
        co_return result;
    }
    std::string clientId;
    // A malformed setting throws here; catching it keeps the failure in the result, with the
    // details going only to the log.
    try {
        clientId = CurrentTapAppData().ClientId;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(error.what());
        result.ErrorLine = "Failed to connect server.";
        co_return result;
    }
    const std::string host = Engine::Config::GetString("GiftHost");
    // Only a host that cannot be impersonated on the way (https), or this machine, is sent a request.
    if (!GamePlatform::PlatformConnection::IsSecureOrLoopback(host)) {
        result.ErrorLine = "Failed to connect server.";
        co_return result;
    }
    // The nonce and time stamp are kept in locals because three places need the same values: the
    // body, the signature and the comparison with the reply.
    const std::string nonce = std::to_string(DrawNonce());
    const std::int32_t timestamp = NowSeconds();
    // An ordered object writes the fields in the order they are added, where the plain JSON type
    // would sort them by name.
    nlohmann::ordered_json body;
    body["client_id"] = clientId;
    body["gift_code"] = cdKey;
    body["character_id"] = characterId;
    body["nonce_str"] = nonce;
    body["timestamp"] = timestamp;
    body["sign"] = StringEncryptor::EncryptSHA1(std::to_string(timestamp) + nonce + clientId);
    std::string base = host;
    // The gift path starts with a slash, so trailing ones are removed from the host to avoid
    // doubling it; a host ending in "//" loses both.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    // A setting of 0 or below becomes one second.
    const int timeoutSeconds = std::max(1, Engine::Config::GetInt("GiftRequestTimeoutSeconds", 20));
    const Engine::WebResponse response =
        co_await Engine::WebRequest::Post(base + kGiftPath, body.dump(), "application/json")
            .SetTimeout(std::chrono::seconds(timeoutSeconds))
            .Send();
    // Only a missing HTTP answer stops here. An error status still goes on to parsing, since its
    // body may carry the service's own error code.
    if (response.responseCode == 0) {
        result.ErrorLine = "Failed to connect server.";
        co_return result;
    }
    TapGiftResponse reply;
    // The size test comes first, so an oversized reply is not parsed at all.
    if (response.data.size() > kMaxGiftReply || !TapGiftResponse::FromJson(response.text(), reply)) {
        result.ErrorLine = TapGiftResponse{}.GetErrorLog();
        co_return result;
    }
    // A reply must answer this request: its nonce and time stamp are the ones sent.
    const bool answersThis = reply.NonceStr == nonce && reply.Timestamp == timestamp;
    std::vector<OrvGiftContent> gifts;
    // Evaluated from left to right, so the gift list is parsed only after the reply has matched
    // this request and both signatures hold.
    if (reply.Success && answersThis && reply.CheckSign() && ReadGifts(reply.ContentJson, gifts)) {
        result.Success = true;
        result.Gifts = std::move(gifts);
        co_return result;
    }
    // Also reached when the reply claims success but fails a later check; with error code 0 the
    // line is then the one for broken data.
    result.ErrorLine = reply.GetErrorLog();
    co_return result;
}

Engine::Task<std::vector<OrvGiftContent>> OrvNetworkTap::GetTapGifts(std::string cdKey, std::string characterId) {
    using GameUI::Global::Popup::PopupCustomInfo;
    using GameUI::Global::Popup::PopupManager;
    using Tools::SyncGameSavePanel;
    // The overlay opens before the request is awaited, and both outcomes must end in DisposeDelay
    // or it would stay open.
    SyncGameSavePanel::Launch();
    SyncGameSavePanel::SetUploading();
    GiftResult result = co_await RequestGifts(std::move(cdKey), std::move(characterId));
    if (result.Success) {
        SyncGameSavePanel::SetUploaded();
        SyncGameSavePanel::DisposeDelay(1);
        co_return result.Gifts;
    }
    // The message is translated here because the error line is appended to it, while the title is
    // passed as a key.
    PopupManager::PopupSingleStatic(
        Language::LanguageManager::Translate("settings.exchangegift.failedmessage") + "\nMessage: " + result.ErrorLine,
        {},
        PopupCustomInfo{
            .UsingCustomTitle = true, .UsingMultiLanguage = true, .CustomTitle = "settings.exchangegift.failedtitle"});
    SyncGameSavePanel::SetUploadFailed();
    SyncGameSavePanel::DisposeDelay(1);
    co_return std::vector<OrvGiftContent>{};
}

// An iOS build for China reads "ios_cn", and a non-iOS international build reads "taptap_io". Each
// possible result must be among the columns GetVersionCodeAsync asks for.
std::string OrvNetworkTap::VersionColumn() {
    return std::string(Global::GameManager::IsIOSBuild() ? "ios_" : "taptap_") +
           (Global::GameManager::IsInternationalBuild() ? "io" : "cn");
}

Engine::Task<int> OrvNetworkTap::GetLatestVersionCodeAsync() {
    return GetVersionCodeAsync("LatestVersionCode");
}

Engine::Task<int> OrvNetworkTap::GetMinimumVersionCodeAsync() {
    return GetVersionCodeAsync("MinimumVersionCode");
}

// Takes the table name by value, since it is needed again for the error text after the query has
// suspended. Only exceptions reach the error log at the end; an empty table or a code outside the
// bounds gives -1 without a line.
Engine::Task<int> OrvNetworkTap::GetVersionCodeAsync(std::string className) {
    std::string error;
    try {
        std::vector<std::string> columns = {"taptap_cn", "taptap_io", "ios_cn", "ios_io"};
        std::vector<GamePlatform::TableRow> rows =
            co_await GamePlatform::CloudStorage::QueryTable(className, std::move(columns));
        if (rows.empty()) {
            co_return -1;
        }
        // Sorted by ascending update time, so the last row is the newest. The sort is stable, so
        // among rows with equal times the one delivered last wins.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.updatedAt < b.updatedAt; });
        const Json& values = rows.back().values;
        const std::string column = VersionColumn();
        const auto it = values.find(column);
        if (it == values.end() || !it->is_number_integer() ||
            it->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            // Caught by the handler below, so a missing or unsuitable column ends as a logged -1
            // and does not reach the caller.
            throw Engine::InvalidCastException("The column " + column + " of " + className +
                                               " holds no 32-bit integer.");
        }
        const int code = it->get<int>();
        co_return code >= kLowestVersionCode&& code <= kHighestVersionCode ? code : -1;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Engine::Debug::LogError("OrvNetworkTap : 读取版本号失败 (" + className + ") : " + error);
    co_return -1;
}

} // namespace ORVANE::Network::TapTap
