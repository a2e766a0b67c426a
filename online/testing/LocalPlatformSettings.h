#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Config.h"
#include "engine/host/HeadlessHost.h"
#include "tools/platform/testing/PlatformServiceFixture.h"

namespace ORVANE::Network::Testing {

// Points the game's platform settings (the China release and the gift host) at a local service, says the device is
// online, and makes the age service's waits short.
inline void UsePlatform(const Tools::Platform::Testing::LocalPlatform& platform) {
    using Tools::Platform::Testing::LocalPlatform;
    Engine::Config::Set("TapChinaClientId", LocalPlatform::kClientId);
    Engine::Config::Set("TapChinaClientToken", LocalPlatform::kClientToken);
    Engine::Config::Set("TapChinaClientUrl", platform.Url());
    Engine::Config::Set("TapChinaBillboardUrl", platform.Url());
    Engine::Config::Set("TapChinaStoreId", "123456");
    Engine::Config::Set("GiftHost", platform.Url());
    Engine::Config::Set("InternetReachability", "ReachableViaLocalAreaNetwork");
    Engine::Config::Set("AntiAddictionHeartbeatSeconds", "1");
    Engine::Config::Set("AntiAddictionPollSeconds", "0.1");
}

// Runs frames (1/60 s of game time each) until the condition holds, for at most `seconds` of real time, so that
// requests on the thread pool can finish (generously: a loaded machine or a sanitizer build is slow). Host: the
// headless host or a window's desktop host.
template <class Host> bool RunUntil(Host& host, const std::function<bool()>& condition, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        host.Step();
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace ORVANE::Network::Testing
