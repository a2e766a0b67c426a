/*
 * Keeps the engine's scenes in one shared state and carries out queued loads. A Scene is just a
 * number that FindData looks up on each call, so a handle kept after its scene was unloaded still
 * answers with its name. LoadSceneAsync puts an operation in the queue, and ActivatePendingLoads
 * later swaps in a fresh scene, tears down the old one, runs the builder and reports completion.
 * New parentless objects find their scene through TargetSceneForNewObjects, which follows the
 * building and active pointers set during that swap.
 */
#include "engine/scene/SceneManager.h"

#include <deque>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/SceneData.h"

namespace Engine {
namespace {

constexpr float kReadyProgress = 0.9f;
constexpr float kHeldProgress = 0.5f;

class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::string scene) : sceneName(std::move(scene)) {}
    void Ready() { SetProgress(kReadyProgress); }
    void Hold() { SetProgress(kHeldProgress); }
    void Finish() { Complete(); }
    std::string sceneName;
};

// The active and building pointers do not own anything. They stay good when a scene's unique_ptr
// moves from one list to another, because the SceneData itself does not move.
struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<detail::SceneData>> loaded;
    std::vector<std::unique_ptr<detail::SceneData>> unloaded; // kept so old handles still answer
    std::unique_ptr<detail::SceneData> persistent;
    detail::SceneData* active = nullptr;
    detail::SceneData* building = nullptr;
    // Starts at 1 because handle 0 means an invalid Scene.
    int nextHandle = 1;
    std::deque<std::shared_ptr<SceneLoadOperation>> queue;
    Event<Scene> sceneLoaded;
    bool holdBelowReady = false;
};

// Declared ahead because ResetScenes needs the state and the state's reset callback needs
// ResetScenes.
SceneState& State();

// DestroyAll comes first, since it moves the loaded scenes into the unloaded list that is cleared
// here. That list must be empty before numbering restarts at 1, or an old and a new scene would
// share a handle. The builders are left alone.
void ResetScenes() {
    SceneManager::DestroyAll(false);
    Object::ClearPendingDestroys();
    Lifecycle::Reset();
    auto& s = State();
    s.unloaded.clear();
    s.persistent.reset();
    s.queue.clear();
    s.sceneLoaded.Clear();
    s.nextHandle = 1;
    s.holdBelowReady = false;
}

SceneState& State() {
    static SceneState& state =
        StaticReset::MakeState<SceneState>("Engine::SceneManager", [](SceneState&) { ResetScenes(); });
    return state;
}

std::unique_ptr<detail::SceneData> MakeScene(std::string name) {
    auto scene = std::make_unique<detail::SceneData>();
    scene->handle = State().nextHandle++;
    scene->name = std::move(name);
    scene->isLoaded = true;
    return scene;
}

// Returns nullptr for 0 and for a number no kept scene has. Unloaded scenes are searched too, so
// IsValid stays true for them while isLoaded is false.
detail::SceneData* FindData(int handle) {
    auto& s = State();
    if (handle == 0) {
        return nullptr;
    }
    if (s.persistent && s.persistent->handle == handle) {
        return s.persistent.get();
    }
    for (auto* list : {&s.loaded, &s.unloaded}) {
        for (auto& scene : *list) {
            if (scene->handle == handle) {
                return scene.get();
            }
        }
    }
    return nullptr;
}

} // namespace

namespace detail {

std::vector<SceneData*> LoadedScenes(bool includePersistent) {
    auto& s = State();
    std::vector<SceneData*> scenes;
    for (auto& scene : s.loaded) {
        scenes.push_back(scene.get());
    }
    // The persistent scene is listed if it exists but is not created by asking.
    if (includePersistent && s.persistent) {
        scenes.push_back(s.persistent.get());
    }
    return scenes;
}

// Creates "Untitled" when there is no active scene. GetActiveScene goes through here, so calling
// it before any load raises sceneCount from 0 to 1.
SceneData* TargetSceneForNewObjects() {
    auto& s = State();
    if (s.building != nullptr) {
        return s.building;
    }
    if (s.active == nullptr) {
        s.loaded.push_back(MakeScene("Untitled"));
        s.active = s.loaded.back().get();
    }
    return s.active;
}

SceneData* PersistentScene() {
    auto& s = State();
    if (!s.persistent) {
        s.persistent = MakeScene("DontDestroyOnLoad");
    }
    return s.persistent.get();
}

} // namespace detail

detail::SceneData* Scene::data() const {
    return FindData(_handle);
}
bool Scene::IsValid() const {
    return data() != nullptr;
}

const std::string& Scene::name() const {
    // Static so that the reference returned for an invalid handle outlives the call.
    static const std::string kNone;
    detail::SceneData* scene = data();
    return scene != nullptr ? scene->name : kNone;
}

bool Scene::isLoaded() const {
    detail::SceneData* scene = data();
    return scene != nullptr && scene->isLoaded;
}

