#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace ORVANE::Tools::Platform {

class PlatformStore;

// How `orvane_platform serve` runs.
struct ServiceOptions {
    std::string db;
    // host:port; port 0 takes a free one. The default is the port the game's shipped settings name.
    std::string listen = "127.0.0.1:8765";
    // Receives the port once the service listens (written whole, then renamed into place).
    std::string portFile;
    // When set, a login is approved at once as the one user of this nickname, and an identity check at once as an
    // adult of this name.
    std::string autoApprove;
    // Adds POST /test/faults, which makes the next requests under a path fail (tests only).
    bool testControls = false;
    // How long a device login waits for a person.
    int loginSeconds = 300;
    // Fills empty version tables with one row holding this code in every column.
    std::optional<int> seedVersionCode;
    std::string tlsCert;
    std::string tlsKey;
    // Play time a minor may have per day.
    double minorMinutesPerDay = 60;
};

// The local game-platform service: data tables, the age-verification service, the board, the store page, moments,
// analytics, crash reports and the gift-code endpoint, over one SQLite file. Every API route but the gift endpoint
// needs the headers X-Platform-Id and X-Platform-Key naming a registered app. Errors are JSON {code, error}; the
// access log holds the method, the route and the status, never a value of the request.
class PlatformService {
public:
    PlatformService(PlatformStore& store, ServiceOptions options);
    ~PlatformService();

    // Binds the listening socket; returns the port. Throws std::runtime_error when the address is refused.
    int Bind();
    // Serves until Stop.
    void Run();
    // Ends Run, also when asked before Run got going (the request waits for the server to run or Run to end).
    void Stop();
    // "http://127.0.0.1:PORT" (https with TLS), known after Bind.
    const std::string& BaseUrl() const { return _baseUrl; }

    // Whether a listen host is a loopback address ("127.x.x.x", "::1", "localhost").
    static bool IsLoopbackHost(const std::string& host);

    struct Call;

private:
    void AddRoutes();
    void Handle(const char* name, bool needsApp, void (PlatformService::*handler)(Call&), const httplib::Request& req,
                httplib::Response& res);

    void GetClass(Call& call);
    void AntiStartup(Call& call);
    void AntiEnter(Call& call);
    void AntiLeave(Call& call);
    void AntiHeartbeat(Call& call);
    void AntiExit(Call& call);
    void GetBillboard(Call& call);
    void GetStore(Call& call);
    void PostMoment(Call& call);
    void PostAnalytics(Call& call);
    void PostCrashReport(Call& call);
    void PostGift(Call& call);
    void IdentityPage(Call& call);
    void IdentityChoice(Call& call);
    void BillboardPage(Call& call);
    // Logins, users, cloud saves and their files (AccountEndpoints.cpp).
    void LoginDevice(Call& call);
    void LoginToken(Call& call);
    void LoginPage(Call& call);
    void LoginChoice(Call& call);
    void UsersMe(Call& call);
    void Logout(Call& call);
    void GetGameSaves(Call& call);
    void PostGameSave(Call& call);
    void GetFile(Call& call);
    void PostFault(Call& call);

    // The signed-in user of the request's "Authorization: Bearer" login for the calling app; refused (401) without
    // a valid one.
    std::string SignedInUser(Call& call);
    // The user of a nickname for the app, made when there is none.
    std::string UserOfNickname(const std::string& clientId, const std::string& nickname);
    // The status of the next injected fault under the path (0: drop the connection), using it up.
    std::optional<int> TakeFault(const std::string& method, const std::string& path);
    void StorePage(Call& call);

    // The age code of an identity now, for a start-up (1030 over the limit) or a heartbeat (1050).
    int AgeCode(const std::string& userId, bool heartbeat);
    void AddPlayTime(const std::string& userId, double seconds);
    void SeedVersionTables(int code);

    PlatformStore& _store;
    ServiceOptions _options;
    std::unique_ptr<httplib::Server> _server;
    std::atomic<bool> _runEnded{false};
    std::string _host;
    int _port = 0;
    std::string _baseUrl;

    struct Fault {
        std::string prefix;
        std::string method; // any when empty
        int status = 0;
        int times = 0;
    };
    std::mutex _faultMutex;
    std::vector<Fault> _faults;
};

// Runs the service until SIGTERM or SIGINT: prints its URL, writes the port file; returns the exit code.
int Serve(const ServiceOptions& options);

} // namespace ORVANE::Tools::Platform
