/*
 * Holds the app-wide platform configuration and preferred language in resettable state; Init also
 * passes the server and client credentials to the shared connection.
 */
#include "platform/gameplatform/GamePlatform.h"

#include "engine/core/StaticReset.h"
#include "platform/gameplatform/PlatformConnection.h"

namespace GamePlatform {
namespace {

struct PlatformState {
    bool inited = false;
    PlatformConfig config;
    std::string language = "auto";
};

PlatformState& State() {
    static PlatformState& state = Engine::StaticReset::MakeState<PlatformState>("GamePlatform::Platform");
    return state;
}

} // namespace

void Platform::Init(const PlatformConfig& config) {
    State().config = config;
    State().inited = true;
    PlatformConnection::Set(config.serverUrl, config.clientId, config.clientToken);
}

bool Platform::IsInited() {
    return State().inited;
}

// Returns a reference into the shared state, so a later Init changes what a holder of it sees.
// Before Init it shows the default configuration.
const PlatformConfig& Platform::Config() {
    return State().config;
}

void Platform::SetPreferredLanguage(const std::string& language) {
    State().language = language;
}

const std::string& Platform::PreferredLanguage() {
    return State().language;
}

} // namespace GamePlatform