int Scene::rootCount() const {
    detail::SceneData* scene = data();
    return scene != nullptr ? static_cast<int>(scene->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (detail::SceneData* scene = data()) {
        for (auto& root : scene->roots) {
            // Roots no longer alive are left out although they are still in the list, so the
            // result can be shorter than rootCount.
            if (root->IsAlive()) {
                roots.push_back(root.get());
            }
        }
    }
    return roots;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return State().builders.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    (void)LoadSceneAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<SceneLoadOperation>(name);
    // An unknown name never enters the queue, so ActivatePendingLoads can count on finding a
    // builder for each operation it takes.
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered.");
        operation->Finish();
        return operation;
    }
    State().queue.push_back(operation);
    return operation;
}

Scene SceneManager::GetActiveScene() {
    return Scene(detail::TargetSceneForNewObjects()->handle);
}

int SceneManager::sceneCount() {
    return static_cast<int>(State().loaded.size());
}

// A load replaces the whole list, so after one the valid index is 0.
Scene SceneManager::GetSceneAt(int index) {
    auto& loaded = State().loaded;
    if (index < 0 || index >= static_cast<int>(loaded.size())) {
        throw ArgumentOutOfRangeException("The scene index is out of range.");
    }
    return Scene(loaded[static_cast<size_t>(index)]->handle);
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    for (auto& scene : State().loaded) {
        if (scene->name == name) {
            return Scene(scene->handle);
        }
    }
    return Scene();
}

Event<Scene>& SceneManager::sceneLoaded() {
    return State().sceneLoaded;
}

void SceneManager::HoldLoadsBelowReady(bool hold) {
    State().holdBelowReady = hold;
}

void SceneManager::ActivatePendingLoads() {
    auto& s = State();
    // Loads asked for while these run wait for the next frame.
    size_t count = s.queue.size();
    for (size_t i = 0; i < count && !s.queue.empty(); ++i) {
        auto operation = s.queue.front();
        if (s.holdBelowReady) {
            operation->Hold();
            break;
        }
        operation->Ready();
        // Leaving before pop_front keeps the operation at the front: the next call tests it again,
        // and those behind it are not looked at.
        if (!operation->allowSceneActivation()) {
            break;
        }
        // Removed before any callback runs, so loads asked for by callbacks line up behind the
        // remaining ones. The local shared_ptr keeps the operation alive until Finish.
        s.queue.pop_front();

        auto scene = MakeScene(operation->sceneName);
        // MakeScene marks a scene as loaded; this one must read as not loaded until its builder
        // has run.
        scene->isLoaded = false;
        detail::SceneData* made = scene.get();
        // The new scene becomes the active one before the old are torn down, so parentless objects
        // made by OnDisable or OnDestroy land in it and not in a scene being emptied. Moving the
        // old list into a local also keeps the loop below apart from changes to s.loaded.
        auto old = std::move(s.loaded);
        s.loaded.clear();
        s.loaded.push_back(std::move(scene));
        s.active = made;
        s.building = made;
        for (auto& previous : old) {
            TearDownScene(*previous, true);
            previous->isLoaded = false;
            s.unloaded.push_back(std::move(previous));
        }
        {
            // The batch ends with this block, after isLoaded is set and building is cleared and
            // before sceneLoaded fires.
            ActivationBatch batch;
            // A copy, so a builder that registers its own name again does not replace the function
            // that is running.
            auto builder = s.builders[operation->sceneName];
            Debug::CatchAndLog([&] { builder(); });
            made->isLoaded = true;
            s.building = nullptr;
        }
        // Listeners run before Finish, so during sceneLoaded the operation is not yet completed.
        Debug::CatchAndLog([&] { s.sceneLoaded.Invoke(Scene(made->handle)); });
        operation->Finish();
    }
}

void SceneManager::TearDownScene(detail::SceneData& scene, bool runCallbacks) {
    // Whatever the callbacks add to the scene goes too (a few rounds at most).
    for (int round = 0; round < 8 && !scene.roots.empty(); ++round) {
        // Plain pointers are collected first because callbacks in TearDown may add roots, and
        // growing scene.roots would break a loop over it.
        std::vector<GameObject*> roots;
        for (auto& root : scene.roots) {
            roots.push_back(root.get());
        }
        for (GameObject* root : roots) {
            root->TearDown(runCallbacks);
        }
        auto dead = std::move(scene.roots);
        scene.roots.clear();
        for (auto& root : dead) {
            // The scene pointer is cleared before Lifecycle takes ownership, so a buried object no
            // longer refers to this scene.
            root->_scene = nullptr;
            Lifecycle::Bury(std::move(root));
        }
    }
}

// Unloaded scenes keep their records for old handles. The persistent scene is emptied but stays in
// place with its handle. With active cleared, the next parentless object gets a new "Untitled"
// scene, and the graveyard is flushed last, once each scene has handed over its objects.
void SceneManager::DestroyAll(bool runCallbacks) {
    auto& s = State();
    for (auto& scene : s.loaded) {
        TearDownScene(*scene, runCallbacks);
        scene->isLoaded = false;
        s.unloaded.push_back(std::move(scene));
    }
    s.loaded.clear();
    if (s.persistent) {
        TearDownScene(*s.persistent, runCallbacks);
    }
    s.active = nullptr;
    s.building = nullptr;
    Lifecycle::FlushGraveyard();
}

} // namespace Engine
