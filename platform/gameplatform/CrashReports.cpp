/*
 * Passes log lines from the logging threads to one worker thread that posts them. Take filters by
 * level and rate and queues a copy under the mutex; Work wakes, removes one line and sends it with
 * the mutex released. Init starts both halves once, and Shut takes them down and restores the
 * starting values.
 */
#include "platform/gameplatform/CrashReports.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/StaticReset.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {
namespace {

using Clock = std::chrono::steady_clock;

// The mutex guards the queue, the ring of times and the two flags. The level and the counters are
// atomic because they are read or changed without it.
struct CrashState {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> queue;
    // When the last reports were taken, oldest first: a new one is taken only when the oldest is a minute old.
    std::array<Clock::time_point, CrashReports::kReportsPerMinute> taken{};
    std::size_t next = 0;
    bool sending = false;
    bool stop = false;
    std::atomic<int> reportFrom{static_cast<int>(Engine::LogType::Error)};
    std::atomic<int> sent{0};
    std::atomic<int> failed{0};
    int sinkId = -1;
    std::thread worker;
};

// The order matters: the sink goes first so that no new lines are handed in, then the worker is
// stopped and joined, and only then are the queue and ring cleared without the lock. Resetting the
// stop flag lets a later Init start a worker that does not return at once.
void Shut(CrashState& state) {
    if (state.sinkId >= 0) {
        Engine::Debug::RemoveSink(state.sinkId);
        state.sinkId = -1;
    }
    {
        std::lock_guard lock(state.mutex);
        state.stop = true;
    }
    state.wake.notify_all();
    if (state.worker.joinable()) {
        state.worker.join();
    }
    state.queue.clear();
    state.taken = {};
    state.next = 0;
    state.sending = false;
    state.stop = false;
    state.reportFrom = static_cast<int>(Engine::LogType::Error);
    state.sent = 0;
    state.failed = 0;
}

CrashState& State() {
    static CrashState& state = Engine::StaticReset::MakeState<CrashState>("GamePlatform::CrashReports", Shut);
    return state;
}

// Runs on the thread that logs: a level test, and for a reported line one copy under a short lock.
void Take(const Engine::LogEntry& entry) {
    CrashState& state = State();
    if (static_cast<int>(entry.type) < state.reportFrom.load(std::memory_order_relaxed)) {
        return;
    }
    const Clock::time_point now = Clock::now();
    {
        std::lock_guard lock(state.mutex);
        // The slot about to be overwritten holds the oldest time, and a default time marks an
        // unused slot. With ten slots filled at seconds 0 to 9, a line at second 30 is dropped,
        // and one at second 60 is taken into the first slot.
        Clock::time_point& oldest = state.taken[state.next];
        if (oldest != Clock::time_point{} && now - oldest < std::chrono::minutes(1)) {
            return;
        }
        oldest = now;
        state.next = (state.next + 1) % state.taken.size();
        state.queue.push_back(entry.message);
    }
    state.wake.notify_one();
}

void Work(CrashState& state) {
    std::unique_lock lock(state.mutex);
    for (;;) {
        state.wake.wait(lock, [&] { return state.stop || !state.queue.empty(); });
        // Stopping wins over waiting lines: reports still queued are not sent.
        if (state.stop) {
            return;
        }
        std::string message = std::move(state.queue.front());
        state.queue.pop_front();
        // Set in the same locked section that empties the queue, so that IsIdle cannot report idle
        // while this line is being sent.
        state.sending = true;
        // Released during the request so that logging threads do not wait for the network. The
        // warning below also needs it free, since logging can lead back into Take on this same
        // thread.
        lock.unlock();
        try {
            PlatformConnection::RequestBlocking("POST", "/crash-reports", {{"message", message}, {"level", "error"}});
            ++state.sent;
        } catch (const std::exception& error) {
            ++state.failed;
            Engine::Debug::LogWarning(std::string("GamePlatform: a crash report was not sent: ") + error.what());
        }
        lock.lock();
        state.sending = false;
    }
}

} // namespace

void CrashReports::Init(const CrashReportConfig& config) {
    CrashState& state = State();
    state.reportFrom = static_cast<int>(config.reportFrom);
    // The sink id doubles as the started mark. Assigning a new thread over a running one would
    // terminate the program, so later calls stop here.
    if (state.sinkId >= 0) {
        return;
    }
    state.worker = std::thread(Work, std::ref(state));
    state.sinkId = Engine::Debug::AddSink(Take);
}

bool CrashReports::IsInited() {
    return State().sinkId >= 0;
}

int CrashReports::SentCount() {
    return State().sent;
}

int CrashReports::FailedCount() {
    return State().failed;
}

bool CrashReports::IsIdle() {
    CrashState& state = State();
    std::lock_guard lock(state.mutex);
    return state.queue.empty() && !state.sending;
}

} // namespace GamePlatform
