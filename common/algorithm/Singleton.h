#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/StaticReset.h"

namespace Tolvex::Common::Algorithm {

// Gives a class one shared instance, made by its default constructor on first use:
//     class AudioPool : public Singleton<AudioPool> { ... };   AudioPool::SingletonInstance().
// The instance lives until the end of the process (the test kit drops it between tests). Nothing stops code from
// making further objects of T directly.
template <class T> class Singleton {
public:
    Singleton() = default;

    // Made on first use without a lock. Threads that race here may each make a T; the first one stored is kept
    // and the others are dropped, so every caller gets the same instance.
    static T& SingletonInstance() {
        if (T* existing = s_instance.load(std::memory_order_acquire)) {
            return *existing;
        }
        return Publish(std::make_unique<T>());
    }

    // Made exactly once, under a lock that is taken only while no instance exists.
    static T& SingletonInstanceThreadSafe() {
        if (T* existing = s_instance.load(std::memory_order_acquire)) {
            return *existing;
        }
        std::lock_guard lock(s_syncRoot);
        if (T* existing = s_instance.load(std::memory_order_acquire)) {
            return *existing;
        }
        return Publish(std::make_unique<T>());
    }

private:
    // Stores the new instance unless another one was stored first; the sequentially consistent exchange is the full
    // barrier that orders the construction before the publication.
    static T& Publish(std::unique_ptr<T> made) {
        T* expected = nullptr;
        if (!s_instance.compare_exchange_strong(expected, made.get(), std::memory_order_seq_cst)) {
            return *expected;
        }
        ::Engine::StaticReset::Register(std::string("Tolvex::Common::Algorithm::Singleton<") + typeid(T).name() + ">",
                                        [] { std::unique_ptr<T> dropped(s_instance.exchange(nullptr)); });
        // From here on the instance is owned by s_instance.
        return *made.release();
    }

    static inline std::atomic<T*> s_instance{nullptr};
    static inline std::mutex s_syncRoot;
};

} // namespace Tolvex::Common::Algorithm
