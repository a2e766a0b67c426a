#include "engine/host/HeadlessHost.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/host/Engine.h"
#include "engine/tasks/MainThread.h"
#include "engine/time/Time.h"

namespace Engine {

HeadlessHost::HeadlessHost(double step) : _clock(std::make_shared<ManualClock>()), _step(kDefaultStep) {
    SetStep(step);
    Time::SetClock(_clock);
    MainThread::SetCurrentAsMain();
}

void HeadlessHost::SetStep(double seconds) {
    if (!(seconds > 0)) {
        throw ArgumentOutOfRangeException("The frame step must be more than 0 seconds.");
    }
    _step = seconds;
}

void HeadlessHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _clock->Advance(_step);
        RunFrame();
    }
}

void HeadlessHost::StepSeconds(double seconds) {
    if (seconds <= 0) {
        return;
    }
    // A small tolerance so 1 s at 1/60 s is 60 frames, not 61 from rounding.
    Step(static_cast<int>(std::ceil(seconds / _step - 1e-9)));
}

bool HeadlessHost::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    if (condition()) {
        return true;
    }
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (condition()) {
            return true;
        }
    }
    return false;
}

} // namespace Engine
