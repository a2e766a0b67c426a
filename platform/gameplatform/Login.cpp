/*
 * Signs a user in through a browser page and keeps the resulting token both in the connection and
 * in a file. Init loads the file, so a login survives a restart. LoginWithDevice gets a code,
 * opens the page and polls until approval, then stores the token with KeepToken. CurrentUser
 * checks the token with the service, and ForgetToken drops both copies after a refusal or a
 * logout.
 */
#include "platform/gameplatform/Login.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/tasks/Delay.h"
#include "engine/time/Time.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {
namespace {

constexpr int kExpired = 80004;
constexpr int kMaxPollSeconds = 30;

struct LoginState {
    bool inited = false;
    std::string clientId;
};

LoginState& State() {
    static LoginState& state = Engine::StaticReset::MakeState<LoginState>("GamePlatform::Login");
    return state;
}

// Exactly 64 lowercase hex digits. The same test guards what is read from the file and what the
// service sends, so a token that was kept can be read back.
bool IsToken(const std::string& text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A missing, empty or damaged file gives an empty token instead of an error.
std::string ReadToken() {
    std::ifstream in(Login::TokenPath());
    std::string token;
    std::getline(in, token);
    return IsToken(token) ? token : "";
}

// Written whole to a file only this user may read, then renamed into place.
void KeepToken(const std::string& token) {
    const std::filesystem::path path = Login::TokenPath();
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // Next to the final file, so that the rename stays within one file system and replaces the old
    // login in one step.
    const std::string temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw PlatformException(0, "cannot keep the login");
    }
    ::fchmod(fd, 0600);
    const std::string line = token + "\n";
    // A short write counts as a failure. The sync comes before the rename, so that the final name
    // does not get to point at contents not yet written out.
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(temporary);
        throw PlatformException(0, "cannot keep the login");
    }
    // Reached only once the file is in place; after a failure the connection keeps whatever token
    // it had.
    PlatformConnection::SetUserToken(token);
}

// Clears the connection first, so the running game is signed out even if the file cannot be
// removed.
void ForgetToken() {
    PlatformConnection::SetUserToken("");
    std::error_code ignored;
    std::filesystem::remove(Login::TokenPath(), ignored);
}

// The id is required and must not be empty; every other member of the reply goes into the
// attributes unchanged, whatever its type.
PlatformUser UserOf(const nlohmann::json& reply) {
    const auto id = reply.find("objectId");
    if (id == reply.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
        throw PlatformException(0, "the platform's user has no object id");
    }
    PlatformUser user;
    user.objectId = id->get<std::string>();
    for (const auto& [name, value] : reply.items()) {
        if (name != "objectId") {
            user.attributes[name] = value;
        }
    }
    return user;
}

std::string TextOf(const nlohmann::json& reply, const char* name) {
    const auto it = reply.find(name);
    if (it == reply.end() || !it->is_string()) {
        throw PlatformException(0, std::string("the login reply has no ") + name);
    }
    return it->get<std::string>();
}

} // namespace

void Login::Init(const std::string& clientId) {
    LoginState& state = State();
    state.clientId = clientId;
    state.inited = true;
    PlatformConnection::SetUserToken(ReadToken());
}

bool Login::IsInited() {
    return State().inited;
}

std::string Login::TokenPath() {
    return Engine::Application::persistentDataPath() + "/gameplatform/login";
}

bool Login::HasLogin() {
    return PlatformConnection::HasUserToken();
}

Engine::Task<PlatformUser> Login::LoginWithDevice() {
    if (!State().inited) {
        throw PlatformException(0, "the login module is not initialised");
    }
    const nlohmann::json device = co_await PlatformConnection::Request("POST", "/login/device");
    const nlohmann::json ask = {{"device_code", TextOf(device, "device_code")}};
    const std::string url = TextOf(device, "verification_url");
    // Keeps the wait between 1 and 30 seconds: a reply of 0 gives 1, one of 120 gives 30, and a
    // missing value gives 2.
    const int interval = std::clamp(device.value("interval", 2), 1, kMaxPollSeconds);
    // Without a numeric lifetime the code is taken to last 300 seconds.
    const double expiresIn =
        device.contains("expires_in") && device["expires_in"].is_number() ? device["expires_in"].get<double>() : 300.0;
    const double deadline = Engine::Time::realtimeSinceStartup() + expiresIn;
    bool opened = false;
    for (;;) {
        // Asks once before the page is opened, so a code that is already approved signs in without
        // the browser.
        const nlohmann::json reply = co_await PlatformConnection::Request("POST", "/login/token", ask);
        if (reply.value("status", "") == "approved") {
            const auto user = reply.find("user");
            if (user == reply.end() || !user->is_object()) {
                throw PlatformException(0, "the login reply has no user");
            }
            // User and token are both checked before anything is stored, so a malformed reply
            // leaves the earlier login untouched.
            PlatformUser signedIn = UserOf(*user);
            const std::string token = TextOf(reply, "token");
            if (!IsToken(token)) {
                throw PlatformException(0, "the login token is malformed");
            }
            KeepToken(token);
            co_return signedIn;
        }
        if (!opened) {
            if (!PlatformConnection::IsSecureOrLoopback(url)) {
                throw PlatformException(0, "the login page must be an https URL or a loopback http URL");
            }
            Engine::Application::OpenURL(url);
            opened = true;
        }
        // Tested after the ask, so an approval given during the last wait still counts. The price
        // is that the loop may run past the deadline by up to one interval and one request.
        if (Engine::Time::realtimeSinceStartup() >= deadline) {
            throw PlatformException(kExpired, "the login code expired");
        }
        co_await Engine::Delay(interval * 1000, Engine::DelayType::Realtime);
    }
}

Engine::Task<std::optional<PlatformUser>> Login::CurrentUser() {
    // Tries the file again when the connection has no token, which also covers a call made before
    // Init.
    if (!PlatformConnection::HasUserToken()) {
        PlatformConnection::SetUserToken(ReadToken());
    }
    if (!PlatformConnection::HasUserToken()) {
        co_return std::nullopt;
    }
    std::optional<PlatformUser> user;
    bool forget = false;
    try {
        user = UserOf(co_await PlatformConnection::RequestAsUser("GET", "/users/me"));
    } catch (const PlatformException& error) {
        // Only 401 means that the login itself was refused: it is forgotten and the result is
        // empty. Other failures, such as a lost connection, are passed on and keep the login for a
        // later try.
        if (error.code() != 401) {
            throw;
        }
        forget = true;
    }
    if (forget) {
        ForgetToken();
    }
    co_return user;
}

Engine::Task<> Login::Logout() {
    if (!PlatformConnection::HasUserToken()) {
        co_return;
    }
    try {
        co_await PlatformConnection::RequestAsUser("POST", "/logout");
    } catch (const PlatformException& error) {
        Engine::Debug::LogWarning(std::string("GamePlatform: the service did not end the login: ") + error.what());
    }
    // Runs after a failed request too, so the player is signed out on this device even when the
    // service could not be reached.
    ForgetToken();
}

} // namespace GamePlatform
