/*
 * Holds the completion of one load: callbacks queue under the mutex until the asset arrives, then
 * run outside it, before the task result is set.
 */
#include "engine/resources/ResourceRequest.h"

#include "engine/core/Debug.h"

namespace Engine::detail {

void ResourceRequestState::OnCompleted(std::function<void()> callback) {
    {
        std::lock_guard lock(_mutex);
        if (!_done) {
            _callbacks.push_back(std::move(callback));
            return;
        }
    }
    // Runs unlocked, so the callback can query this request without deadlocking on its
    // non-recursive mutex.
    callback();
}

void ResourceRequestState::Complete(std::shared_ptr<Object> asset) {
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(_mutex);
        if (_done) {
            return;
        }
        _done = true;
        _asset = asset;
        callbacks.swap(_callbacks);
    }
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    _completion.TrySetResult(std::move(asset));
}

} // namespace Engine::detail
