#pragma once

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Engine {

// Which clock a Delay counts: the scaled game time (Time::time, stops when timeScale is 0) or the real time since
// start-up (Time::realtimeSinceStartup).
enum class DelayType { Scaled = 0, Realtime = 1 };

// A task that finishes on the main thread, at the first MainThread::Pump at which the chosen clock has passed the
// start plus `milliseconds`. On a manual clock the frame it finishes in is therefore exact. A cancelled token ends the
// wait at the next Pump with OperationCanceledException (at once when it is cancelled already). Zero or less
// finishes at once on the main thread, and at the next Pump elsewhere.
Task<> Delay(int milliseconds, DelayType type = DelayType::Scaled, CancellationToken token = {});

} // namespace Engine
