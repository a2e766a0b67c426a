/*
 * Turns calls into HTTP requests to the platform, and its JSON replies into values or a
 * PlatformException. A request passes through the same steps whichever method starts it: TargetOf
 * checks the shared settings and copies them under the lock, Build or PostFormAsUser makes the
 * body, BuildRaw adds the headers and the timeout, and Read judges the reply. Set must have given
 * a client id and, unless the call names its own base URL, a server; calls made as the user also
 * need SetUserToken.
 */
#include "platform/gameplatform/PlatformConnection.h"

#include <mutex>

#include "engine/core/JsonRead.h"
#include "engine/core/StaticReset.h"
#include "engine/net/WebRequest.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {
namespace {

constexpr std::chrono::seconds kTimeout{20};

// Read by the crash-report worker too, hence the lock.
struct ConnectionState {
    std::mutex mutex;
    std::string serverUrl;
    std::string clientId;
    std::string clientToken;
    std::string userToken;
};

ConnectionState& State() {
    // A std::mutex cannot be copied or moved, so the state cannot be overwritten with a fresh one;
    // the callback empties the strings in place, under the lock.
    static ConnectionState& state =
        Engine::StaticReset::MakeState<ConnectionState>("GamePlatform::PlatformConnection", [](ConnectionState& s) {
            std::lock_guard lock(s.mutex);
            s.serverUrl.clear();
            s.clientId.clear();
            s.clientToken.clear();
            s.userToken.clear();
        });
    return state;
}

struct Target {
    std::string url;
    std::string clientId;
    std::string clientToken;
    std::string userToken; // sent only when asked for
};

Target TargetOf(const std::string& path, const std::string& baseUrl = "", bool asUser = false) {
    ConnectionState& state = State();
    std::lock_guard lock(state.mutex);
    std::string base = baseUrl.empty() ? state.serverUrl : baseUrl;
    if (base.empty() || state.clientId.empty()) {
        throw PlatformException(0, "the platform is not initialised");
    }
    if (!PlatformConnection::IsSecureOrLoopback(base)) {
        throw PlatformException(0, "the platform server must be an https URL or a loopback http URL");
    }
    // The paths begin with a slash, so a base that ends in one would give two: "host/" and
    // "/moments" become "host/moments".
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    if (asUser && state.userToken.empty()) {
        throw PlatformException(401, "not signed in");
    }
    return Target{base + path, state.clientId, state.clientToken, asUser ? state.userToken : ""};
}

Engine::WebRequest BuildRaw(const std::string& method, const Target& target, std::string body,
                            std::string contentType) {
    // A GET drops the body and the content type, so Build may pass "{}" for it.
    Engine::WebRequest request = method == "GET" ? Engine::WebRequest::Get(target.url)
                                                 : Engine::WebRequest::Post(target.url, std::move(body), contentType);
    request.SetRequestHeader("X-Platform-Id", target.clientId);
    request.SetRequestHeader("X-Platform-Key", target.clientToken);
    if (!target.userToken.empty()) {
        request.SetRequestHeader("Authorization", "Bearer " + target.userToken);
    }
    request.SetTimeout(kTimeout);
    return request;
}

Engine::WebRequest Build(const std::string& method, const Target& target, const nlohmann::json& body) {
    // A null json would be dumped as the word null; "{}" keeps the body of a POST an object.
    return BuildRaw(method, target, body.is_null() ? "{}" : body.dump(), "application/json");
}

// Quoted names of a form part: no quote, backslash or line break may reach the header.
std::string FormName(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != '"' && c != '\\' && c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

// A boundary that none of the parts holds.
std::string Boundary(const std::vector<PlatformConnection::FormPart>& parts) {
    // Tries numbers from 0 up until no content holds the boundary. This ends, because contents of
    // finite length can hold only so many of them.
    for (unsigned counter = 0;; ++counter) {
        const std::string boundary = "----OrvaneFormBoundary" + std::to_string(counter) + "x7Qp";
        bool clash = false;
        for (const auto& part : parts) {
            clash = clash || part.content.find(boundary) != std::string::npos;
        }
        if (!clash) {
            return boundary;
        }
    }
}

nlohmann::json Read(const Engine::WebResponse& response) {
    if (response.responseCode == 0) {
        throw PlatformException(0, response.error.empty() ? "no reply from the platform" : response.error);
    }
    // Parsed before the status is judged, because a failed reply may explain itself: status 400
    // with {"code": 7} throws code 7, while status 500 with an object that names no code keeps
    // 500.
    nlohmann::json reply = Engine::ParseJsonOrDiscard(response.text());
    if (!response.isSuccess()) {
        int code = static_cast<int>(response.responseCode);
        std::string message = response.error;
        if (reply.is_object()) {
            if (reply.contains("code") && reply["code"].is_number_integer()) {
                code = reply["code"].get<int>();
            }
            if (reply.contains("error") && reply["error"].is_string()) {
                message = reply["error"].get<std::string>();
            }
        }
        throw PlatformException(code, message);
    }
    // A successful status is not enough: a reply such as [] throws with that status, for example
    // 200, so callers can use the result as an object.
    if (!reply.is_object()) {
        throw PlatformException(static_cast<int>(response.responseCode), "the platform's reply is not a JSON object");
    }
    return reply;
}

bool IsLoopbackHost(std::string host) {
    for (char& c : host) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (host == "localhost" || host == "[::1]") {
        return true;
    }
    int a = 0, b = 0, c = 0, d = 0;
    char rest = 0;
    // The trailing %c is there to catch leftovers: for "127.0.0.1.example.net" it reads the next
    // dot, which makes 5 matches instead of 4. The last test rejects the signs and blanks that %d
    // accepts, as in "127.0.0.+1".
    return std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &d, &rest) == 4 && a == 127 && b >= 0 && b <= 255 &&
           c >= 0 && c <= 255 && d >= 0 && d <= 255 && host.find_first_not_of("0123456789.") == std::string::npos;
}

} // namespace

