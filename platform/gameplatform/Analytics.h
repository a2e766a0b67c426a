#pragma once

#include <string>

namespace GamePlatform {

struct AnalyticsConfig {
    std::string clientId;
    std::string channel; // "Android", "iOS"
    std::string gameVersion;
    bool isCN = true;
};

// The platform's usage statistics: one launch event per process, naming the channel, the game version and the
// region, and no user or device.
class Analytics {
public:
    // Sets the configuration; the first call also sends the launch event (a failure is a warning).
    static void Init(const AnalyticsConfig& config);
    static bool IsInited();
};

} // namespace GamePlatform
