#pragma once

#include <map>
#include <string>

namespace GamePlatform {

// Where the announcement board lives and which board it shows.
struct BillboardConfig {
    std::map<std::string, std::string> dimensions; // "platform", "location" ...
    std::string templateName;                      // "navigate"
    std::string serverUrl;
};

// What the game is on the platform: its client id and token, its server, its region and its board.
struct PlatformConfig {
    std::string clientId;
    std::string clientToken;
    std::string serverUrl;
    std::string region = "CN";
    BillboardConfig billboard;
};

} // namespace GamePlatform
