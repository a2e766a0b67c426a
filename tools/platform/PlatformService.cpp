/*
 * Serves the platform's HTTP API and a few browser pages from one PlatformStore. The constructor
 * checks the options, creates a plain or TLS server and adds the routes. Bind must come next,
 * because it sets the base URL that answers contain; then Run blocks until Stop is called from
 * another thread. Requests for a listed route go through Handle, which applies test faults, checks
 * the app key, calls the handler and turns exceptions into JSON errors. Handlers that query the
 * store take its lock or a transaction themselves. Serve ties the steps together and turns SIGTERM
 * or SIGINT into Stop.
 */
#include "tools/platform/PlatformService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <stdexcept>
#include <thread>

#include "tools/platform/GiftEndpoint.h"
#include "tools/platform/PlatformStore.h"
#include "tools/platform/ServiceCall.h"
#include "tools/platform/ServiceCrypto.h"

namespace ORVANE::Tools::Platform {

using Json = nlohmann::json;

namespace {

constexpr std::size_t kMaxBody = 16 * 1024 * 1024;
constexpr std::size_t kMaxText = 16 * 1024;
constexpr int kMaxImages = 9;
// Caps what a single report can add to the play time, however large a number the client sends.
constexpr double kMaxReportedSeconds = 300;

// Text lets an empty string through, so the empty id is refused here; otherwise such requests
// would share one identity and one play time.
std::string UserId(const Json& body) {
    std::string id = Text(body, "userId", 256);
    if (id.empty()) {
        throw ApiError{400, "userId is empty"};
    }
    return id;
}

// A missing or null value counts as 0, and a number is clamped to the range 0 to 300: 45 stays 45,
// -5 becomes 0 and 900 becomes 300. A value of another type is an error.
double Seconds(const Json& body) {
    const auto it = body.find("seconds");
    if (it == body.end() || it->is_null()) {
        return 0;
    }
    if (!it->is_number()) {
        throw ApiError{400, "seconds must be a number"};
    }
    const double seconds = it->get<double>();
    return seconds > 0 && seconds < kMaxReportedSeconds ? seconds
                                                        : (seconds >= kMaxReportedSeconds ? kMaxReportedSeconds : 0);
}

// Request bodies nest at most this deep; deeper ones are refused unparsed (nothing recursive meets them).
constexpr int kMaxDepth = 64;

// Scans the raw text without recursion and stops at the 65th open bracket. It does not check that
// brackets pair up: text with stray closers can make depth negative, but it is not valid JSON and
// Json::parse rejects it afterwards.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that an escaped quote does not end the string
                // and brackets after it are not counted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The day is the UTC date, so a minor's daily allowance starts afresh at midnight UTC, not at
// local midnight. AgeCode and AddPlayTime must both use it, or they would look at different rows.
std::string Today() {
    const std::time_t now = static_cast<std::time_t>(NowSeconds());
    std::tm utc{};
    // gmtime_r fills our own buffer; std::gmtime returns shared storage that another request
    // thread could overwrite.
    gmtime_r(&now, &utc);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
    return day;
}

} // namespace

// Treats null like a missing field: an error when required, otherwise an empty string. maxSize
// counts bytes, not characters, and a present value of the wrong type or size is refused even when
// the field is optional.
std::string Text(const Json& body, const char* name, std::size_t maxSize, bool required) {
    const auto it = body.find(name);
    if (it == body.end() || it->is_null()) {
        if (required) {
            throw ApiError{400, std::string("missing ") + name};
        }
        return "";
    }
    if (!it->is_string() || it->get_ref<const std::string&>().size() > maxSize) {
        throw ApiError{400, std::string(name) + " must be a text of at most " + std::to_string(maxSize) + " bytes"};
    }
    return it->get<std::string>();
}

// Works in a single pass, so the entities it inserts are not escaped again: "<" becomes "&lt;" and
// not "&amp;lt;". Both quote characters are replaced too, so the result can also stand inside a
// quoted attribute.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only the title is escaped. The body is inserted as markup, so callers must escape the data they
// put into it, as BillboardPage and StorePage do.
std::string PageOf(const std::string& title, const std::string& body) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
           "</title></head><body><h1>" + HtmlEscape(title) + "</h1>" + body + "</body></html>";
}

