#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace Engine::Testing {

// A program run as a child process of a test: its standard input read from a given text, its output and errors
// captured, signals sent to it, its end awaited with a time limit (past which it is killed). The child is killed
// when the object goes, and dies with the test's process however that ends.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> environment; // "NAME=value" entries added to (or replacing) this process's
        std::string input;                    // standard input
    };
    struct Result {
        int exitCode = -1; // -1 when it ended by a signal
        int signal = 0;    // the signal that ended it, 0 when it exited
        bool timedOut = false;
        std::string out;
        std::string err;
    };

    // Starts the program (argv[0] is the program itself). Throws std::runtime_error when it cannot start.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const Options& options);
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return _pid; }
    bool running() const { return !_ended; }
    void Signal(int signal);
    // Waits for the end; kills the child when the limit passes first (timedOut is then set).
    Result Wait(std::chrono::milliseconds limit = std::chrono::seconds(60));

    // Starts the program and waits for its end.
    static Result Run(const std::string& program, const std::vector<std::string>& arguments,
                      const Options& options = {}, std::chrono::milliseconds limit = std::chrono::seconds(60));

private:
    pid_t _pid = -1;
    bool _ended = false;
    Result _result;
    std::string _folder; // the captured streams' files
};

} // namespace Engine::Testing
