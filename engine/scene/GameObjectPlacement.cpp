// A game object's place in the hierarchy and in the scenes: the members of GameObject that make, find and move
// objects through their Transform and the scenes' root lists are defined here, beside those, so that engine/core
// depends on no scene code. The rest of GameObject (components, activation, destruction) is in engine/core.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// Drops empty segments, so "/a//b/" gives a and b, and "/" gives nothing. The parts are views into
// path and are valid only as long as its characters are.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            parts.push_back(part);
        }
        // Without this exit npos + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// Searches depth first, an object before its children. An inactive object ends the search of its
// whole subtree, since nothing below it can be active in the hierarchy.
GameObject* FindActiveByName(GameObject* object, std::string_view name) {
    if (!object->activeInHierarchy()) {
        return nullptr;
    }
    if (object->name() == name && object->IsAlive()) {
        return object;
    }
    Transform* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i) {
        if (GameObject* found = FindActiveByName(transform->GetChild(i)->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// Builds the object with its Transform as the first component, then hands ownership to the
// parent's children or to a scene's roots. raw stays usable after that because only the owning
// pointer moves, not the object.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    std::unique_ptr<Transform> transform(new Transform());
    transform->_gameObject = raw;
    transform->SetOwnName(raw->name());
    transform->_sequence = NextSequence();
    raw->_transform = transform.get();
    raw->_components.push_back(std::move(transform));
    if (parent != nullptr) {
        raw->AttachTo(parent->gameObject(), nullptr, std::move(object));
    } else {
        raw->AttachTo(nullptr, detail::TargetSceneForNewObjects(), std::move(object));
    }
    // Has to follow AttachTo, which sets the _parent read here.
    raw->_activeInHierarchy = raw->_activeSelf && (raw->_parent == nullptr || raw->_parent->_activeInHierarchy);
    return raw;
}

Scene GameObject::scene() const {
    detail::SceneData* data = sceneData();
    return data != nullptr ? Scene(data->handle) : Scene();
}

// Only a root stores its scene, as AttachTo clears _scene for children, so the answer comes from
// the top of the parent chain. Moving a root thereby moves its whole subtree.
detail::SceneData* GameObject::sceneData() const {
    const GameObject* object = this;
    while (object->_parent != nullptr) {
        object = object->_parent;
    }
    return object->_scene;
}

// Puts the replacement in the old Transform's slot of the component list, so the order of
// components is kept, and carries over its sequence number.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = _transform;
    Transform* raw = replacement.get();
    raw->_gameObject = this;
    raw->SetOwnName(name());
    raw->_sequence = old->_sequence;
    auto it = std::find_if(_components.begin(), _components.end(), [old](auto& c) { return c.get() == old; });
    // Taken out first, because assigning over the slot would delete the old Transform at once,
    // while it is still needed below. Bury receives it instead.
    std::unique_ptr<Component> oldOwned = std::move(*it);
    *it = std::move(replacement);
    _transform = raw;
    old->MarkDestroyed();
    Lifecycle::Bury(std::move(oldOwned));
}

// Finds the pointer that owns this object and returns it, or null if there is no owner. The caller
// must keep the result: dropping it deletes the object.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (_parent != nullptr) {
        list = &_parent->_children;
    } else if (_scene != nullptr) {
        list = &_scene->roots;
    }
    _parent = nullptr;
    _scene = nullptr;
    if (list == nullptr) {
        return nullptr;
    }
    auto it = std::find_if(list->begin(), list->end(), [this](auto& o) { return o.get() == this; });
    if (it == list->end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise destroy the object while its own method is
    // running.
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    return self;
}

// Exactly one of _parent and _scene is set afterwards. scene is used only without a parent and
// must not be null then. A negative index, or one beyond the end, appends.
void GameObject::AttachTo(GameObject* parent, detail::SceneData* scene, std::unique_ptr<GameObject> self, int index) {
    auto& list = parent != nullptr ? parent->_children : scene->roots;
    _parent = parent;
    _scene = parent != nullptr ? nullptr : scene;
    if (index < 0 || index > static_cast<int>(list.size())) {
        list.push_back(std::move(self));
    } else {
        list.insert(list.begin() + index, std::move(self));
    }
}

// Matches the first segment by name, among the roots alone if there is a leading slash and
// otherwise at any depth, then resolves the rest below that match. "/Menu/Title" needs a root
// called Menu; "Menu/Title" accepts a deeper one. If the rest is not found or is inactive, the
// search goes on with the next root.
GameObject* GameObject::Find(std::string_view name) {
    bool rootOnly = !name.empty() && name.front() == '/';
    auto parts = SplitPath(name);
    if (parts.empty()) {
        return nullptr;
    }
    for (detail::SceneData* scene : detail::LoadedScenes(true)) {
        for (auto& root : scene->roots) {
            GameObject* first = nullptr;
            if (rootOnly) {
                first = root->activeInHierarchy() && root->name() == parts.front() ? root.get() : nullptr;
            } else {
                first = FindActiveByName(root.get(), parts.front());
            }
            if (first == nullptr) {
                continue;
            }
            if (parts.size() == 1) {
                return first;
            }
            std::string rest;
            for (size_t i = 1; i < parts.size(); ++i) {
                rest += (i > 1 ? "/" : "");
                rest += parts[i];
            }
            if (Transform* found = first->transform()->Find(rest);
                found != nullptr && found->gameObject()->activeInHierarchy()) {
                return found->gameObject();
            }
        }
    }
    return nullptr;
}

void DontDestroyOnLoad(Object* object) {
    // The cast gives null for a null object as well, so that case ends at the silent return below.
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    if (gameObject == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) {
            gameObject = component->gameObject();
        }
    }
    if (gameObject == nullptr || !gameObject->IsAlive()) {
        return;
    }
    if (gameObject->_parent != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    detail::SceneData* persistent = detail::PersistentScene();
    // Returning here keeps the object's place among the persistent roots; attaching it again would
    // move it to the end.
    if (gameObject->_scene == persistent) {
        return;
    }
    // self is the sole owner between the two calls.
    auto self = gameObject->DetachFromOwner();
    gameObject->AttachTo(nullptr, persistent, std::move(self));
}

} // namespace Engine