// Does not throw on bad input: both a too deep and a malformed text give a discarded value, which
// callers must test for, for example with is_object as RedeemGift does.
Json ParseBody(const std::string& text) {
    return NestsTooDeep(text) ? Json(Json::value_t::discarded) : Json::parse(text, nullptr, false);
}

namespace {

// Writes a temporary file beside the target and renames it, so a process waiting for the port file
// does not find it half written. The inner block closes the stream before the rename.
void WritePortFile(const std::string& path, int port) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << '\n';
        // Output is buffered, so a full disk may show only at the flush; without this test an
        // empty file could be renamed into place.
        if (!out.flush()) {
            throw std::runtime_error("cannot write the port file " + path);
        }
    }
    std::filesystem::rename(temporary, path);
}

} // namespace

// The options are moved into _options, so the body must read the member and not the parameter. Bad
// settings throw here, before a port is opened.
PlatformService::PlatformService(PlatformStore& store, ServiceOptions options)
    : _store(store), _options(std::move(options)) {
    // The last colon separates the port, because an IPv6 host has colons of its own: "[::1]:8080"
    // gives the host "[::1]", stripped to "::1" below, and the port "8080".
    const std::size_t colon = _options.listen.rfind(':');
    if (colon == std::string::npos) {
        throw std::runtime_error("--listen takes HOST:PORT");
    }
    _host = _options.listen.substr(0, colon);
    if (_host.size() > 2 && _host.front() == '[' && _host.back() == ']') {
        _host = _host.substr(1, _host.size() - 2);
    }
    const std::string port = _options.listen.substr(colon + 1);
    // The length and digit tests come before std::stoi, which throws on text that is no number or
    // does not fit an int. Five digits can still be too many, as in 70000, hence the last test.
    // Port 0 is allowed and makes Bind choose a free one.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) > 65535) {
        throw std::runtime_error("--listen: the port must be a number from 0 to 65535");
    }
    _port = std::stoi(port);
    // One of the two options is enough to ask for TLS, so a forgotten certificate or key is an
    // error and not a silent fall back to plain HTTP.
    const bool tls = !_options.tlsCert.empty() || !_options.tlsKey.empty();
    if (tls && (_options.tlsCert.empty() || _options.tlsKey.empty())) {
        throw std::runtime_error("--tls-cert and --tls-key go together");
    }
    // App keys and login headers would cross the network readable without TLS. An empty host, as
    // in ":8080", is not loopback and is refused as well.
    if (!tls && !IsLoopbackHost(_host)) {
        throw std::runtime_error("refusing to listen on " + _host +
                                 " without TLS: give --tls-cert and --tls-key, or a loopback address");
    }
    if (tls) {
        auto server = std::make_unique<httplib::SSLServer>(_options.tlsCert.c_str(), _options.tlsKey.c_str());
        // The SSLServer constructor does not throw on an unreadable certificate or key; is_valid
        // is how the failure shows.
        if (!server->is_valid()) {
            throw std::runtime_error("cannot read the TLS certificate or key");
        }
        _server = std::move(server);
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    // The limit applies to the body as the server reads it, so a larger one is refused before a
    // handler sees it. The two timeouts are 10 seconds each and keep a stalled client from holding
    // a worker thread.
    _server->set_payload_max_length(kMaxBody);
    _server->set_read_timeout(10, 0);
    _server->set_write_timeout(10, 0);
    if (_options.minorMinutesPerDay < 0) {
        throw std::runtime_error("--minor-minutes-per-day must not be negative");
    }
    if (_options.seedVersionCode) {
        SeedVersionTables(*_options.seedVersionCode);
    }
    AddRoutes();
}

PlatformService::~PlatformService() = default;

// Judges the text alone and looks up no names, so a host name other than "localhost" counts as not
// loopback even if it resolves to such an address.
bool PlatformService::IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") {
        return true;
    }
    int a = 0, b = 0, c = 0, d = 0;
    char rest = 0;
    return std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &d, &rest) == 4 && a == 127 && b >= 0 && b <= 255 &&
           c >= 0 && c <= 255 && d >= 0 && d <= 255;
}

