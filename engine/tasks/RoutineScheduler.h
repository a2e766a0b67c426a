#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/tasks/Routine.h"

namespace Engine {

// Runs the frame routines of the main thread. Start() runs a routine at once up to its first wait; Step() (frame
// phase 7) resumes the routines whose waits are over, in the order they were started; StepEndOfFrame() (phase 11)
// resumes those waiting for EndOfFrame. A routine resumes at most once per phase per frame, and a routine started in
// a frame does not resume again in Step() of that frame. A routine whose owner was destroyed is dropped without
// resuming. An exception escaping a routine is logged and ends that routine only. Main thread only.
class RoutineScheduler {
public:
    // An unassigned owner starts a routine that belongs to nobody; a destroyed owner starts nothing.
    static RoutineHandle Start(Ref<Object> owner, Routine routine);
    // Stops and drops the routine (a routine may stop itself; it then ends at its next suspension).
    static void Stop(RoutineHandle handle);
    // Stops every routine started for this owner.
    static void StopAll(const Object* owner);
    static bool IsRunning(RoutineHandle handle);
    static size_t Count();

    static void Step();
    static void StepEndOfFrame();
    // Drops every routine.
    static void Clear();
};

} // namespace Engine
