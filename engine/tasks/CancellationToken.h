#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {

// Shared by a CancellationTokenSource and its tokens.
class CancellationState {
public:
    bool IsCanceled() const { return _canceled.load(std::memory_order_acquire); }
    // Runs the callbacks on the calling thread, in registration order; only the first call does anything.
    void Cancel();
    // Returns 0 when the callback ran at once because cancellation was already requested.
    uint64_t Register(std::function<void()> callback);
    void Unregister(uint64_t id);

private:
    std::mutex _mutex;
    std::atomic<bool> _canceled{false};
    uint64_t _nextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> _callbacks;
};

} // namespace detail

// Undoes a CancellationToken::Register (the callback will not run any more). Safe to call more than once.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : _state(std::move(state)), _id(id) {}
    void Dispose();

private:
    std::weak_ptr<detail::CancellationState> _state;
    uint64_t _id = 0;
};

// Tells an operation that its result is no longer wanted. A default token (None) is never cancelled. Copies are
// cheap and may be read on any thread.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state && _state->IsCanceled(); }
    bool CanBeCanceled() const { return static_cast<bool>(_state); }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs the callback when cancellation is requested, on the cancelling thread; at once when it already was.
    // An exception from the callback is logged.
    CancellationRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<detail::CancellationState> _state;
};

} // namespace Engine