// Replaces a requested port 0 with the port really taken, so that _baseUrl and the port file name
// one that clients can reach.
int PlatformService::Bind() {
    const int port = _port == 0 ? _server->bind_to_any_port(_host) : (_server->bind_to_port(_host, _port) ? _port : -1);
    if (port <= 0) {
        throw std::runtime_error("cannot listen on " + _options.listen);
    }
    _port = port;
    const bool tls = !_options.tlsCert.empty();
    // An IPv6 host lost its brackets in the constructor and needs them back in a URL, where the
    // colons would otherwise run into the port.
    const std::string host = _host.find(':') != std::string::npos ? "[" + _host + "]" : _host;
    _baseUrl = std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(port);
    return port;
}

void PlatformService::Run() {
    _server->listen_after_bind();
    // Blocks until the server is stopped or fails. The flag is set afterwards in both cases, and
    // the loop in Stop relies on it.
    _runEnded = true;
}

// Must be called from a thread other than the one in Run, and only when Run has been or will be
// called: the loop waits until the server runs or has ended. Without the _runEnded test, a stop
// after Run returned would wait for ever.
void PlatformService::Stop() {
    // The server ignores a stop that comes before it runs, and would then serve for good.
    while (!_server->is_running() && !_runEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    _server->stop();
}

// Wraps a route's handler with fault injection, the app check, error replies and the access log.
// The log shows the route's name and not the path, because paths hold session and file ids that
// grant access by themselves.
void PlatformService::Handle(const char* name, bool needsApp, void (PlatformService::*handler)(Call&),
                             const httplib::Request& req, httplib::Response& res) {
    Call call{req, res, {}};
    // Faults come before the app check, so they also hit requests without a valid key and no
    // handler code runs. The value 0 drops the connection; another value is used as both the
    // status and the code of the reply.
    if (const std::optional<int> fault = TakeFault(req.method, req.path)) {
        if (*fault == 0) {
            // A dropped connection: the headers go out, the body never comes.
            res.set_content_provider(1, "application/octet-stream",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            std::fprintf(stderr, "[platform] %s %s dropped\n", req.method.c_str(), name);
        } else {
            call.Reply(Json{{"code", *fault}, {"error", "injected fault"}}, *fault);
            std::fprintf(stderr, "[platform] %s %s %d (fault)\n", req.method.c_str(), name, res.status);
        }
        return;
    }
    try {
        if (needsApp) {
            const std::string id = req.get_header_value("X-Platform-Id");
            const std::string key = req.get_header_value("X-Platform-Key");
            // The lock covers just this look-up and is released at the end of the block, before
            // the handler takes it for its own work.
            auto lock = _store.Lock();
            Statement app = _store.Prepare("SELECT token_hash FROM apps WHERE client_id = ?1");
            app.Bind(1, id);
            // The order matters: the column may be read only after Step found a row. An empty
            // header, an unknown id and a wrong key give the same answer, so a caller cannot tell
            // which ids exist.
            if (id.empty() || key.empty() || !app.Step() || !SameText(app.Text(0), Sha256Hex(key))) {
                throw ApiError{401, "unknown app or wrong key"};
            }
            call.clientId = id;
        }
        (this->*handler)(call);
    } catch (const ApiError& error) {
        // An ApiError without a code of its own reports its HTTP status as the code.
        call.Reply(Json{{"code", error.code != 0 ? error.code : error.status}, {"error", error.message}}, error.status);
    } catch (const std::exception& error) {
        // The exception's text goes to the log only; the client gets a neutral message, since the
        // text may hold database or file details.
        std::fprintf(stderr, "[platform] %s %s failed: %s\n", req.method.c_str(), name, error.what());
        call.Reply(Json{{"code", 500}, {"error", "internal error"}}, 500);
    }
    std::fprintf(stderr, "[platform] %s %s %d\n", req.method.c_str(), name, res.status);
}

void PlatformService::AddRoutes() {
    struct Route {
        const char* method;
        const char* pattern;
        const char* name; // what the access log shows
        bool needsApp;
        void (PlatformService::*handler)(Call&);
    };
    // Static because the lambdas below keep references to these entries and run long after
    // AddRoutes has returned. The groups in a pattern become req.matches[1] in the handler, and
    // the pattern is what limits their characters and length.
    static const Route kRoutes[] = {
        {"GET", R"(/classes/([A-Za-z0-9_]{1,64}))", "/classes/{class}", true, &PlatformService::GetClass},
        {"POST", "/anti-addiction/startup", "/anti-addiction/startup", true, &PlatformService::AntiStartup},
        {"POST", "/anti-addiction/enter", "/anti-addiction/enter", true, &PlatformService::AntiEnter},
        {"POST", "/anti-addiction/leave", "/anti-addiction/leave", true, &PlatformService::AntiLeave},
        {"POST", "/anti-addiction/heartbeat", "/anti-addiction/heartbeat", true, &PlatformService::AntiHeartbeat},
        {"POST", "/anti-addiction/exit", "/anti-addiction/exit", true, &PlatformService::AntiExit},
        {"GET", "/billboard", "/billboard", true, &PlatformService::GetBillboard},
        {"GET", R"(/store/([0-9]{1,20}))", "/store/{id}", true, &PlatformService::GetStore},
        {"POST", "/moments", "/moments", true, &PlatformService::PostMoment},
        {"POST", "/analytics/events", "/analytics/events", true, &PlatformService::PostAnalytics},
        {"POST", "/crash-reports", "/crash-reports", true, &PlatformService::PostCrashReport},
        {"POST", "/login/device", "/login/device", true, &PlatformService::LoginDevice},
        {"POST", "/login/token", "/login/token", true, &PlatformService::LoginToken},
        {"GET", "/users/me", "/users/me", true, &PlatformService::UsersMe},
        {"POST", "/logout", "/logout", true, &PlatformService::Logout},
        {"GET", "/gamesaves", "/gamesaves", true, &PlatformService::GetGameSaves},
        {"POST", "/gamesaves", "/gamesaves", true, &PlatformService::PostGameSave},
        // A file's URL is its capability (as a CDN serves it): no headers.
        {"GET", R"(/files/([0-9a-f]{32}))", "/files/{id}", false, &PlatformService::GetFile},
        {"POST", "/api/v1.0/cdk/game/submit-simple", "/api/v1.0/cdk/game/submit-simple", false,
         &PlatformService::PostGift},
        // Pages a person opens in the browser.
        {"GET", R"(/identity/([0-9a-f]{32}))", "/identity/{session}", false, &PlatformService::IdentityPage},
        {"POST", R"(/identity/([0-9a-f]{32}))", "/identity/{session}", false, &PlatformService::IdentityChoice},
        {"GET", "/pages/billboard", "/pages/billboard", false, &PlatformService::BillboardPage},
        {"GET", "/login/verify", "/login/verify", false, &PlatformService::LoginPage},
        {"POST", "/login/verify", "/login/verify", false, &PlatformService::LoginChoice},
        {"GET", R"(/pages/store/([0-9]{1,20}))", "/pages/store/{id}", false, &PlatformService::StorePage},
    };
    // The route that sets faults exists only when the test controls are switched on; otherwise the
    // path is answered like an unknown one.
    if (_options.testControls) {
        _server->Post("/test/faults", [this](const httplib::Request& req, httplib::Response& res) {
            Handle("/test/faults", false, &PlatformService::PostFault, req, res);
        });
    }
    for (const Route& route : kRoutes) {
        auto handler = [this, &route](const httplib::Request& req, httplib::Response& res) {
            Handle(route.name, route.needsApp, route.handler, req, res);
        };
        if (std::string_view(route.method) == "GET") {
            _server->Get(route.pattern, handler);
        } else {
            _server->Post(route.pattern, handler);
        }
    }
    _server->set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        // The library calls this for error statuses that handlers set too, so a reply that already
        // has a body, such as the JSON from Handle, must be left alone.
        if (res.body.empty()) {
            res.set_content(
                Json{{"code", res.status}, {"error", res.status == 404 ? "no such route" : "refused"}}.dump(),
                "application/json");
            std::fprintf(stderr, "[platform] %s (no route) %d\n", req.method.c_str(), res.status);
        }
    });
}

