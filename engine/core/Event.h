#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A list of handlers called in the order they were added. Add returns an id that removes the handler again.
// Handlers added or removed while the event runs take effect from its next run. Main thread only.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        int id = _nextId++;
        _handlers.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(int id) {
        std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    int operator+=(Handler handler) { return Add(std::move(handler)); }
    void operator-=(int id) { Remove(id); }

    // Calls every handler; an exception thrown by one propagates and skips the rest.
    void Invoke(Args... args) const {
        auto handlers = _handlers;
        for (auto& [id, handler] : handlers) {
            if (handler) {
                handler(args...);
            }
        }
    }
    size_t count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _nextId = 1;
};

} // namespace Engine
