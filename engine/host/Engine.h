#pragma once

namespace Engine {

// Runs one frame. Its phases, in this order:
//  1. clocks advance (Time);
//  2. platform events: pollers (input), focus and pause changes (PlatformEvents);
//  3. scene activation of queued loads (SceneManager);
//  4. Start of behaviours not yet started;
//  5. Update, in execution order, then creation order;
//  6. main-thread continuations of tasks (MainThread::Pump);
//  7. frame routines (RoutineScheduler::Step);
//  8. tweens (TweenEngine::Update);
//  9. LateUpdate;
// 10. deferred destroys, freeing of destroyed objects, the UI's layout and batching (UI::CanvasUpdate), render
//     (RenderBackend);
// 11. end of frame: end-of-frame routines (RoutineScheduler::StepEndOfFrame), screen capture.
// Whatever a callback throws is logged with Debug::LogException and the frame goes on. Main thread only; a call
// from inside a frame is refused with an error.
void RunFrame();

// Ends the game: OnApplicationQuit to every active behaviour, Application's quit listeners, then every scene is
// destroyed with OnDisable and OnDestroy. The next frame starts from an empty engine.
void Shutdown();

// True while RunFrame runs.
bool IsInFrame();

} // namespace Engine
