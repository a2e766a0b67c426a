/*
 * Sends each log line to stderr and to the attached sinks, and offers a capture object that is
 * itself a sink. The logging methods all end in Write, which reads the shared state under a lock
 * but prints and calls sinks after releasing it. LogCapture attaches in its constructor, detaches
 * in its destructor and guards its entries with its own mutex.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <map>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Debug::Sink> sinks;
    int nextId = 1;
    bool echo = true;
    LogType stderrLevel = LogType::Log;
};

// A function-local static is built on first use, so logging also works while other static objects
// are being initialised.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Warning:
        return "[warning] ";
    case LogType::Error:
        return "[error] ";
    case LogType::Exception:
        return "[exception] ";
    default:
        return "";
    }
}

} // namespace

void Debug::Write(LogType type, std::string_view message) {
    LogEntry entry{type, std::string(message)};
    // The sinks are copied so they can run without the lock. A sink may therefore log, attach or
    // detach without deadlocking; one detached meanwhile can still receive this line.
    std::vector<Sink> sinks;
    bool echo = false;
    {
        std::lock_guard lock(State().mutex);
        // Relies on the numeric order of LogType: with the level at Warning, only Log lines are
        // held back.
        echo = State().echo && static_cast<int>(type) >= static_cast<int>(State().stderrLevel);
        sinks.reserve(State().sinks.size());
        for (auto& [id, sink] : State().sinks) {
            sinks.push_back(sink);
        }
    }
    if (echo) {
        // A string_view need not end in a null, so its length is passed explicitly.
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
    }
    for (auto& sink : sinks) {
        sink(entry);
    }
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}
void Debug::LogException(const std::exception& e) {
    Write(LogType::Exception, e.what());
}
void Debug::LogException(std::string_view message) {
    Write(LogType::Exception, message);
}

void Debug::CatchAndLog(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        LogException(std::string_view("Unknown exception"));
    }
}

int Debug::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    // Ids start at 1 and grow, and the map is ordered by id, so sinks are called in the order they
    // were attached.
    int id = State().nextId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

void Debug::SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void Debug::SetStderrLevel(LogType level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

LogCapture::LogCapture() {
    // The sink holds a pointer to this object, which is why LogCapture cannot be copied. It runs
    // on whichever thread logs, hence the lock.
    _sinkId = Debug::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(_mutex);
        _entries.push_back(e);
    });
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(_sinkId);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (auto& e : _entries) {
        if (e.type == type) {
            out.push_back(e.message);
        }
    }
    return out;
}

// The match is a case-sensitive substring search over lines of every level.
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (auto& e : _entries) {
        if (e.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Exceptions count as errors here; warnings do not.
bool LogCapture::ContainsError(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (auto& e : _entries) {
        if ((e.type == LogType::Error || e.type == LogType::Exception) && e.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    for (auto& e : _entries) {
        n += e.type == type ? 1 : 0;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

} // namespace Engine
