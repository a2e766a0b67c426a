/*
 * Drives one frame by calling the engine's subsystems in a fixed order, each through
 * Debug::CatchAndLog, so a throw in one phase is logged and the next phase still runs. One
 * resettable flag marks a frame in progress, and RunFrame and Shutdown both refuse to start while
 * it is set. Shutdown sends its quit notices first and destroys the scenes afterwards.
 */
#include "engine/host/Engine.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/host/PlatformEvents.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasUpdate.h"

namespace Engine {
namespace {

struct FrameState {
    bool inFrame = false;
};

// Resetting the state also drops the render backend, so one set earlier does not outlive the
// reset.
FrameState& State() {
    static FrameState& state = StaticReset::MakeState<FrameState>("Engine::FrameLoop", [](FrameState& s) {
        s.inFrame = false;
        RenderBackend::Set(nullptr);
    });
    return state;
}

// Clears the flag on every way out of RunFrame, even by an exception; a flag left set would make
// RunFrame refuse all later frames.
struct FrameGuard {
    FrameGuard() { State().inFrame = true; }
    ~FrameGuard() { State().inFrame = false; }
};

} // namespace

bool IsInFrame() {
    return State().inFrame;
}

void RunFrame() {
    if (State().inFrame) {
        Debug::LogError("RunFrame was called during a frame; the call is ignored.");
        return;
    }
    FrameGuard guard;
    Debug::CatchAndLog(Time::AdvanceFrame);
    Debug::CatchAndLog(PlatformEvents::Dispatch);
    Debug::CatchAndLog(SceneManager::ActivatePendingLoads);
    Debug::CatchAndLog(Lifecycle::RunStarts);
    Debug::CatchAndLog(Lifecycle::RunUpdates);
    Debug::CatchAndLog(MainThread::Pump);
    Debug::CatchAndLog(RoutineScheduler::Step);
    Debug::CatchAndLog(TweenEngine::Update);
    Debug::CatchAndLog(Lifecycle::RunLateUpdates);
    // Comes after LateUpdate, so an object destroyed in Update still gets its LateUpdate in that
    // frame.
    Debug::CatchAndLog([] { Object::ProcessPendingDestroys(Time::timeAsDouble()); });
    Debug::CatchAndLog(Lifecycle::FlushGraveyard);
    Debug::CatchAndLog(UI::CanvasUpdate::PerformUpdate);
    Debug::CatchAndLog([] { RenderBackend::current().Render(); });
    Debug::CatchAndLog(RoutineScheduler::StepEndOfFrame);
    Debug::CatchAndLog([] { RenderBackend::current().EndOfFrame(); });
}

void Shutdown() {
    if (State().inFrame) {
        Debug::LogError("Shutdown was called during a frame; the call is ignored.");
        return;
    }
    Debug::CatchAndLog(Lifecycle::SendQuit);
    Debug::CatchAndLog(Application::NotifyQuit);
    Debug::CatchAndLog([] { SceneManager::DestroyAll(true); });
    // Destroys still queued are dropped rather than run, since the scenes have been destroyed by
    // now.
    Object::ClearPendingDestroys();
    Lifecycle::FlushGraveyard();
}

} // namespace Engine
