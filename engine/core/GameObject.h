#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class Behaviour;
class Transform;
class RectTransform;
class Scene;
namespace detail {
struct SceneData;
}

namespace detail {
template <class T> constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; }) {
        return T::kExecutionOrder;
    } else {
        return 0;
    }
}
} // namespace detail

// An object of a scene: a name, an active flag, one Transform (a RectTransform for UI objects) and the components
// added to it. It owns its components and its children. Made with GameObject::Create; without a parent it becomes a
// root of the scene being built or, outside a scene build, of the active scene.
//
// UI objects: AddComponent<RectTransform>() replaces the plain Transform with a RectTransform, keeping the local
// rotation, scale, z, parent and children; the local x and y become its anchoredPosition, so a fresh object sits at
// its anchor point (Refs to the old Transform read null afterwards).
//
// The members that make, find and move objects through their Transform and the scenes (Create, scene, Find, the
// hierarchy moves, DontDestroyOnLoad) are defined on the scene side, in engine/scene/GameObjectPlacement.cpp.
class GameObject final : public Object {
public:
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    bool activeSelf() const { return _activeSelf; }
    // Active itself and every parent is active.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    // The scene this object belongs to (the persistent scene for DontDestroyOnLoad objects).
    Scene scene() const;
    void SetName(std::string name) override;

    // Adds a component of type T (default-constructed). Awake and OnEnable run at once when the object is active and
    // no scene build or Instantiate is under way. Adding a Transform returns the one the object has.
    template <class T> T* AddComponent();
    // The first component of type T (or derived from it) on this object, or nullptr.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // This object and its children, depth-first pre-order; objects inactive in the hierarchy are skipped unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents up to the root.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // The first active object of the loaded scenes (persistent ones included) with this name, searching each scene's
    // roots depth-first. A name with '/' is a path: "a/b/c" finds "c" under "b" under an object named "a" ("/a/b":
    // "a" must be a root). nullptr when none.
    static GameObject* Find(std::string_view name);

private:
    friend class Component;
    friend class Transform;
    friend class RectTransform;
    friend class Lifecycle;
    friend class SceneManager;
    friend void DontDestroyOnLoad(Object* object);

    explicit GameObject(std::string name);

    Component* Attach(std::unique_ptr<Component> component, int executionOrder);
    // Puts the replacement in the place of the object's Transform, which is destroyed (RectTransform's conversion).
    void ReplaceTransform(std::unique_ptr<Transform> replacement);
    void RemoveComponent(Component* component);
    bool OnDestroyRequested(float delaySeconds) override;
    void DestroyObject() override;
    // Tears the whole tree down (OnDisable, OnDestroy unless silent) and marks it dead; the caller frees it.
    void TearDown(bool runCallbacks);
    bool IsDestroyPending() const;

    // Hierarchy, used by Transform and the scenes.
    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachTo(GameObject* parent, detail::SceneData* scene, std::unique_ptr<GameObject> self, int index = -1);
    void RefreshActiveInHierarchy();
    void CollectBehaviours(std::vector<Behaviour*>& out, bool activeOnly);
    // This object and every one below it, parents first.
    void CollectTree(std::vector<GameObject*>& out);
    // The creation order of components.
    static unsigned long long NextSequence();
    detail::SceneData* sceneData() const;

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    GameObject* _parent = nullptr;
    detail::SceneData* _scene = nullptr; // set on roots only
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components; // the first is the Transform
    Transform* _transform = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _tearingDown = false;
};

// Keeps a root game object (or the game object of a component) alive across scene loads by moving it to the
// persistent scene. Objects that are not roots are refused with a warning.
void DontDestroyOnLoad(Object* object);

template <class T> T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if constexpr (std::is_same_v<T, RectTransform>) {
        return T::ConvertTransformOf(*this);
    } else if constexpr (std::is_base_of_v<Transform, T>) {
        static_assert(std::is_same_v<T, Transform>, "a game object has a Transform or a RectTransform");
        return _transform;
    } else {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), detail::ExecutionOrderOf<T>());
        return raw;
    }
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& component : _components) {
        if (auto* found = dynamic_cast<T*>(component.get()); found != nullptr && component->IsAlive()) {
            return found;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && component->IsAlive()) {
            found.push_back(match);
        }
    }
    return found;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy) {
        return;
    }
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && component->IsAlive()) {
            out.push_back(match);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : _children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object != nullptr; object = object->_parent) {
        if (includeInactive || object->_activeInHierarchy) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

} // namespace Engine
