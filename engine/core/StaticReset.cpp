/*
 * Keeps one process-wide list of named reset functions behind a mutex, and runs a copy of it
 * newest first on request.
 */
#include "engine/core/StaticReset.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::function<void()>>> resets;
};

// Never destroyed, like the states it resets.
Registry& Resets() {
    static Registry* registry = new Registry();
    return *registry;
}

} // namespace

void StaticReset::Register(const std::string& name, std::function<void()> reset) {
    std::lock_guard lock(Resets().mutex);
    for (auto& [n, fn] : Resets().resets) {
        if (n == name) {
            // A replaced reset keeps its old place in the order; only new names go to the end.
            fn = std::move(reset);
            return;
        }
    }
    Resets().resets.emplace_back(name, std::move(reset));
}

void StaticReset::ResetAll() {
    std::vector<std::function<void()>> resets;
    {
        // Copied under the lock and run after it is released, so a reset may itself call Register
        // without deadlocking.
        std::lock_guard lock(Resets().mutex);
        for (auto& entry : Resets().resets) {
            resets.push_back(entry.second);
        }
    }
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) {
        (*it)();
    }
}

} // namespace Engine
