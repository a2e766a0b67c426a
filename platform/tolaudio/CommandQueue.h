#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace TolAudio {

// A bounded single-producer single-consumer ring of plain values. Push and Pop never block, lock or allocate; the
// audio thread is the one consumer, and producers take turns under the library's control lock.
template <class T, size_t Capacity> class CommandQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    bool Push(const T& value) {
        const size_t head = _head.load(std::memory_order_relaxed);
        if (head - _tail.load(std::memory_order_acquire) == Capacity) {
            return false;
        }
        _slots[head & (Capacity - 1)] = value;
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    bool Pop(T& value) {
        const size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail == _head.load(std::memory_order_acquire)) {
            return false;
        }
        value = _slots[tail & (Capacity - 1)];
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> _slots{};
    alignas(64) std::atomic<size_t> _head{0};
    alignas(64) std::atomic<size_t> _tail{0};
};

} // namespace TolAudio
