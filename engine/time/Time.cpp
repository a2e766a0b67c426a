/*
 * Keeps one process-wide set of frame times that AdvanceFrame moves forward once per frame and the
 * getters read back. The clock and its last reading change together under a mutex, while the other
 * values are separate relaxed atomics, so a reader on another thread may see some values of the
 * new frame beside some of the old. SetClock and Reset also set the reading from which the next
 * step is measured.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/StaticReset.h"

namespace Engine {
namespace {

constexpr double kDefaultMaximumDeltaTime = 1.0 / 3.0;
// The share of the gap to the newest scaled step that smoothDeltaTime closes each frame.
constexpr double kSmoothing = 0.2;

struct TimeState {
    std::mutex clockMutex;
    std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    double lastClock = 0;
    std::atomic<double> time{0};
    std::atomic<double> unscaledTime{0};
    std::atomic<double> deltaTime{0};
    std::atomic<double> unscaledDeltaTime{0};
    std::atomic<double> smoothDeltaTime{0};
    std::atomic<float> timeScale{1};
    std::atomic<double> maximumDeltaTime{kDefaultMaximumDeltaTime};
    std::atomic<int> frameCount{0};
};

TimeState& State() {
    // Made on first use; Time::Reset is handed over as the way to bring this state back to
    // start-up.
    static TimeState& state = StaticReset::MakeState<TimeState>("Engine::Time", [](TimeState&) { Time::Reset(); });
    return state;
}

} // namespace

double Time::timeAsDouble() {
    return State().time.load(std::memory_order_relaxed);
}
float Time::deltaTime() {
    return static_cast<float>(State().deltaTime.load(std::memory_order_relaxed));
}
double Time::unscaledTimeAsDouble() {
    return State().unscaledTime.load(std::memory_order_relaxed);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(State().unscaledDeltaTime.load(std::memory_order_relaxed));
}
float Time::smoothDeltaTime() {
    return static_cast<float>(State().smoothDeltaTime.load(std::memory_order_relaxed));
}
float Time::timeScale() {
    return State().timeScale.load(std::memory_order_relaxed);
}
void Time::SetTimeScale(float scale) {
    // Zero pauses scaled time; a negative scale becomes zero, so scaled time never runs backwards.
    State().timeScale.store(std::max(scale, 0.0f), std::memory_order_relaxed);
}
float Time::maximumDeltaTime() {
    return static_cast<float>(State().maximumDeltaTime.load(std::memory_order_relaxed));
}
void Time::SetMaximumDeltaTime(float seconds) {
    State().maximumDeltaTime.store(std::max(static_cast<double>(seconds), 0.0), std::memory_order_relaxed);
}
int Time::frameCount() {
    return State().frameCount.load(std::memory_order_relaxed);
}

double Time::realtimeSinceStartup() {
    return clockPtr()->Now();
}

void Time::SetClock(std::shared_ptr<Clock> clock) {
    if (!clock) {
        clock = std::make_shared<RealClock>();
    }
    auto& s = State();
    std::lock_guard lock(s.clockMutex);
    // Without this, a clock already standing at 10 would add a jump to the next frame. It must be
    // read before the pointer is moved away.
    s.lastClock = clock->Now();
    s.clock = std::move(clock);
}

Clock& Time::clock() {
    return *clockPtr();
}

std::shared_ptr<Clock> Time::clockPtr() {
    auto& s = State();
    std::lock_guard lock(s.clockMutex);
    // The copy shares ownership, so the clock outlives a SetClock made while the caller still uses
    // it.
    return s.clock;
}

void Time::AdvanceFrame() {
    auto& s = State();
    double now = 0;
    double last = 0;
    {
        std::lock_guard lock(s.clockMutex);
        now = s.clock->Now();
        last = s.lastClock;
        s.lastClock = now;
    }
    // A clock set backwards gives a step of zero, and the next step counts from its new reading.
    double unscaled = std::max(now - last, 0.0);
    // The cap comes before the scale: a 2 s stall at timeScale 0.5 gives 1/3 * 0.5 = 1/6 s, and a
    // scale above 1 can exceed the cap.
    double scaled = std::min(unscaled, s.maximumDeltaTime.load(std::memory_order_relaxed)) *
                    static_cast<double>(s.timeScale.load(std::memory_order_relaxed));
    int frame = s.frameCount.fetch_add(1, std::memory_order_relaxed) + 1;
    // The first frame has no history and takes its step whole. After 0.25, a step of 0.125 gives
    // 0.25 + (0.125 - 0.25) * 0.2 = 0.225.
    double smooth = frame == 1 ? scaled
                               : s.smoothDeltaTime.load(std::memory_order_relaxed) +
                                     (scaled - s.smoothDeltaTime.load(std::memory_order_relaxed)) * kSmoothing;
    s.unscaledDeltaTime.store(unscaled, std::memory_order_relaxed);
    // Load and store are separate steps, which is enough only because a single thread advances
    // frames.
    s.unscaledTime.store(s.unscaledTime.load(std::memory_order_relaxed) + unscaled, std::memory_order_relaxed);
    s.deltaTime.store(scaled, std::memory_order_relaxed);
    s.time.store(s.time.load(std::memory_order_relaxed) + scaled, std::memory_order_relaxed);
    s.smoothDeltaTime.store(smooth, std::memory_order_relaxed);
}

void Time::Reset() {
    auto& s = State();
    {
        std::lock_guard lock(s.clockMutex);
        s.clock = std::make_shared<RealClock>();
        // A new RealClock counts from its own creation, so zero matches its start.
        s.lastClock = 0;
    }
    s.time = 0;
    s.unscaledTime = 0;
    s.deltaTime = 0;
    s.unscaledDeltaTime = 0;
    s.smoothDeltaTime = 0;
    s.timeScale = 1;
    s.maximumDeltaTime = kDefaultMaximumDeltaTime;
    s.frameCount = 0;
}

} // namespace Engine
