#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace Tolvex::Common::Utils {

// Helpers over engine objects.
class EngineUtil {
public:
    EngineUtil() = delete;

    // Tests of the reference alone: an object that was set counts as assigned even after the engine destroyed it.
    // They call no engine service and may run on any thread.
    static bool IsUnassigned(const ::Engine::Object* object) { return object == nullptr; }
    template <class T> static bool IsUnassigned(const ::Engine::Ref<T>& object) { return !object.IsAssigned(); }
    template <class T> static bool IsUnassigned(const std::shared_ptr<T>& object) { return object == nullptr; }

    static bool IsAssigned(const ::Engine::Object* object) { return !IsUnassigned(object); }
    template <class T> static bool IsAssigned(const ::Engine::Ref<T>& object) { return !IsUnassigned(object); }
    template <class T> static bool IsAssigned(const std::shared_ptr<T>& object) { return !IsUnassigned(object); }
};

} // namespace Tolvex::Common::Utils
