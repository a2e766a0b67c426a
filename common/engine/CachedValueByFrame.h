#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/time/Time.h"

namespace Tolvex::Common::Engine {

// A value worked out at most once per frame: the first read in a frame calls the getter, later reads in that frame
// return the stored value. Main thread only.
template <class T> class CachedValueByFrame {
public:
    // CachedFrame before the value was ever worked out (or after Expire).
    static constexpr std::int32_t kNeverWorkedOut = std::numeric_limits<std::int32_t>::min();

    explicit CachedValueByFrame(std::function<T()> getter, T defaultValue = T{})
        : _getter(std::move(getter)), _value(std::move(defaultValue)) {}

    // The value of this frame. Without a getter the stored value is returned as it is. A failing getter passes its
    // failure on and leaves the value and CachedFrame as they were.
    const T& CachedValue() {
        if (::Engine::Time::frameCount() == _cachedFrame || !_getter) {
            return _value;
        }
        T fresh = _getter();
        _value = std::move(fresh);
        _cachedFrame = ::Engine::Time::frameCount();
        return _value;
    }

    // Stores a value without touching CachedFrame, so a read in a later frame works the value out again.
    void SetCachedValue(T value) { _value = std::move(value); }

    std::int32_t CachedFrame() const { return _cachedFrame; }

    // The next read works the value out again.
    void Expire() { _cachedFrame = kNeverWorkedOut; }

    std::string ToString() { return fmt::format("{}", CachedValue()); }

    operator T() { return CachedValue(); }

private:
    std::function<T()> _getter;
    T _value;
    std::int32_t _cachedFrame = kNeverWorkedOut;
};

} // namespace Tolvex::Common::Engine