// The user token is not touched, so a sign-in outlasts a change of server or client.
void PlatformConnection::Set(std::string serverUrl, std::string clientId, std::string clientToken) {
    ConnectionState& state = State();
    std::lock_guard lock(state.mutex);
    state.serverUrl = std::move(serverUrl);
    state.clientId = std::move(clientId);
    state.clientToken = std::move(clientToken);
}

bool PlatformConnection::IsSet() {
    ConnectionState& state = State();
    std::lock_guard lock(state.mutex);
    return !state.serverUrl.empty();
}

const std::string& PlatformConnection::ServerUrl() {
    return State().serverUrl;
}

const std::string& PlatformConnection::ClientId() {
    return State().clientId;
}

void PlatformConnection::SetUserToken(std::string token) {
    ConnectionState& state = State();
    std::lock_guard lock(state.mutex);
    state.userToken = std::move(token);
}

bool PlatformConnection::HasUserToken() {
    ConnectionState& state = State();
    std::lock_guard lock(state.mutex);
    return !state.userToken.empty();
}

bool PlatformConnection::IsSecureOrLoopback(const std::string& url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, schemeEnd);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string::npos) {
        return false;
    }
    if (scheme == "https") {
        return true;
    }
    if (scheme != "http") {
        return false;
    }
    std::string host = authority;
    if (host.front() == '[') {
        // The colons inside an IPv6 host must not be taken for the start of a port: "[::1]:80"
        // gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the empty host is
        // refused.
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return IsLoopbackHost(host);
}

Engine::Task<nlohmann::json> PlatformConnection::Request(std::string method, std::string path, nlohmann::json body,
                                                         std::string baseUrl) {
    const Target target = TargetOf(path, baseUrl);
    const Engine::WebResponse response = co_await Build(method, target, body).Send();
    co_return Read(response);
}

Engine::Task<nlohmann::json> PlatformConnection::RequestAsUser(std::string method, std::string path,
                                                               nlohmann::json body) {
    // No base URL is passed, so the login token goes to the connection's own server only.
    const Target target = TargetOf(path, "", true);
    const Engine::WebResponse response = co_await Build(method, target, body).Send();
    co_return Read(response);
}

Engine::Task<nlohmann::json> PlatformConnection::PostFormAsUser(std::string path, std::vector<FormPart> parts) {
    const Target target = TargetOf(path, "", true);
    const std::string boundary = Boundary(parts);
    std::string body;
    for (const FormPart& part : parts) {
        // Two dashes and the boundary open a part, and an empty line divides its headers from its
        // content; the closing boundary after the loop has two more dashes behind it.
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + FormName(part.name) + "\"";
        if (!part.fileName.empty()) {
            body += "; filename=\"" + FormName(part.fileName) + "\"\r\nContent-Type: application/octet-stream";
        }
        body += "\r\n\r\n" + part.content + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    const Engine::WebResponse response =
        co_await BuildRaw("POST", target, std::move(body), "multipart/form-data; boundary=" + boundary).Send();
    co_return Read(response);
}

nlohmann::json PlatformConnection::RequestBlocking(const std::string& method, const std::string& path,
                                                   const nlohmann::json& body) {
    // The settings lock is released when TargetOf returns, so other threads do not wait for it
    // during a send that may last as long as the timeout.
    return Read(Build(method, TargetOf(path), body).SendBlocking());
}

} // namespace GamePlatform
