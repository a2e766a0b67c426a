/*
 * Keeps callbacks until cancellation and runs each registration at most once, outside the lock. A
 * token hands its callback to the shared state, which either stores it under an id or, when
 * already cancelled, runs it at once and returns 0.
 */
#include "engine/tasks/CancellationToken.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Engine {
namespace {

// Catches everything, so one failing callback neither stops the rest nor throws out of Cancel.
void RunGuarded(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::string_view("Unknown exception in a cancellation callback"));
    }
}

} // namespace

namespace detail {

void CancellationState::Cancel() {
    // Callbacks are moved out under the lock and run after it is released; one that calls Register
    // or Unregister would otherwise lock the same non-recursive mutex again.
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(_mutex);
        if (_canceled.load(std::memory_order_relaxed)) {
            return;
        }
        // Pairs with the acquire load in IsCanceled, which reads the flag without the mutex.
        _canceled.store(true, std::memory_order_release);
        callbacks.swap(_callbacks);
    }
    for (auto& entry : callbacks) {
        RunGuarded(entry.second);
    }
}

uint64_t CancellationState::Register(std::function<void()> callback) {
    {
        std::lock_guard lock(_mutex);
        if (!_canceled.load(std::memory_order_relaxed)) {
            uint64_t id = _nextId++;
            _callbacks.emplace_back(id, std::move(callback));
            return id;
        }
    }
    RunGuarded(callback);
    return 0;
}

void CancellationState::Unregister(uint64_t id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_callbacks, [id](const auto& entry) { return entry.first == id; });
}

} // namespace detail

void CancellationRegistration::Dispose() {
    // The weak pointer keeps a registration from prolonging the state's life.
    if (auto state = _state.lock(); state && _id != 0) {
        state->Unregister(_id);
    }
    _state.reset();
    _id = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledException();
    }
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state || !callback) {
        return {};
    }
    uint64_t id = _state->Register(std::move(callback));
    return id == 0 ? CancellationRegistration() : CancellationRegistration(_state, id);
}

} // namespace Engine
