/*
 * Holds the process-wide state of the running application and acts on it: data folder, focus and
 * quit flags, listeners, URL opening and restart. One AppState behind one mutex backs these calls,
 * and listeners and new programs are started only after the lock is released. The host's
 * notifications run the listeners first and then save the preferences where needed. A restart goes
 * in steps: RecordCommandLine or SetCommandLine, then Relaunch, which also requests the quit, and
 * after shutdown ExecRelaunchIfRequested, which replaces the process.
 */
#include "engine/device/Application.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"

extern char** environ;

namespace Engine {
namespace {

namespace fs = std::filesystem;

enum class ListenerKind { Focus, Pause, Quitting };

// One callback is set, according to kind: onFlag for Focus and Pause, onQuit for Quitting.
struct Listener {
    int id;
    ListenerKind kind;
    std::function<void(bool)> onFlag;
    std::function<void()> onQuit;
};

// The mutex guards the other fields. It is not recursive, so code that holds it must not call a
// function that locks it again.
struct AppState {
    std::mutex mutex;
    std::string dataDir;
    bool temporaryDataDir = false;
    bool desktop = false;
    int targetFrameRate = -1;
    bool focused = true;
    bool quitRequested = false;
    int exitCode = 0;
    int nextListenerId = 1;
    std::vector<Listener> listeners;
    std::vector<std::string> openedUrls;
    std::string program;
    std::vector<std::string> arguments;
    bool relaunchRequested = false;
};

// Declared early because ResetState and State refer to each other.
AppState& State();

// Sets the fields back one by one, since the mutex makes AppState unassignable. nextListenerId
// keeps counting, so an id handed out before a reset cannot remove a listener added after it.
void ResetState() {
    AppState& state = State();
    std::string temporary;
    {
        std::lock_guard lock(state.mutex);
        if (state.temporaryDataDir) {
            temporary = state.dataDir;
        }
        state.dataDir.clear();
        state.temporaryDataDir = false;
        state.desktop = false;
        state.targetFrameRate = -1;
        state.focused = true;
        state.quitRequested = false;
        state.exitCode = 0;
        state.listeners.clear();
        state.openedUrls.clear();
        state.program.clear();
        state.arguments.clear();
        state.relaunchRequested = false;
    }
    // Deleting needs no lock, since the path was copied and the state no longer refers to it.
    if (!temporary.empty()) {
        std::error_code ec;
        fs::remove_all(temporary, ec);
    }
}

AppState& State() {
    static AppState& state = StaticReset::MakeState<AppState>("Engine::Application", [](AppState&) { ResetState(); });
    return state;
}

std::string MakeTemporaryDataDir() {
    std::error_code ec;
    const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
    // An unset or empty variable falls back to the system's temporary folder.
    fs::path base = root != nullptr && *root != '\0' ? fs::path(root) : fs::temp_directory_path(ec);
    fs::create_directories(base, ec);
    std::string pattern = (base / "orvane-data-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so on success pattern holds the real folder
    // name.
    if (mkdtemp(pattern.data()) == nullptr) {
        Debug::LogError("Application: cannot make a temporary data folder under " + base.string());
        return base.string();
    }
    return pattern;
}

// Logs a std::exception and goes on, so that one failing listener does not keep the later ones
// from running.
template <class Fn> void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void Dispatch(ListenerKind kind, bool flag) {
    // The listeners run from copies with the lock released, so they may add or remove listeners or
    // call Quit without a deadlock. The set is fixed at the start: a listener removed during the
    // round still gets this call, and one added during it waits for the next.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(State().mutex);
        for (const auto& l : State().listeners) {
            if (l.kind == kind) {
                listeners.push_back(l);
            }
        }
    }
    for (const auto& l : listeners) {
        Guarded([&] {
            if (l.onFlag) {
                l.onFlag(flag);
            } else if (l.onQuit) {
                l.onQuit();
            }
        });
    }
}

int AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Replaces the 0 that the callers pass. Numbering under the lock keeps ids distinct across
    // threads.
    listener.id = State().nextListenerId++;
    State().listeners.push_back(std::move(listener));
    return State().listeners.back().id;
}

// Starts the opener without a shell and reaps it in the background.
void Launch(const std::string& url) {
    std::string program = "xdg-open";
    // Both strings outlive the spawn call, and the list must end with a null pointer.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads end of file at once instead of sharing the game's standard input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Debug::LogError("Application.OpenURL: cannot start xdg-open (" + std::string(std::strerror(error)) + ")");
        return;
    }
    // The wait blocks until the opener ends, so it gets its own thread; without it the ended child
    // would stay as a zombie. pid is captured by value because Launch may return first.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool IsUrlCharacter(unsigned char c) {
    if (std::isalnum(c) != 0) {
        return true;
    }
    // RFC 3986: unreserved, gen-delims, sub-delims and the percent sign.
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
    return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

// Why the command line cannot be run again, or "" when it can.
std::string WhyNotRunnable(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty() || arguments.empty()) {
        return "no command line was recorded";
    }
    struct stat info {};
    // stat follows symbolic links, so a link to an executable file passes.
    if (::stat(program.c_str(), &info) != 0) {
        return "cannot find " + program + " (" + std::strerror(errno) + ")";
    }
    if (!S_ISREG(info.st_mode) || ::access(program.c_str(), X_OK) != 0) {
        return program + " is not an executable file";
    }
    return "";
}

} // namespace

