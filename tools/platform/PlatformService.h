#pragma once

#include <memory>
#include <optional>
#include <string>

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
    // When set, an identity check is approved at once, recording an adult under this name.
    std::string autoApprove;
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
    void StorePage(Call& call);

    // The age code of an identity now, for a start-up (1030 over the limit) or a heartbeat (1050).
    int AgeCode(const std::string& userId, bool heartbeat);
    void AddPlayTime(const std::string& userId, double seconds);
    void SeedVersionTables(int code);

    PlatformStore& _store;
    ServiceOptions _options;
    std::unique_ptr<httplib::Server> _server;
    std::string _host;
    int _port = 0;
    std::string _baseUrl;
};

// Runs the service until SIGTERM or SIGINT: prints its URL, writes the port file; returns the exit code.
int Serve(const ServiceOptions& options);

} // namespace ORVANE::Tools::Platform
