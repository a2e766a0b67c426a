#pragma once

#include <string>

#include "common/utils/TypeName.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace ORVANE::Utils::Pool {

// What both scene-object pools share: the template copies are made from, the parent they are made under, and the
// number of copies made. A copy is the component T on the root of a fresh instance of the template. The pool never
// destroys its copies; they go with their parent or their scene. Main thread only.
template <class T> class ObjectPoolBase {
public:
    virtual ~ObjectPoolBase() = default;
    ObjectPoolBase(const ObjectPoolBase&) = delete;
    ObjectPoolBase& operator=(const ObjectPoolBase&) = delete;

    const Engine::Template& PoolObject() const { return _poolObject; }
    // The parent of the copies (nullptr: they are scene roots, or the parent is gone).
    Engine::Transform* Parent() const { return _parent.get(); }
    // Copies made so far.
    int Length() const { return _length; }

protected:
    ObjectPoolBase(Engine::Template poolObject, Engine::Transform* parent)
        : _poolObject(std::move(poolObject)), _parent(parent) {}

    // Makes one copy at the world origin, unrotated, under Parent, and deactivates it. A template whose root has no
    // T throws ArgumentException (the instance made is removed first).
    T* CreateObject() {
        Engine::GameObject* root = Engine::Instantiate(_poolObject, _parent.get());
        T* copy = root->GetComponent<T>();
        if (copy == nullptr) {
            Engine::DestroyImmediate(root);
            throw Engine::ArgumentException("The pool's template has no " +
                                            Tolvex::Common::Utils::TypeShortName(typeid(T)) + " on its root object.");
        }
        ++_length;
        root->transform()->SetPositionAndRotation(Engine::Vector3::zero(), Engine::Quaternion::identity());
        root->SetActive(false);
        return copy;
    }

private:
    Engine::Template _poolObject;
    Engine::Ref<Engine::Transform> _parent;
    int _length = 0;
};

} // namespace ORVANE::Utils::Pool
