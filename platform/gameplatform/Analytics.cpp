/*
 * Keeps the analytics configuration in resettable state and posts one launch event from the first
 * Init. The post runs as a forgotten task, so its outcome reaches only the log.
 */
#include "platform/gameplatform/Analytics.h"

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {
namespace {

struct AnalyticsState {
    bool inited = false;
    bool launchSent = false;
    AnalyticsConfig config;
};

AnalyticsState& State() {
    static AnalyticsState& state = Engine::StaticReset::MakeState<AnalyticsState>("GamePlatform::Analytics");
    return state;
}

// Takes the event by value, because the coroutine can outlive the call that started it. No caller
// awaits it, so a PlatformException has to be handled here.
Engine::Task<> SendLaunch(nlohmann::json event) {
    try {
        co_await PlatformConnection::Request(std::string("POST"), std::string("/analytics/events"), std::move(event));
    } catch (const PlatformException& error) {
        Engine::Debug::LogWarning(std::string("GamePlatform: the launch event was not sent: ") + error.what());
    }
}

} // namespace

void Analytics::Init(const AnalyticsConfig& config) {
    AnalyticsState& state = State();
    state.config = config;
    state.inited = true;
    if (state.launchSent) {
        return;
    }
    // Set before the request starts, and kept when it fails: a second Init replaces the
    // configuration but does not post again.
    state.launchSent = true;
    SendLaunch({{"event", "launch"},
                {"channel", config.channel},
                {"gameVersion", config.gameVersion},
                {"domestic", config.isCN}})
        .Forget();
}

bool Analytics::IsInited() {
    return State().inited;
}

} // namespace GamePlatform
