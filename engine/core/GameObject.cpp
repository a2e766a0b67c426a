/*
 * Keeps a tree of game objects and their components consistent while behaviours are attached,
 * switched on or off and destroyed. Each object stores its own active flag plus a cached one that
 * also reflects its ancestors, and changes to the cached flag decide when behaviours are handed to
 * Lifecycle. Destruction first marks the whole subtree as tearing down, then runs the callbacks,
 * then marks everything destroyed and passes ownership to Lifecycle::Bury.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ScratchVector.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"

namespace Engine {
// The counter is shared by all game objects and starts at 1, so a component attached later gets a
// higher number, whichever object it joins.
unsigned long long GameObject::NextSequence() {
    static unsigned long long sequence = 0;
    return ++sequence;
}

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components, so nothing below outlives what it belongs to.
    _children.clear();
    _components.clear();
}

void GameObject::SetName(std::string name) {
    for (auto& component : _components) {
        component->SetOwnName(name);
    }
    // Moved only after the loop, since every component needs its own copy of the name first.
    SetOwnName(std::move(name));
}

// Owner, name and sequence are set before Lifecycle sees the behaviour, so callbacks run by
// activation find them in place. The returned pointer is non-owning.
Component* GameObject::Attach(std::unique_ptr<Component> component, int executionOrder) {
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->SetOwnName(name());
    raw->_sequence = NextSequence();
    _components.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) {
        behaviour->_executionOrder = executionOrder;
        Lifecycle::Register(behaviour);
        if (IsAlive() && !_tearingDown && _activeInHierarchy) {
            Lifecycle::Activate({behaviour});
        }
    }
    return raw;
}

void GameObject::RemoveComponent(Component* component) {
    if (component == _components.front().get()) { // the Transform
        Debug::LogError("Can't destroy Transform component of '" + name() +
                        "'. If you want to destroy the game object, please call 'Destroy' on the game object "
                        "instead.");
        return;
    }
    auto it =
        std::find_if(_components.begin(), _components.end(), [component](auto& c) { return c.get() == component; });
    if (it == _components.end()) {
        return;
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        Lifecycle::TearDown(behaviour, true);
    }
    component->MarkDestroyed();
    // The callbacks may have added components: find it again.
    it = std::find_if(_components.begin(), _components.end(), [component](auto& c) { return c.get() == component; });
    if (it != _components.end()) {
        // Ownership leaves the slot before the erase, which would otherwise delete the component
        // on the spot.
        std::unique_ptr<Component> owned = std::move(*it);
        _components.erase(it);
        Lifecycle::Bury(std::move(owned));
    }
}

// A delayed request leaves the flag clear, so the object doesn't count as pending while the delay
// runs.
bool GameObject::OnDestroyRequested(float delaySeconds) {
    if (delaySeconds <= 0) {
        _destroyPending = true;
    }
    return true;
}

// Only the requested object carries the flag; descendants find it by walking up their parents.
bool GameObject::IsDestroyPending() const {
    for (const GameObject* object = this; object != nullptr; object = object->_parent) {
        if (object->_destroyPending) {
            return true;
        }
    }
    return false;
}

void GameObject::DestroyObject() {
    if (_tearingDown) {
        return;
    }
    TearDown(true);
    Lifecycle::Bury(DetachFromOwner());
}

void GameObject::CollectTree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto& child : _children) {
        child->CollectTree(out);
    }
}

// The subtree is flagged before any callback runs, so SetActive and Attach calls made from
// callbacks no longer activate anything in it.
void GameObject::TearDown(bool runCallbacks) {
    std::vector<GameObject*> tree;
    CollectTree(tree);
    for (GameObject* object : tree) {
        object->_tearingDown = true;
    }
    std::vector<Behaviour*> behaviours;
    CollectBehaviours(behaviours, false);
    if (runCallbacks) {
        Lifecycle::Deactivate(behaviours);
    }
    for (Behaviour* behaviour : behaviours) {
        // An earlier callback may already have removed this behaviour.
        if (behaviour->IsAlive()) {
            Lifecycle::TearDown(behaviour, runCallbacks);
        }
    }
    // Whatever the callbacks added to the tree dies with it.
    tree.clear();
    CollectTree(tree);
    for (GameObject* object : tree) {
        object->_tearingDown = true;
        for (auto& component : object->_components) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                Lifecycle::Unregister(behaviour);
            }
            component->MarkDestroyed();
        }
        object->MarkDestroyed();
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    bool was = _activeInHierarchy;
    RefreshActiveInHierarchy();
    if (was == _activeInHierarchy || !IsAlive() || _tearingDown) {
        return;
    }
    ScratchVector<Behaviour*> behaviours;
    if (_activeInHierarchy) {
        CollectBehaviours(*behaviours, true);
        Lifecycle::Activate(*behaviours);
    } else {
        // The cached flags are already false here, so asking for active ones only would return
        // nothing.
        CollectBehaviours(*behaviours, false);
        Lifecycle::Deactivate(*behaviours);
    }
}

void GameObject::RefreshActiveInHierarchy() {
    bool active = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    // Children depend on this object only through the cached flag, so if it is unchanged the
    // subtree is too. With an inactive parent, for example, toggling _activeSelf stops here.
    if (active == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = active;
    for (auto& child : _children) {
        child->RefreshActiveInHierarchy();
    }
}

void GameObject::CollectBehaviours(std::vector<Behaviour*>& out, bool activeOnly) {
    // An inactive object has no active descendants, so the whole branch can be skipped.
    if (activeOnly && !_activeInHierarchy) {
        return;
    }
    for (auto& component : _components) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            out.push_back(behaviour);
        }
    }
    for (auto& child : _children) {
        child->CollectBehaviours(out, activeOnly);
    }
}

} // namespace Engine
