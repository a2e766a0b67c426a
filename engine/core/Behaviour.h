#pragma once

#include "engine/core/Component.h"

namespace Engine {

class Routine;        // engine/tasks/Routine.h
struct RoutineHandle; // engine/tasks/Routine.h

// A component the frame loop calls. Override the lifecycle messages you need:
// - Awake: once, when the component first finds itself on an active game object (at once when added to an active
//   object, after the whole tree is built for scene loads and Instantiate, or when the object first becomes active),
//   even when the behaviour itself is disabled;
// - OnEnable / OnDisable: whenever it becomes active and enabled / stops being so (and OnDisable before OnDestroy);
// - Start: once, before its first Update, in the frame after Awake at the latest;
// - Update / LateUpdate: every frame while active and enabled;
// - OnDestroy: when it or its game object is destroyed, if Awake ran;
// - OnApplicationFocus / OnApplicationPause / OnApplicationQuit: platform events, while active and enabled.
//
// Execution order: Awake, Start, Update and LateUpdate run in execution order (lower first), then in creation order.
// A type sets its order with a static member, inherited by derived types unless they declare their own:
//     class LevelManager : public Engine::Behaviour { public: static constexpr int kExecutionOrder = -100; ... };
// Types without one have order 0.
//
// Frame routines started with StartRoutine belong to the behaviour: they stop when its game object is deactivated
// or when it is destroyed (not when it is merely disabled), or with StopRoutine / StopAllRoutines.
//
// An exception thrown out of any of these is logged and the frame goes on.
class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on a game object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    int executionOrder() const { return _executionOrder; }

    // Runs the routine at once up to its first wait, then once per frame in the routine phase. On an inactive game
    // object nothing starts: the error is logged and the handle is empty. (These three are defined beside the
    // scheduler, in engine/tasks/BehaviourRoutines.cpp.)
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Lifecycle;

    int _executionOrder = 0;
    bool _enabled = true;
    bool _awoken = false;
    // OnEnable ran without a matching OnDisable yet.
    bool _enableCalled = false;
    bool _started = false;
};

} // namespace Engine
