#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine::UI {

// The listener list of a UI widget's event (a button's click, a slider's value change ...). AddListener returns an
// id for RemoveListener. Listeners run in the order they were added; one that throws is logged and the rest still
// run. Listeners added or removed while the event runs take effect from its next run.
template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        int id = _nextId++;
        _listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        auto listeners = _listeners;
        for (auto& [id, listener] : listeners) {
            if (!listener) {
                continue;
            }
            try {
                listener(args...);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

} // namespace Engine::UI
