#pragma once

#include <memory>

#include "engine/time/Clock.h"

namespace Engine {

// The frame's time, read once per frame from the clock (phase 1 of the frame loop) so that everything in one frame
// sees one value. Scaled values follow timeScale; unscaled ones do not. The scaled step of one frame is capped at
// maximumDeltaTime (default 1/3 s) so a long stall does not make the game jump ahead; unscaled values are not
// capped. Values are written on the main thread and may be read on any thread.
class Time {
public:
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }
    static double unscaledTimeAsDouble();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Seconds since start-up, read from the clock now (not once per frame).
    static double realtimeSinceStartup();
    // The number of frames started; 1 during the first frame.
    static int frameCount();

    // The clock every timer reads; a RealClock unless replaced (headless runs and tests use a ManualClock).
    // Replacing it measures the next frame's step from the new clock's present value.
    static void SetClock(std::shared_ptr<Clock> clock);
    static Clock& clock();
    static std::shared_ptr<Clock> clockPtr();

    // Phase 1 of the frame loop: reads the clock and moves every value to the new frame.
    static void AdvanceFrame();
    // Back to start-up: a fresh RealClock, all values zero, timeScale 1.
    static void Reset();
};

} // namespace Engine
