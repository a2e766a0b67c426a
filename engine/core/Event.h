#pragma once

#include <algorithm>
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
        // Inside Invoke the list must not move, so additions wait until the run is over.
        (_running > 0 ? _added : _handlers).emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(int id) {
        if (_running > 0) {
            // Inside Invoke: the entry is marked now and dropped once the run is over.
            for (auto& entry : _handlers) {
                if (entry.first == id) {
                    entry.first = 0;
                    _removedWhileRunning = true;
                }
            }
            std::erase_if(_added, [id](const auto& entry) { return entry.first == id; });
            return;
        }
        std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    int operator+=(Handler handler) { return Add(std::move(handler)); }
    void operator-=(int id) { Remove(id); }

    // Calls every handler; an exception thrown by one propagates and skips the rest.
    // Allocates nothing of its own: the handlers present when it starts run in place.
    void Invoke(Args... args) const {
        const size_t count = _handlers.size();
        ++_running;
        struct Finish {
            const Event* event;
            ~Finish() {
                if (--event->_running > 0) {
                    return;
                }
                if (event->_removedWhileRunning) {
                    event->_removedWhileRunning = false;
                    std::erase_if(event->_handlers, [](const auto& entry) { return entry.first == 0; });
                }
                for (auto& entry : event->_added) {
                    event->_handlers.push_back(std::move(entry));
                }
                event->_added.clear();
            }
        } finish{this};
        for (size_t i = 0; i < count; ++i) {
            // A handler removed during this run (even by itself) still runs and stays in place until it is over.
            if (_handlers[i].second) {
                _handlers[i].second(args...);
            }
        }
    }
    size_t count() const {
        return _added.size() + static_cast<size_t>(std::count_if(_handlers.begin(), _handlers.end(),
                                                                 [](const auto& entry) { return entry.first != 0; }));
    }
    void Clear() {
        if (_running > 0) {
            for (auto& entry : _handlers) {
                entry.first = 0;
            }
            _added.clear();
            _removedWhileRunning = true;
            return;
        }
        _handlers.clear();
    }

private:
    mutable std::vector<std::pair<int, Handler>> _handlers;
    int _nextId = 1;
    mutable std::vector<std::pair<int, Handler>> _added;
    mutable int _running = 0;
    mutable bool _removedWhileRunning = false;
};

} // namespace Engine
