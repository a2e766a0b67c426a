#pragma once

#include <string>

namespace ORVANE::Network::TapTap {

// One release's configuration on the platform. The values are settings named "Tap" + the release ("China",
// "International", "Test") + the field ("TapChinaClientId" ...); the token is secret.
struct TapAppData {
    std::string ClientId;     // 18 lower-case letters and digits; also the age service's game id
    std::string ClientToken;  // 40 letters and digits; also the cloud storage's application key
    std::string ClientUrl;    // the cloud API's server: https, or http on a loopback address
    std::string BillboardUrl; // the board's server, likewise
    std::string StoreId;      // decimal digits

    TapAppData() = default;
    TapAppData(std::string clientId, std::string clientToken, std::string clientUrl, std::string billboardUrl,
               std::string storeId)
        : ClientId(std::move(clientId)), ClientToken(std::move(clientToken)), ClientUrl(std::move(clientUrl)),
          BillboardUrl(std::move(billboardUrl)), StoreId(std::move(storeId)) {}

    // The release's settings, checked against the forms above; a missing or malformed one throws
    // Engine::ArgumentException naming the setting (never its value).
    static TapAppData FromSettings(const std::string& release);
};

} // namespace ORVANE::Network::TapTap
