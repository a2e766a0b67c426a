#pragma once

#include <string>

#include "platform/gameplatform/PlatformConfig.h"

// The client of the game platform's services, over the engine's web requests: one call per platform operation. A
// service is initialised before use; initialising again replaces its configuration. Operations that reach the
// service complete on the main thread and fail with PlatformException.
namespace GamePlatform {

// The platform itself: the app's configuration and the language of the platform's own pages.
class Platform {
public:
    // Sets the configuration (replacing an earlier one) and with it the connection every service uses.
    static void Init(const PlatformConfig& config);
    static bool IsInited();
    static const PlatformConfig& Config();
    // "auto" follows the device language.
    static void SetPreferredLanguage(const std::string& language);
    static const std::string& PreferredLanguage();
};

} // namespace GamePlatform
