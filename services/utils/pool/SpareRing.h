#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace ORVANE::Utils::Pool {

// A first-in first-out queue in one ring of slots. Items cycling through it (take the oldest, put one back at the
// end) never allocate; the ring grows only when more items are queued than it has room for.
template <class T> class SpareRing {
public:
    explicit SpareRing(std::size_t capacity = 0) : _slots(capacity) {}

    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }

    void PushBack(T item) {
        if (_count == _slots.size()) {
            Grow();
        }
        _slots[(_head + _count) % _slots.size()] = std::move(item);
        ++_count;
    }

    // Takes the oldest item; the ring must not be empty.
    T PopFront() {
        T item = std::move(_slots[_head]);
        _slots[_head] = T{};
        _head = (_head + 1) % _slots.size();
        --_count;
        return item;
    }

private:
    void Grow() {
        std::vector<T> grown(_slots.empty() ? 4 : _slots.size() * 2);
        for (std::size_t i = 0; i < _count; ++i) {
            grown[i] = std::move(_slots[(_head + i) % _slots.size()]);
        }
        _slots = std::move(grown);
        _head = 0;
    }

    std::vector<T> _slots;
    std::size_t _head = 0;
    std::size_t _count = 0;
};

} // namespace ORVANE::Utils::Pool
