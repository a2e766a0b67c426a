/*
 * Runs a program as a child whose standard streams are files in a private temporary folder. The
 * constructor writes the input file, prepares arguments and environment, then forks and executes.
 * Wait polls until the child has ended and reads the captured files into a result that it keeps,
 * and the destructor kills a child still running before it deletes the folder. The _ended flag
 * ties these together: once it is set, the process id is no longer used.
 */
#include "engine/testing/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a child that never created its output
// reads as having written nothing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares names up to the '=': with an inherited "A=1" and a given "A=2", the inherited entry is
// left out and only "A=2" reaches the child.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& given : extra) {
            replaced = replaced || given.substr(0, given.find('=')) == name;
        }
        if (!replaced) {
            entries.push_back(text);
        }
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

// The pointers refer to the strings' own buffers, so texts must stay alive and unchanged while
// they are in use. The closing null is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments)
    : ChildProcess(program, arguments, Options{}) {}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const Options& options) {
    // mkdtemp replaces the X's in place, so this string holds the real folder name afterwards.
    std::string folder = (fs::temp_directory_path() / "orvane-child-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder for the child's output");
    }
    _folder = folder;
    const fs::path in = fs::path(_folder) / "in";
    // The temporary stream closes at the end of this statement, so the input is completely written
    // before the child opens it.
    std::ofstream(in, std::ios::binary) << options.input;

    const std::string out = (fs::path(_folder) / "out").string();
    const std::string err = (fs::path(_folder) / "err").string();
    // Everything that allocates memory is done before the fork, because another thread may hold
    // the allocator's lock at that moment and the child would wait for it forever.
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = Environment(options.environment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);
    const pid_t parent = ::getpid();

    _pid = ::fork();
    if (_pid < 0) {
        // Saved first, since the clean-up may overwrite errno. The folder is removed here because
        // the destructor does not run when a constructor throws.
        const int error = errno;
        std::error_code ec;
        fs::remove_all(_folder, ec);
        throw std::runtime_error("cannot start " + program + " (" + std::strerror(error) + ")");
    }
    if (_pid == 0) {
        // Only async-signal-safe calls from here to exec. The child dies with the test (even one that crashes or
        // is killed), starts with the default signal actions and no signal blocked, and reads and writes files.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id reveals that. Failed preparation ends the child with 126 and a failed exec
        // with 127, which the test sees as the exit code from Wait.
        if (::getppid() != parent) {
            ::_exit(126);
        }
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        // Ignored signals would stay ignored across exec, so each is set back. The calls that the
        // system refuses, such as for SIGKILL, are harmless and go unchecked.
        for (int signal = 1; signal < NSIG; ++signal) {
            ::sigaction(signal, &defaults, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int streams[3] = {::open(in.c_str(), O_RDONLY), ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                                ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int i = 0; i < 3; ++i) {
            if (streams[i] < 0 || ::dup2(streams[i], i) < 0) {
                ::_exit(126);
            }
        }
        for (const int stream : streams) {
            // Numbers up to 2 are the standard streams themselves and must stay open for the
            // program.
            if (stream > 2) {
                ::close(stream);
            }
        }
        ::execve(program.c_str(), argvPointers.data(), envpPointers.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (!_ended) {
        // Waiting after the kill also collects the child, so no zombie is left and nothing writes
        // to the folder while it is deleted.
        Signal(SIGKILL);
        Wait(std::chrono::seconds(10));
    }
    std::error_code ec;
    fs::remove_all(_folder, ec);
}

void ChildProcess::Signal(int signal) {
    // Once the child has been collected the system may give its id to another process, which must
    // not receive the signal.
    if (!_ended) {
        ::kill(_pid, signal);
    }
}

ChildProcess::Result ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (_ended) {
        return _result;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto pause = std::chrono::microseconds(200);
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(_pid, &status, WNOHANG);
        if (done == _pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("cannot wait for the child (") + std::strerror(errno) + ")");
        }
        // The kill is sent once, and the loop goes on until waitpid reports the end, so the call
        // can return somewhat later than the limit.
        if (std::chrono::steady_clock::now() >= deadline && !_result.timedOut) {
            _result.timedOut = true;
            ::kill(_pid, SIGKILL);
        }
        std::this_thread::sleep_for(pause);
        // The pause doubles from 200 microseconds up to 20 milliseconds: short programs are
        // noticed quickly and long ones cost little polling.
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    _ended = true;
    if (WIFEXITED(status)) {
        _result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        _result.signal = WTERMSIG(status);
    }
    _result.out = ReadFile(fs::path(_folder) / "out");
    _result.err = ReadFile(fs::path(_folder) / "err");
    return _result;
}

ChildProcess::Result ChildProcess::Run(const std::string& program, const std::vector<std::string>& arguments,
                                       const Options& options, std::chrono::milliseconds limit) {
    ChildProcess child(program, arguments, options);
    return child.Wait(limit);
}

} // namespace Engine::Testing
