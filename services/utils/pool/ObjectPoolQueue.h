#pragma once

#include "services/utils/pool/ObjectPoolBase.h"
#include "services/utils/pool/SpareRing.h"

namespace ORVANE::Utils::Pool {

// A queue of spare copies: GetObject takes the oldest spare, or makes a new copy when none is left (so the pool
// grows to what its callers need at most); ReturnObject puts a copy back at the end. Taking a copy neither moves nor
// reparents it. Callers return each copy once.
template <class T> class ObjectPoolQueue : public ObjectPoolBase<T> {
public:
    // Makes `poolLength` spares (none when it is not positive).
    ObjectPoolQueue(Engine::Template poolObject, int poolLength, Engine::Transform* parent = nullptr)
        : ObjectPoolBase<T>(std::move(poolObject), parent),
          _spares(poolLength > 0 ? static_cast<std::size_t>(poolLength) : 0) {
        for (int i = 0; i < poolLength; ++i) {
            _spares.PushBack(Engine::Ref<T>(this->CreateObject()));
        }
    }

    // Spares waiting in the queue.
    int Count() const { return static_cast<int>(_spares.size()); }

    // The oldest live spare, or a new copy. Spares destroyed while they waited (with their scene) are dropped.
    T* GetObject() {
        while (!_spares.empty()) {
            if (T* spare = _spares.PopFront().get()) {
                return spare;
            }
        }
        return this->CreateObject();
    }

    // GetObject, activated.
    T* PrepareObject() {
        T* copy = GetObject();
        copy->gameObject()->SetActive(true);
        return copy;
    }

    // Deactivates the copy and queues it again; a destroyed copy is not kept.
    void ReturnObject(Engine::Ref<T> obj) {
        if (!obj) {
            return;
        }
        obj->gameObject()->SetActive(false);
        _spares.PushBack(std::move(obj));
    }

private:
    SpareRing<Engine::Ref<T>> _spares;
};

} // namespace ORVANE::Utils::Pool
