/*
 * Moves a manual clock by a fixed step and then runs the real frame, so game time depends on the
 * number and size of the steps and not on how long they take. Within a step the clock moves first,
 * then the manual audio device if it is in use, then the step hooks, and RunFrame comes last. The
 * hooks are shared by all hosts and guarded by a mutex.
 */
#include "engine/host/HeadlessHost.h"

#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/host/Engine.h"
#include "engine/tasks/MainThread.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

struct StepHooks {
    std::mutex mutex;
    std::map<int, std::function<void(double)>> hooks;
    int nextId = 1;
};

StepHooks& Hooks() {
    static StepHooks hooks;
    return hooks;
}

// Copies the hooks under the lock and calls them without it, so a hook can add or remove hooks
// without a deadlock; such a change counts from the next step. Hooks run in the order of their
// ids.
void RunStepHooks(double step) {
    std::vector<std::function<void(double)>> hooks;
    {
        std::lock_guard lock(Hooks().mutex);
        for (auto& [id, hook] : Hooks().hooks) {
            hooks.push_back(hook);
        }
    }
    for (auto& hook : hooks) {
        try {
            hook(step);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

} // namespace

HeadlessHost::HeadlessHost(double step) : _clock(std::make_shared<ManualClock>()), _step(kDefaultStep) {
    SetStep(step);
    Time::SetClock(_clock);
    MainThread::SetCurrentAsMain();
    // Without a sound card the engine's own audio renders on demand, one frame's worth per step.
    AudioSettings::UseManualDevice(true);
}

int HeadlessHost::AddStepHook(std::function<void(double)> hook) {
    std::lock_guard lock(Hooks().mutex);
    int id = Hooks().nextId++;
    Hooks().hooks.emplace(id, std::move(hook));
    return id;
}

void HeadlessHost::RemoveStepHook(int id) {
    std::lock_guard lock(Hooks().mutex);
    Hooks().hooks.erase(id);
}

void HeadlessHost::SetStep(double seconds) {
    // Written as a negation so that NaN is refused too: any comparison with NaN is false.
    if (!(seconds > 0)) {
        throw ArgumentOutOfRangeException("The frame step must be more than 0 seconds.");
    }
    _step = seconds;
}

void HeadlessHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _clock->Advance(_step);
        if (AudioSettings::usingManualDevice()) {
            AudioSettings::AdvanceManual(_step);
        }
        RunStepHooks(_step);
        RunFrame();
    }
}

// Rounds up to whole frames: 1.2 s at a step of 0.5 s is 2.4 steps, so 3 frames run.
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
