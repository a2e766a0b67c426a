#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace Engine {

// A bounded single-producer single-consumer ring of plain command values between callers' threads and an audio
// thread. Push and Consume never block, lock or allocate. Producers take turns under their owner's lock; the audio
// thread is the one consumer. Header-only, so the native output library uses it without the engine.
template <class T, size_t Capacity> class AudioCommandRing {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    static constexpr size_t kCapacity = Capacity;

    // False when the ring is full; the value is then not queued.
    bool Push(const T& value) {
        const size_t head = _head.load(std::memory_order_relaxed);
        if (head - _tail.load(std::memory_order_acquire) == Capacity) {
            return false;
        }
        _slots[head & (Capacity - 1)] = value;
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer side: hands every value queued when the call starts to `apply`, oldest first and in place, then frees
    // their slots. A value pushed meanwhile waits for the next call.
    template <class F> void Consume(F&& apply) {
        size_t tail = _tail.load(std::memory_order_relaxed);
        const size_t head = _head.load(std::memory_order_acquire);
        for (; tail != head; ++tail) {
            apply(static_cast<const T&>(_slots[tail & (Capacity - 1)]));
        }
        _tail.store(tail, std::memory_order_release);
    }

private:
    std::array<T, Capacity> _slots{};
    alignas(64) std::atomic<size_t> _head{0};
    alignas(64) std::atomic<size_t> _tail{0};
};

} // namespace Engine