std::string Application::platformName() {
    return "Linux";
}

std::string Application::version() {
#ifdef ORVANE_VERSION
    return ORVANE_VERSION;
#else
    return "0.0.0";
#endif
}

std::string Application::persistentDataPath() {
    AppState& state = State();
    std::lock_guard lock(state.mutex);
    // The first call makes the folder and later calls return the same one. The lock is held
    // throughout, so two threads cannot make two folders.
    if (state.dataDir.empty()) {
        state.dataDir = MakeTemporaryDataDir();
        state.temporaryDataDir = true;
    }
    return state.dataDir;
}

std::string Application::FindDataDir(const std::string& option) {
    if (!option.empty()) {
        return option;
    }
    // Only an absolute path counts: with XDG_DATA_HOME=data and HOME=/home/me, the result lies
    // under /home/me/.local/share.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return (fs::path(xdg) / "orvane").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return (fs::path(home) / ".local" / "share" / "orvane").string();
    }
    return (fs::current_path() / ".orvane").string();
}

void Application::InitDesktop(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Debug::LogError("Application: cannot make the data folder " + dataDir + " (" + ec.message() + ")");
    }
    AppState& state = State();
    std::string temporary;
    {
        std::lock_guard lock(state.mutex);
        if (state.temporaryDataDir) {
            temporary = state.dataDir;
        }
        // The state switches to the new folder before the temporary one is deleted, so later
        // callers do not get a path that is being removed.
        state.dataDir = dataDir;
        state.temporaryDataDir = false;
        state.desktop = true;
    }
    if (!temporary.empty()) {
        fs::remove_all(temporary, ec);
    }
    PlayerPrefs::UseFile(PlayerPrefs::FileIn(dataDir));
}

int Application::targetFrameRate() {
    std::lock_guard lock(State().mutex);
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int fps) {
    std::lock_guard lock(State().mutex);
    State().targetFrameRate = fps;
}

bool Application::isFocused() {
    std::lock_guard lock(State().mutex);
    return State().focused;
}

bool Application::isQuitRequested() {
    std::lock_guard lock(State().mutex);
    return State().quitRequested;
}

int Application::exitCode() {
    std::lock_guard lock(State().mutex);
    return State().exitCode;
}

void Application::Quit(int exitCode) {
    std::lock_guard lock(State().mutex);
    State().quitRequested = true;
    State().exitCode = exitCode;
}

bool Application::Relaunch() {
    std::string program;
    std::vector<std::string> arguments;
    {
        std::lock_guard lock(State().mutex);
        program = State().program;
        arguments = State().arguments;
    }
    // The check reads the disk, so it works on copies without the lock. When it fails, no flag has
    // changed and the game goes on.
    if (const std::string why = WhyNotRunnable(program, arguments); !why.empty()) {
        Debug::LogError("Application.Relaunch: cannot restart the game: " + why);
        return false;
    }
    std::lock_guard lock(State().mutex);
    State().relaunchRequested = true;
    State().quitRequested = true;
    State().exitCode = 0;
    return true;
}

bool Application::isRelaunchRequested() {
    std::lock_guard lock(State().mutex);
    return State().relaunchRequested;
}

void Application::SetCommandLine(std::string program, std::vector<std::string> arguments) {
    std::lock_guard lock(State().mutex);
    State().program = std::move(program);
    State().arguments = std::move(arguments);
}

