#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Log = 0, Warning = 1, Error = 2, Exception = 3 };

// One line of the engine's log.
struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
};

// The engine's log: lines go to stderr and to every attached sink. Thread-safe.
class Debug {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::string_view message);
    static void Write(LogType type, std::string_view message);
    // Calls fn and logs whatever it throws with LogException ("Unknown exception" for what is not a std::exception);
    // never throws. The frame loop runs each phase and callback so, and one failure does not stop the frame.
    static void CatchAndLog(const std::function<void()>& fn);

    // Sinks receive every line; the returned id detaches it again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Turns the stderr echo off or on (tests keep it on; benchmarks may turn it off).
    static void SetEchoToStderr(bool echo);
    // Lines below this level are not echoed to stderr (they still reach sinks).
    static void SetStderrLevel(LogType level);
};

// Collects every log line while it lives; used by tests to assert what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogType type) const;
    bool Contains(std::string_view text) const;
    bool ContainsError(std::string_view text) const;
    size_t Count(LogType type) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
    int _sinkId = -1;
};

} // namespace Engine
