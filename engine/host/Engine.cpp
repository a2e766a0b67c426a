#include "engine/host/Engine.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/host/PlatformEvents.h"
#include "engine/host/RenderBackend.h"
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

FrameState& State() {
    static FrameState& state = StaticReset::MakeState<FrameState>("Engine::FrameLoop", [](FrameState& s) {
        s.inFrame = false;
        RenderBackend::Set(nullptr);
    });
    return state;
}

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
    Lifecycle::Guard(Time::AdvanceFrame);
    Lifecycle::Guard(PlatformEvents::Dispatch);
    Lifecycle::Guard(SceneManager::ActivatePendingLoads);
    Lifecycle::Guard(Lifecycle::RunStarts);
    Lifecycle::Guard(Lifecycle::RunUpdates);
    Lifecycle::Guard(MainThread::Pump);
    Lifecycle::Guard(RoutineScheduler::Step);
    Lifecycle::Guard(TweenEngine::Update);
    Lifecycle::Guard(Lifecycle::RunLateUpdates);
    Lifecycle::Guard([] { Object::ProcessPendingDestroys(Time::timeAsDouble()); });
    Lifecycle::Guard(Lifecycle::FlushGraveyard);
    Lifecycle::Guard(UI::CanvasUpdate::PerformUpdate);
    Lifecycle::Guard([] { RenderBackend::current().Render(); });
    Lifecycle::Guard(RoutineScheduler::StepEndOfFrame);
    Lifecycle::Guard([] { RenderBackend::current().EndOfFrame(); });
}

void Shutdown() {
    if (State().inFrame) {
        Debug::LogError("Shutdown was called during a frame; the call is ignored.");
        return;
    }
    Lifecycle::Guard(Lifecycle::SendQuit);
    Lifecycle::Guard(Application::NotifyQuit);
    Lifecycle::Guard([] { SceneManager::DestroyAll(true); });
    Object::ClearPendingDestroys();
    Lifecycle::FlushGraveyard();
}

} // namespace Engine
