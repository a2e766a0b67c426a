#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/algorithm/detail/ListIndex.h"

namespace Tolvex::Common::Algorithm {

// Keeps spare objects on a stack for reuse. Get hands out the object given back last (or a new one from the factory,
// or nothing without a factory) and runs the init hook on it; Recycle runs the reset hook and keeps the object.
// Objects travel as std::unique_ptr: an object handed out belongs to its taker until it is given back.
template <class T> class ObjectPool {
public:
    using Factory = std::function<std::unique_ptr<T>()>;
    // Hooks receive the object, or nullptr when a pool without a factory hands out nothing.
    using Hook = std::function<void(T*)>;

    explicit ObjectPool(Factory factory = nullptr, std::int32_t initialCapacity = 0)
        : ObjectPool(std::move(factory), nullptr, nullptr, initialCapacity) {}

    ObjectPool(Factory factory, Hook init, Hook reset, std::int32_t initialCapacity = 0)
        : _factory(std::move(factory)), _init(std::move(init)), _reset(std::move(reset)) {
        if (initialCapacity < 0) {
            Detail::ThrowIndexOutOfRange();
        }
        _spare.reserve(static_cast<std::size_t>(initialCapacity));
    }

    std::unique_ptr<T> Get() {
        std::unique_ptr<T> obj;
        if (_spare.empty()) {
            if (_factory) {
                obj = _factory();
            }
        } else {
            obj = std::move(_spare.back());
            _spare.pop_back();
        }
        if (_init) {
            _init(obj.get());
        }
        return obj;
    }

    // A failing reset hook passes its failure on, and the object is not kept.
    void Recycle(std::unique_ptr<T> obj) {
        if (_reset) {
            _reset(obj.get());
        }
        _spare.push_back(std::move(obj));
    }

private:
    std::vector<std::unique_ptr<T>> _spare;
    Factory _factory;
    Hook _init;
    Hook _reset;
};

} // namespace Tolvex::Common::Algorithm
