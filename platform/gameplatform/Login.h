#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/tasks/Task.h"

namespace GamePlatform {

// A signed-in platform user: its object id (24 hexadecimal digits) and the attributes the service gives
// ("nickname", ...).
struct PlatformUser {
    std::string objectId;
    nlohmann::json attributes = nlohmann::json::object();
};

// Signing in on a desktop: the service hands out a device code and a page on which a person approves the login
// with a nickname, or cancels it. The login token is kept in "<data dir>/gameplatform/login" (readable by this user
// only; never in the preferences, never logged) so that a later run finds the user again. Main thread.
class Login {
public:
    // The login module of the app with this client id; reads a kept login token.
    static void Init(const std::string& clientId);
    static bool IsInited();
    // Asks the service for a login, asks once whether it is approved already (as with --auto-approve), else opens
    // the page with Application::OpenURL and asks every "interval" seconds until it is approved (the user), cancelled
    // (PlatformException 80003) or expired (80004). Other failures throw PlatformException too.
    static Engine::Task<PlatformUser> LoginWithDevice();
    // The user of the kept login (read again from its file when none is held), or nothing without one (no request). A
    // login the service no longer knows (401) is forgotten; other failures throw PlatformException.
    static Engine::Task<std::optional<PlatformUser>> CurrentUser();
    // Ends the login at the service (a failure there is only logged) and forgets it here.
    static Engine::Task<> Logout();
    // Whether a login token is kept.
    static bool HasLogin();
    // Where the login token is kept.
    static std::string TokenPath();
};

} // namespace GamePlatform
