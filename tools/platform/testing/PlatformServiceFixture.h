#pragma once

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <string>
#include <vector>

namespace ORVANE::Tools::Platform::Testing {

// The real platform service for a test: a fresh database in a temporary folder with one registered app, the
// executable started with `serve --listen 127.0.0.1:0 --port-file ...` (plus the test's own options), and stopped
// with SIGTERM when the object goes. Its log goes to a file the test can read.
class LocalPlatform {
public:
    static constexpr const char* kClientId = "orvanetestclient01";
    static constexpr const char* kClientToken = "TestToken0123456789abcdefABCDEFghijklmno";

    explicit LocalPlatform(std::vector<std::string> serveOptions = {});
    ~LocalPlatform();
    LocalPlatform(const LocalPlatform&) = delete;
    LocalPlatform& operator=(const LocalPlatform&) = delete;

    // "http://127.0.0.1:PORT".
    const std::string& Url() const { return _url; }
    int Port() const { return _port; }
    const std::string& DatabasePath() const { return _db; }

    // Runs an admin command of the executable on this database (`orvane_platform --db DB <args>`), feeding `input`
    // to its standard input; returns its exit code. Standard output is kept in `output` when given.
    int Admin(const std::vector<std::string>& args, const std::string& input = "", std::string* output = nullptr) const;
    // The service's log so far.
    std::string Log() const;
    // Stops the service (SIGTERM) and waits for it; returns its exit status. The destructor does it too.
    int Stop();
    // Whether the process still runs.
    bool Running();

    // A request of a registered app (the X-Platform headers), for the service's own tests: status and JSON body
    // (null when the body is not JSON).
    struct Reply {
        int status = 0;
        nlohmann::json body;
        std::string text;
    };
    using Headers = std::vector<std::pair<std::string, std::string>>;
    Reply Get(const std::string& path, bool withApp = true, const Headers& extra = {}) const;
    Reply Post(const std::string& path, const std::string& body, bool withApp = true,
               const std::string& contentType = "application/json", const Headers& extra = {}) const;
    // A multipart/form-data POST of the app: (name, content, file name) parts; a part with a file name is a file.
    struct FormPart {
        std::string name;
        std::string content;
        std::string fileName;
    };
    Reply PostForm(const std::string& path, const std::vector<FormPart>& parts, const Headers& extra = {}) const;
    // With `serve --test-controls`: the next `times` requests under `path` (of `method`, "" for any) fail with
    // `status` (0: dropped).
    void InjectFault(const std::string& path, int status, int times = 1, const std::string& method = "") const;
    // With `serve --auto-approve`: a device login approved at once; its login token and user object id.
    struct SignedIn {
        std::string token;
        std::string objectId;
    };
    SignedIn SignIn() const;
    static Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

    // The executable's path (as CMake built it).
    static std::string Executable();

private:
    std::string _dir;
    std::string _db;
    std::string _logPath;
    std::string _url;
    int _port = 0;
    pid_t _pid = -1;
    int _status = 0;
};

} // namespace ORVANE::Tools::Platform::Testing
