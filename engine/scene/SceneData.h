#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

namespace detail {

// What a scene holds: its root objects in order. Owned by the SceneManager; engine-internal.
struct SceneData {
    int handle = 0;
    std::string name;
    bool isLoaded = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// The loaded scenes in load order, then (when asked) the persistent scene.
std::vector<SceneData*> LoadedScenes(bool includePersistent);
// Where a new object without a parent goes: the scene being built, else the active scene (made on demand).
SceneData* TargetSceneForNewObjects();
SceneData* PersistentScene();

} // namespace detail
} // namespace Engine