// Rows of a class in insertion order: {"results": [{"objectId", "updatedAt" (ms), the asked columns...}]}.
void PlatformService::GetClass(Call& call) {
    std::vector<std::string> keys;
    const std::string keyList = call.req.get_param_value("keys");
    // Splits at commas. "a,b" gives "a" at start 0 and "b" at start 2, then start 4 is past the
    // size 3 and ends the loop. The <= lets "a," run once more with an empty key, which is
    // refused. An empty list skips the loop and later means all columns.
    for (std::size_t start = 0; start <= keyList.size() && !keyList.empty();) {
        const std::size_t comma = std::min(keyList.find(',', start), keyList.size());
        std::string key = keyList.substr(start, comma - start);
        if (key.empty() || key.size() > 64 ||
            key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                std::string::npos) {
            throw ApiError{400, "keys are names of letters, digits and underscores"};
        }
        keys.push_back(std::move(key));
        start = comma + 1;
    }
    Json results = Json::array();
    auto lock = _store.Lock();
    Statement rows = _store.Prepare("SELECT object_id, updated_at, data FROM table_rows WHERE class = ?1 ORDER BY seq");
    rows.Bind(1, call.req.matches[1].str());
    while (rows.Step()) {
        const Json data = Json::parse(rows.Text(2), nullptr, false);
        Json row = {{"objectId", rows.Text(0)}, {"updatedAt", rows.Int(1)}};
        // A row whose data does not parse to an object is still listed, with its id and time
        // alone.
        if (data.is_object()) {
            for (const auto& [name, value] : data.items()) {
                if (keys.empty() || std::find(keys.begin(), keys.end(), name) != keys.end()) {
                    row[name] = value;
                }
            }
        }
        results.push_back(std::move(row));
    }
    call.Reply(Json{{"results", results}});
}

