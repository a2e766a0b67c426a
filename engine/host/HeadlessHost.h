#pragma once

#include <functional>
#include <memory>

#include "engine/time/Clock.h"

namespace Engine {

// Runs the real frame loop without a window: a manual clock that moves by a fixed step before every frame (1/60 s
// unless told otherwise), so every timer reads the same values on every run. Making a host puts its clock in charge
// of Time; the clock starts at 0.
class HeadlessHost {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit HeadlessHost(double step = kDefaultStep);

    double step() const { return _step; }
    void SetStep(double seconds);
    ManualClock& clock() { return *_clock; }

    // Advances the clock by one step and runs a frame, `frames` times.
    void Step(int frames = 1);
    // Runs as many frames as it takes for at least `seconds` to pass.
    void StepSeconds(double seconds);
    // Runs frames until the condition holds (checked before the first frame and after each one). Returns false when
    // maxFrames frames ran and it still does not hold.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);

    // Called with the step before every headless frame, after the clock moved: outputs that render on demand
    // (the engine mixer's and the native output's manual devices) follow the manual clock this way.
    static int AddStepHook(std::function<void(double step)> hook);
    static void RemoveStepHook(int id);

private:
    std::shared_ptr<ManualClock> _clock;
    double _step;
};

} // namespace Engine
