#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "online/OrvGiftContent.h"
#include "online/taptap/TapAppData.h"
#include "platform/gameplatform/PlatformConfig.h"

namespace ORVANE::Network {
class IOrvNetwork;
}

namespace ORVANE::Network::TapTap {

// The backend on the TapTap game platform. Its static part holds the platform configurations and the set-up steps
// that every backend reuses (they all use the platform's age service, board and cloud storage), the age service's
// status handler, the signed gift-code request and the version codes of the cloud tables.
class OrvNetworkTap {
public:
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
    // The gift request of the gift popup: the overlay runs while it is open; a failure shows the failure popup.
    // The empty list means nothing was granted.
    static Engine::Task<std::vector<OrvGiftContent>> GetTapGifts(std::string cdKey, std::string characterId);

    // The version codes for this build from the cloud tables, or -1 (every failure is logged).
    static Engine::Task<int> GetLatestVersionCodeAsync();
    static Engine::Task<int> GetMinimumVersionCodeAsync();
    static Engine::Task<int> GetVersionCodeAsync(std::string className);
    // The column this build reads: "taptap_" or "ios_", then "cn" or "io".
    static std::string VersionColumn();
};

} // namespace ORVANE::Network::TapTap
