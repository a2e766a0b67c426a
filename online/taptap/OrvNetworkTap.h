#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "online/IOrvNetwork.h"
#include "online/OrvGiftContent.h"
#include "online/taptap/TapAppData.h"
#include "platform/gameplatform/CloudSave.h"
#include "platform/gameplatform/Login.h"
#include "platform/gameplatform/PlatformConfig.h"
#include "services/utils/singleton/OrvSingleton.h"

namespace ORVANE::Network::TapTap {

// The backend on the TapTap game platform: a platform login, cloud saves, gift codes, the board and the age
// service. Its static part holds the platform configurations and the set-up steps that every backend reuses (they
// all use the platform's age service, board and cloud storage), the age service's status handler, the signed
// gift-code request and the version codes of the cloud tables.
class OrvNetworkTap : public Utils::Singleton::OrvSingleton<OrvNetworkTap>, public IOrvNetwork {
public:
    // Plain preference: 1 after an interactive login, 0 after a logout (absent counts as 0).
    static constexpr const char* LoggedInPrefsKey = "OrvNetwork_TapTap_LoggedIn";

    // Set by the first successful InitNetwork; kept for the process.
    static bool IsInited();

    bool SupportedCloudSave() override { return true; }
    bool SupportedGiftCode() override { return true; }
    // Not in the international build.
    bool SupportedBillboard() override;
    bool IsAccountLogged() override { return _tapUser.has_value(); }
    // The platform user's object id ("" without a user).
    std::string GetAccountUniqueID() override;
    // Needs internet; sets the platform services up once per process.
    Engine::Task<bool> InitNetwork() override;
    // The platform's device login (the page opened in the browser), then the age check.
    Engine::Task<bool> LogInAccount() override;
    // The remembered platform user, unless the last interactive login was logged out.
    Engine::Task<bool> LogInAccountCached() override;
    Engine::Task<bool> LogOutAccount() override;
    // The stored name, else the platform nickname, else "Player".
    std::string GetAccountName() override;
    bool ChangeAccountName(const std::string& newName) override;
    // Without internet, a popup whose button tries again.
    void VerifyAntiAddiction() override;
    void StartAntiAddiction() override;
    void StopAntiAddiction() override;
    Engine::Task<SuccessFlag<Global::OrvPrefsData>> GetLatestGameSave() override;
    Engine::Task<bool> UploadNewGameSave(Global::OrvPrefsData data) override;
    Engine::Task<SuccessFlag<std::vector<OrvGiftContent>>> GetGiftsByCode(std::string cdCode) override;

    // The user's cloud-save records ascending by modified time (stable); empty without internet, a user, or when
    // the query fails (logged).
    Engine::Task<std::vector<GamePlatform::GameSave>> GetOrderedTapSaves();
    // Writes the record and payload of `data`; false (logged) when that fails.
    Engine::Task<bool> UploadNewTapSave(Global::OrvPrefsData data);

    // The newest record of the store and what came of reading it: none, found (with its body and record name), or
    // failed (the query, the download or the payload).
    struct LatestSave {
        enum class State { None, Found, Failed };
        State state = State::None;
        Global::OrvPrefsData body;
        std::string name;
    };
    Engine::Task<LatestSave> FindLatestSave();

    // The release configurations, read from the settings (a malformed one throws Engine::ArgumentException naming the
    // setting).
    static TapAppData TapAppDataChina();
    static TapAppData TapAppDataInternational();
    static TapAppData TapAppDataTest();
    // The China configuration, read once and kept for the process.
    static const TapAppData& CurrentTapAppData();

    // The platform configuration of CurrentTapAppData: client id and token, its server, region China and the board.
    static GamePlatform::PlatformConfig GetCurrentConfigShared();
    // The board's dimensions ("platform": "ios" on Apple's systems, else "TapTap"; "location": "CN") and template
    // ("navigate").
    static std::map<std::string, std::string> GetBillboardDimensionShared(std::string& billboardTemplate);
    static void InitCloudStorageShared();
    // The age service for this game with the backend's status handler.
    static void InitAntiAddictionShared(std::function<void(int code, const std::string& message)> callback);
    // Usage statistics (one launch event) and crash reports of error lines.
    static void InitAnalyticsShared();

    // The status handler of the age service, calling the backend's own operations: 500 resumes the play-time
    // reporting, 9002 asks for the identity again, 1000 and 1001 quit the app, 1030 and 1050 only log.
    static void AntiCallback(IOrvNetwork& backend, int code, const std::string& message);
    // What StartAntiAddiction and StopAntiAddiction of every backend do: enter or leave play, and log it.
    static void StartAntiAddictionShared();
    static void StopAntiAddictionShared();

    // The reply of the gift service.
    struct TapGiftResponse {
        std::string ActivityId;
        std::string NonceStr;
        std::int64_t Timestamp = 0;
        std::string ContentJson;
        std::string ReturnSign;  // empty when absent
        std::string ContentSign; // empty when absent
        bool HasReturnSign = false;
        bool HasContentSign = false;
        bool Success = false;
        int ErrorCode = 0;

        // Reads the reply; false when it is not a JSON object of this form.
        static bool FromJson(const std::string& text, TapGiftResponse& out);
        // Both signatures match, as exact lower-case SHA-1 texts, under the current client id.
        bool CheckSign() const;
        // The line for ErrorCode ("Received data was broken." for codes it does not know).
        std::string GetErrorLog() const;
    };

    // What one gift request came to: the gifts (empty on failure), and on failure the error line.
    struct GiftResult {
        bool Success = false;
        std::vector<OrvGiftContent> Gifts;
        std::string ErrorLine;
    };
    // The signed request itself, without overlay or popup: what GetTapGifts and `orvane online gift` run. Never
    // fails to its caller.
    static Engine::Task<GiftResult> RequestGifts(std::string cdKey, std::string characterId);
    // The gift request of the gift popup: the hourglass overlay runs while it is open and turns to done or failed;
    // a failure shows the failure popup ("settings.exchangegift.failedmessage", "\nMessage: " and the error line).
    // The empty list means nothing was granted.
    static Engine::Task<std::vector<OrvGiftContent>> GetTapGifts(std::string cdKey, std::string characterId);

    // The version codes for this build from the cloud tables, or -1 (every failure is logged).
    static Engine::Task<int> GetLatestVersionCodeAsync();
    static Engine::Task<int> GetMinimumVersionCodeAsync();
    static Engine::Task<int> GetVersionCodeAsync(std::string className);
    // The column this build reads: "taptap_" or "ios_", then "cn" or "io".
    static std::string VersionColumn();

private:
    // The age service's status handler of this backend.
    void OnAntiStatus(int code, const std::string& message);

    std::optional<GamePlatform::PlatformUser> _tapUser;
};

} // namespace ORVANE::Network::TapTap
