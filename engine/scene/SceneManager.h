#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace Engine {

// Scenes are built in code: a builder registered under a name makes the scene's objects (objects made without a
// parent while it runs become the scene's roots). Loading a scene destroys every object that is not persistent
// (DontDestroyOnLoad), with OnDisable and OnDestroy, then runs the builder; Awake and OnEnable of the new objects run
// once the builder is done, in execution order, and sceneLoaded fires.
//
// Loads never happen in the middle of a frame: LoadScene and LoadSceneAsync queue the load, and it activates in the
// scene-activation phase of the next frame (phase 3), so Start of the new objects runs in that same frame. Queued
// loads activate one after the other; an async load held by allowSceneActivation = false holds those behind it.
// Builders stay registered for the life of the process (an engine reset keeps them).
class SceneManager {
public:
    using Builder = std::function<void()>;

    // Registers (or replaces) the builder of a scene.
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    // Loads the scene at the next frame's scene-activation phase. An unknown name is logged as an error.
    static void LoadScene(const std::string& name);
    // Like LoadScene, reporting through the returned operation: progress 0.9 once ready, held there until
    // allowSceneActivation is true, then 1 with isDone and the completed handlers once the scene is active. An unknown
    // name is logged as an error and gives an operation that is already done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // The scene new objects go to: the last one loaded (an empty "Untitled" scene before any load).
    static Scene GetActiveScene();
    // Loaded scenes, the persistent scene not counted.
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(const std::string& name);
    // Fires after a scene was built and its objects woke up.
    static Event<Scene>& sceneLoaded();

    // Test hook: while held, queued loads stay below the ready progress (at 0.5) and never activate, as a slow load
    // would; releasing lets them go on at the next frame. Reset between tests.
    static void HoldLoadsBelowReady(bool hold);

    // Phase 3 of the frame loop: activates the queued loads that may go.
    static void ActivatePendingLoads();
    // Destroys every scene and object, the persistent ones too. With callbacks, behaviours get OnDisable and
    // OnDestroy (shutdown); without, they are dropped silently (the reset between tests).
    static void DestroyAll(bool runCallbacks);

private:
    static void TearDownScene(detail::SceneData& scene, bool runCallbacks);
};

} // namespace Engine