void Application::RecordCommandLine(int argc, const char* const* argv) {
    std::error_code ec;
    std::string program = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        Debug::LogWarning("Application: cannot read the running program's path (" + ec.message() + ")");
        // An empty program makes a later Relaunch refuse with a logged reason.
        program.clear();
    }
    SetCommandLine(std::move(program), std::vector<std::string>(argv, argv + argc));
}

int Application::ExecRelaunchIfRequested(int exitCode) {
    std::string program;
    std::vector<std::string> arguments;
    {
        std::lock_guard lock(State().mutex);
        if (!State().relaunchRequested || exitCode != 0) {
            return exitCode;
        }
        program = State().program;
        arguments = State().arguments;
    }
    // The pointers refer to the strings in the local arguments, which must stay unchanged until
    // execv has run.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The new process gets the standard streams only, and starts with no signal blocked.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // The signal mask carries over through exec, so signals blocked here would stay blocked in the
    // new program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(program.c_str(), argv.data());
    // execv returns only on failure, and errno is saved before another call can change it.
    const int error = errno;
    std::fprintf(stderr, "orvane: cannot restart the game: %s (%s)\n", program.c_str(), std::strerror(error));
    return 1;
}

void Application::NotifyFocusChanged(bool focused) {
    {
        std::lock_guard lock(State().mutex);
        // Stored before the listeners run, so isFocused already gives the new value inside them.
        State().focused = focused;
    }
    Dispatch(ListenerKind::Focus, focused);
    if (!focused) {
        // Saving after the listeners also catches preferences they have just set.
        PlayerPrefs::Save();
    }
}

void Application::NotifyPause(bool paused) {
    Dispatch(ListenerKind::Pause, paused);
    if (paused) {
        PlayerPrefs::Save();
    }
}

void Application::NotifyQuit() {
    // The flag has no meaning here, since quitting listeners take no argument.
    Dispatch(ListenerKind::Quitting, false);
    PlayerPrefs::Save();
}

int Application::AddFocusChangedListener(std::function<void(bool)> listener) {
    return AddListener(Listener{0, ListenerKind::Focus, std::move(listener), {}});
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
    return AddListener(Listener{0, ListenerKind::Pause, std::move(listener), {}});
}

int Application::AddQuittingListener(std::function<void()> listener) {
    return AddListener(Listener{0, ListenerKind::Quitting, {}, std::move(listener)});
}

void Application::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    auto& listeners = State().listeners;
    // An unknown or already removed id matches nothing and is ignored.
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

NetworkReachability Application::internetReachability() {
    std::string forced = Config::GetString("InternetReachability");
    if (forced == "NotReachable") {
        return NetworkReachability::NotReachable;
    }
    if (forced == "ReachableViaLocalAreaNetwork") {
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    if (forced == "ReachableViaCarrierDataNetwork") {
        return NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    if (!forced.empty()) {
        Debug::LogWarning("Application: unknown InternetReachability setting '" + forced + "'; detecting instead");
    }
    // Detection cannot tell a carrier network: it answers local area network or not reachable, and
    // a failed query counts as not reachable.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return NetworkReachability::NotReachable;
    }
    bool up = false;
    for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
        // Loopback is normally up even without a network, so counting it would make an unconnected
        // machine look connected.
        if (a->ifa_addr == nullptr || (a->ifa_flags & IFF_LOOPBACK) != 0 || (a->ifa_flags & IFF_UP) == 0 ||
            (a->ifa_flags & IFF_RUNNING) == 0) {
            continue;
        }
        // Entries of other address families do not count, so the search goes on until an interface
        // with an IPv4 or IPv6 address turns up.
        up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool Application::IsOpenableURL(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    size_t hostStart = colon + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == hostStart || hostStart >= url.size()) {
        return false;
    }
    for (unsigned char c : url) {
        if (!IsUrlCharacter(c)) {
            return false;
        }
    }
    // The dollar sign and the parenthesis are each allowed alone, so the pair needs its own check.
    return url.find("$(") == std::string::npos;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Debug::LogWarning("Application.OpenURL: refused a URL that is not a plain http or https address");
        return false;
    }
    bool desktop = false;
    {
        std::lock_guard lock(State().mutex);
        // Recorded with or without the desktop services. The flag is copied under the same lock,
        // so that Launch can run after it is released; a failed start shows only in the log, not
        // in the result.
        State().openedUrls.push_back(url);
        desktop = State().desktop;
    }
    if (desktop) {
        Launch(url);
    }
    return true;
}

std::vector<std::string> Application::openedURLs() {
    std::lock_guard lock(State().mutex);
    return State().openedUrls;
}

} // namespace Engine