// Turns a user's identity into the age code; the caller must hold the store lock. An adult gets
// 500 without a look at the play time, and a minor gets it while time is left. With 60 minutes
// allowed, 3599 seconds still give 500, while 3600 give 1050 if heartbeat is true and 1030 if not.
int PlatformService::AgeCode(const std::string& userId, bool heartbeat) {
    Statement identity = _store.Prepare("SELECT state FROM identities WHERE user_id = ?1");
    identity.Bind(1, userId);
    if (!identity.Step()) {
        throw ApiError{404, "no identity is known for this user"};
    }
    const std::string state = identity.Text(0);
    if (state == "revoked") {
        return 1000;
    }
    if (state == "adult") {
        return 500;
    }
    Statement played = _store.Prepare("SELECT seconds FROM play_time WHERE user_id = ?1 AND day = ?2");
    played.Bind(1, userId).Bind(2, Today());
    // No row means that nothing was played today.
    const double seconds = played.Step() ? played.Double(0) : 0;
    if (seconds < _options.minorMinutesPerDay * 60) {
        return 500;
    }
    return heartbeat ? 1050 : 1030;
}

// Adds to the user's row for the current UTC day; the caller must hold the store lock. In the
// update, plain seconds is the stored value and excluded.seconds the new one, so reports of 120
// and then 60 leave 180.
void PlatformService::AddPlayTime(const std::string& userId, double seconds) {
    if (seconds <= 0) {
        return;
    }
    Statement add = _store.Prepare("INSERT INTO play_time (user_id, day, seconds) VALUES (?1, ?2, ?3) "
                                   "ON CONFLICT (user_id, day) DO UPDATE SET seconds = seconds + excluded.seconds");
    add.Bind(1, userId).Bind(2, Today()).Bind(3, seconds).Run();
}

