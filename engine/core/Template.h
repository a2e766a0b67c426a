#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace Engine {

class GameObject;
class Transform;

// A recipe for a tree of game objects: a function that builds a fresh tree under the given parent (nullptr: a root)
// and returns its root. Component fields that name a "prefab" hold one of these; Instantiate runs it.
class Template {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    Template() = default;
    template <class F>
    requires std::is_invocable_r_v<GameObject*, F&, Transform*> Template(F builder) : _builder(std::move(builder)) {}

    explicit operator bool() const { return static_cast<bool>(_builder); }
    // Runs the builder as it is; Instantiate adds the deferred Awake and world placement.
    GameObject* Build(Transform* parent) const { return _builder(parent); }

private:
    Builder _builder;
};

// Builds a fresh copy of the template under `parent`. Awake and OnEnable of the new objects run once the whole tree
// is built (so the builder's settings are in place), in execution order. With worldPositionStays the builder's
// values are taken as world values (the tree is built as a root, then moved under the parent keeping its world
// placement); otherwise they are local to the parent. An empty template throws ArgumentException. (Defined in
// engine/scene/Instantiate.cpp.)
GameObject* Instantiate(const Template& original, Transform* parent = nullptr, bool worldPositionStays = false);

// The same, returning the root's component of type T (nullptr when it has none).
template <class T>
T* Instantiate(const Template& original, Transform* parent = nullptr, bool worldPositionStays = false);

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {

template <class T> T* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    GameObject* root = Instantiate(original, parent, worldPositionStays);
    return root != nullptr ? root->GetComponent<T>() : nullptr;
}

} // namespace Engine
