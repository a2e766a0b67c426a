#pragma once

#include <string>
#include <vector>

#include "services/utils/pool/ObjectPoolBase.h"

namespace ORVANE::Utils::Pool {

// A fixed ring of copies made at construction. Each GetObject hands out the next copy in turn, the oldest one again
// after the last, whether or not it was returned: callers size the pool so that a copy is done by the time its turn
// comes round. Taking a copy neither moves nor reparents it.
template <class T> class ObjectPoolArray : public ObjectPoolBase<T> {
public:
    // Makes `poolLength` copies (at least one: fewer throws ArgumentOutOfRangeException).
    ObjectPoolArray(Engine::Template poolObject, int poolLength, Engine::Transform* parent = nullptr)
        : ObjectPoolBase<T>(std::move(poolObject), parent) {
        if (poolLength < 1) {
            throw Engine::ArgumentOutOfRangeException("poolLength: an object pool array needs at least one copy, not " +
                                                      std::to_string(poolLength) + ".");
        }
        _objects.reserve(static_cast<std::size_t>(poolLength));
        for (int i = 0; i < poolLength; ++i) {
            _objects.emplace_back(this->CreateObject());
        }
    }

    int Count() const { return this->Length(); }
    // The copy handed out last (-1 before the first).
    int Index() const { return _index; }

    // The next copy in turn; nullptr when that copy has been destroyed.
    T* GetObject() {
        ++_index;
        if (_index < 0 || _index >= this->Length()) {
            _index = 0;
        }
        return _objects[static_cast<std::size_t>(_index)].get();
    }

    // GetObject, activated.
    T* PrepareObject() {
        T* copy = GetObject();
        if (copy != nullptr) {
            copy->gameObject()->SetActive(true);
        }
        return copy;
    }

    // Deactivates the copy (a destroyed one is ignored).
    void ReturnObject(const Engine::Ref<T>& obj) {
        if (obj) {
            obj->gameObject()->SetActive(false);
        }
    }

private:
    std::vector<Engine::Ref<T>> _objects;
    int _index = -1;
};

} // namespace ORVANE::Utils::Pool