// Start-up of the age service for a user: the age code, or an identity check to open ({"code": 0, "session",
// "url"}); asked again with the session, it answers "pending" until a person chose on the page (9002 when they
// closed it).
void PlatformService::AntiStartup(Call& call) {
    const Json body = call.Body();
    const std::string userId = UserId(body);
    // A platform user's start carries its login and must name that user; one without a login (another backend's
    // account) counts its id as a plain id.
    const auto platformUser = body.find("isPlatformUser");
    if (platformUser != body.end() && platformUser->is_boolean() && platformUser->get<bool>() &&
        call.req.has_header("Authorization") && SignedInUser(call) != userId) {
        throw ApiError{403, "the login names another user"};
    }
    const std::string session = Text(body, "session", 64, false);
    auto lock = _store.Lock();
    if (!session.empty()) {
        // Matching the user id as well keeps one user from going on with another's identity check.
        Statement check = _store.Prepare("SELECT state FROM verify_sessions WHERE session = ?1 AND user_id = ?2");
        check.Bind(1, session).Bind(2, userId);
        if (!check.Step()) {
            throw ApiError{404, "no such identity check"};
        }
        const std::string state = check.Text(0);
        if (state == "pending") {
            call.Reply(Json{
                {"code", 0}, {"status", "pending"}, {"session", session}, {"url", _baseUrl + "/identity/" + session}});
            return;
        }
        // A finished check is used up by the first start-up that asks for it. After "closed" the
        // answer is 9002; after "approved" the code goes on to the identity that IdentityChoice
        // stored.
        _store.Prepare("DELETE FROM verify_sessions WHERE session = ?1").Bind(1, session).Run();
        if (state == "closed") {
            call.Reply(Json{{"code", 9002}});
            return;
        }
    }
    Statement known = _store.Prepare("SELECT 1 FROM identities WHERE user_id = ?1");
    known.Bind(1, userId);
    if (!known.Step()) {
        // With autoApprove set, an unknown user becomes an adult at once and the option's text is
        // stored as the name, so no page has to be opened.
        if (!_options.autoApprove.empty()) {
            _store.Prepare("INSERT INTO identities (user_id, state, name, updated_at) VALUES (?1, 'adult', ?2, ?3)")
                .Bind(1, userId)
                .Bind(2, _options.autoApprove)
                .Bind(3, NowSeconds())
                .Run();
        } else {
            // The id must match the /identity routes, which take exactly 32 lower-case hexadecimal
            // digits.
            const std::string id = RandomHex(16);
            _store
                .Prepare("INSERT INTO verify_sessions (session, user_id, state, created_at) VALUES (?1, ?2, "
                         "'pending', ?3)")
                .Bind(1, id)
                .Bind(2, userId)
                .Bind(3, NowSeconds())
                .Run();
            call.Reply(Json{{"code", 0}, {"status", "verify"}, {"session", id}, {"url", _baseUrl + "/identity/" + id}});
            return;
        }
    }
    call.Reply(Json{{"code", AgeCode(userId, false)}});
}

// Passes heartbeat as true, so a minor with no time left gets 1050 here, not the 1030 of a
// start-up. Entering adds no play time.
void PlatformService::AntiEnter(Call& call) {
    const std::string userId = UserId(call.Body());
    auto lock = _store.Lock();
    call.Reply(Json{{"code", AgeCode(userId, true)}});
}

// Records the last stretch of play and answers 0 without looking at the identity, so leaving works
// even when the allowance is used up.
void PlatformService::AntiLeave(Call& call) {
    const Json body = call.Body();
    const std::string userId = UserId(body);
    auto lock = _store.Lock();
    AddPlayTime(userId, Seconds(body));
    call.Reply(Json{{"code", 0}});
}

void PlatformService::AntiHeartbeat(Call& call) {
    const Json body = call.Body();
    const std::string userId = UserId(body);
    auto lock = _store.Lock();
    // The time is added before the code is worked out, so the report that reaches the limit gets
    // 1050 itself. With 60 minutes allowed, 3550 stored seconds plus 60 make 3610 and end the play
    // time now, not one heartbeat later.
    AddPlayTime(userId, Seconds(body));
    call.Reply(Json{{"code", AgeCode(userId, true)}});
}

void PlatformService::AntiExit(Call& call) {
    const Json body = call.Body();
    const std::string userId = UserId(body);
    auto lock = _store.Lock();
    AddPlayTime(userId, Seconds(body));
    // Drops the user's open and finished checks, so a start-up that still names an old session
    // gets 404 and has to begin again without one.
    _store.Prepare("DELETE FROM verify_sessions WHERE user_id = ?1").Bind(1, userId).Run();
    call.Reply(Json{{"code", 0}});
}

// Newest items come first. Title and body are sent as stored, since JSON needs no HTML escaping; a
// client that shows them as HTML must escape them.
void PlatformService::GetBillboard(Call& call) {
    Json items = Json::array();
    auto lock = _store.Lock();
    Statement rows = _store.Prepare("SELECT title, body, created_at FROM board_items ORDER BY seq DESC");
    while (rows.Step()) {
        items.push_back(Json{{"title", rows.Text(0)}, {"body", rows.Text(1)}, {"createdAt", rows.Int(2)}});
    }
    call.Reply(Json{{"url", _baseUrl + "/pages/billboard"}, {"items", items}});
}

