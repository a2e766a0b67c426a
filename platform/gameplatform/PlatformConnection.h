#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace GamePlatform {

// The app's connection to the platform service: its server, client id and token, as the last initialisation that
// named them left them (the platform itself, the cloud storage or the board). Every service of the client sends its
// requests through it. Main thread.
class PlatformConnection {
public:
    static void Set(std::string serverUrl, std::string clientId, std::string clientToken);
    static bool IsSet();
    static const std::string& ServerUrl();
    static const std::string& ClientId();
    // The signed-in player's login token, sent with RequestAsUser ("" when nobody is signed in). Never logged.
    static void SetUserToken(std::string token);
    static bool HasUserToken();

    // An https URL, or an http URL whose host is a loopback address (127.x.x.x, localhost, [::1]). Nothing is sent
    // anywhere else.
    static bool IsSecureOrLoopback(const std::string& url);

    // Sends one request with the app's headers (a JSON body for POST; none for GET) and reads the JSON reply.
    // Completes on the main thread; throws PlatformException: 0 when nothing was sent (no connection, a URL that is
    // not https or loopback http) or no reply came, else the reply's "code" (or its HTTP status) and "error".
    // `baseUrl` replaces the connection's server (the board has its own).
    static Engine::Task<nlohmann::json> Request(std::string method, std::string path, nlohmann::json body = nullptr,
                                                std::string baseUrl = "");
    // Request with the signed-in player's login ("Authorization: Bearer"); without one it fails with code 401 and
    // sends nothing.
    static Engine::Task<nlohmann::json> RequestAsUser(std::string method, std::string path,
                                                      nlohmann::json body = nullptr);
    // One part of a multipart/form-data body: a field, or a file when it has a file name.
    struct FormPart {
        std::string name;
        std::string content;
        std::string fileName;
    };
    // A multipart/form-data POST with the signed-in player's login.
    static Engine::Task<nlohmann::json> PostFormAsUser(std::string path, std::vector<FormPart> parts);
    // The same on the calling thread (for the crash-report worker).
    static nlohmann::json RequestBlocking(const std::string& method, const std::string& path,
                                          const nlohmann::json& body);
};

} // namespace GamePlatform
