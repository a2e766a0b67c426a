#pragma once

#include <atomic>
#include <chrono>

namespace Engine {

// A source of time in seconds. The frame loop reads it once per frame; every timer of the engine (routines, tweens,
// task delays) goes through Time, which reads this clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// Seconds of the steady clock since this clock was made.
class RealClock : public Clock {
public:
    RealClock();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point _start;
};

// A clock that moves only when told to; headless runs and tests step it by a fixed amount per frame.
// Safe to read from any thread.
class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0) : _now(start) {}
    double Now() const override { return _now.load(std::memory_order_acquire); }
    void Advance(double seconds);
    void Set(double seconds) { _now.store(seconds, std::memory_order_release); }

private:
    std::atomic<double> _now;
};

} // namespace Engine