// The route admits 1 to 20 digits only, so the id can go into the URL as it is.
void PlatformService::GetStore(Call& call) {
    call.Reply(Json{{"url", _baseUrl + "/pages/store/" + call.req.matches[1].str()}});
}

void PlatformService::PostMoment(Call& call) {
    const Json body = call.Body();
    const std::string text = Text(body, "text", kMaxText, false);
    const auto images = body.find("images");
    // The list itself is required, but it may be empty, and the text may be missing.
    if (images == body.end() || !images->is_array() || images->size() > kMaxImages) {
        throw ApiError{400, "images must be a list of at most 9 pictures"};
    }
    std::size_t bytes = 0;
    for (const Json& image : *images) {
        if (!image.is_object() || !image.contains("data") || !image["data"].is_string()) {
            throw ApiError{400, "each picture is an object with its data"};
        }
        bytes += image["data"].get_ref<const std::string&>().size();
    }
    auto lock = _store.Lock();
    // Keeps the text, the number of pictures and their total size, not the pictures. The size is
    // the length of the data strings as sent, in whatever encoding they arrived.
    _store.Prepare("INSERT INTO reports (client_id, kind, body, created_at) VALUES (?1, 'moment', ?2, ?3)")
        .Bind(1, call.clientId)
        .Bind(2, Json{{"text", text}, {"images", images->size()}, {"bytes", bytes}}.dump())
        .Bind(3, NowSeconds())
        .Run();
    call.Reply(Json{{"code", 0}});
}

void PlatformService::PostAnalytics(Call& call) {
    const Json body = call.Body();
    const std::string event = Text(body, "event", 64);
    auto lock = _store.Lock();
    // Stores the whole body, not just the event name, so extra fields are kept; the event is
    // checked first so that each stored report has one.
    _store.Prepare("INSERT INTO reports (client_id, kind, body, created_at) VALUES (?1, 'analytics', ?2, ?3)")
        .Bind(1, call.clientId)
        .Bind(2, body.dump())
        .Bind(3, NowSeconds())
        .Run();
    call.Reply(Json{{"code", 0}, {"event", event}});
}

// Stores the message alone; other fields of the body are dropped.
void PlatformService::PostCrashReport(Call& call) {
    const Json body = call.Body();
    const std::string message = Text(body, "message", kMaxText);
    auto lock = _store.Lock();
    _store.Prepare("INSERT INTO reports (client_id, kind, body, created_at) VALUES (?1, 'crash', ?2, ?3)")
        .Bind(1, call.clientId)
        .Bind(2, message)
        .Bind(3, NowSeconds())
        .Run();
    call.Reply(Json{{"code", 0}});
}

void PlatformService::PostGift(Call& call) {
    // Hands over the raw body because RedeemGift must answer even malformed input in its own
    // signed format. A refusal is told by the body's success and error fields and not by an
    // ApiError.
    const GiftReply reply = RedeemGift(_store, call.req.body, NowSeconds());
    call.Reply(reply.body);
}

void PlatformService::IdentityPage(Call& call) {
    const std::string session = call.req.matches[1].str();
    auto lock = _store.Lock();
    Statement check = _store.Prepare("SELECT state FROM verify_sessions WHERE session = ?1");
    check.Bind(1, session);
    // An unknown session and one already decided show the same page.
    if (!check.Step() || check.Text(0) != "pending") {
        call.Page(PageOf("Identity check", "<p>This identity check is over.</p>"));
        return;
    }
    // The form names no action, so the browser posts to the page's own URL, which leads to
    // IdentityChoice. The button values must stay the three words accepted there.
    call.Page(PageOf("Identity check", "<p>Confirm the age of the player to go on playing.</p><form method=\"post\">"
                                       "<button name=\"choice\" value=\"adult\">Adult</button> "
                                       "<button name=\"choice\" value=\"minor\">Under 18</button> "
                                       "<button name=\"choice\" value=\"close\">Close</button></form>"));
}

