/*
 * Runs the real service executable as a child process and talks to it over loopback HTTP. The
 * constructor registers the test app through an admin command, starts the service on a free port
 * and polls until the port file appears; every later request goes to that port. A positive _pid
 * stands for a child that has not been reaped yet, and the methods that collect its exit reset it
 * to -1, so that a process number the system may reuse is not signalled. The service and the admin
 * commands append their stderr to one log, which start-up errors quote.
 */
#include "tools/platform/testing/PlatformServiceFixture.h"

#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace ORVANE::Tools::Platform::Testing {
namespace {

// Uses ORVANE_DATA_DIR_ROOT when it is set and not empty, otherwise the system's temporary folder.
// mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
std::string MakeTempDir() {
    const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
    std::filesystem::path base = root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::string pattern = (base / "platform-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the executable with the arguments; stdin from `input` (through a pipe), stdout to `outPath` and stderr to
// `errPath` (appended).
pid_t Spawn(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath,
            int* stdinWrite) {
    std::string exe = LocalPlatform::Executable();
    // argv needs writable char pointers, so the arguments are copied first. The copies must not
    // change after their pointers are taken, or argv would dangle.
    std::vector<std::string> copies = args;
    std::vector<char*> argv = {exe.data()};
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    // The child has to drop its copy of the write end. While that stayed open, its stdin would not
    // reach end of file even after the parent closed the other copy.
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Appending matters because the service and later admin commands share this log; each write
    // goes to the current end instead of over earlier lines.
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent keeps only the write end. It passes to the caller, who must close it to give the
    // child end of file.
    close(pipeFds[0]);
    if (rc != 0) {
        close(pipeFds[1]);
        throw std::runtime_error("cannot start " + LocalPlatform::Executable());
    }
    *stdinWrite = pipeFds[1];
    return pid;
}

// Waits for the process to end; one that has not ended after 30 s is killed (status 128 + SIGKILL), so a service
// that missed its stop fails the test instead of hanging it.
int WaitExit(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child still runs, which leaves the loop free to watch the
        // deadline. An interrupted call is simply tried again.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // The blocking wait after SIGKILL reaps the child and fills status, so the result
            // below is 128 + 9 = 137.
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

std::string LocalPlatform::Executable() {
    return ORVANE_PLATFORM_EXECUTABLE;
}

LocalPlatform::LocalPlatform(std::vector<std::string> serveOptions) {
    _dir = MakeTempDir();
    _db = _dir + "/platform.db";
    _logPath = _dir + "/service.log";
    // The app goes into the database before the service starts, so its headers are known from the
    // first request. The token travels over stdin because app add reads it there.
    if (Admin({"app", "add", "--client-id", kClientId}, kClientToken) != 0) {
        throw std::runtime_error("cannot register the test app: " + Log());
    }
    const std::string portFile = _dir + "/port";
    // Port 0 lets the system choose, so services of tests running side by side do not collide; the
    // port file is how the number gets back here.
    std::vector<std::string> args = {"--db", _db, "serve", "--listen", "127.0.0.1:0", "--port-file", portFile};
    args.insert(args.end(), serveOptions.begin(), serveOptions.end());
    int input = -1;
    _pid = Spawn(args, _dir + "/service.out", _logPath, &input);
    // The service gets no input, so its stdin is closed at once.
    close(input);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(portFile)) {
            _port = std::stoi(ReadFile(portFile));
            _url = "http://127.0.0.1:" + std::to_string(_port);
            return;
        }
        int status = 0;
        // Notices a child that ended early, for example over a bad option, without waiting out the
        // 20 seconds. It is reaped by this call, so _pid is cleared before the throw.
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            throw std::runtime_error("the platform service did not start: " + Log());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A constructor that throws runs no destructor, so the child must be stopped by hand here.
    Stop();
    throw std::runtime_error("the platform service wrote no port file");
}

LocalPlatform::~LocalPlatform() {
    Stop();
    // The service is stopped first so that it no longer writes into the folder. The error_code
    // form keeps a failed removal from throwing out of the destructor, which would end the test
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
}

// May be called again: once _pid is cleared, it returns the remembered status, including one that
// Running collected.
int LocalPlatform::Stop() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        _status = WaitExit(_pid);
        _pid = -1;
    }
    return _status;
}

// More than a query: when the child has ended, this call reaps it and stores its status for Stop.
bool LocalPlatform::Running() {
    if (_pid <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        _pid = -1;
        return false;
    }
    return true;
}

int LocalPlatform::Admin(const std::vector<std::string>& args, const std::string& input, std::string* output) const {
    std::vector<std::string> all = {"--db", _db};
    all.insert(all.end(), args.begin(), args.end());
    const std::string outPath = _dir + "/admin.out";
    // Spawn appends to its output file, so the output of an earlier command would otherwise come
    // first in this one. Commands on one object share the file and must not overlap.
    std::filesystem::remove(outPath);
    int stdinWrite = -1;
    const pid_t pid = Spawn(all, outPath, _logPath, &stdinWrite);
    if (!input.empty()) {
        [[maybe_unused]] const ssize_t written = write(stdinWrite, input.data(), input.size());
    }
    // Must come before the wait: app add reads to end of file, and with the pipe open it would
    // hang until WaitExit kills it.
    close(stdinWrite);
    const int status = WaitExit(pid);
    if (output) {
        *output = ReadFile(outPath);
    }
    return status;
}

std::string LocalPlatform::Log() const {
    return ReadFile(_logPath);
}

namespace {

// Without a complete response the reply keeps status 0 and a null body, which is how tests
// recognise a dropped request.
LocalPlatform::Reply ToReply(const httplib::Result& result) {
    LocalPlatform::Reply reply;
    if (!result) {
        return reply;
    }
    reply.status = result->status;
    reply.text = result->body;
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    // Replaced by null so that callers can inspect it as ordinary JSON. Calling value() on a null
    // body throws, so use text where a reply may not be JSON.
    if (reply.body.is_discarded()) {
        reply.body = nullptr;
    }
    return reply;
}

httplib::Headers AppHeaders(bool withApp, const LocalPlatform::Headers& extra = {}) {
    httplib::Headers headers;
    if (withApp) {
        headers = {{"X-Platform-Id", LocalPlatform::kClientId}, {"X-Platform-Key", LocalPlatform::kClientToken}};
    }
    // Headers is a multimap, so emplace adds an entry and does not replace an app header of the
    // same name.
    for (const auto& [name, value] : extra) {
        headers.emplace(name, value);
    }
    return headers;
}

} // namespace

LocalPlatform::Reply LocalPlatform::Get(const std::string& path, bool withApp, const Headers& extra) const {
    // A new client for each request means that a dropped connection has no effect on the next one.
    httplib::Client client("127.0.0.1", _port);
    return ToReply(client.Get(path.c_str(), AppHeaders(withApp, extra)));
}

LocalPlatform::Reply LocalPlatform::Post(const std::string& path, const std::string& body, bool withApp,
                                         const std::string& contentType, const Headers& extra) const {
    httplib::Client client("127.0.0.1", _port);
    return ToReply(client.Post(path.c_str(), AppHeaders(withApp, extra), body, contentType.c_str()));
}

LocalPlatform::Reply LocalPlatform::PostForm(const std::string& path, const std::vector<FormPart>& parts,
                                             const Headers& extra) const {
    httplib::MultipartFormDataItems items;
    for (const FormPart& part : parts) {
        items.push_back(
            {part.name, part.content, part.fileName, part.fileName.empty() ? "" : "application/octet-stream"});
    }
    httplib::Client client("127.0.0.1", _port);
    return ToReply(client.Post(path.c_str(), AppHeaders(true, extra), items));
}

void LocalPlatform::InjectFault(const std::string& path, int status, int times, const std::string& method) const {
    // Status 0 goes out as the word "drop": InjectFault("/users", 0) sends status "drop" and times
    // 1.
    nlohmann::json fault = {
        {"path", path}, {"status", status == 0 ? nlohmann::json("drop") : nlohmann::json(status)}, {"times", times}};
    if (!method.empty()) {
        fault["method"] = method;
    }
    const Reply reply = Post("/test/faults", fault.dump(), false);
    if (reply.status != 200) {
        throw std::runtime_error("the service took no fault (serve it with --test-controls): " + reply.text);
    }
}

LocalPlatform::SignedIn LocalPlatform::SignIn() const {
    const Reply device = Post("/login/device", "{}");
    const Reply token =
        Post("/login/token", nlohmann::json{{"device_code", device.body.value("device_code", "")}}.dump());
    // The word is checked as well as the HTTP status, because a login still waiting for its answer
    // reports "pending".
    if (token.status != 200 || token.body.value("status", "") != "approved") {
        throw std::runtime_error("the login was not approved at once (serve it with --auto-approve): " + token.text);
    }
    return {token.body["token"].get<std::string>(), token.body["user"]["objectId"].get<std::string>()};
}

} // namespace ORVANE::Tools::Platform::Testing
