/*
 * Converts what a routine awaits into a RoutineWait stamped with the current frame. WaitAwaiter
 * stores that record in the RoutineRun as the routine suspends, where the scheduler finds it.
 */
#include "engine/tasks/Routine.h"

#include "engine/time/Time.h"

namespace Engine::detail {

using Kind = RoutineWait::Kind;

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(NextFrame) {
    return WaitAwaiter(RoutineWait{Kind::NextFrame, Time::frameCount(), 0, {}});
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(EndOfFrame) {
    return WaitAwaiter(RoutineWait{Kind::EndOfFrame, Time::frameCount(), 0, {}});
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitForSeconds wait) {
    // The deadline is absolute and fixed at the co_await: 0.5 seconds from time 2.0 gives 2.5.
    return WaitAwaiter(RoutineWait{Kind::Seconds, Time::frameCount(), Time::timeAsDouble() + wait.seconds, {}});
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitForSecondsRealtime wait) {
    return WaitAwaiter(
        RoutineWait{Kind::Realtime, Time::frameCount(), Time::realtimeSinceStartup() + wait.seconds, {}});
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitUntil wait) {
    // The predicate is only stored, not called, so the routine suspends even if it is already
    // true.
    return WaitAwaiter(RoutineWait{Kind::Until, Time::frameCount(), 0, std::move(wait.predicate)});
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitWhile wait) {
    return WaitAwaiter(RoutineWait{Kind::While, Time::frameCount(), 0, std::move(wait.predicate)});
}

} // namespace Engine::detail
