/*
 * Reads seconds from the steady clock, or from an atomic count that callers move.
 */
#include "engine/time/Clock.h"

namespace Engine {

RealClock::RealClock() : _start(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

void ManualClock::Advance(double seconds) {
    double now = _now.load(std::memory_order_relaxed);
    // A failed exchange reloads now, so concurrent Advance calls all add up.
    while (!_now.compare_exchange_weak(now, now + seconds, std::memory_order_acq_rel)) {
    }
}

} // namespace Engine