void PlatformService::IdentityChoice(Call& call) {
    const std::string session = call.req.matches[1].str();
    const std::string choice = call.req.get_param_value("choice");
    if (choice != "adult" && choice != "minor" && choice != "close") {
        throw ApiError{400, "choose adult, minor or close"};
    }
    // Looking up the pending check and closing it belong in one transaction, so that of two
    // submitted forms only the first counts; the second finds no pending row and gets 404.
    _store.Transaction([&] {
        Statement check =
            _store.Prepare("SELECT user_id FROM verify_sessions WHERE session = ?1 AND state = 'pending'");
        check.Bind(1, session);
        if (!check.Step()) {
            throw ApiError{404, "this identity check is over"};
        }
        const std::string userId = check.Text(0);
        _store.Prepare("UPDATE verify_sessions SET state = ?2 WHERE session = ?1")
            .Bind(1, session)
            .Bind(2, choice == "close" ? "closed" : "approved")
            .Run();
        if (choice != "close") {
            _store
                .Prepare("INSERT INTO identities (user_id, state, name, updated_at) VALUES (?1, ?2, '', ?3) "
                         "ON CONFLICT (user_id) DO UPDATE SET state = excluded.state, updated_at = excluded.updated_at")
                .Bind(1, userId)
                .Bind(2, choice)
                .Bind(3, NowSeconds())
                .Run();
        }
    });
    call.Page(PageOf("Identity check", "<p>Thank you. You can go back to the game.</p>"));
}

void PlatformService::BillboardPage(Call& call) {
    std::string list = "<ul>";
    auto lock = _store.Lock();
    Statement rows = _store.Prepare("SELECT title, body FROM board_items ORDER BY seq DESC");
    while (rows.Step()) {
        // The board texts are stored unescaped, so both must pass through HtmlEscape before they
        // join the markup.
        list += "<li><h2>" + HtmlEscape(rows.Text(0)) + "</h2><p>" + HtmlEscape(rows.Text(1)) + "</p></li>";
    }
    call.Page(PageOf("Announcements", list + "</ul>"));
}

void PlatformService::StorePage(Call& call) {
    call.Page(PageOf("Store", "<p>Game " + HtmlEscape(call.req.matches[1].str()) + ": the newest build.</p>"));
}

// Gives each of the two version tables a first row that holds the same code in its four columns.
void PlatformService::SeedVersionTables(int code) {
    _store.Transaction([&] {
        for (const char* table : {"LatestVersionCode", "MinimumVersionCode"}) {
            Statement any = _store.Prepare("SELECT 1 FROM table_rows WHERE class = ?1");
            any.Bind(1, table);
            // A table that already has a row is left alone, so a restart does not add duplicates
            // or override what an operator entered. The tables are tested one by one, so a single
            // missing one is still filled.
            if (any.Step()) {
                continue;
            }
            const Json row = {{"taptap_cn", code}, {"taptap_io", code}, {"ios_cn", code}, {"ios_io", code}};
            _store.Prepare("INSERT INTO table_rows (class, object_id, updated_at, data) VALUES (?1, ?2, ?3, ?4)")
                .Bind(1, table)
                .Bind(2, RandomHex(12))
                .Bind(3, NowMilliseconds())
                .Bind(4, row.dump())
                .Run();
        }
    });
}

int Serve(const ServiceOptions& options) {
    // The signals are taken by one thread of ours, so the server stops from ordinary code.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Must come before the first thread starts, because new threads inherit the signal mask. A
    // thread with SIGTERM unblocked could receive it and end the process without an orderly stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    PlatformStore store(options.db);
    PlatformService service(store, options);
    const int port = service.Bind();
    std::printf("%s\n", service.BaseUrl().c_str());
    // Output to a pipe is buffered, so without the flush a parent process waiting for the URL
    // would not see it while the server runs.
    std::fflush(stdout);
    if (!options.portFile.empty()) {
        // Comes after Bind, which knows the real port, and before the thread below: an exception
        // that destroys a joinable std::thread terminates the program.
        WritePortFile(options.portFile, port);
    }
    std::thread stopper([&] {
        int signal = 0;
        // sigwait takes a blocked signal as an ordinary return value, so Stop can sleep and use
        // locks, which a signal handler must not do.
        sigwait(&signals, &signal);
        service.Stop();
    });
    service.Run();
    // Run also ends when the server fails; wake the stopper in that case.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The stopper uses signals and service by reference, so it has to end before they are
    // destroyed. If Run failed by itself, the SIGTERM above ends sigwait, and Stop returns without
    // waiting because _runEnded is set.
    stopper.join();
    std::fprintf(stderr, "[platform] stopped\n");
    return 0;
}

} // namespace ORVANE::Tools::Platform
